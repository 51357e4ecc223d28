// The common dialogs: file open and save (Explorer style, with hook and
// child template) and colour.
#pragma once

#include "mfc/dialog_win.h"

// Runs the open (Open TRUE) or save dialog that Ofn describes through the
// wide API. Ofn's texts and the name in its file buffer are UTF-8 (a text
// that is not is read in the system's code page), and the chosen name comes
// back into the buffer as UTF-8, so a name outside the code page is whole.
// The hook sees the wide structure, with Ofn's lCustData.
MFC_API BOOL RunFileDialogUtf8(OPENFILENAMEA* Ofn, BOOL Open) noexcept;

class MFC_API CCommonDialog : public CDialog {
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* pParentWnd) noexcept : CDialog((UINT)0, pParentWnd) { m_lpszTemplateName = nullptr; }
};

class MFC_API CFileDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    // The filter is "text|patterns|...||"; bars become the terminators
    // the system wants.
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr) noexcept;

    INT_PTR DoModal() noexcept override;

    // While the dialog is open: the file the user has selected or typed so
    // far; afterwards: the chosen file.
    CString GetPathName() const noexcept;
    CString GetFileName() const noexcept;
    CString GetFileExt() const noexcept;
    CString GetFileTitle() const noexcept;
    CString GetFolderPath() const noexcept;

    // ---- overridables, from the dialog's notifications ----
    virtual void OnInitDone() noexcept;
    virtual void OnFileNameChange() noexcept;
    virtual void OnFolderChange() noexcept;
    virtual void OnTypeChange() noexcept;
    // TRUE refuses the name: the dialog stays open.
    virtual BOOL OnFileNameOK() noexcept;

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) noexcept override;

    OPENFILENAMEA m_ofn{};

protected:
    BOOL m_bOpenFileDialog;
    CString m_strFilter;            // with terminators in place of the bars
    // UTF-8: room for MAX_PATH characters of any script.
    char m_szFileTitle[3 * 64] = "";
    char m_szFileName[3 * MAX_PATH] = "";
};

class MFC_API CColorDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr) noexcept;

    INT_PTR DoModal() noexcept override;
    COLORREF GetColor() const noexcept { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF clr) noexcept { m_cc.rgbResult = clr; m_cc.Flags |= CC_RGBINIT; }

    CHOOSECOLORA m_cc{};

protected:
    COLORREF m_customColors[16];
};
