// Dialog data exchange and validation: the values of controls and members,
// with the framework's messages for bad input.
#include "mfc_private_win.h"
#include "mfc/dialog_win.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

// One exchange object travels through a whole DoDataExchange pass. It holds the direction (TRUE
// reads controls into members, FALSE writes members to controls), the control handled last, and
// whether a check has failed.
CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) noexcept
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

// Remembers the control so that Fail can focus it and DDV_MaxChars can limit it. The result is
// null when the dialog has no control with this ID.
HWND CDataExchange::PrepareCtrl(int nIDC) noexcept
{
    HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    m_hWndLastControl = hWndCtrl;
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) noexcept
{
    HWND hWndCtrl = PrepareCtrl(nIDC);
    // Set after PrepareCtrl, which has just cleared the flag.
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

// Does nothing while members are being written to controls. When saving, it raises a flag instead
// of throwing, so DoDataExchange runs on and the later DDX and DDV calls return early.
void CDataExchange::Fail() noexcept
{
    if (!m_bSaveAndValidate)
        return;
    if (m_hWndLastControl != nullptr) {
        ::SetFocus(m_hWndLastControl);
        // Selects the whole text, so that typing replaces the bad entry.
        if (m_bEditLastControl)
            ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    m_bFailed = TRUE;
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) noexcept
{
    CDataExchange dx(this, bSaveAndValidate);
    AfxThreadState& st = AfxGetThreadState();
    HWND hWndOldLockout = st.hLockoutNotifyWindow;
    st.hLockoutNotifyWindow = m_hWnd;
    DoDataExchange(&dx);
    // Put back to the earlier value rather than null, so a nested UpdateData leaves the outer
    // call's window in place.
    st.hLockoutNotifyWindow = hWndOldLockout;
    // Members stored before the failing control keep their new values; nothing is rolled back.
    return !dx.m_bFailed;
}

void CWnd::DoDataExchange(CDataExchange*) noexcept {}

// A control's text as UTF-8, through the wide calls, so a text in any
// script (a file name the file dialog gave) comes and goes whole.
static CString ControlText(HWND hWnd)
{
    return AfxGetWindowText(hWnd);
}

static void SetControlText(HWND hWnd, const char* text)
{
    // Unchanged text is not set again: that would move the caret and
    // send change notifications for nothing.
    if (ControlText(hWnd).Compare(text) != 0)
        AfxSetWindowText(hWnd, text);
}

// Characters, not bytes, of a UTF-8 text.
static int CharacterCount(const char* text)
{
    int n = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped: the two bytes C3 A9 count as one
    // character.
    for (const char* p = text; *p != '\0'; ++p)
        n += (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
    return n;
}

// Whole text: optional blanks, a sign, digits, optional blanks; the value
// must fit the type.
static bool ParseInteger(const char* text, long long minValue, long long maxValue, long long* value)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    if (*text == '\0')
        return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    long long v = std::strtoll(text, &end, 10);
    // No digits were read, as with "abc" or a lone "-".
    if (end == text || errno == ERANGE)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    // "12 " passes, while "12x" and "1 2" stop at a leftover character. On failure *value stays
    // untouched.
    if (*end != '\0' || v < minValue || v > maxValue)
        return false;
    *value = v;
    return true;
}

static void FailInteger(CDataExchange* pDX)
{
    // The message comes first, as the box takes the focus that Fail then gives to the control.
    AfxMessageBox(AFX_IDP_PARSE_INT);
    pDX->Fail();
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) noexcept
{
    // After a failure the remaining controls are skipped, so the first bad one keeps the focus and
    // the user sees one message.
    if (pDX->m_bFailed)
        return;
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        if (!ParseInteger(ControlText(hWndCtrl), INT_MIN, INT_MAX, &v)) {
            FailInteger(pDX);
            return;
        }
        value = (int)v;
    } else {
        CString text;
        text.Format("%d", value);
        SetControlText(hWndCtrl, text);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) noexcept
{
    if (pDX->m_bFailed)
        return;
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        // strtoll accepts "-1", so the lower bound of 0 is what rejects negative input here.
        if (!ParseInteger(ControlText(hWndCtrl), 0, UINT_MAX, &v)) {
            FailInteger(pDX);
            return;
        }
        value = (UINT)v;
    } else {
        CString text;
        text.Format("%u", value);
        SetControlText(hWndCtrl, text);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) noexcept
{
    if (pDX->m_bFailed)
        return;
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ControlText(hWndCtrl);
    else
        SetControlText(hWndCtrl, value);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) noexcept
{
    if (pDX->m_bFailed)
        return;
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = (int)::SendMessageA(hWndCtrl, BM_GETCHECK, 0, 0);
    } else {
        // 0 is unchecked, 1 checked and 2 indeterminate; other values, such as -1 or 5, show as
        // unchecked.
        int state = value < 0 || value > 2 ? 0 : value;
        ::SendMessageA(hWndCtrl, BM_SETCHECK, (WPARAM)state, 0);
    }
}

// nIDC names the first button of the group, and value is the zero-based position of the checked
// one. With the second of three checked, saving gives 1; loading -1 clears them all.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) noexcept
{
    if (pDX->m_bFailed)
        return;
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (hWndCtrl == nullptr)
        return;
    if (pDX->m_bSaveAndValidate)
        value = -1;
    // The group runs from this button to the next control with WS_GROUP.
    int iButton = 0;
    // The test comes last because the first button usually has WS_GROUP itself and would end the
    // loop at once.
    do {
        if (::SendMessageA(hWndCtrl, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (pDX->m_bSaveAndValidate) {
                if (::SendMessageA(hWndCtrl, BM_GETCHECK, 0, 0) == BST_CHECKED)
                    value = iButton;
            } else {
                ::SendMessageA(hWndCtrl, BM_SETCHECK, iButton == value ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            // Only radio buttons are counted, so a label between them does not shift the
            // positions.
            ++iButton;
        }
        hWndCtrl = ::GetWindow(hWndCtrl, GW_HWNDNEXT);
    } while (hWndCtrl != nullptr && !(::GetWindowLongPtrA(hWndCtrl, GWL_STYLE) & WS_GROUP));
}

// With no selection the index is -1 (CB_ERR), and writing -1 back clears the selection.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) noexcept
{
    if (pDX->m_bFailed)
        return;
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessageA(hWndCtrl, CB_GETCURSEL, 0, 0);
    else
        ::SendMessageA(hWndCtrl, CB_SETCURSEL, (WPARAM)index, 0);
}

void DDX_Slider(CDataExchange* pDX, int nIDC, int& value) noexcept
{
    if (pDX->m_bFailed)
        return;
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // The trackbar clamps a written position to its range, so the range must be set before the
    // value is loaded.
    if (pDX->m_bSaveAndValidate)
        value = (int)::SendMessageA(hWndCtrl, TBM_GETPOS, 0, 0);
    else
        ::SendMessageA(hWndCtrl, TBM_SETPOS, TRUE, (LPARAM)value);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) noexcept
{
    // Attaching happens in either direction but only once: a member that already has a window is
    // left alone on later UpdateData calls.
    if (pDX->m_bFailed || rControl.m_hWnd != nullptr)
        return;
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (hWndCtrl != nullptr)
        rControl.SubclassWindow(hWndCtrl);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) noexcept
{
    if (pDX->m_bFailed || !pDX->m_bSaveAndValidate)
        return;
    // Both bounds are allowed: with 1 to 10, 10 passes and 11 fails. The member already holds the
    // rejected value by then.
    if (value < minVal || value > maxVal) {
        CString textMin, textMax, prompt;
        textMin.Format("%d", minVal);
        textMax.Format("%d", maxVal);
        AfxFormatString2(prompt, AFX_IDP_PARSE_INT_RANGE, textMin, textMax);
        AfxMessageBox(prompt, MB_ICONEXCLAMATION, AFX_IDP_PARSE_INT_RANGE);
        pDX->Fail();
    }
}

// Call this right after the DDX_Text of the same control, because both the limit and the focus on
// failure go to the control prepared last.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) noexcept
{
    if (pDX->m_bFailed)
        return;
    if (pDX->m_bSaveAndValidate && CharacterCount(value) > nChars) {
        CString count, prompt;
        count.Format("%d", nChars);
        AfxFormatString1(prompt, AFX_IDP_PARSE_STRING_SIZE, count);
        AfxMessageBox(prompt, MB_ICONEXCLAMATION, AFX_IDP_PARSE_STRING_SIZE);
        pDX->Fail();
    } else if (!pDX->m_bSaveAndValidate && pDX->m_hWndLastControl != nullptr && pDX->m_bEditLastControl) {
        // The edit control itself refuses longer input from then on.
        ::SendMessageA(pDX->m_hWndLastControl, EM_LIMITTEXT, (WPARAM)nChars, 0);
    }
}
