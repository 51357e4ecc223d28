// TTreeView over the native tree view; nodes are the native item handles.
#include "forms/com_controls_win.h"

#include "forms/layout_reader.h"
#include "utf8names/utf8_names.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

// Drives the native tree by messages, so that texts, data pointers and selection live in the
// control and a TTreeNode is nothing more than its item handle. The display options are held
// twice: as fields, which CreateParams turns into window styles, and as style bits, which
// ReadProperty changes on the window itself. What the user does comes back through Notify, which
// raises the events and sees to it that a clicked node is selected before the click is passed on.
// Walking the tree starts with FirstChild and goes on with NextSibling until null.
TTreeView::TTreeView(TComponent* AOwner) : TControl(AOwner)
{
    SetBounds(0, 0, 121, 97);
    SetColor(clWindow);
}

void TTreeView::CreateParams(TCreateParams& Params)
{
    TControl::CreateParams(Params);
    Params.WinClassName = WC_TREEVIEWA;
    // The style is assigned, not combined, so what the base class put there is dropped.
    // HideSelection and ReadOnly are the opposites of their bits: false sets TVS_SHOWSELALWAYS and
    // TVS_EDITLABELS.
    Params.Style = WS_CHILD | WS_TABSTOP | (ShowLines ? TVS_HASLINES : 0) | (ShowRoot ? TVS_LINESATROOT : 0)
        | (ShowButtons ? TVS_HASBUTTONS : 0) | (HideSelection ? 0 : TVS_SHOWSELALWAYS)
        | (ReadOnly ? 0 : TVS_EDITLABELS);
    Params.ExStyle = WS_EX_CLIENTEDGE;
}

