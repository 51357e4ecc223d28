// Menu items, main and popup menus over native menus, and the shortcut texts.
#include "forms/menus_win.h"

#include "forms/application_win.h"
#include "forms/form_win.h"
#include "forms/gdi_scope_win.h"
#include "forms/layout_reader.h"
#include "utf8names/utf8_names.h"

#include <algorithm>
#include <map>

namespace {

// Keeps menus as trees of items and mirrors each tree into a native menu. A change to an item
// climbs to the menu at its root, which empties its native handle and fills it again from the
// tree. Two registries shared by all menus lead from command numbers and submenu handles back to
// items, so that the Dispatch methods can route what Windows reports to the right handler.
// Shortcuts are converted to and from text through one table of key names, and that text is shown
// beside the captions.
struct KeyName {
    const char* Name;
    WORD Key;
};
// Names as menus show them; the first name of a key is the one written.
const KeyName kKeyNames[] = {
    {"BkSp", VK_BACK}, {"Tab", VK_TAB}, {"Enter", VK_RETURN}, {"Esc", VK_ESCAPE}, {"Space", VK_SPACE},
    {"PgUp", VK_PRIOR}, {"PgDn", VK_NEXT}, {"End", VK_END}, {"Home", VK_HOME}, {"Left", VK_LEFT},
    {"Up", VK_UP}, {"Right", VK_RIGHT}, {"Down", VK_DOWN}, {"Ins", VK_INSERT}, {"Del", VK_DELETE},
    {"Delete", VK_DELETE}, {"Insert", VK_INSERT}, {"Escape", VK_ESCAPE}, {"Return", VK_RETURN},
    {"+", VK_ADD}, {"-", VK_SUBTRACT}, {"*", VK_MULTIPLY}, {"/", VK_DIVIDE},
};

// Ignores case, so 'ctrl+DEL' is read like 'Ctrl+Del'.
bool SameText(const std::string& a, const char* b)
{
    return lstrcmpiA(a.c_str(), b) == 0;
}

// Items by command and by submenu handle: the form's window messages name
// them so. User-interface thread only.
std::map<UINT, TMenuItem*>& Commands()
{
    // Built on the first call, so it exists before the first item registers itself, even if that
    // item is created during static initialisation.
    static std::map<UINT, TMenuItem*> m;
    return m;
}
std::map<HMENU, TMenuItem*>& SubMenus()
{
    static std::map<HMENU, TMenuItem*> m;
    return m;
}
// Counts up for each new item; the number of a destroyed item is not put back. Starting above 0
// matters to Popup, where 0 means that nothing was chosen.
UINT nextCommand = 100;

} // namespace

// Strips modifiers from the left, in whatever order they come, and looks up the remainder as the
// key. Returns 0 for anything it does not know. 'Ctrl+Shift+F5' leaves scCtrl | scShift and 'F5',
// which becomes VK_F1 + 4.
TShortCut TextToShortCut(const std::string& Text)
{
    TShortCut mods = 0;
    std::string rest = Text;
    for (;;) {
        size_t plus = rest.find('+');
        // A plus at the start or end of the rest is not a separator. 'Ctrl++' is split at its
        // first plus, leaving '+', which is found at position 0 and so goes to the table as the
        // key VK_ADD.
        if (plus == std::string::npos || plus == 0 || plus + 1 == rest.size())
            break;
        std::string mod = rest.substr(0, plus);
        if (SameText(mod, "Ctrl")) mods |= scCtrl;
        else if (SameText(mod, "Shift")) mods |= scShift;
        else if (SameText(mod, "Alt")) mods |= scAlt;
        else return 0;
        rest = rest.substr(plus + 1);
    }
    // The virtual key codes of letters and digits equal their upper-case ASCII codes. A lone 'F'
    // is taken here as the letter, before the function keys are tried.
    if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0])))
        return mods | static_cast<TShortCut>(std::toupper(static_cast<unsigned char>(rest[0])));
    if (rest.size() >= 2 && (rest[0] == 'F' || rest[0] == 'f') && std::all_of(rest.begin() + 1, rest.end(), ::isdigit)) {
        int n = std::atoi(rest.c_str() + 1);
        if (n >= 1 && n <= 24)
            return mods | static_cast<TShortCut>(VK_F1 + n - 1);
        return 0;
    }
    for (const KeyName& k : kKeyNames)
        if (SameText(rest, k.Name))
            return mods | k.Key;
    return 0;
}

