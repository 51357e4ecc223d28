// TComboBox over the native combo box; items wait in a list until the window exists.
#include "forms/com_controls_win.h"

#include "forms/layout_reader.h"
#include "utf8names/utf8_names.h"

#include <commctrl.h>

#include <algorithm>

TComboBox::TComboBox(TComponent* AOwner) : TControl(AOwner)
{
    SetBounds(0, 0, 145, 21);
    SetColor(clWindow);
}

// Style is read here only, as the window is created, so a later change needs a new window;
// ReadProperty makes one.
void TComboBox::CreateParams(TCreateParams& Params)
{
    TControl::CreateParams(Params);
    Params.WinClassName = "COMBOBOX";
    // This assignment replaces any style bits the base call set. CBS_SORT is left out, so items
    // keep the order they were added in and a pending index still points at the same item.
    Params.Style = WS_CHILD | WS_TABSTOP | WS_VSCROLL | CBS_AUTOHSCROLL
        | (Style == TComboBoxStyle::csDropDownList ? CBS_DROPDOWNLIST
              : Style == TComboBoxStyle::csSimple  ? CBS_SIMPLE
                                                   : CBS_DROPDOWN);
}

void TComboBox::InitWnd()
{
    // The temporary wide string lives until SendMessageW returns, which is enough because the
    // combo box keeps its own copy.
    for (const std::string& s : FPendingItems)
        SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf8ToWide(s).c_str()));
    FPendingItems.clear();
    // The selection must follow the items, since an index with no item behind it selects nothing;
    // -1 also clears the selection.
    SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(FPendingIndex), 0);
    if (FItemHeight > 0)
        SendMessageW(Handle(), CB_SETITEMHEIGHT, 0, FItemHeight);
}

int TComboBox::ItemCount()
{
    if (!HandleAllocated())
        return static_cast<int>(FPendingItems.size());
    return static_cast<int>(SendMessageW(Handle(), CB_GETCOUNT, 0, 0));
}

// A bad index throws in both states: std::out_of_range from the pending list, EListError once the
// window exists.
std::string TComboBox::Items(int Index)
{
    if (!HandleAllocated())
        return FPendingItems.at(static_cast<size_t>(Index));
    LRESULT n = SendMessageW(Handle(), CB_GETLBTEXTLEN, static_cast<WPARAM>(Index), 0);
    if (n == CB_ERR)
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    // The reported length leaves out the terminator that CB_GETLBTEXT writes: "abc" gives 3, so
    // the buffer holds 4 and is cut back to 3.
    std::wstring s(static_cast<size_t>(n) + 1, L'\0');
    n = SendMessageW(Handle(), CB_GETLBTEXT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<size_t>(std::max<LRESULT>(n, 0)));
    return WideToUtf8(s);
}

void TComboBox::AddItem(const std::string& Item)
{
    if (!HandleAllocated())
        FPendingItems.push_back(Item);
    else
        SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf8ToWide(Item).c_str()));
}

void TComboBox::ClearItems()
{
    FPendingItems.clear();
    if (HandleAllocated())
        SendMessageW(Handle(), CB_RESETCONTENT, 0, 0);
}

void TComboBox::SetItems(const std::vector<std::string>& Items)
{
    ClearItems();
    for (const std::string& s : Items)
        AddItem(s);
}

int TComboBox::ItemIndex()
{
    if (!HandleAllocated())
        return FPendingIndex;
    return static_cast<int>(SendMessageW(Handle(), CB_GETCURSEL, 0, 0));
}

// Before the window exists the value is stored unchecked, so a layout may give ItemIndex ahead of
// its items. CB_SETCURSEL sends no CBN_SELCHANGE, so setting the index from code does not fire
// OnChange through Notify.
void TComboBox::SetItemIndex(int Value)
{
    if (!HandleAllocated())
        FPendingIndex = Value;
    else
        SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

bool TComboBox::Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result)
{
    if (Msg == WM_COMMAND) {
        const WORD code = HIWORD(WParam);
        if ((code == CBN_SELCHANGE || code == CBN_EDITCHANGE) && OnChange && !Loading())
            OnChange(this);
        // Every WM_COMMAND counts as handled, including codes that fire nothing, and never reaches
        // the base.
        return true;
    }
    // The edit field and the drop-down list take the colours the base gives for a static control.
    if (Msg == WM_CTLCOLOREDIT || Msg == WM_CTLCOLORLISTBOX)
        return TControl::Notify(WM_CTLCOLORSTATIC, WParam, LParam, Result);
    return TControl::Notify(Msg, WParam, LParam, Result);
}

bool TComboBox::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "Items.Strings") SetItems(R.Strings(V));
    else if (Name == "ItemIndex") SetItemIndex(static_cast<int>(R.Integer(V)));
    else if (Name == "Style") {
        Style = static_cast<TComboBoxStyle>(R.Enum(V, {"csDropDown", "csSimple", "csDropDownList"}));
        if (HandleAllocated()) {
            // The native style is fixed at creation: make the window anew.
            std::vector<std::string> items;
            for (int i = 0; i < ItemCount(); ++i)
                items.push_back(Items(i));
            // Items and index must be read before DestroyWnd; afterwards ItemIndex would just
            // return the old FPendingIndex. InitWnd puts both into the new window.
            FPendingIndex = ItemIndex();
            DestroyWnd();
            FPendingItems = items;
            HandleNeeded();
        }
    } else if (Name == "ItemHeight") {
        FItemHeight = static_cast<int>(R.Integer(V));
        if (HandleAllocated())
            SendMessageW(Handle(), CB_SETITEMHEIGHT, 0, FItemHeight);
    } else if (Name == "DropDownCount") DropDownHeight = static_cast<int>(R.Integer(V)) * 16;
    else if (Name == "OnChange") R.Event(V, OnChange);
    else return TControl::ReadProperty(Name, V, R);
    return true;
}
