// TListView over the native list view in report view.
#include "forms/com_controls_win.h"

#include "forms/layout_reader.h"
#include "utf8names/utf8_names.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>

namespace {

// Wraps the native list view in report view and turns its notifications into events. Column
// definitions are kept in FColumns and copied into the window, once when it is set up and again
// whenever they are replaced. Rows are not kept here: they live in the native control, and the
// item methods add, count, read and clear them by messages, converting between UTF-8 and wide
// text. Stored layouts come in through ReadProperty, where a column collection with an unknown
// property name is reported at that property's line.
std::vector<TListColumn> ReadColumns(const TLayoutValue& V, TLayoutReader& R)
{
    if (V.Kind != TLayoutValue::Kind::Collection)
        R.Fail("collection expected");
    std::vector<TListColumn> columns;
    for (const TLayoutItem& item : V.Entries) {
        TListColumn c;
        for (const TLayoutProperty& p : item.Properties) {
            if (p.Name == "Width") c.Width = static_cast<int>(R.Integer(p.Value));
            else if (p.Name == "Caption") c.Caption = R.String(p.Value);
            else R.FailAt(p.Line, "unknown property '" + p.Name + "' of a column");
        }
        columns.push_back(c);
    }
    return columns;
}

} // namespace

TListView::TListView(TComponent* AOwner) : TControl(AOwner)
{
    SetBounds(0, 0, 250, 150);
    SetColor(clWindow);
}

void TListView::CreateParams(TCreateParams& Params)
{
    // The base fills the structure first; the class name and styles set below then replace what it
    // chose.
    TControl::CreateParams(Params);
    Params.WinClassName = WC_LISTVIEWA;
    Params.Style = WS_CHILD | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | (ShowColumnHeaders ? 0 : LVS_NOCOLUMNHEADER);
    Params.ExStyle = WS_EX_CLIENTEDGE;
}

void TListView::InitWnd()
{
    // These are the list view's own extended styles, which are set by message and so need an
    // existing window; they cannot go into ExStyle above. The mask names both bits, so a flag that
    // is false is cleared and other extended styles stay as they are.
    DWORD ex = (GridLines ? LVS_EX_GRIDLINES : 0) | (RowSelect ? LVS_EX_FULLROWSELECT : 0);
    SendMessageW(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT, ex);
    InsertColumns();
}

void TListView::InsertColumns()
{
    // Without a window there is nothing to fill: FColumns already holds the definitions, and
    // InitWnd calls this again once the window exists.
    if (!HandleAllocated())
        return;
    // Each deletion moves the next column to index 0; the message returns zero when none is left.
    while (SendMessageW(Handle(), LVM_DELETECOLUMN, 0, 0)) {
    }
    for (size_t i = 0; i < FColumns.size(); ++i) {
        // Must stay alive until the insert message returns, because col only points into it.
        std::wstring caption = Utf8ToWide(FColumns[i].Caption);
        LVCOLUMNW col{};
        col.mask = LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        col.cx = FColumns[i].Width;
        col.pszText = caption.data();
        // Ties column i to subitem i, the numbering that AddItem and ItemText use.
        col.iSubItem = static_cast<int>(i);
        SendMessageW(Handle(), LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&col));
    }
}

void TListView::SetColumns(const std::vector<TListColumn>& Columns)
{
    FColumns = Columns;
    InsertColumns();
}

int TListView::ColumnWidth(int Index)
{
    return static_cast<int>(SendMessageW(Handle(), LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(Index), 0));
}

void TListView::SetColumnWidth(int Index, int Width)
{
    SendMessageW(Handle(), LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(Index), MAKELPARAM(Width, 0));
}