// The low byte is the key and the modifiers are bits above it. The modifier order is fixed, so
// 'Ctrl+Shift+A' comes back as 'Shift+Ctrl+A', which reads as the same shortcut. A key without a
// name gives an empty text, even with modifiers set.
std::string ShortCutToText(TShortCut ShortCut)
{
    const WORD key = ShortCut & 0xFF;
    std::string name;
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        name = std::string(1, static_cast<char>(key));
    else if (key >= VK_F1 && key <= VK_F24)
        name = "F" + std::to_string(key - VK_F1 + 1);
    else
        for (const KeyName& k : kKeyNames)
            if (k.Key == key) {
                name = k.Name;
                break;
            }
    if (name.empty())
        return "";
    std::string text;
    if (ShortCut & scShift) text += "Shift+";
    if (ShortCut & scCtrl) text += "Ctrl+";
    if (ShortCut & scAlt) text += "Alt+";
    return text + name;
}

// --- TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FCommand(nextCommand++)
{
    Commands()[FCommand] = this;
}

// Children are unlinked, not deleted, so that they do not reach for this item later through
// FParent. Leaving the parent may rebuild the native menu without this item.
TMenuItem::~TMenuItem()
{
    Commands().erase(FCommand);
    for (TMenuItem* child : FItems)
        child->FParent = nullptr;
    if (FParent) {
        TMenuItem* parent = FParent;
        parent->Remove(this);
    }
    DestroySubMenu();
}

// Only the root item made by the TMenu constructor is given FMenu, so the search climbs to the
// top. An item in a tree without a menu gets null.
TMenu* TMenuItem::Menu() const
{
    const TMenuItem* i = this;
    while (i->FParent)
        i = i->FParent;
    return i->FMenu;
}

void TMenuItem::Add(TMenuItem* Item)
{
    Insert(Count(), Item);
}

void TMenuItem::Insert(int Index, TMenuItem* Item)
{
    // An item has one parent at a time. Detaching must come before the clamp, since it can shorten
    // this very list: adding an item again to its own parent of three passes index 3, but only two
    // remain, so it becomes 2.
    if (Item->FParent)
        Item->FParent->Remove(Item);
    Index = std::clamp(Index, 0, Count());
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
    Changed();
}

// Takes the item out of the list without deleting it; an item that is not a child here is ignored.
void TMenuItem::Remove(TMenuItem* Item)
{
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    if (it == FItems.end())
        return;
    FItems.erase(it);
    Item->FParent = nullptr;
    Changed();
}

// Does nothing while the menu loads, because TMenu::Loaded rebuilds once for all properties, nor
// while it is being destroyed.
void TMenuItem::Changed()
{
    TMenu* m = Menu();
    if (m && !m->Loading() && !m->Destroying())
        m->Rebuild();
}

void TMenuItem::SetCaption(const std::string& Value) { FCaption = Value; Changed(); }
void TMenuItem::SetShortCut(TShortCut Value) { FShortCut = Value; Changed(); }
void TMenuItem::SetRadioItem(bool Value) { FRadioItem = Value; Changed(); }
void TMenuItem::SetGroupIndex(int Value) { FGroupIndex = Value; Changed(); }
// A state set to what it is already leaves the menu as it is: the owner sets
// every command's state after each change of the browsed folder, and each
// rebuild of a menu bar is redrawn.
void TMenuItem::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    Changed();
}

void TMenuItem::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    FVisible = Value;
    Changed();
}

