// CStatusBar: the system's status control with one part per pane. The first
// pane shows the frame's messages (WM_SETTEXT sets it), the others are as
// wide as their indicator's text and follow their update handlers.
#include "mfc_private_win.h"
#include "mfc/control_bars_win.h"
#include "utf8names/utf8_names.h"

#include <algorithm>

// Keeps the panes in m_panes and pushes their texts and widths to the system control.
// SetIndicators builds the list and measures the strings; the setters change one entry and send it
// on, with UpdateParts for the widths and ShowPane for text and look. OnUpdateCmdUI walks the
// panes with a CStatusCmdUI, whose calls come back as pane styles and texts. The text messages
// work on pane 0 once there are panes, and go to the control's default handling before that.
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_SIZE()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_GETTEXT, OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
END_MESSAGE_MAP()

namespace {

// Space around a pane's text inside its part.
const int kPanePadding = 8;

// Update-UI of one pane: disabling blanks it, SetText sets its text.
class CStatusCmdUI : public CCmdUI {
public:
    // Not owned. It must be set before DoUpdate, because the overrides use it unchecked, with
    // m_nIndex as the pane's index.
    CStatusBar* bar = nullptr;
    void Enable(BOOL bOn) noexcept override
    {
        // Records that a handler has decided the state, so that DoUpdate does not disable the pane
        // on its own.
        m_bEnableChanged = TRUE;
        UINT nStyle = bar->GetPaneStyle((int)m_nIndex);
        nStyle = bOn ? (nStyle & ~SBPS_DISABLED) : (nStyle | SBPS_DISABLED);
        bar->SetPaneStyle((int)m_nIndex, nStyle);
    }
    void SetCheck(int nCheck) noexcept override
    {
        // A checked pane is shown raised instead of sunken.
        UINT nStyle = bar->GetPaneStyle((int)m_nIndex);
        nStyle = nCheck ? (nStyle | SBPS_POPOUT) : (nStyle & ~SBPS_POPOUT);
        bar->SetPaneStyle((int)m_nIndex, nStyle);
    }
    void SetText(LPCSTR lpszText) noexcept override { bar->SetPaneText((int)m_nIndex, lpszText); }
};

} // namespace

CStatusBar::CStatusBar() noexcept
{
    SetBorders(0, 2, 0, 0);
}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) noexcept
{
    // The frame lays the bar out; the control must not move itself.
    DWORD dwCtrlStyle = CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE;
    // The CBRS_ bits are kept for the framework and taken out of the window style, where they
    // would overlap the control's own CCS_ bits added below.
    m_dwStyle = dwStyle & CBRS_ALL;
    CRect rect(0, 0, 0, 0);
    return CWnd::Create(STATUSCLASSNAMEA, nullptr, (dwStyle & ~CBRS_ALL) | dwCtrlStyle, rect, pParentWnd, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) noexcept
{
    // The limit keeps the count within the edges array of UpdateParts, and the index within the
    // low byte that SB_SETTEXTW reserves for it.
    if (nIDCount < 0 || nIDCount > 255 || (nIDCount > 0 && lpIDArray == nullptr))
        return FALSE;
    HDC hDC = ::GetDC(m_hWnd);
    HFONT hFont = (HFONT)::SendMessageA(m_hWnd, WM_GETFONT, 0, 0);
    // Widths must be measured in the font the control draws with. The old object is selected back
    // before the DC is released.
    HGDIOBJ hOld = ::SelectObject(hDC, hFont != nullptr ? (HGDIOBJ)hFont : ::GetStockObject(DEFAULT_GUI_FONT));
    BOOL bOK = TRUE;
    try {
        m_panes.clear();
        for (int i = 0; i < nIDCount; ++i) {
            Pane pane{ lpIDArray[i], SBPS_NORMAL, 0, CString() };
            if (pane.nID != ID_SEPARATOR) {
                CString text;
                if (AfxLoadString(pane.nID, text)) {
                    SIZE size{};
                    const std::wstring wide = Utf8ToWide((LPCSTR)text);
                    ::GetTextExtentPoint32W(hDC, wide.c_str(), (int)wide.size(), &size);
                    pane.cxText = size.cx;
                    pane.text = text;
                } else {
                    bOK = FALSE;   // the pane stays, empty and narrow
                }
            } else if (i == 0) {
                // Only a separator in first place stretches. One further on keeps a text width of
                // 0 and is just the padding wide.
                pane.nStyle = SBPS_NOBORDERS | SBPS_STRETCH;
            }
            m_panes.push_back(pane);
        }
    } catch (...) {
        // The panes added so far stay in the list and are still laid out and shown below.
        bOK = FALSE;
    }
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_hWnd, hDC);
    // A text is sent to a part that must already exist, so the parts come before the texts.
    UpdateParts();
    for (int i = 0; i < (int)m_panes.size(); ++i)
        ShowPane(i);
    return bOK;
}

