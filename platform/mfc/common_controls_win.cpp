// The parts of the common control wrappers that fill a structure before
// their one message, or wrap a handle the control gives back.
#include "mfc/common_controls_win.h"

#include <cstring>

#include "mfc/image_list_win.h"

// Creates common control windows and turns typed calls into single messages to them. The list, tab
// and tooltip calls zero a structure on the stack, fill in the fields that count and pass its
// address; SendMessage returns only after the control has handled it, so the structure need not
// live longer. The tooltip calls share one way of naming a tool, so a tool has to be addressed
// with the same window and id it was added with.
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

namespace {

// The common control classes exist once comctl32 registered them; asking
// again costs nothing.
BOOL CreateCommonControl(CWnd* wnd, DWORD classes, LPCSTR className, DWORD style, const RECT& rect, CWnd* parent,
                         UINT id) noexcept
{
    INITCOMMONCONTROLSEX init = {sizeof init, classes};
    ::InitCommonControlsEx(&init);
    // The qualified name calls the base Create directly, so no override in the wrapper's own class
    // can be entered again from here.
    return wnd->CWnd::Create(className, nullptr, style, rect, parent, id);
}

}   // namespace

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) noexcept
{
    return CreateCommonControl(this, ICC_LISTVIEW_CLASSES, WC_LISTVIEWA, style, rect, parent, id);
}

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) noexcept
{
    return CreateCommonControl(this, ICC_TAB_CLASSES, WC_TABCONTROLA, style, rect, parent, id);
}

BOOL CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) noexcept
{
    // ICC_BAR_CLASSES is the group that holds the trackbar; CToolTipCtrl::Create asks for the same
    // group, as tooltips are registered with it too.
    return CreateCommonControl(this, ICC_BAR_CLASSES, TRACKBAR_CLASSA, style, rect, parent, id);
}

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) noexcept
{
    return CreateCommonControl(this, ICC_UPDOWN_CLASS, UPDOWN_CLASSA, style, rect, parent, id);
}

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) noexcept
{
    return CreateCommonControl(this, ICC_PROGRESS_CLASS, PROGRESS_CLASSA, style, rect, parent, id);
}

// ============================================================ CListCtrl

CImageList* CListCtrl::SetImageList(CImageList* images, int kind) noexcept
{
    // The control answers with the image list it had before, so the result is the old list and not
    // the new one. Null images sends a null handle, which takes the current list away.
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        SendMessage(LVM_SETIMAGELIST, WPARAM(kind), reinterpret_cast<LPARAM>(images ? images->m_hImageList : nullptr))));
}

// Width and subItem use -1 for "not given": their bit then stays out of the mask and the control
// ignores the field. A width of 0 is a real width and is sent. The result is the new column's
// index, or -1 on failure.
int CListCtrl::InsertColumn(int column, LPCSTR heading, int format, int width, int subItem) noexcept
{
    LVCOLUMNA info;
    std::memset(&info, 0, sizeof info);
    info.mask = LVCF_TEXT | LVCF_FMT;
    info.fmt = format;
    info.pszText = const_cast<LPSTR>(heading);
    if (width != -1) {
        info.mask |= LVCF_WIDTH;
        info.cx = width;
    }
    if (subItem != -1) {
        info.mask |= LVCF_SUBITEM;
        info.iSubItem = subItem;
    }
    return InsertColumn(column, &info);
}

// Only the text is marked as valid, and iSubItem stays 0 because an insertion always makes a main
// item. In a sorted list the index returned can differ from the one asked for, so later calls
// should use the returned one.
int CListCtrl::InsertItem(int index, LPCSTR text) noexcept
{
    LVITEMA item;
    std::memset(&item, 0, sizeof item);
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = const_cast<LPSTR>(text);
    return InsertItem(&item);
}

BOOL CListCtrl::SetItemText(int index, int subItem, LPCSTR text) noexcept
{
    LVITEMA item;
    std::memset(&item, 0, sizeof item);
    // No mask is set: this message reads just iSubItem and pszText, and takes the item's index
    // from wParam.
    item.iSubItem = subItem;
    item.pszText = const_cast<LPSTR>(text);
    return BOOL(SendMessage(LVM_SETITEMTEXTA, WPARAM(index), reinterpret_cast<LPARAM>(&item)));
}

int CListCtrl::GetItemText(int index, int subItem, LPSTR text, int maxChars) const noexcept
{
    // Without a usable buffer nothing is written, not even a terminator.
    if (!text || maxChars <= 0)
        return 0;
    LVITEMA item;
    std::memset(&item, 0, sizeof item);
    item.iSubItem = subItem;
    item.pszText = text;
    // The count includes the closing NUL, so at most maxChars - 1 characters of text arrive.
    item.cchTextMax = maxChars;
    return int(SendMessage(LVM_GETITEMTEXTA, WPARAM(index), reinterpret_cast<LPARAM>(&item)));
}

