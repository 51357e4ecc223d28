// CFrameWnd's docking: the four dock bars, docking, floating and showing bars.
#include "mfc_private_win.h"
#include "mfc/control_bars_win.h"

#include <new>

namespace {

// The sides in the order a bar without a side of its own tries them.
const struct {
    // A single alignment bit, tested against the style given to EnableDocking and against a bar's
    // own m_dwDockStyle.
    DWORD dwAlign;
    UINT nID;
} kDockBars[] = {
    { CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP },
    { CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM },
    { CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_LEFT },
    { CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_RIGHT },
};

} // namespace

void CFrameWnd::EnableDocking(DWORD dwDockStyle) noexcept
{
    for (const auto& side : kDockBars) {
        // Sides that already have their child window are skipped, so a second call with more sides
        // adds just the new ones.
        if (!(dwDockStyle & side.dwAlign) || ::GetDlgItem(m_hWnd, (int)side.nID) != nullptr)
            continue;
        auto* pDock = new (std::nothrow) CDockBar;
        if (pDock == nullptr)
            continue;
        // The pointer is not kept here; later the dock bar is found by its ID through
        // GetControlBar. If Create fails, the object is still ours to delete.
        if (!pDock->Create(this, WS_CHILD | WS_VISIBLE | side.dwAlign, side.nID))
            delete pDock;
    }
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) noexcept
{
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        // Bars without a window are passed over, and the first match wins. The dock bars are
        // looked up here as well as ordinary bars.
        if (pBar->m_hWnd != nullptr && (UINT)pBar->GetDlgCtrlID() == nID)
            return pBar;
    }
    return nullptr;
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect) noexcept
{
    CDockBar* pDockBar = nullptr;
    if (nDockBarID != 0) {
        // An ID that belongs to a bar of another class gives null, and then nothing is docked.
        pDockBar = DYNAMIC_DOWNCAST(CDockBar, GetControlBar(nDockBarID));
    } else {
        for (const auto& side : kDockBars) {
            if (pBar->m_dwDockStyle & side.dwAlign) {
                pDockBar = DYNAMIC_DOWNCAST(CDockBar, GetControlBar(side.nID));
                // A side the bar allows but the frame lacks is passed over: a bar for left or
                // right lands right if only that dock bar exists.
                if (pDockBar != nullptr)
                    break;
            }
        }
    }
    if (pDockBar != nullptr)
        DockControlBar(pBar, pDockBar, lpRect);
}

void CFrameWnd::DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect) noexcept
{
    if (pBar == nullptr || pDockBar == nullptr)
        return;
    // Read first, because docking changes the bar's m_pDockBar.
    CDockBar* pOld = pBar->m_pDockBar;
    pBar->m_pDockSite = this;
    pDockBar->DockControlBar(pBar, lpRect);
    // A floating frame left empty goes.
    if (pOld != nullptr && pOld != pDockBar && pOld->m_bFloating && pOld->GetDockedCount() == 0) {
        // The old dock bar belongs to this frame, so pOld must not be used after the frame is
        // destroyed.
        if (CFrameWnd* pMini = pOld->GetParentFrame())
            pMini->DestroyWindow();
    }
    // Docking several bars in a row then needs one layout. A caller that wants it now calls
    // RecalcLayout, as CDockContext does.
    DelayRecalcLayout();
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle) noexcept
{
    if (pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    CMiniDockFrameWnd* pMini = nullptr;
    // A bar that already floats keeps its frame, which is then only moved.
    if (pBar->IsFloating() && pBar->m_pDockBar != nullptr)
        pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pBar->m_pDockBar->GetParentFrame());
    if (pMini == nullptr) {
        CRuntimeClass* pClass = m_pFloatingFrameClass != nullptr ? m_pFloatingFrameClass
                                                                 : RUNTIME_CLASS(CMiniDockFrameWnd);
        // A replacement class must derive from CMiniDockFrameWnd, otherwise the cast gives null
        // and the bar stays where it is.
        pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pClass->CreateObject());
        if (pMini == nullptr)
            return;
        if (!pMini->Create(this, dwStyle))
            return;   // a frame whose window went deleted itself with it
        pBar->m_pDockSite = this;
        // Just the alignment bits are replaced. A dwStyle without any would leave the dock bar
        // with no side, so the top is used.
        pMini->m_wndDockBar.m_dwStyle = (pMini->m_wndDockBar.m_dwStyle & ~CBRS_ALIGN_ANY) | (dwStyle & CBRS_ALIGN_ANY);
        if (!(pMini->m_wndDockBar.m_dwStyle & CBRS_ALIGN_ANY))
            pMini->m_wndDockBar.m_dwStyle |= CBRS_ALIGN_TOP;
        CDockBar* pOld = pBar->m_pDockBar;
        pMini->m_wndDockBar.DockControlBar(pBar);
        if (pOld != nullptr && pOld->m_bFloating && pOld->GetDockedCount() == 0) {
            if (CFrameWnd* pOldMini = pOld->GetParentFrame())
                pOldMini->DestroyWindow();
        }
    }
    // Laid out before it is shown, so the frame does not first appear at another size.
    pMini->RecalcLayout();
    pMini->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A hidden bar leaves its frame hidden too. SW_SHOWNA does not activate the frame, so the
    // active window stays active.
    if (pBar->IsVisible())
        pMini->ShowWindow(SW_SHOWNA);
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) noexcept
{
    if (pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    CFrameWnd* pParentFrame = pBar->GetDockingFrame();
    if (bDelay) {
        // Only noted for now; the delayed layout requested below carries it out.
        pBar->DelayShow(bShow);
        if (pParentFrame != nullptr)
            pParentFrame->DelayRecalcLayout();
    } else {
        // The zeros are ignored because of SWP_NOMOVE and SWP_NOSIZE; just the visibility changes.
        pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE |
                               (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
        pBar->DelayShow(bShow);   // clears a pending change
        // A docked bar has no frame of its own to show or hide, so the layout of this frame closes
        // or opens the gap.
        if (pParentFrame != nullptr && pParentFrame != this && pBar->IsFloating()) {
            // The floating frame shows and hides with its bar.
            pParentFrame->RecalcLayout();
            pParentFrame->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
        } else {
            RecalcLayout();
        }
    }
}
