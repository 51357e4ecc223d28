// The tutorial offer and the About box.
#include "start_dialogs_win.h"

#include "warpwright_resource.h"

// Runs two dialogs built from resource templates. The tutorial offer closes through its own Yes
// and No handlers, so the caller learns the choice from the dialog's result and the box from
// notAgain.
BEGIN_MESSAGE_MAP(CTutorialDlg, CDialog)
    ON_BN_CLICKED(IDYES, OnYes)
    ON_BN_CLICKED(IDNO, OnNo)
END_MESSAGE_MAP()

CTutorialDlg::CTutorialDlg(CWnd* parent) noexcept : CDialog(IDD_TUTORIAL, parent) {}

void CTutorialDlg::DoDataExchange(CDataExchange* pDX) noexcept { DDX_Check(pDX, IDC_TUTORIAL_NOT_AGAIN, notAgain); }

void CTutorialDlg::OnYes()
{
    // EndDialog transfers no data, so without this call the state of the box would not reach
    // notAgain.
    UpdateData(TRUE);
    EndDialog(IDYES);
}

void CTutorialDlg::OnNo()
{
    UpdateData(TRUE);
    EndDialog(IDNO);
}

CAboutDlg::CAboutDlg(CWnd* parent) noexcept : CDialog(IDD_ABOUTBOX, parent) {}

void CAboutDlg::DoDataExchange(CDataExchange* pDX) noexcept
{
    DDX_Control(pDX, IDC_SUPPORT_MAIL, mailLink);
    DDX_Control(pDX, IDC_WEB_LINK, webLink);
}

BOOL CAboutDlg::OnInitDialog() noexcept
{
    // The base call runs DoDataExchange, which attaches both link controls; SetUrl therefore comes
    // after it.
    CDialog::OnInitDialog();
    mailLink.SetUrl("mailto:support@corvalene.example");
    webLink.SetUrl("http://www.corvalene.example/");
    CenterWindow();
    return TRUE;
}