CString CListCtrl::GetItemText(int index, int subItem) const noexcept
{
    // The control does not say how long a text is: grow the buffer until
    // the copy no longer fills it. A copy cut short stops between UTF-8
    // characters, up to three bytes before the end.
    CString text;
    // A text of 300 bytes fills the first buffer to at least 253 of 256, so the loop goes on; with
    // 512 it copies 300, which is below 509, and stops. The last size tried is 1048576, and a
    // longer text comes back cut there.
    for (int room = 256; room <= (1 << 20); room *= 2) {
        const int copied = GetItemText(index, subItem, text.GetBuffer(room), room + 1);
        text.ReleaseBuffer(copied);
        if (copied < room - 3)
            break;
    }
    return text;
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) noexcept
{
    LVITEMA item;
    std::memset(&item, 0, sizeof item);
    item.mask = LVIF_PARAM;
    item.iItem = index;
    item.lParam = LPARAM(data);
    return SetItem(&item);
}

DWORD_PTR CListCtrl::GetItemData(int index) const noexcept
{
    LVITEMA item;
    std::memset(&item, 0, sizeof item);
    item.mask = LVIF_PARAM;
    item.iItem = index;
    // A failed read and a stored value of 0 look the same to the caller.
    return GetItem(&item) ? DWORD_PTR(item.lParam) : 0;
}

// Just the bits set in mask change: state 0 with mask LVIS_SELECTED clears the selection and
// leaves the focus alone. Index -1 applies the change to all items.
BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) noexcept
{
    LVITEMA item;
    std::memset(&item, 0, sizeof item);
    item.state = state;
    item.stateMask = mask;
    return BOOL(SendMessage(LVM_SETITEMSTATE, WPARAM(index), reinterpret_cast<LPARAM>(&item)));
}

// ============================================================ CTabCtrl

LONG CTabCtrl::InsertItem(int index, LPCSTR text) noexcept
{
    TCITEMA item;
    std::memset(&item, 0, sizeof item);
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPSTR>(text);
    return InsertItem(index, &item);
}

// ============================================================ CSpinButtonCtrl

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) noexcept
{
    // The reply is the buddy the control had before this call.
    return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, WPARAM(buddy->GetSafeHwnd()))));
}

CWnd* CSpinButtonCtrl::GetBuddy() const noexcept
{
    return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY)));
}

// ============================================================ CToolTipCtrl

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) noexcept
{
    INITCOMMONCONTROLSEX init = {sizeof init, ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&init);
    // WS_POPUP makes the parent the tooltip's owner instead of its container, and the control
    // works out its own place when it shows, hence the default coordinates.
    return CWnd::CreateEx(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | style, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, parent->GetSafeHwnd(), nullptr, nullptr);
}

// The tool structure as every version of the control accepts it: the
// size up to lParam, without the fields newer headers add.
void CToolTipCtrl::FillToolInfo(TTTOOLINFOA& info, CWnd* wnd, UINT_PTR id) const noexcept
{
    // Id 5 gives hwnd = the window and uId = 5; id 0 gives hwnd = its parent and uId = the
    // window's handle.
    std::memset(&info, 0, sizeof info);
    info.cbSize = TTTOOLINFOA_V2_SIZE;
    info.hwnd = wnd->GetSafeHwnd();
    info.uId = id;
    if (id == 0) {
        // Id 0 names the whole window: the tool is the window itself, by
        // handle, contained in its parent as the control documents it.
        info.uFlags = TTF_IDISHWND;
        // The handle must be saved in uId before the next line replaces hwnd with the parent.
        info.uId = reinterpret_cast<UINT_PTR>(info.hwnd);
        info.hwnd = ::GetParent(info.hwnd);
    }
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCSTR text, LPCRECT rect, UINT_PTR id) noexcept
{
    TTTOOLINFOA info;
    FillToolInfo(info, wnd, id);
    // A null text makes the tooltip ask for its text by a notification each time it needs it.
    info.lpszText = const_cast<LPSTR>(text ? text : LPSTR_TEXTCALLBACKA);
    // The rectangle matters for tools with a nonzero id; the control ignores it when TTF_IDISHWND
    // is set.
    if (rect)
        info.rect = *rect;
    return BOOL(SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR id) noexcept
{
    TTTOOLINFOA info;
    FillToolInfo(info, wnd, id);
    SendMessage(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(LPCSTR text, CWnd* wnd, UINT_PTR id) noexcept
{
    TTTOOLINFOA info;
    FillToolInfo(info, wnd, id);
    info.lpszText = const_cast<LPSTR>(text);
    SendMessage(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::SetToolRect(CWnd* wnd, UINT_PTR id, LPCRECT rect) noexcept
{
    TTTOOLINFOA info;
    FillToolInfo(info, wnd, id);
    // Unlike in AddTool, rect is required here.
    info.rect = *rect;
    SendMessage(TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&info));
}

BOOL CToolTipCtrl::GetToolInfo(TTTOOLINFOA* info, CWnd* wnd, UINT_PTR id) const noexcept
{
    // This clears whatever the caller put in info, lpszText included, so the call brings back
    // flags and rectangle but no text.
    FillToolInfo(*info, wnd, id);
    return BOOL(SendMessage(TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(info)));
}
