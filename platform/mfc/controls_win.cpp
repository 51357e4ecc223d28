// The parts of the standard control wrappers that are more than one message:
// owner drawing reflected to the button, and reading a combo box item into a CString.
#include "mfc/controls_win.h"

IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)

// A plain CButton has nothing to draw; owner-drawn buttons override this.
void CButton::DrawItem(LPDRAWITEMSTRUCT) noexcept {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) noexcept
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, result);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (result)
        *result = TRUE;
    return TRUE;
}

void CComboBox::GetLBText(int index, CString& text) const noexcept
{
    const int length = GetLBTextLen(index);
    if (length == CB_ERR) {
        text.Empty();
        return;
    }
    // The buffer holds the reported length and the terminator; ReleaseBuffer
    // stops at the terminator the control wrote.
    const int copied = GetLBText(index, text.GetBuffer(length));
    text.ReleaseBuffer(copied == CB_ERR ? 0 : copied);
}