void TMenuItem::SetDefault(bool Value) { FDefault = Value; Changed(); }

void TMenuItem::SetChecked(bool Value)
{
    FChecked = Value;
    // Checking a radio item clears the others with the same parent and group. Their fields are
    // written directly, so the menu is rebuilt once and not for each sibling. Unchecking clears
    // nobody else, which can leave a group with none checked.
    if (Value && FRadioItem && FParent)
        for (TMenuItem* sibling : FParent->FItems)
            if (sibling != this && sibling->FRadioItem && sibling->FGroupIndex == FGroupIndex)
                sibling->FChecked = false;
    Changed();
}

void TMenuItem::Click()
{
    if (OnClick)
        OnClick(this);
}

// Only forgets the handles, here and in all descendants. It has to run before the native menus are
// destroyed, or the registry would keep handles that Windows may give to other menus.
void TMenuItem::DestroySubMenu()
{
    if (FSubMenu) {
        SubMenus().erase(FSubMenu);
        FSubMenu = nullptr; // destroyed with its parent menu
    }
    for (TMenuItem* child : FItems)
        child->DestroySubMenu();
}

// Appends the visible children to a native menu and recurses for those with children of their own.
// Hidden items are left out, so native positions need not match indexes in FItems.
void TMenuItem::Build(HMENU Into, bool OwnerDraw)
{
    for (TMenuItem* item : FItems) {
        if (!item->FVisible)
            continue;
        MENUITEMINFOW mi{};
        mi.cbSize = sizeof(mi);
        mi.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_DATA;
        std::wstring text = Utf8ToWide(item->FCaption);
        // Windows sets the part after the tab in a column of its own, as in 'Open', tab, 'Ctrl+O'.
        if (item->FShortCut)
            text += L"\t" + Utf8ToWide(ShortCutToText(item->FShortCut));
        if (item->FCaption == "-") {
            // A separator with a drawing handler draws itself too.
            mi.fType = MFT_SEPARATOR | (OwnerDraw && item->OnDrawItem ? MFT_OWNERDRAW : 0);
        } else {
            mi.fMask |= MIIM_STRING;
            mi.dwTypeData = text.data();
            mi.fType = OwnerDraw ? MFT_OWNERDRAW : MFT_STRING;
            if (item->FRadioItem)
                mi.fType |= MFT_RADIOCHECK;
        }
        mi.fState = (item->FChecked ? MFS_CHECKED : 0) | (item->FEnabled ? 0 : MFS_DISABLED)
            | (item->FDefault ? MFS_DEFAULT : 0);
        mi.wID = item->FCommand;
        // Comes back as itemData in the measure and draw requests, where the Dispatch methods turn
        // it into the item again.
        mi.dwItemData = reinterpret_cast<ULONG_PTR>(item);
        if (!item->FItems.empty()) {
            // The submenu is registered for DispatchPopup and filled before it is attached. Once
            // attached, it is destroyed along with the menu that contains it.
            item->FSubMenu = CreatePopupMenu();
            SubMenus()[item->FSubMenu] = item;
            item->Build(item->FSubMenu, OwnerDraw);
            mi.fMask |= MIIM_SUBMENU;
            mi.hSubMenu = item->FSubMenu;
        }
        InsertMenuItemW(Into, GetMenuItemCount(Into), TRUE, &mi);
    }
}

// Searches depth first, an item before its children, so the first of two equal shortcuts wins.
// Callers should not pass 0: Build takes 0 as no shortcut, and the search would stop at the first
// item without one.
TMenuItem* TMenuItem::FindShortCut(TShortCut ShortCut)
{
    for (TMenuItem* item : FItems) {
        if (item->FShortCut == ShortCut)
            return item;
        if (TMenuItem* found = item->FindShortCut(ShortCut))
            return found;
    }
    return nullptr;
}

bool TMenuItem::SetParentComponent(TComponent* Parent)
{
    if (auto* item = dynamic_cast<TMenuItem*>(Parent)) {
        item->Add(this);
        return true;
    }
    if (auto* menu = dynamic_cast<TMenu*>(Parent)) {
        menu->Items()->Add(this);
        return true;
    }
    return false;
}

