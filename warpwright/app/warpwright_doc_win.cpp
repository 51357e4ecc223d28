// The document's image: open and save by extension, the program's save
// dialog, and the images the project makes for it.
#include "app/warpwright_doc_win.h"

#include <string>

#include "mfc/framework_ids.h"

#include "document_image.h"
#include "image_file_dialog_win.h"
#include "imagelib/raster_image.h"
#include "utf8names/utf8_names.h"

// Owns the image behind a view and carries it to and from disk. New, copied and opened images all
// pass through SetImage, which frees the one held before. DoSave settles the file name, asking the
// user if it has none, then leaves the writing to OnSaveDocument and finally puts the role's title
// back.
IMPLEMENT_DYNCREATE(CWarpwrightDoc, CDocument)

BEGIN_MESSAGE_MAP(CWarpwrightDoc, CDocument)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateFileSave)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, OnUpdateFileSaveAs)
END_MESSAGE_MAP()

CWarpwrightDoc::CWarpwrightDoc() noexcept = default;

CWarpwrightDoc::~CWarpwrightDoc() noexcept { delete image; }

// Takes ownership of the image; null clears it. Passing the image already held does nothing, as
// deleting it would leave a dangling pointer.
void CWarpwrightDoc::SetImage(CRasterImage* newImage) noexcept
{
    if (newImage != image) {
        delete image;
        image = newImage;
    }
}

// The copy is made before SetImage deletes the old image, so the source may be this document's own
// image.
void CWarpwrightDoc::CopyImage(const CRasterImage* source) noexcept
{
    SetImage(source ? CopyAs24BitImage(*source) : nullptr);
}

void CWarpwrightDoc::NewImage(int width, int height) noexcept { SetImage(NewBlankImage(width, height)); }

BOOL CWarpwrightDoc::OnNewDocument() noexcept
{
    if (!CDocument::OnNewDocument()) {
        return FALSE;
    }
    SetImage(nullptr);
    return TRUE;
}

// The current image is replaced after the new one has loaded, so a failed open leaves it in place.
// A message box appears if the loader supplied a text.
BOOL CWarpwrightDoc::OnOpenDocument(LPCTSTR lpszPathName) noexcept
{
    path = lpszPathName;
    std::string text;
    CRasterImage* opened = OpenImageByExtension(lpszPathName ? lpszPathName : "", &text);
    if (!opened) {
        if (!text.empty()) {
            AfxMessageBox(text.c_str());
        }
        return FALSE;
    }
    SetImage(opened);
    return TRUE;
}

BOOL CWarpwrightDoc::OnSaveDocument(LPCTSTR lpszPathName) noexcept
{
    if (!image) {
        return FALSE;
    }
    std::string text;
    switch (SaveImageByExtension(*image, lpszPathName ? lpszPathName : "", &text)) {
    case ImageSaveResult::Saved:
        return TRUE;
    case ImageSaveResult::Failed:
        AfxMessageBox(text.c_str());
        return FALSE;
    // Results other than Saved and Failed count as not saved, but show no message.
    default:
        return FALSE;
    }
}

// The caller's flag for the recent-file list is ignored: the base class is always told not to add
// the path.
void CWarpwrightDoc::SetPathName(LPCTSTR lpszPathName, BOOL) noexcept { CDocument::SetPathName(lpszPathName, FALSE); }

// A null or empty path means the user is asked for a name. With bReplace FALSE a copy is saved and
// the document keeps its own path. Returns FALSE if there is no image, the dialog is cancelled or
// the save fails.
BOOL CWarpwrightDoc::DoSave(LPCTSTR lpszPathName, BOOL bReplace) noexcept
{
    if (!image) {
        return FALSE;
    }
    std::string name = lpszPathName ? lpszPathName : "";
    const bool ask = name.empty();
    if (ask) {
        // The proposal is built from the current path, the title and the image's type, and is what
        // the dialog opens with.
        name = ProposedSaveName(static_cast<const char*>(m_strPathName), static_cast<const char*>(m_strTitle),
                                image->GetType());
        CString title;
        const char* dialogTitle = nullptr;
        if (AfxLoadString(bReplace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY, title) && !title.IsEmpty()) {
            dialogTitle = title;
        }
        int format = static_cast<int>(image->GetType());
        CWnd* main = AfxGetMainWnd();
        if (!ShowImageFileDialog(name, 0, FALSE, &format, main ? main->GetSafeHwnd() : nullptr, dialogTitle)) {
            return FALSE;
        }
    }
    // A new file that the failed save left behind is removed; a file that
    // was there before is never deleted.
    const bool existed = GetFileAttributesW(Utf8ToWide(name).c_str()) != INVALID_FILE_ATTRIBUTES;
    {
        // The wait cursor lasts until the end of this block, which covers the write and the
        // clean-up after a failure.
        CWaitCursor wait;
        if (!OnSaveDocument(name.c_str())) {
            // A name passed in by the caller is left alone after a failure, even if the file is
            // new.
            if (ask && !existed) {
                DeleteFileW(Utf8ToWide(name).c_str());
            }
            return FALSE;
        }
    }
    if (bReplace) {
        SetPathName(name.c_str(), FALSE);
    }
    // The save named the document after its file; it keeps its role's name.
    SetTitle(DocumentTitleForRole(role));
    return TRUE;
}

void CWarpwrightDoc::OnUpdateFileSave(CCmdUI* pCmdUI) { pCmdUI->Enable(image != nullptr); }

void CWarpwrightDoc::OnUpdateFileSaveAs(CCmdUI* pCmdUI) { pCmdUI->Enable(image != nullptr); }
