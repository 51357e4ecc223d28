// CMovieOptionsDlg: "Morph Movie Options", the name, length, rate and format
// of the movie "&Produce Animation" writes.
#pragma once

#include "mfc/mfc_win.h"

#include <string>

class CMovieOptionsDlg : public CDialog {
public:
    explicit CMovieOptionsDlg(CWnd* parentWnd = nullptr) noexcept;

    // ---- attributes: the entered values, read after "&Begin"
    CString name = "Morph";
    int frames = 30;
    int fps = 25;
    int format = 0;   // a MovieFormat, the index in the format list
    // After "&Begin": the name the movie is written to (MovieNameForFormat).
    std::string storedName;

protected:
    BOOL OnInitDialog() noexcept override;
    void DoDataExchange(CDataExchange* pDX) noexcept override;
    void OnOK() noexcept override;
    void OnBrowse();
    DECLARE_MESSAGE_MAP()
};