bool TMenuItem::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "Caption") SetCaption(R.String(V));
    else if (Name == "ShortCut") {
        // An integer is taken as the finished shortcut value; anything else is read as text and
        // must name a known key.
        if (V.Kind == TLayoutValue::Kind::Integer) {
            SetShortCut(static_cast<TShortCut>(R.Integer(V)));
        } else {
            std::string text = R.String(V);
            TShortCut sc = TextToShortCut(text);
            if (!sc)
                R.Fail("unknown shortcut '" + text + "'");
            SetShortCut(sc);
        }
    } else if (Name == "Checked") SetChecked(R.Boolean(V));
    else if (Name == "RadioItem") SetRadioItem(R.Boolean(V));
    else if (Name == "GroupIndex") SetGroupIndex(static_cast<int>(R.Integer(V)));
    else if (Name == "Enabled") SetEnabled(R.Boolean(V));
    else if (Name == "Visible") SetVisible(R.Boolean(V));
    else if (Name == "Default") SetDefault(R.Boolean(V));
    else if (Name == "ImageIndex") ImageIndex = static_cast<int>(R.Integer(V));
    else if (Name == "OnClick") R.Event(V, OnClick);
    else if (Name == "OnMeasureItem") R.Event(V, OnMeasureItem);
    else if (Name == "OnDrawItem") R.Event(V, OnDrawItem);
    else return TComponent::ReadProperty(Name, V, R);
    return true;
}

// --- TMenu

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner)
{
    // The root is not shown itself, only its children are. It has no owner, so the destructor
    // below must delete it.
    FItems = new TMenuItem(nullptr);
    FItems->FMenu = this;
}

TMenu::~TMenu()
{
    // Must come first: it makes Changed ignore the items while the tree is taken apart, so no
    // rebuild starts in the middle.
    BeginDestroy();
    FItems->DestroySubMenu();
    delete FItems;
    if (FHandle)
        DestroyMenu(FHandle);
}

HMENU TMenu::MenuHandle()
{
    if (!FHandle)
        Rebuild();
    return FHandle;
}

void TMenu::SetOwnerDraw(bool Value)
{
    FOwnerDraw = Value;
    Rebuild();
}

// Refills the same native handle instead of making a new one, so whoever already holds the handle
// still has the right menu.
void TMenu::Rebuild()
{
    if (!FHandle)
        FHandle = CreateNativeMenu();
    // Handles leave the registry before the loop below destroys the submenus behind them.
    FItems->DestroySubMenu();
    while (GetMenuItemCount(FHandle) > 0)
        DeleteMenu(FHandle, 0, MF_BYPOSITION); // destroys the submenus too
    FItems->Build(FHandle, FOwnerDraw);
    Rebuilt();
    // Raised on each rebuild. A handler that sets, say, a caption of this menu causes another
    // rebuild and so another OnChange.
    if (OnChange)
        OnChange(this);
}

void TMenu::Loaded()
{
    TComponent::Loaded();
    Rebuild();
}

bool TMenu::DispatchShortCut(TShortCut ShortCut)
{
    TMenuItem* item = FItems->FindShortCut(ShortCut);
    if (!item)
        return false;
    // Opening the parents first lets their handlers update the item.
    std::vector<TMenuItem*> parents;
    for (TMenuItem* p = item->FParent; p && p != FItems; p = p->FParent)
        parents.push_back(p);
    // The parents were gathered from the inside out, so they are clicked in reverse: for an item
    // under File and then Recent, first File, then Recent, then the item.
    for (auto it = parents.rbegin(); it != parents.rend(); ++it)
        (*it)->Click();
    // Tested only now, since a parent's handler may just have changed it. False tells the caller
    // that the shortcut was not carried out.
    if (!item->Enabled())
        return false;
    item->Click();
    return true;
}

