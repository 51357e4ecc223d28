// CNewProjectDlg: "Please Choose two Images", where a project's source and
// target images are chosen, each previewed with its path and size.
#pragma once

#include "mfc/mfc_win.h"

#include "controls/image_preview_static_win.h"

class CNewProjectDlg : public CDialog {
public:
    explicit CNewProjectDlg(CWnd* parentWnd = nullptr) noexcept;

    // ---- attributes, read by the main frame after OK
    CImagePreviewStatic sourcePreview;
    CImagePreviewStatic targetPreview;
    // 1 once an image that loads has been chosen for that side.
    int sourceChosen = 0;
    int targetChosen = 0;
    CString sourcePath;
    CString targetPath;

    // ---- overridables
    // Closes only once both images are chosen; otherwise nothing happens.
    void OnOK() noexcept override;

protected:
    void DoDataExchange(CDataExchange* pDX) noexcept override;

    // ---- message handlers
    void OnSelectSourceImage();
    void OnSelectTargetImage();
    DECLARE_MESSAGE_MAP()

private:
    // What choosing a file in a side's file dialog does: the image is
    // previewed, and counts as chosen only when it loads. 0 is the source
    // side, 1 the target side; returns the chosen flag.
    int ChooseImage(int side, LPCTSTR path) noexcept;
    // Runs the image-open dialog for one side; the chosen path, or empty.
    CString AskForImage(LPCTSTR title) noexcept;
};
