// The two dialogs of the application object: the tutorial offer at start and
// the About box.
#pragma once

#include "mfc/mfc_win.h"
#include "mfc/dialog_win.h"

#include "controls/link_label_win.h"

// "Do you want to watch tutorial's movie of Warpwright?": ends with IDYES or
// IDNO; notAgain is the "Do not show this window at next startup" box.
class CTutorialDlg : public CDialog {
public:
    explicit CTutorialDlg(CWnd* parent = nullptr) noexcept;

    int notAgain = 0;

    void DoDataExchange(CDataExchange* pDX) noexcept override;
    void OnYes();
    void OnNo();

    DECLARE_MESSAGE_MAP()
};

// The About box: the picture, two lines and two links.
class CAboutDlg : public CDialog {
public:
    explicit CAboutDlg(CWnd* parent = nullptr) noexcept;

    CLinkLabel mailLink;
    CLinkLabel webLink;

    BOOL OnInitDialog() noexcept override;
    void DoDataExchange(CDataExchange* pDX) noexcept override;
};