// The registry spans all menus, so the command need not belong to this one. True means that the
// item exists, not that it has a handler.
bool TMenu::DispatchCommand(UINT Command)
{
    auto it = Commands().find(Command);
    if (it == Commands().end())
        return false;
    it->second->Click();
    return true;
}

// Only submenus made by Build are registered; other handles, such as a window's system menu, are
// passed over.
void TMenu::DispatchPopup(HMENU Menu)
{
    auto it = SubMenus().find(Menu);
    if (it != SubMenus().end())
        it->second->Click();
}

bool TMenu::DispatchMeasure(MEASUREITEMSTRUCT* Measure)
{
    auto* item = reinterpret_cast<TMenuItem*>(Measure->itemData);
    // The command number is looked up before the pointer is followed, because the destructor of an
    // item removes its number from the registry. Keep the tests in this order.
    if (!item || Commands().count(Measure->itemID) == 0 || !item->OnMeasureItem)
        return false;
    // Declared before the canvas: the canvas lets go of the context first.
    TScopedGetDC screen(nullptr);
    int w = static_cast<int>(Measure->itemWidth), h = static_cast<int>(Measure->itemHeight);
    {
        TCanvas canvas;
        canvas.SetHandle(screen.Handle());
        item->OnMeasureItem(item, &canvas, w, h);
        canvas.SetHandle(nullptr);
    }
    // The handler works with signed sizes; without the limit, -1 would turn into a huge unsigned
    // width.
    Measure->itemWidth = static_cast<UINT>(std::max(w, 0));
    Measure->itemHeight = static_cast<UINT>(std::max(h, 0));
    return true;
}

bool TMenu::DispatchDraw(DRAWITEMSTRUCT* Draw)
{
    auto* item = reinterpret_cast<TMenuItem*>(Draw->itemData);
    if (!item || Commands().count(Draw->itemID) == 0 || !item->OnDrawItem)
        return false;
    TCanvas canvas;
    canvas.SetHandle(Draw->hDC);
    const RECT& r = Draw->rcItem;
    item->OnDrawItem(item, &canvas, Rect(r.left, r.top, r.right, r.bottom), (Draw->itemState & ODS_SELECTED) != 0);
    // The context belongs to the draw request, so the canvas has to let go of it before it is
    // destroyed.
    canvas.SetHandle(nullptr);
    return true;
}

bool TMenu::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    // Sets the field alone, unlike SetOwnerDraw, and leaves the rebuild to Loaded.
    if (Name == "OwnerDraw") FOwnerDraw = R.Boolean(V);
    else if (Name == "Images" || Name == "AutoHotkeys") {
        // Item pictures come from owner drawing here.
    } else if (Name == "OnChange") R.Event(V, OnChange);
    else return TComponent::ReadProperty(Name, V, R);
    return true;
}

void TMainMenu::Rebuilt()
{
    // Windows does not redraw a changed menu bar by itself. This is needed only when the menu is
    // the one its form shows and the form has a window.
    if (auto* form = dynamic_cast<TForm*>(Owner()))
        if (form->Menu() == this && form->HandleAllocated())
            DrawMenuBar(form->Handle());
}

void TPopupMenu::Popup(int X, int Y)
{
    // Runs before MenuHandle() is asked for below, so changes the handler makes to the items show
    // in this very popup.
    if (OnPopup)
        OnPopup(this);
    HWND owner = Application ? Application->Handle() : nullptr;
    if (auto* form = dynamic_cast<TForm*>(Owner()))
        owner = form->Handle();
    // With TPM_RETURNCMD the choice is returned instead of sent as a message, so it is dispatched
    // here; 0 means the menu was closed without one. X and Y are screen coordinates.
    UINT cmd = static_cast<UINT>(TrackPopupMenu(MenuHandle(), TPM_RETURNCMD | TPM_RIGHTBUTTON, X, Y, 0, owner, nullptr));
    if (cmd)
        DispatchCommand(cmd);
}