int TListView::AddItem(const std::string& Caption, const std::vector<std::string>& SubItems)
{
    std::wstring caption = Utf8ToWide(Caption);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    // The current count as index appends the row. With three rows present, AddItem("a", {"b",
    // "c"}) asks for index 3 and puts a in column 0, b in column 1 and c in column 2.
    item.iItem = ItemCount();
    item.pszText = caption.data();
    int index = static_cast<int>(SendMessageW(Handle(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    for (size_t i = 0; i < SubItems.size(); ++i) {
        std::wstring text = Utf8ToWide(SubItems[i]);
        LVITEMW sub{};
        // Subitem 0 is the caption itself, so the extra texts start at 1. This message takes the
        // row from WPARAM and needs no mask.
        sub.iSubItem = static_cast<int>(i) + 1;
        sub.pszText = text.data();
        SendMessageW(Handle(), LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&sub));
    }
    return index;
}

void TListView::ClearItems()
{
    SendMessageW(Handle(), LVM_DELETEALLITEMS, 0, 0);
}

int TListView::ItemCount()
{
    return static_cast<int>(SendMessageW(Handle(), LVM_GETITEMCOUNT, 0, 0));
}

std::string TListView::ItemText(int Item, int Column)
{
    // Text is cut after 1023 characters, as the last place is for the terminating zero. Clearing
    // the buffer makes the result empty if the control writes nothing.
    wchar_t buffer[1024] = {};
    LVITEMW it{};
    it.iSubItem = Column;
    it.pszText = buffer;
    it.cchTextMax = static_cast<int>(std::size(buffer));
    SendMessageW(Handle(), LVM_GETITEMTEXTW, static_cast<WPARAM>(Item), reinterpret_cast<LPARAM>(&it));
    return WideToUtf8(buffer);
}

// Each WM_NOTIFY is consumed with result 0, whether or not a handler is assigned, and does not
// reach the base class. The casts work because NMLISTVIEW begins with an NMHDR.
bool TListView::Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result)
{
    if (Msg == WM_NOTIFY) {
        auto* h = reinterpret_cast<NMHDR*>(LParam);
        if (h->code == LVN_COLUMNCLICK && OnColumnClick)
            OnColumnClick(this, reinterpret_cast<NMLISTVIEW*>(LParam)->iSubItem);
        else if (h->code == LVN_ITEMCHANGED && OnSelectItem
            && (reinterpret_cast<NMLISTVIEW*>(LParam)->uChanged & LVIF_STATE))
            OnSelectItem(this);
        else if (h->code == NM_DBLCLK && OnDblClick)
            OnDblClick(this);
        Result = 0;
        return true;
    }
    return TControl::Notify(Msg, WParam, LParam, Result);
}

bool TListView::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "Columns") SetColumns(ReadColumns(V, R));
    else if (Name == "GridLines") {
        GridLines = R.Boolean(V);
        // The mask holds this one bit, so the row selection style set separately is left alone.
        SendMessageW(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES, GridLines ? LVS_EX_GRIDLINES : 0);
    } else if (Name == "RowSelect") {
        RowSelect = R.Boolean(V);
        SendMessageW(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, RowSelect ? LVS_EX_FULLROWSELECT : 0);
    } else if (Name == "ViewStyle") R.Enum(V, {"vsReport"});
    else if (Name == "ReadOnly" || Name == "ColumnClick" || Name == "HideSelection") R.Boolean(V);
    else if (Name == "ShowColumnHeaders") {
        ShowColumnHeaders = R.Boolean(V);
        // The header bit is cleared first and then set again only when headers are off, which
        // keeps the other style bits.
        LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE) & ~static_cast<LONG_PTR>(LVS_NOCOLUMNHEADER);
        SetWindowLongPtrW(Handle(), GWL_STYLE, style | (ShowColumnHeaders ? 0 : LVS_NOCOLUMNHEADER));
    } else if (Name == "OnColumnClick") R.Event(V, OnColumnClick);
    else if (Name == "OnSelectItem") R.Event(V, OnSelectItem);
    else return TControl::ReadProperty(Name, V, R);
    return true;
}
