// Tooltips while a menu is open: the menu's own loop takes the mouse and
// hands a tooltip nothing that would end a tip, so a tip whose delay ran out
// meanwhile, or one already up, would stay over the menu. The frame keeps
// every tooltip of its windows hidden from the start of the first menu loop
// to the end of the last.
#include "mfc_private_win.h"
#include "mfc/frame_wnd_win.h"

#include <commctrl.h>

namespace {

const UINT_PTR kKeepHiddenId = 0x4D4C5450;   // this file's subclass of a tooltip

// A tooltip asks to be shown through SetWindowPos or ShowWindow; both pass
// their flags here first.
LRESULT CALLBACK KeepTipHidden(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message == WM_WINDOWPOSCHANGING)
        reinterpret_cast<WINDOWPOS*>(lParam)->flags &= ~SWP_SHOWWINDOW;
    else if (message == WM_NCDESTROY)
        ::RemoveWindowSubclass(hWnd, &KeepTipHidden, kKeepHiddenId);
    return ::DefSubclassProc(hWnd, message, wParam, lParam);
}

struct TipSearch {
    HWND root;         // the frame whose windows' tips are meant
    bool keepHidden;
};

BOOL CALLBACK QuietOrReleaseTip(HWND hWnd, LPARAM lParam)
{
    const TipSearch& search = *reinterpret_cast<const TipSearch*>(lParam);
    char name[32] = "";
    ::GetClassNameA(hWnd, name, int(sizeof name));
    if (lstrcmpiA(name, TOOLTIPS_CLASSA) != 0 || ::GetAncestor(hWnd, GA_ROOTOWNER) != search.root)
        return TRUE;
    if (search.keepHidden) {
        ::SetWindowSubclass(hWnd, &KeepTipHidden, kKeepHiddenId, 0);
        ::SendMessageA(hWnd, TTM_POP, 0, 0);
        if (::IsWindowVisible(hWnd))
            ::ShowWindow(hWnd, SW_HIDE);
    } else {
        ::RemoveWindowSubclass(hWnd, &KeepTipHidden, kKeepHiddenId);
        // A tip it meant to show while hidden is not shown late.
        ::SendMessageA(hWnd, TTM_POP, 0, 0);
    }
    return TRUE;
}

} // namespace

void CFrameWnd::HideTooltipsDuringMenu(BOOL bMenuStarts) noexcept
{
    if (m_hWnd == nullptr)
        return;
    if (bMenuStarts ? m_nMenuLoops++ != 0 : (m_nMenuLoops == 0 || --m_nMenuLoops != 0))
        return;
    TipSearch search = { ::GetAncestor(m_hWnd, GA_ROOTOWNER), bMenuStarts != FALSE };
    ::EnumThreadWindows(::GetCurrentThreadId(), &QuietOrReleaseTip, reinterpret_cast<LPARAM>(&search));
}

void AfxMenuLoopOfWindow(HWND hWndOwner, BOOL bMenuStarts) noexcept
{
    if (hWndOwner == nullptr)
        return;
    CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(::GetAncestor(hWndOwner, GA_ROOTOWNER)));
    if (pFrame != nullptr)
        pFrame->HideTooltipsDuringMenu(bMenuStarts);
}
