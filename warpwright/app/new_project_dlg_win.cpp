// The new-project dialog.
#include "app/new_project_dlg_win.h"

#include "utf8names/utf8_names.h"

#include "filetypes/image_file_types.h"
#include "pixel_size_text.h"
#include "preview_file_dlg_win.h"
#include "app/warpwright_dialog_ids.h"

#include <string>

namespace {

// Lets the user pick a source and a target picture, and closes with OK only when both are chosen.
// Each button gets a path from AskForImage and hands it to ChooseImage, which loads it into that
// side's preview and shows its path and size. Both sides run the same code; the side number picks
// the controls and members. The chosen flags carry the result to OnOK.
constexpr int kSourceSide = 0;
constexpr int kTargetSide = 1;

// The controls of one side.
struct SideControls {
    int path;
    int width;
    int height;
};
constexpr SideControls kSourceControls{IDC_NEWPROJ_SOURCE_PATH, IDC_NEWPROJ_SOURCE_WIDTH, IDC_NEWPROJ_SOURCE_HEIGHT};
constexpr SideControls kTargetControls{IDC_NEWPROJ_TARGET_PATH, IDC_NEWPROJ_TARGET_WIDTH, IDC_NEWPROJ_TARGET_HEIGHT};

}  // namespace

BEGIN_MESSAGE_MAP(CNewProjectDlg, CDialog)
    ON_BN_CLICKED(IDC_NEWPROJ_SELECT_SOURCE, OnSelectSourceImage)
    ON_BN_CLICKED(IDC_NEWPROJ_SELECT_TARGET, OnSelectTargetImage)
END_MESSAGE_MAP()

CNewProjectDlg::CNewProjectDlg(CWnd* parentWnd) noexcept : CDialog(IDD_NEW_PROJECT, parentWnd) {}

void CNewProjectDlg::DoDataExchange(CDataExchange* pDX) noexcept
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_NEWPROJ_SOURCE_PREVIEW, sourcePreview);
    DDX_Control(pDX, IDC_NEWPROJ_TARGET_PREVIEW, targetPreview);
}

CString CNewProjectDlg::AskForImage(LPCTSTR title) noexcept
{
    const std::string filter = ImageFileFilter(true);
    CPreviewFileDlg dialog(TRUE, "bmp", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(), this);
    // The dialog counts its filters from 1, hence the + 1. Both calls pass true, so that the index
    // fits the list the filter was built from.
    dialog.m_ofn.nFilterIndex = static_cast<DWORD>(ImageFileTypeIndex(kFormatByExtension, true) + 1);
    dialog.m_ofn.lpstrTitle = title;
    // Cancel gives an empty path, which the callers take as no change to the side.
    if (dialog.DoModal() != IDOK)
        return CString();
    return dialog.GetPathName();
}

void CNewProjectDlg::OnSelectSourceImage()
{
    const CString path = AskForImage("Select  Source Image");
    if (!path.IsEmpty())
        ChooseImage(kSourceSide, path);
}

void CNewProjectDlg::OnSelectTargetImage()
{
    const CString path = AskForImage("Select  Target Image");
    if (!path.IsEmpty())
        ChooseImage(kTargetSide, path);
}

int CNewProjectDlg::ChooseImage(int side, LPCTSTR path) noexcept
{
    const bool source = side == kSourceSide;
    CImagePreviewStatic& preview = source ? sourcePreview : targetPreview;
    const SideControls& controls = source ? kSourceControls : kTargetControls;
    // References, so the assignments below change the members of the side at hand.
    int& chosen = source ? sourceChosen : targetChosen;
    CString& keptPath = source ? sourcePath : targetPath;

    // An image that does not load would only fail again when the project
    // opens it: it leaves the side unchosen and nothing of it on show, and
    // the user is told why.
    if (preview.LoadPicture(path) == 0) {
        preview.SetPicture(nullptr);
        // An earlier good choice for this side is lost as well, so OK does nothing until another
        // picture loads.
        chosen = 0;
        keptPath.Empty();
        SetDlgItemText(controls.path, "");
        SetDlgItemText(controls.width, "");
        SetDlgItemText(controls.height, "");
        AfxMessageBox(("The file " + std::string(path) + " is not an image that can be opened.").c_str(),
                      MB_OK | MB_ICONEXCLAMATION);
        return chosen;
    }
    chosen = 1;
    keptPath = path;
    // The path is UTF-8: shown through the wide call, whole in any script.
    ::SetDlgItemTextW(m_hWnd, controls.path, Utf8ToWide(path).c_str());
    SetDlgItemText(controls.width, PixelSizeText(preview.GetWidth()).c_str());
    SetDlgItemText(controls.height, PixelSizeText(preview.GetHeight()).c_str());
    return chosen;
}

void CNewProjectDlg::OnOK() noexcept
{
    // Returning without the base call keeps the dialog open.
    if (sourceChosen == 0 || targetChosen == 0)
        return;
    CDialog::OnOK();
}
