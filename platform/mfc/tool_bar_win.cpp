// CToolBar: the system's tool bar control, filled from an RT_TOOLBAR
// resource (241) and the bitmap of the same id. Buttons send their command
// ids to the frame; their state follows the frame's update handlers.
#include "mfc_private_win.h"
#include "mfc/control_bars_win.h"

#include <algorithm>

// Wraps the system tool bar control and keeps beside it what the control can't give back in the
// needed form: the sizes, the button texts and the bitmap handle. Loading a resource fills the
// buttons, then the sizes, then the images. Styles travel as one number, button style in the low
// byte and state in the next, and both the update handlers and the layout read buttons through the
// control. Layout works by really setting the wrap marks and measuring the result, so asking for a
// size also rearranges the buttons.
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {

// The layout part of an RT_TOOLBAR resource; the ids follow it.
struct ToolBarData {
    WORD wVersion;
    WORD wWidth;
    WORD wHeight;
    WORD wItemCount;
};

// Update-UI of one button.
class CToolCmdUI : public CCmdUI {
public:
    // Not owned; OnUpdateCmdUI sets it before the first DoUpdate, and Enable and SetCheck use it
    // without a test.
    CToolBar* bar = nullptr;
    void Enable(BOOL bOn) noexcept override
    {
        m_bEnableChanged = TRUE;
        UINT nStyle = bar->GetButtonStyle((int)m_nIndex) & ~TBBS_DISABLED;
        if (!bOn)
            nStyle |= TBBS_DISABLED;
        bar->SetButtonStyle((int)m_nIndex, nStyle);
    }
    void SetCheck(int nCheck) noexcept override
    {
        // Both marks are cleared first, so going from undetermined (2) to checked (1) can't leave
        // the two set together.
        UINT nStyle = bar->GetButtonStyle((int)m_nIndex) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
        if (nCheck == 1)
            nStyle |= TBBS_CHECKED;
        else if (nCheck == 2)
            nStyle |= TBBS_INDETERMINATE;
        // The check box style is added even for nCheck 0, so a button becomes a check button the
        // first time its handler calls this.
        bar->SetButtonStyle((int)m_nIndex, nStyle | TBBS_CHECKBOX);
    }
    void SetText(LPCSTR) noexcept override {}   // buttons keep their texts
};

// The width of a separator.
const int kSeparatorWidth = 8;

} // namespace

CToolBar::CToolBar() noexcept
{
    SetBorders(0, 0, 0, 0);   // the control keeps its own margins
}

CToolBar::~CToolBar() noexcept
{
    // Destroyed here, while the object is still a CToolBar, and before the bitmap is deleted,
    // because the control draws from that bitmap as long as it lives.
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        DestroyWindow();
    if (m_hbmImageWell != nullptr)
        ::DeleteObject(m_hbmImageWell);
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) noexcept
{
    // The CBRS bits are kept here for the bar's own use and masked out of the window style below,
    // where the system would read them as something else.
    m_dwStyle = dwStyle & CBRS_ALL;
    // The control always keeps a tooltip for its buttons; whether a tip shows
    // is the bar style's CBRS_TOOLTIPS when it is asked for, so that the flag
    // may come later through SetBarStyle.
    DWORD dwCtrlStyle = CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE | TBSTYLE_TOOLTIPS;
    CRect rect(0, 0, 0, 0);
    if (!CWnd::Create(TOOLBARCLASSNAMEA, nullptr, (dwStyle & ~CBRS_ALL) | dwCtrlStyle, rect, pParentWnd, nID))
        return FALSE;
    ::SendMessageA(m_hWnd, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // Sizes set before the window existed were only stored; this sends them to the control before
    // any bitmap is added, as the control requires.
    SetSizes(m_sizeButton, m_sizeImage);
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource) noexcept
{
    return LoadToolBar(MAKEINTRESOURCEA(nIDResource));
}

BOOL CToolBar::LoadToolBar(LPCTSTR lpszResourceName) noexcept
{
    if (m_hWnd == nullptr)
        return FALSE;
    // The same module must serve both the search and the load, so the handle is looked up once and
    // used for all the calls that follow.
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, MAKEINTRESOURCEA(kResourceType));
    HRSRC hRsrc = ::FindResourceA(hInst, lpszResourceName, MAKEINTRESOURCEA(kResourceType));
    if (hRsrc == nullptr)
        return FALSE;
    DWORD cbSize = ::SizeofResource(hInst, hRsrc);
    HGLOBAL hGlobal = ::LoadResource(hInst, hRsrc);
    const auto* pData = hGlobal != nullptr ? (const ToolBarData*)::LockResource(hGlobal) : nullptr;
    // A damaged resource must not make us read past its end.
    if (pData == nullptr || cbSize < sizeof(ToolBarData) || pData->wVersion != 1 ||
        cbSize < sizeof(ToolBarData) + pData->wItemCount * sizeof(WORD) || pData->wWidth == 0 || pData->wHeight == 0)
        return FALSE;
    // The ids start right behind the 8-byte header; three items therefore need a resource of at
    // least 14 bytes, which the test above has made sure of.
    const WORD* pItems = (const WORD*)(pData + 1);
    std::vector<UINT> ids;
    try {
        // Widens each 16-bit id to the UINT that SetButtons takes. The vector may throw, and this
        // method is noexcept, so running out of memory becomes FALSE.
        ids.assign(pItems, pItems + pData->wItemCount);
    } catch (...) {
        return FALSE;
    }
    if (!SetButtons(ids.data(), (int)ids.size()))
        return FALSE;
    CSize sizeImage(pData->wWidth, pData->wHeight);
    // Seven pixels on each axis leave room for the button's edge around the image: 16 x 15 images
    // give 23 x 22 buttons. This must precede LoadBitmap, which divides by the image width.
    SetSizes(CSize(sizeImage.cx + 7, sizeImage.cy + 7), sizeImage);
    return LoadBitmap(lpszResourceName);
}

