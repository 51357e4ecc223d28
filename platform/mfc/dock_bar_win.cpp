// CDockBar: the bars docked along one side of a frame, or in a floating
// frame, in rows. m_arrBars lists them with a null entry before each row and
// one after the last. Neighbours overlap by two pixels, the first bar of a
// horizontal row starts at -2, and the top dock bar sits two pixels higher.
#include "mfc_private_win.h"
#include "mfc/control_bars_win.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

CDockBar::CDockBar(BOOL bFloating) noexcept : m_bFloating(bFloating)
{
    m_bDockBar = TRUE;
    m_bAutoDelete = !bFloating;   // the side dock bars live on the heap
    SetBorders(0, 0, 0, 0);
    try {
        m_arrBars.Add(nullptr);
    } catch (...) {
    }
}

BOOL CDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) noexcept
{
    m_dwStyle = dwStyle & CBRS_ALL;
    if (m_bFloating)
        m_dwStyle |= CBRS_FLOATING;
    return CWnd::Create(nullptr, nullptr, (dwStyle & ~CBRS_ALL) | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParentWnd, nID);
}

void CDockBar::Normalize() noexcept
{
    try {
        if (m_arrBars.GetSize() == 0 || m_arrBars[0] != nullptr)
            m_arrBars.InsertAt(0, nullptr);
        for (INT_PTR i = 1; i < m_arrBars.GetSize();) {
            if (m_arrBars[i] == nullptr && m_arrBars[i - 1] == nullptr)
                m_arrBars.RemoveAt(i);
            else
                ++i;
        }
        if (m_arrBars.GetSize() > 1 && m_arrBars[m_arrBars.GetSize() - 1] != nullptr)
            m_arrBars.Add(nullptr);
    } catch (...) {
    }
}

CControlBar* CDockBar::GetDockedControlBar(int nPos) const noexcept
{
    if (nPos < 0 || nPos >= (int)m_arrBars.GetSize())
        return nullptr;
    return static_cast<CControlBar*>(m_arrBars[nPos]);
}

int CDockBar::FindBar(CControlBar* pBar) const noexcept
{
    for (int i = 0; i < (int)m_arrBars.GetSize(); ++i) {
        if (m_arrBars[i] == pBar)
            return i;
    }
    return -1;
}

int CDockBar::GetDockedCount() const noexcept
{
    int n = 0;
    for (int i = 0; i < (int)m_arrBars.GetSize(); ++i)
        n += m_arrBars[i] != nullptr;
    return n;
}

int CDockBar::GetDockedVisibleCount() const noexcept
{
    int n = 0;
    for (int i = 0; i < (int)m_arrBars.GetSize(); ++i) {
        CControlBar* pBar = GetDockedControlBar(i);
        n += pBar != nullptr && pBar->IsVisible();
    }
    return n;
}

void CDockBar::Insert(CControlBar* pBar, const CRect& rect) noexcept
{
    BOOL bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    int along = bHorz ? rect.left : rect.top;
    int cross = bHorz ? rect.top : rect.left;
    // The row whose span holds the dropped rectangle's leading edge.
    int nRowStart = -1, nFirstRowStart = -1;
    int crossMin = 0;
    try {
        for (int i = 0; i < (int)m_arrBars.GetSize(); ++i) {
            if (m_arrBars[i] != nullptr)
                continue;
            // A row from i + 1 up to the next null.
            int lo = INT_MAX, hi = INT_MIN;
            int j = i + 1;
            for (; j < (int)m_arrBars.GetSize() && m_arrBars[j] != nullptr; ++j) {
                CControlBar* p = GetDockedControlBar(j);
                if (p == pBar || !p->IsVisible())
                    continue;
                CRect r;
                p->GetWindowRect(&r);
                ScreenToClient(&r);
                lo = std::min<int>(lo, bHorz ? r.top : r.left);
                hi = std::max<int>(hi, bHorz ? r.bottom : r.right);
            }
            if (j == i + 1)
                continue;
            if (nFirstRowStart < 0) {
                nFirstRowStart = i;
                crossMin = lo;
            }
            if (lo != INT_MAX && cross >= lo && cross < hi - 2) {
                nRowStart = i;
                break;
            }
        }
        if (nRowStart >= 0) {
            int nPos = nRowStart + 1;
            for (; nPos < (int)m_arrBars.GetSize() && m_arrBars[nPos] != nullptr; ++nPos) {
                CControlBar* p = GetDockedControlBar(nPos);
                if (p == pBar || !p->IsVisible())
                    continue;
                CRect r;
                p->GetWindowRect(&r);
                ScreenToClient(&r);
                if ((bHorz ? r.left : r.top) > along)
                    break;
            }
            m_arrBars.InsertAt(nPos, pBar);
        } else if (nFirstRowStart >= 0 && cross < crossMin) {
            m_arrBars.InsertAt(0, nullptr);   // a new first row
            m_arrBars.InsertAt(1, pBar);
        } else {
            m_arrBars.Add(pBar);   // a new last row
            m_arrBars.Add(nullptr);
        }
    } catch (...) {
    }
    Normalize();
}