UINT CStatusBar::GetItemID(int nIndex) const noexcept
{
    return nIndex >= 0 && nIndex < (int)m_panes.size() ? m_panes[nIndex].nID : 0;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const noexcept
{
    // The first match wins, so with several separators only the first can be found by its ID.
    for (int i = 0; i < (int)m_panes.size(); ++i) {
        if (m_panes[i].nID == nIDFind)
            return i;
    }
    return -1;
}

// Sends one pane's text and look to the control. The index is not checked here, so callers must
// pass a valid one.
void CStatusBar::ShowPane(int nIndex) noexcept
{
    const Pane& pane = m_panes[nIndex];
    // A disabled pane keeps its text but shows none.
    LPCSTR text = (pane.nStyle & SBPS_DISABLED) ? "" : (LPCSTR)pane.text;
    // These two style bits have the same values as the control's own drawing flags and lie above
    // the index: pane 2 with SBPS_POPOUT (0x0200) is sent as 0x0202.
    UINT nType = pane.nStyle & (SBPS_NOBORDERS | SBPS_POPOUT);
    ::SendMessageW(m_hWnd, SB_SETTEXTW, (WPARAM)(nIndex | nType), (LPARAM)Utf8ToWide(text).c_str());
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate) noexcept
{
    if (nIndex < 0 || nIndex >= (int)m_panes.size())
        return FALSE;
    CString text = lpszNewText != nullptr ? lpszNewText : "";
    // An unchanged text is not sent again, which spares the control a redraw when update handlers
    // set the same text over and over.
    if (m_panes[nIndex].text == text)
        return TRUE;
    m_panes[nIndex].text = text;
    if (bUpdate)
        ShowPane(nIndex);
    return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const noexcept
{
    return nIndex >= 0 && nIndex < (int)m_panes.size() ? m_panes[nIndex].text : CString();
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const noexcept
{
    if (nIndex < 0 || nIndex >= (int)m_panes.size()) {
        nID = 0, nStyle = 0, cxWidth = 0;
        return;
    }
    nID = m_panes[nIndex].nID;
    nStyle = m_panes[nIndex].nStyle;
    // This is the text width without kPanePadding, the same measure SetPaneInfo takes, so the
    // values can be passed back unchanged.
    cxWidth = m_panes[nIndex].cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) noexcept
{
    if (nIndex < 0 || nIndex >= (int)m_panes.size())
        return;
    m_panes[nIndex].nID = nID;
    m_panes[nIndex].nStyle = nStyle;
    // A negative width would put a part's right edge to the left of the one before it.
    m_panes[nIndex].cxText = std::max(0, cxWidth);
    UpdateParts();
    ShowPane(nIndex);
}

UINT CStatusBar::GetPaneStyle(int nIndex) const noexcept
{
    return nIndex >= 0 && nIndex < (int)m_panes.size() ? m_panes[nIndex].nStyle : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle) noexcept
{
    if (nIndex < 0 || nIndex >= (int)m_panes.size() || m_panes[nIndex].nStyle == nStyle)
        return;
    // Only the look is sent from here; the widths are recomputed by SetPaneInfo, not by a change
    // of style.
    m_panes[nIndex].nStyle = nStyle;
    ShowPane(nIndex);
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const noexcept
{
    ::SetRectEmpty(lpRect);
    if (nIndex >= 0 && nIndex < (int)m_panes.size())
        ::SendMessageA(m_hWnd, SB_GETRECT, (WPARAM)nIndex, (LPARAM)lpRect);
}

void CStatusBar::UpdateParts() noexcept
{
    if (m_hWnd == nullptr)
        return;
    int n = (int)m_panes.size();
    if (n == 0)
        return;
    CRect rect;
    GetClientRect(&rect);
    // Fixed panes from the right; the stretching pane takes what is left.
    int edges[256];
    int fixed = 0;
    for (const Pane& pane : m_panes) {
        if (!(pane.nStyle & SBPS_STRETCH))
            fixed += pane.cxText + kPanePadding;
    }
    // In a client width of 500, a stretching pane followed by text widths 40 and 30 has 48 + 38 =
    // 86 fixed, so it gets 414 and the edges are 414, 462 and 500. In a window too narrow for the
    // fixed panes it shrinks to 0.
    int stretch = std::max(0, rect.Width() - fixed);
    int x = 0;
    for (int i = 0; i < n; ++i) {
        // The control expects each part's right edge, not its width, so the widths are summed up.
        x += (m_panes[i].nStyle & SBPS_STRETCH) ? stretch : m_panes[i].cxText + kPanePadding;
        edges[i] = x;
    }
    ::SendMessageA(m_hWnd, SB_SETPARTS, (WPARAM)n, (LPARAM)edges);
}

void CStatusBar::OnSize(UINT, int, int)
{
    // The control handles its new size first; then the parts are fitted to the new client width.
    Default();
    UpdateParts();
}

CSize CStatusBar::CalcFixedLayout(BOOL, BOOL) noexcept
{
    HDC hDC = ::GetDC(m_hWnd);
    HFONT hFont = (HFONT)::SendMessageA(m_hWnd, WM_GETFONT, 0, 0);
    HGDIOBJ hOld = ::SelectObject(hDC, hFont != nullptr ? (HGDIOBJ)hFont : ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA tm{};
    ::GetTextMetricsA(hDC, &tm);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_hWnd, hDC);
    // The text, the parts' edges, the bar's own borders and its frame lines.
    CRect rectFrame(0, 0, 0, 0);
    int cyFrame = 0;
    if (m_dwStyle & CBRS_BORDER_TOP)
        cyFrame += (m_dwStyle & CBRS_BORDER_3D) ? 2 : 1;
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        cyFrame += (m_dwStyle & CBRS_BORDER_3D) ? 2 : 1;
    // The width means as wide as the frame allows. A text height of 16 with a top border of 2, no
    // bottom border and one 3D frame line gives 16 + 4 + 2 + 0 + 2 = 24.
    return CSize(32767, tm.tmHeight + 4 + m_cyTopBorder + m_cyBottomBorder + cyFrame);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) noexcept
{
    CStatusCmdUI state;
    state.bar = this;
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)m_panes.size();
    // The loop counts in the object's own m_nIndex, because the overrides use it to find their
    // pane.
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = m_panes[state.m_nIndex].nID;
        // The message pane belongs to the frame's prompts, not to a command.
        if (state.m_nID == ID_SEPARATOR)
            continue;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam)
{
    if (m_panes.empty())
        return Default();
    return SetPaneText(0, (LPCTSTR)lParam) ? TRUE : FALSE;
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam)
{
    if (m_panes.empty())
        return Default();
    int nMax = (int)wParam;
    if (nMax <= 0 || lParam == 0)
        return 0;
    // wParam counts the terminator, the result does not: a text of 10 bytes and a buffer of 5 copy
    // 4 bytes plus the 0 and return 4.
    int n = std::min(m_panes[0].text.GetLength(), nMax - 1);
    memcpy((char*)lParam, (LPCSTR)m_panes[0].text, (size_t)n);
    ((char*)lParam)[n] = '\0';
    return n;
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM)
{
    if (m_panes.empty())
        return Default();
    return m_panes[0].text.GetLength();
}
