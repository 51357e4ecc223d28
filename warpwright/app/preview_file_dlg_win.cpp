// The image-open dialog with its preview pane.
#include "preview_file_dlg_win.h"

#include "pixel_size_text.h"
#include "app/warpwright_dialog_ids.h"

// Adds a preview pane to the common file dialog through a template from the program's resources.
// The constructor names the template before the dialog opens, and the dialog's notifications call
// AttachPreview before they use the pane, since its control exists only while the dialog is open.
// A selected file fills the pane, or ShowNoImage empties it when loading fails. Palette and focus
// messages are passed on to the preview.
IMPLEMENT_DYNAMIC(CPreviewFileDlg, CFileDialog)

BEGIN_MESSAGE_MAP(CPreviewFileDlg, CFileDialog)
    ON_WM_QUERYNEWPALETTE()
    ON_WM_PALETTECHANGED()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CPreviewFileDlg::CPreviewFileDlg(BOOL openFileDialog, LPCTSTR defaultExtension, LPCTSTR fileName, DWORD flags,
                                 LPCTSTR filter, CWnd* parentWnd) noexcept
    : CFileDialog(openFileDialog, defaultExtension, fileName, flags, filter, parentWnd)
{
    // Added to the caller's flags; OFN_ENABLETEMPLATE makes the system use hInstance and
    // lpTemplateName.
    m_ofn.Flags |= OFN_EXPLORER | OFN_ENABLETEMPLATE;
    m_ofn.hInstance = AfxGetResourceHandle();
    m_ofn.lpTemplateName = MAKEINTRESOURCEA(IDD_PREVIEW_FILE);
    m_ofn.lpstrTitle = "Choose Image";
}

bool CPreviewFileDlg::AttachPreview() noexcept
{
    // A control can be subclassed only once per object, so an attached preview is left alone.
    if (preview.m_hWnd == nullptr && m_hWnd != nullptr)
        preview.SubclassDlgItem(IDC_PREVIEWFILE_PREVIEW, this);
    return preview.m_hWnd != nullptr;
}

void CPreviewFileDlg::OnInitDone() noexcept
{
    AttachPreview();
}

void CPreviewFileDlg::OnFileNameChange() noexcept
{
    if (!AttachPreview())
        return;
    const CString path = GetPathName();
    if (preview.LoadPicture(path) == 0) {
        ShowNoImage();
        return;
    }
    SetDlgItemText(IDC_PREVIEWFILE_PATH, path);
    SetDlgItemText(IDC_PREVIEWFILE_WIDTH, PixelSizeText(preview.GetWidth()).c_str());
    SetDlgItemText(IDC_PREVIEWFILE_HEIGHT, PixelSizeText(preview.GetHeight()).c_str());
}

void CPreviewFileDlg::OnFolderChange() noexcept
{
    if (AttachPreview())
        ShowNoImage();
}

// A selection that does not load (a folder, an unreadable or broken file)
// must not leave the previous file's image, path or size on show.
void CPreviewFileDlg::ShowNoImage() noexcept
{
    preview.SetPicture(nullptr);
    SetDlgItemText(IDC_PREVIEWFILE_PATH, "");
    SetDlgItemText(IDC_PREVIEWFILE_WIDTH, "");
    SetDlgItemText(IDC_PREVIEWFILE_HEIGHT, "");
}

BOOL CPreviewFileDlg::OnQueryNewPalette()
{
    // Before the control is attached there is nobody to ask, and FALSE reports that no palette was
    // realized.
    if (preview.m_hWnd == nullptr)
        return FALSE;
    return static_cast<BOOL>(preview.SendMessage(WM_QUERYNEWPALETTE));
}

void CPreviewFileDlg::OnPaletteChanged(CWnd* focusWnd)
{
    // The handle names the window that changed the palette, so the receiver can recognise a change
    // of its own.
    if (preview.m_hWnd != nullptr)
        preview.SendMessage(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(focusWnd ? focusWnd->m_hWnd : nullptr));
}

void CPreviewFileDlg::OnSetFocus(CWnd* oldWnd)
{
    if (preview.m_hWnd != nullptr)
        preview.SendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(oldWnd ? oldWnd->m_hWnd : nullptr));
}