// Appends a node after its siblings; a null Parent makes it a top-level node. Data is kept as a
// bare pointer that NodeData gives back. A refused insertion throws, so the result is never null.
TTreeNode TTreeView::AddChild(TTreeNode Parent, const std::string& Text, void* Data, bool HasChildren)
{
    std::wstring text = Utf8ToWide(Text);
    TVINSERTSTRUCTW ins{};
    ins.hParent = Parent ? Parent : TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
    ins.item.pszText = &text[0];
    ins.item.lParam = reinterpret_cast<LPARAM>(Data);
    // This can claim children that do not exist yet: the node then shows as expandable, and
    // OnExpanding can add them when it is opened.
    ins.item.cChildren = HasChildren ? 1 : 0;
    auto node = reinterpret_cast<TTreeNode>(SendMessageW(Handle(), TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
    if (!node)
        throw EOutOfResources("Failed to add a tree node");
    if (Parent) {
        // The parent now has children for certain.
        TVITEMW p{};
        // The mask names the child flag alone, so the parent's text and data pointer stay as they
        // are.
        p.mask = TVIF_CHILDREN;
        p.hItem = Parent;
        p.cChildren = 1;
        SendMessageW(Handle(), TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&p));
    }
    return node;
}

void TTreeView::DeleteNode(TTreeNode Node)
{
    SendMessageW(Handle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(Node));
}

void TTreeView::DeleteChildren(TTreeNode Node)
{
    // The first child is asked for afresh each time, because a deleted node's handle can no longer
    // lead to its sibling. A null Node empties the whole tree, as FirstChild then yields the
    // top-level nodes.
    while (TTreeNode child = FirstChild(Node))
        DeleteNode(child);
}

void TTreeView::Clear()
{
    SendMessageW(Handle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
}

TTreeNode TTreeView::Selected()
{
    return reinterpret_cast<TTreeNode>(SendMessageW(Handle(), TVM_GETNEXTITEM, TVGN_CARET, 0));
}

// A null Node clears the selection. The control reports a change made here by TVN_SELCHANGED too,
// so OnChange is not limited to the user's own choices.
void TTreeView::SetSelected(TTreeNode Node)
{
    SendMessageW(Handle(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Node));
}

std::string TTreeView::NodeText(TTreeNode Node)
{
    // Holds 1023 characters and a terminator; a longer text is cut. The zero fill makes the result
    // empty if the item cannot be read.
    wchar_t buffer[1024] = {};
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = Node;
    item.pszText = buffer;
    item.cchTextMax = static_cast<int>(sizeof(buffer) / sizeof(buffer[0]));
    SendMessageW(Handle(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return WideToUtf8(buffer);
}

void TTreeView::SetNodeText(TTreeNode Node, const std::string& Text)
{
    std::wstring text = Utf8ToWide(Text);
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = Node;
    item.pszText = &text[0];
    SendMessageW(Handle(), TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void* TTreeView::NodeData(TTreeNode Node)
{
    // Zeroed first, so a failed read gives a null pointer.
    TVITEMW item{};
    item.mask = TVIF_PARAM;
    item.hItem = Node;
    SendMessageW(Handle(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return reinterpret_cast<void*>(item.lParam);
}

TTreeNode TTreeView::NodeParent(TTreeNode Node)
{
    return reinterpret_cast<TTreeNode>(SendMessageW(Handle(), TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(Node)));
}

TTreeNode TTreeView::FirstChild(TTreeNode Node)
{
    // TVGN_CHILD needs a real item, so null is taken as the invisible root and gives the first
    // top-level node.
    if (!Node)
        return reinterpret_cast<TTreeNode>(SendMessageW(Handle(), TVM_GETNEXTITEM, TVGN_ROOT, 0));
    return reinterpret_cast<TTreeNode>(SendMessageW(Handle(), TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(Node)));
}

TTreeNode TTreeView::NextSibling(TTreeNode Node)
{
    return reinterpret_cast<TTreeNode>(SendMessageW(Handle(), TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(Node)));
}

void TTreeView::Expand(TTreeNode Node)
{
    SendMessageW(Handle(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(Node));
}

// Returns true for a notification dealt with here, with Result as the answer to the control. Other
// messages go to the base class; other notification codes return false.
bool TTreeView::Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result)
{
    if (Msg != WM_NOTIFY)
        return TControl::Notify(Msg, WParam, LParam, Result);
    auto* h = reinterpret_cast<NMHDR*>(LParam);
    Result = 0;
    switch (h->code) {
    // The control sends the narrow or the wide code according to its parent's answer to
    // WM_NOTIFYFORMAT. The two structures differ just in the type of the text pointer, so one cast
    // serves both.
    case TVN_SELCHANGEDA:
    case TVN_SELCHANGEDW: {
        auto* tv = reinterpret_cast<NMTREEVIEWW*>(LParam);
        // OnChange runs before the click below. Selections by mouse are not clicked here, since
        // NM_CLICK does that and the click would count twice.
        if (OnChange)
            OnChange(this, tv->itemNew.hItem);
        // A node chosen with the keyboard is clicked, as in a list box.
        if (tv->action == TVC_BYKEYBOARD)
            Click();
        return true;
    }
    case TVN_ITEMEXPANDINGA:
    case TVN_ITEMEXPANDINGW: {
        auto* tv = reinterpret_cast<NMTREEVIEWW*>(LParam);
        // Collapsing passes without an event.
        if (tv->action & TVE_EXPAND && OnExpanding) {
            bool allow = true;
            OnExpanding(this, tv->itemNew.hItem, allow);
            // The control reads the answer the other way round: TRUE forbids the expansion.
            Result = allow ? FALSE : TRUE;
        }
        return true;
    }
    case NM_CLICK: {
        // The native tree tells of a click before it selects the node
        // clicked: select it first, so that OnClick finds it selected.
        const DWORD at = GetMessagePos();
        TVHITTESTINFO hit{};
        // The position is that of the message, in screen coordinates. The macros keep the sign,
        // which matters on a monitor left of or above the primary one.
        hit.pt = POINT{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
        ::ScreenToClient(Handle(), &hit.pt);
        auto node = reinterpret_cast<TTreeNode>(SendMessageW(Handle(), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        // TVHT_ONITEM covers the icon, the label and the state icon. A click on the expand button
        // or on empty space leaves the selection alone, yet Click still follows.
        if (node && (hit.flags & TVHT_ONITEM))
            SetSelected(node);
        Click();
        return true;
    }
    case NM_DBLCLK:
        if (OnDblClick)
            OnDblClick(this);
        return true;
    case NM_RCLICK:
        // Without this the native tree leaves the selection where it was on a right click. Here a
        // hit on any part of the node's row will do, as the flags are not tested.
        if (RightClickSelect) {
            TVHITTESTINFO hit{};
            GetCursorPos(&hit.pt);
            ::ScreenToClient(Handle(), &hit.pt);
            if (auto node = reinterpret_cast<TTreeNode>(SendMessageW(Handle(), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))))
                SetSelected(node);
        }
        return true;
    default:
        return false;
    }
}

bool TTreeView::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    // Sets the field and brings the live window's style into line. For ReadOnly, inverted is true:
    // reading true leaves TVS_EDITLABELS cleared, reading false sets it.
    auto style = [&](bool& field, DWORD bit, bool inverted) {
        field = R.Boolean(V);
        LONG_PTR st = GetWindowLongPtrW(Handle(), GWL_STYLE) & ~static_cast<LONG_PTR>(bit);
        if (field != inverted)
            st |= bit;
        SetWindowLongPtrW(Handle(), GWL_STYLE, st);
    };
    if (Name == "ShowLines") style(ShowLines, TVS_HASLINES, false);
    else if (Name == "ShowRoot") style(ShowRoot, TVS_LINESATROOT, false);
    else if (Name == "ShowButtons") style(ShowButtons, TVS_HASBUTTONS, false);
    else if (Name == "HideSelection") style(HideSelection, TVS_SHOWSELALWAYS, true);
    else if (Name == "ReadOnly") style(ReadOnly, TVS_EDITLABELS, true);
    else if (Name == "RightClickSelect") RightClickSelect = R.Boolean(V);
    else if (Name == "OnChange") R.Event(V, OnChange);
    else if (Name == "OnExpanding") R.Event(V, OnExpanding);
    else return TControl::ReadProperty(Name, V, R);
    return true;
}
