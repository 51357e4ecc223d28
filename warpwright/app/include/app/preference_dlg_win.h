// CPreferenceDlg: "Preference", the shape of the drawn control points and
// whether the render command renders.
#pragma once

#include "mfc/mfc_win.h"

class CPreferenceDlg : public CDialog {
public:
    explicit CPreferenceDlg(CWnd* parentWnd = nullptr) noexcept;

    // ---- attributes: set by the main frame before showing, read after OK
    // 0 cross, 1 circle, 2 rectangle; -1 until set.
    int controlPointStyle = -1;
    int autoPreview = 0;   // 1: "Enable Auto Preview" checked

protected:
    void DoDataExchange(CDataExchange* pDX) noexcept override;
};
