// CDialog with the framework's own modal loop, and dialog data exchange and
// validation (DDX/DDV).
#pragma once

#include "mfc/win_app_win.h"

// How a dialog's members and controls exchange values (UpdateData). A failed
// validation has shown its message and focused the field; the exchanges that
// follow it do nothing.
class MFC_API CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) noexcept;

    // The control with this id (remembered as the field a failure focuses).
    HWND PrepareCtrl(int nIDC) noexcept;
    HWND PrepareEditCtrl(int nIDC) noexcept;
    // Focuses the last prepared field (selecting an edit's text) and stops
    // the exchange: UpdateData returns FALSE.
    void Fail() noexcept;

    BOOL m_bSaveAndValidate;   // TRUE: controls to members, with validation
    CWnd* m_pDlgWnd;           // borrowed
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
    BOOL m_bFailed = FALSE;
};

MFC_API void DDX_Text(CDataExchange* pDX, int nIDC, int& value) noexcept;
MFC_API void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) noexcept;
// The text is UTF-8 both ways: the control is read and set through the wide calls.
MFC_API void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) noexcept;
MFC_API void DDX_Check(CDataExchange* pDX, int nIDC, int& value) noexcept;
// nIDC is the first button of a group; the value is the index of the
// checked one, -1 for none.
MFC_API void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) noexcept;
MFC_API void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) noexcept;
MFC_API void DDX_Slider(CDataExchange* pDX, int nIDC, int& value) noexcept;
// Subclasses the control with rControl the first time (PreSubclassWindow runs).
MFC_API void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) noexcept;
MFC_API void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) noexcept;
// nChars characters of the UTF-8 value, not bytes.
MFC_API void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) noexcept;

class MFC_API CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog() noexcept = default;
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr) noexcept;
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr) noexcept;
    ~CDialog() noexcept override;

    // ---- modeless ----
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr) noexcept;
    BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr) noexcept;
    BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr) noexcept;

    // ---- modal ----
    // A template in memory instead of a resource, for DoModal.
    BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr) noexcept;
    // Runs the dialog in the framework's loop: idle messages, pre-translation
    // from the target window up, timers and other windows' posted messages.
    virtual INT_PTR DoModal() noexcept;
    void EndDialog(int nResult) noexcept;
    int RunModalLoop(DWORD dwFlags = 0) noexcept;
    void EndModalLoop(int nResult) noexcept;
    BOOL ContinueModal() noexcept { return m_bContinueModal; }

    // ---- overridables ----
    virtual BOOL OnInitDialog() noexcept;
    virtual void OnOK() noexcept;
    virtual void OnCancel() noexcept;
    BOOL PreTranslateMessage(MSG* pMsg) noexcept override;

    CWnd* m_pParentWnd = nullptr;            // borrowed: the owner asked for
    LPCTSTR m_lpszTemplateName = nullptr;
    LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;   // borrowed: a template in memory
    UINT m_nIDHelp = 0;

protected:
    // The owner a modal window gets: the parent, else the main window, as
    // its top-level window.
    HWND PreModal() noexcept;
    BOOL CreateFromTemplate(LPCTSTR lpszTemplateName, LPCDLGTEMPLATE lpTemplate, CWnd* pParentWnd) noexcept;

    int m_nModalResult = -1;
    BOOL m_bContinueModal = FALSE;
    BOOL m_bInModalLoop = FALSE;

    DECLARE_MESSAGE_MAP()
};

// Flags of RunModalLoop.
#define MLF_NOIDLEMSG 0x0001
#define MLF_NOKICKIDLE 0x0002
#define MLF_SHOWONIDLE 0x0004