BOOL CToolBar::LoadBitmap(LPCTSTR lpszResourceName) noexcept
{
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
    HBITMAP hbm = (HBITMAP)::LoadImageA(hInst, lpszResourceName, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    if (hbm == nullptr)
        return FALSE;
    BITMAP bm{};
    ::GetObjectA(hbm, sizeof bm, &bm);
    // The bitmap is one strip of images: 160 pixels at 16 each make 10. A zero image width gives
    // no images instead of a division by zero.
    int nImages = m_sizeImage.cx > 0 ? bm.bmWidth / m_sizeImage.cx : 0;
    TBADDBITMAP tbab{ nullptr, (UINT_PTR)hbm };
    // The control refers to the bitmap by handle, so an earlier one is exchanged first and deleted
    // only afterwards. On the first load there is nothing to exchange, and the strip is added.
    if (m_hbmImageWell != nullptr) {
        TBREPLACEBITMAP tbrb{ nullptr, (UINT_PTR)m_hbmImageWell, nullptr, (UINT_PTR)hbm, nImages };
        ::SendMessageA(m_hWnd, TB_REPLACEBITMAP, 0, (LPARAM)&tbrb);
        ::DeleteObject(m_hbmImageWell);
    } else if (::SendMessageA(m_hWnd, TB_ADDBITMAP, (WPARAM)nImages, (LPARAM)&tbab) == -1) {
        ::DeleteObject(hbm);
        return FALSE;
    }
    // From here the bar owns the bitmap, until the next load replaces it or the destructor deletes
    // it.
    m_hbmImageWell = hbm;
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) noexcept
{
    if (nIDCount < 0 || (nIDCount > 0 && lpIDArray == nullptr))
        return FALSE;
    // Deletes the first button again and again; the message returns FALSE once none is left.
    while (::SendMessageA(m_hWnd, TB_DELETEBUTTON, 0, 0))
        ;
    std::vector<TBBUTTON> buttons;
    try {
        buttons.resize((size_t)nIDCount);
        // One text per button, separators included, so the same index serves the control and
        // m_texts. Old texts are dropped with the old buttons.
        m_texts.assign((size_t)nIDCount, CString());
    } catch (...) {
        return FALSE;
    }
    int iImage = 0;
    for (int i = 0; i < nIDCount; ++i) {
        TBBUTTON& b = buttons[i];
        b = TBBUTTON{};
        b.idCommand = (int)lpIDArray[i];
        // No string from the control's own list; texts are set later, one by one, through
        // SetButtonText.
        b.iString = -1;
        if (lpIDArray[i] == ID_SEPARATOR) {
            b.fsStyle = TBSTYLE_SEP;
            // For a separator this field is a width in pixels, not an image number.
            b.iBitmap = kSeparatorWidth;
        } else {
            b.fsStyle = TBSTYLE_BUTTON;
            b.fsState = TBSTATE_ENABLED;
            // Only real buttons use up an image: for button, separator, button the images are 0
            // and 1, with the separator's width between them.
            b.iBitmap = iImage++;
        }
    }
    // An empty list counts as success and leaves an empty bar, without asking the control to add
    // nothing.
    return nIDCount == 0 || ::SendMessageA(m_hWnd, TB_ADDBUTTONSA, (WPARAM)nIDCount, (LPARAM)buttons.data());
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage) noexcept
{
    // Stored even without a window, so that Create can send them later; the layout and LoadBitmap
    // also read these copies.
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    if (m_hWnd == nullptr)
        return;
    ::SendMessageA(m_hWnd, TB_SETBITMAPSIZE, 0, MAKELPARAM(sizeImage.cx, sizeImage.cy));
    ::SendMessageA(m_hWnd, TB_SETBUTTONSIZE, 0, MAKELPARAM(sizeButton.cx, sizeButton.cy));
}

int CToolBar::GetCount() const noexcept
{
    return m_hWnd != nullptr ? (int)::SendMessageA(m_hWnd, TB_BUTTONCOUNT, 0, 0) : 0;
}

static BOOL GetButton(HWND hWnd, int nIndex, TBBUTTON& button) noexcept
{
    // Cleared first, so a failed read leaves zeros and not stack contents. WrapButtons relies on
    // this, as it doesn't check the result.
    button = TBBUTTON{};
    return ::SendMessageA(hWnd, TB_GETBUTTON, (WPARAM)nIndex, (LPARAM)&button) != 0;
}

UINT CToolBar::GetItemID(int nIndex) const noexcept
{
    TBBUTTON b;
    // 0 stands for a bad index, and is also the id of a separator, so callers can't tell the two
    // apart by it.
    return GetButton(m_hWnd, nIndex, b) ? (UINT)b.idCommand : 0;
}

int CToolBar::CommandToIndex(UINT nIDFind) const noexcept
{
    return (int)::SendMessageA(m_hWnd, TB_COMMANDTOINDEX, nIDFind, 0);
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const noexcept
{
    ::SetRectEmpty(lpRect);
    ::SendMessageA(m_hWnd, TB_GETITEMRECT, (WPARAM)nIndex, (LPARAM)lpRect);
}

INT_PTR CToolBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const noexcept
{
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        // A separator has no command, so a point over it counts as no hit.
        if (GetButtonStyle(i) & TBBS_SEPARATOR)
            continue;
        CRect rect;
        GetItemRect(i, &rect);
        if (!rect.PtInRect(point))
            continue;
        if (pTI != nullptr) {
            pTI->hwnd = m_hWnd;
            // The tool is known by its command id, while the return value is the button's index;
            // -1 means that no button lies under the point.
            pTI->uId = GetItemID(i);
            pTI->rect = rect;
        }
        return i;
    }
    return -1;
}

UINT CToolBar::GetButtonStyle(int nIndex) const noexcept
{
    TBBUTTON b;
    // A bad index gives 0, the same value as a plain enabled button.
    if (!GetButton(m_hWnd, nIndex, b))
        return 0;
    // The state sits in the high byte, enabled turned into disabled.
    return (UINT)(b.fsStyle & 0xFF) | ((UINT)((b.fsState ^ TBSTATE_ENABLED) & ~TBSTATE_WRAP) << 8);
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) noexcept
{
    TBBUTTON b;
    if (!GetButton(m_hWnd, nIndex, b))
        return;
    // Undoes the turn made in GetButtonStyle: style 0 gives the enabled state 0x04, and 0x0400,
    // disabled, gives state 0.
    BYTE fsState = (BYTE)(((nStyle >> 8) & 0xFF) ^ TBSTATE_ENABLED);
    // Row breaks belong to WrapButtons. The wrap mark is never reported in a style, so it is taken
    // from the button's present state; otherwise each update would join the rows.
    fsState = (BYTE)((fsState & ~TBSTATE_WRAP) | (b.fsState & TBSTATE_WRAP));
    BYTE fsStyle = (BYTE)(nStyle & 0xFF);
    // Update handlers set the same state over and over; leaving early spares the control the
    // message and any repainting.
    if (fsState == b.fsState && fsStyle == b.fsStyle)
        return;
    TBBUTTONINFOA info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_BYINDEX | TBIF_STATE | TBIF_STYLE;
    info.fsState = fsState;
    info.fsStyle = fsStyle;
    ::SendMessageA(m_hWnd, TB_SETBUTTONINFOA, (WPARAM)nIndex, (LPARAM)&info);
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const noexcept
{
    TBBUTTON b;
    if (!GetButton(m_hWnd, nIndex, b)) {
        // All three outputs are set even for a bad index, so the caller never reads them
        // uninitialized.
        nID = 0, nStyle = 0, iImage = 0;
        return;
    }
    nID = (UINT)b.idCommand;
    nStyle = GetButtonStyle(nIndex);
    iImage = b.iBitmap;   // a separator's: its width
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) noexcept
{
    TBBUTTONINFOA info{};
    info.cbSize = sizeof info;
    // Only the id and image go in this message. Style and state go through SetButtonStyle
    // afterwards, which keeps the row break.
    info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_IMAGE;
    info.idCommand = (int)nID;
    info.iImage = iImage;
    ::SendMessageA(m_hWnd, TB_SETBUTTONINFOA, (WPARAM)nIndex, (LPARAM)&info);
    SetButtonStyle(nIndex, nStyle);
}

BOOL CToolBar::SetButtonText(int nIndex, LPCTSTR lpszText) noexcept
{
    // Checked against both the control and m_texts, since the index is used in each. A null text
    // is stored as an empty one.
    if (nIndex < 0 || nIndex >= GetCount() || nIndex >= (int)m_texts.size())
        return FALSE;
    m_texts[nIndex] = lpszText != nullptr ? lpszText : "";
    TBBUTTONINFOA info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
    info.pszText = (LPSTR)(LPCSTR)m_texts[nIndex];
    return ::SendMessageA(m_hWnd, TB_SETBUTTONINFOA, (WPARAM)nIndex, (LPARAM)&info) != 0;
}

CString CToolBar::GetButtonText(int nIndex) const noexcept
{
    // Answered from the bar's own copy, without asking the control; a bad index gives an empty
    // string.
    return nIndex >= 0 && nIndex < (int)m_texts.size() ? m_texts[nIndex] : CString();
}

// ---- layout ----
CSize CToolBar::WrapButtons(int nWidth) noexcept
{
    // Decides for each button whether its row ends after it, marks that in the control, then
    // measures. A width of 0 or less means one column, and the last button never ends a row.
    int n = GetCount();
    int x = 0;
    for (int i = 0; i < n; ++i) {
        TBBUTTON b;
        GetButton(m_hWnd, i, b);
        CRect r;
        GetItemRect(i, &r);
        // A separator counts with its stored width, not with the rectangle that the control
        // reports for it.
        int cx = (b.fsStyle & TBSTYLE_SEP) ? b.iBitmap : r.Width();
        BOOL bWrap = FALSE;
        if (nWidth <= 0) {
            bWrap = i + 1 < n;   // a column: every button ends its row
        } else {
            x += cx;
            TBBUTTON next;
            if (i + 1 < n && GetButton(m_hWnd, i + 1, next)) {
                CRect rn;
                GetItemRect(i + 1, &rn);
                // Looks ahead: the row ends here if the next button would pass the limit. With
                // 23-pixel buttons and a width of 60, x is 46 after the second, 46 + 23 = 69 is
                // too much, and the third starts a new row.
                bWrap = x + rn.Width() > nWidth;
            }
            if (bWrap)
                x = 0;
        }
        BYTE fsState = (BYTE)(bWrap ? (b.fsState | TBSTATE_WRAP) : (b.fsState & ~TBSTATE_WRAP));
        // TB_SETSTATE would not lay the rows out anew.
        if (fsState != b.fsState) {
            TBBUTTONINFOA info{};
            info.cbSize = sizeof info;
            info.dwMask = TBIF_BYINDEX | TBIF_STATE;
            info.fsState = fsState;
            ::SendMessageA(m_hWnd, TB_SETBUTTONINFOA, (WPARAM)i, (LPARAM)&info);
        }
    }
    ::SendMessageA(m_hWnd, TB_AUTOSIZE, 0, 0);
    // The union of the buttons, with the control's margin on every side.
    CRect bounds(0, 0, 0, 0);
    for (int i = 0; i < n; ++i) {
        CRect r;
        GetItemRect(i, &r);
        if (i == 0)
            bounds = r;
        else
            bounds.UnionRect(&bounds, &r);
    }
    // The left and top gaps are repeated on the right and bottom: buttons from (0, 2) to (69, 24)
    // give 69 x 26. The maximum keeps a negative start from shrinking the size.
    CSize size(bounds.right + std::max<LONG>(0, bounds.left), bounds.bottom + std::max<LONG>(0, bounds.top));
    // Each border the style asks for adds its thickness on its own side: left and right together
    // add 4 in the 3D style and 2 otherwise.
    int width = (m_dwStyle & CBRS_BORDER_3D) ? 2 : 1;
    if (m_dwStyle & CBRS_BORDER_LEFT) size.cx += width;
    if (m_dwStyle & CBRS_BORDER_RIGHT) size.cx += width;
    if (m_dwStyle & CBRS_BORDER_TOP) size.cy += width;
    if (m_dwStyle & CBRS_BORDER_BOTTOM) size.cy += width;
    return size;
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) noexcept
{
    // 32767 is wide enough to keep the buttons in one row, and 0 makes one column. A stretched bar
    // then reports the same large number along its length only; its thickness stays as measured.
    CSize size = WrapButtons(bHorz ? 32767 : 0);
    if (bStretch)
        (bHorz ? size.cx : size.cy) = 32767;
    return size;
}

CSize CToolBar::CalcDynamicLayout(int nLength, DWORD nMode) noexcept
{
    if ((nMode & (LM_HORZDOCK | LM_VERTDOCK)) || (nLength == -1 && !(nMode & LM_MRUWIDTH))) {
        // A docking flag decides the direction before LM_HORZ does; LM_HORZ counts only when
        // neither docking side is given.
        BOOL bHorz = (nMode & LM_HORZDOCK) || (!(nMode & LM_VERTDOCK) && (nMode & LM_HORZ));
        return CalcFixedLayout((nMode & LM_STRETCH) != 0, bHorz);
    }
    // Floating: rows as wide as asked, or as the last floating width.
    int nWidth = (nMode & LM_MRUWIDTH) ? (int)m_nMRUWidth : nLength;
    if (nMode & LM_LENGTHY) {
        // A height was asked for: the narrowest rows that fit in it.
        CSize size;
        // Tries one more button width each time. Six 23 x 22 buttons in a height of 50, margins
        // and borders aside: 23 gives 132, 46 gives 66, 69 gives 44 and fits.
        for (nWidth = m_sizeButton.cx; nWidth < 32767; nWidth += m_sizeButton.cx) {
            size = WrapButtons(nWidth);
            if (size.cy <= nLength)
                break;
        }
    }
    CSize size = WrapButtons(nWidth);
    // Only a committed size is remembered for LM_MRUWIDTH. A trial call leaves the width alone,
    // though it has already moved the wrap marks in the control.
    if (nMode & LM_COMMIT)
        m_nMRUWidth = (UINT)nWidth;
    return size;
}

// ---- update-UI and tooltips ----
void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) noexcept
{
    // One object serves all the buttons: its index moves on and its id is set anew before
    // DoUpdate, which can change the button through Enable and SetCheck.
    CToolCmdUI state;
    state.bar = this;
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)GetCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        UINT nStyle = GetButtonStyle((int)state.m_nIndex);
        if (nStyle & TBBS_SEPARATOR)
            continue;
        state.m_nID = GetItemID((int)state.m_nIndex);
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

BOOL CToolBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) noexcept
{
    auto* pNMHDR = (NMHDR*)lParam;
    // A tooltip asks in ANSI or in Unicode, and the two requests have different structures, so
    // each is filled in its own branch.
    if (pNMHDR->code == TTN_NEEDTEXTA || pNMHDR->code == TTN_NEEDTEXTW) {
        UINT nID = (UINT)pNMHDR->idFrom;
        CString full, tip;
        // Read at every request, so a style change takes effect at once. Without the flag the
        // request is still answered, but with an empty text, and no tip appears.
        const bool tips = (m_dwStyle & CBRS_TOOLTIPS) != 0;
        // The string resource holds the long help, a line break, then the tip: from "Open a
        // document\nOpen" part 1 is "Open". A command without a string leaves the tip empty.
        if (tips && nID != 0 && AfxLoadString(nID, full))
            AfxExtractSubString(tip, full, 1);
        if (pNMHDR->code == TTN_NEEDTEXTA) {
            auto* p = (NMTTDISPINFOA*)pNMHDR;
            // Copied into the buffer inside the request, because tip is gone when this method
            // returns. A longer text is cut to fit, its end mark included.
            lstrcpynA(p->szText, tip, (int)sizeof p->szText);
            p->lpszText = p->szText;
            p->hinst = nullptr;
        } else {
            auto* p = (NMTTDISPINFOW*)pNMHDR;
            ::MultiByteToWideChar(CP_ACP, 0, tip, -1, p->szText, (int)(sizeof p->szText / sizeof(WCHAR)));
            // MultiByteToWideChar writes no end mark when the text doesn't fit, so the last place
            // is always closed by hand.
            p->szText[sizeof p->szText / sizeof(WCHAR) - 1] = 0;
            p->lpszText = p->szText;
            p->hinst = nullptr;
        }
        // The fly-by help of the same command, while the tip shows.
        if (tips && (m_dwStyle & CBRS_FLYBY) && m_pDockSite != nullptr)
            m_pDockSite->SetMessageText(nID);
        if (pResult != nullptr)
            *pResult = 0;
        return TRUE;
    }
    // Notifications other than tip requests go on to the base class, which then sets the result.
    return CControlBar::OnNotify(wParam, lParam, pResult);
}
