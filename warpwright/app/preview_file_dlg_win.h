// CPreviewFileDlg: the Explorer-style file dialog, titled "Choose Image",
// with a pane below its own controls that previews the selected image and
// shows its path, width and height.
#pragma once

#include "mfc/mfc_win.h"
#include "mfc/common_dialogs_win.h"

#include "controls/image_preview_static_win.h"

class CPreviewFileDlg : public CFileDialog {
    DECLARE_DYNAMIC(CPreviewFileDlg)
public:
    // As CFileDialog; the pane comes from the program's resources.
    explicit CPreviewFileDlg(BOOL openFileDialog, LPCTSTR defaultExtension = nullptr, LPCTSTR fileName = nullptr,
                             DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr,
                             CWnd* parentWnd = nullptr) noexcept;

    // ---- attributes
    // The pane's preview; attached to its control while the dialog is open.
    CImagePreviewStatic preview;

    // ---- overridables
    void OnInitDone() noexcept override;
    // A new selection is loaded into the preview, and its path and size shown.
    void OnFileNameChange() noexcept override;
    // Another folder: the preview and the three edits are emptied.
    void OnFolderChange() noexcept override;

protected:
    // ---- message handlers: the palette and the focus go to the preview
    BOOL OnQueryNewPalette();
    void OnPaletteChanged(CWnd* focusWnd);
    void OnSetFocus(CWnd* oldWnd);
    DECLARE_MESSAGE_MAP()

private:
    // Attaches the preview to the pane's control the first time.
    bool AttachPreview() noexcept;
    void ShowNoImage() noexcept;
};
