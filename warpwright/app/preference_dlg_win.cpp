// The preference dialog.
#include "app/preference_dlg_win.h"

#include "app/warpwright_dialog_ids.h"

// Edits the point style and the auto preview switch, which MFC copies to and from the controls
// through DoDataExchange.
CPreferenceDlg::CPreferenceDlg(CWnd* parentWnd) noexcept : CDialog(IDD_PREFERENCE, parentWnd) {}

void CPreferenceDlg::DoDataExchange(CDataExchange* pDX) noexcept
{
    CDialog::DoDataExchange(pDX);
    // Holds the zero-based position of the chosen button in its radio group.
    DDX_Radio(pDX, IDC_PREF_POINT_CROSS, controlPointStyle);
    DDX_Check(pDX, IDC_PREF_AUTO_PREVIEW, autoPreview);
}