void CDockBar::DockControlBar(CControlBar* pBar, LPCRECT lpRect) noexcept
{
    if (pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    if (pBar->m_pDockBar != nullptr && pBar->m_pDockBar != this)
        pBar->m_pDockBar->RemoveControlBar(pBar);
    else if (pBar->m_pDockBar == this)
        RemoveControlBar(pBar);

    // The bar takes this side's orientation and borders.
    DWORD dwStyle = pBar->GetBarStyle() & ~(CBRS_ALIGN_ANY | CBRS_FLOATING);
    dwStyle |= m_dwStyle & CBRS_ALIGN_ANY;
    if (m_bFloating)
        dwStyle |= CBRS_FLOATING;
    pBar->SetBarStyle(dwStyle);
    if (::GetParent(pBar->m_hWnd) != m_hWnd)
        pBar->SetParent(this);
    pBar->m_pDockBar = this;

    if (lpRect == nullptr) {
        // The end of the last row.
        try {
            if (m_arrBars.GetSize() <= 1)
                m_arrBars.Add(pBar);
            else
                m_arrBars.InsertAt(m_arrBars.GetSize() - 1, pBar);
        } catch (...) {
        }
        Normalize();
    } else {
        CRect rect(*lpRect);
        ScreenToClient(&rect);
        Insert(pBar, rect);
        // Placed where it was dropped until the next layout tidies the row.
        ::SetWindowPos(pBar->m_hWnd, nullptr, rect.left, rect.top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->DelayRecalcLayout();
}

BOOL CDockBar::RemoveControlBar(CControlBar* pBar) noexcept
{
    int nPos = FindBar(pBar);
    if (nPos < 0)
        return FALSE;
    m_arrBars.RemoveAt(nPos);
    Normalize();
    if (pBar->m_pDockBar == this)
        pBar->m_pDockBar = nullptr;
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->DelayRecalcLayout();
    return TRUE;
}

CSize CDockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) noexcept
{
    CRect rectLayout = m_rectLayout;
    if (rectLayout.IsRectEmpty())
        GetClientRect(&rectLayout);
    int length = bHorz ? rectLayout.Width() : rectLayout.Height();
    BOOL bTop = (m_dwStyle & CBRS_ALIGN_TOP) && !m_bFloating;

    DWORD dwMode = m_bFloating ? (LM_HORZ | LM_MRUWIDTH) : bHorz ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK;
    int nLength = m_bFloating ? 0 : -1;
    int crossStart = bTop ? -2 : 0;
    int cross = crossStart;       // where the current row starts across
    int crossEnd = crossStart;    // where the last row ends
    int rowThickness = 0;
    int pos = bHorz && !m_bFloating ? -2 : 0;   // along the row
    int longest = 0;              // where the longest row ends
    BOOL bRowHasBar = FALSE;
    for (int i = 0; i < (int)m_arrBars.GetSize(); ++i) {
        CControlBar* pBar = GetDockedControlBar(i);
        if (pBar == nullptr) {
            // The end of a row: the next starts two pixels before this one ends.
            if (bRowHasBar) {
                cross += rowThickness - 2;
                crossEnd = std::max(crossEnd, cross + 2);
                longest = std::max(longest, pos + 2);
            }
            rowThickness = 0;
            pos = bHorz && !m_bFloating ? -2 : 0;
            bRowHasBar = FALSE;
            continue;
        }
        if (m_bMoveBars)
            pBar->RecalcDelayShow(nullptr);
        if (!pBar->IsVisible())
            continue;
        CSize size = pBar->CalcDynamicLayout(nLength, dwMode);
        int cxAlong = bHorz ? size.cx : size.cy;
        int cxCross = bHorz ? size.cy : size.cx;
        // Too long for what is left of the row: it starts a new one. A
        // horizontal row hangs 2 pixels past both ends of the dock bar.
        int reach = bHorz ? length + 2 : length;
        if (bRowHasBar && !m_bFloating && pos + cxAlong > reach) {
            try {
                m_arrBars.InsertAt(i, nullptr);
            } catch (...) {
                break;
            }
            --i;   // handle the new break, then this bar again
            continue;
        }
        CRect rect = bHorz ? CRect(CPoint(pos, cross), size) : CRect(CPoint(cross, pos), size);
        if (m_bMoveBars) {
            AFX_SIZEPARENTPARAMS layout{};
            AfxRepositionWindow(&layout, pBar->m_hWnd, &rect);
        }
        pos += cxAlong - 2;
        rowThickness = std::max(rowThickness, cxCross);
        bRowHasBar = TRUE;
    }
    if (bRowHasBar) {
        cross += rowThickness - 2;
        crossEnd = std::max(crossEnd, cross + 2);
        longest = std::max(longest, pos + 2);
    }
    Normalize();
    int thickness = crossEnd > crossStart ? crossEnd : 0;
    if (m_bFloating)
        thickness = crossEnd - crossStart;
    if (GetDockedVisibleCount() == 0)
        return CSize(0, 0);
    // As long as the longest row: a row ends in a break, after which the
    // length counts from the start again.
    if (bHorz)
        return CSize(bStretch ? 32767 : longest, thickness);
    return CSize(thickness, bStretch ? 32767 : longest);
}

LRESULT CDockBar::OnSizeParent(WPARAM wParam, LPARAM lParam)
{
    auto* lpLayout = (AFX_SIZEPARENTPARAMS*)lParam;
    m_rectLayout = lpLayout->rect;
    m_bMoveBars = lpLayout->hDWP != nullptr;
    LRESULT result = CControlBar::OnSizeParent(wParam, lParam);
    m_bMoveBars = FALSE;
    return result;
}
