// The parts of the standard control wrappers that are more than one message:
// owner drawing reflected to the button, and reading a combo box item into a CString.
#include "mfc/controls_win.h"
#include "utf8names/utf8_names.h"

#include <cwchar>
#include <string>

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
    // Read once in UTF-16, as the control holds it, and kept as UTF-8.
    const LRESULT length = ::SendMessageW(m_hWnd, CB_GETLBTEXTLEN, WPARAM(index), 0);
    if (length == CB_ERR) {
        text.Empty();
        return;
    }
    try {
        std::wstring wide(size_t(length) + 1, L'\0');
        const LRESULT copied = ::SendMessageW(m_hWnd, CB_GETLBTEXT, WPARAM(index), LPARAM(&wide[0]));
        wide.resize(copied == CB_ERR ? 0 : std::wcslen(wide.c_str()));
        text = WideToUtf8(wide).c_str();
    } catch (const std::bad_alloc&) {
        text.Empty();
    }
}
