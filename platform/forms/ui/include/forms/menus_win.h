// Menus: a tree of TMenuItem under a TMainMenu (the form's menu bar) or a
// TPopupMenu, each a native menu rebuilt when an item changes. Shortcuts are
// parsed from text ("Ctrl+Shift+C", "Alt+X", "Del", "F9") and dispatched by
// the form's key handling, also for a main menu not attached to its form.
#pragma once

#include "forms/canvas_win.h"
#include "forms/component.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using TShortCut = uint16_t; // virtual key in the low byte, modifiers above
enum : TShortCut { scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000 };

// "Ctrl+Shift+C" to a shortcut; 0 for an empty or unknown text.
TShortCut TextToShortCut(const std::string& Text);
std::string ShortCutToText(TShortCut ShortCut);

class TMenu;
using TMenuMeasureItemEvent = std::function<void(TObject* Sender, TCanvas* Canvas, int& Width, int& Height)>;
using TMenuDrawItemEvent = std::function<void(TObject* Sender, TCanvas* Canvas, const TRect& Rect, bool Selected)>;

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;
    const char* ClassName() const override { return "TMenuItem"; }

    // --- the tree
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    TMenuItem* Parent() const { return FParent; }
    void Add(TMenuItem* Item);
    void Insert(int Index, TMenuItem* Item);
    void Remove(TMenuItem* Item);
    TMenu* Menu() const;

    // --- attributes (each change rebuilds the native menu)
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value); // a checked radio item unchecks its group
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool Value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    int ImageIndex = -1;
    UINT Command() const { return FCommand; }
    HMENU SubMenuHandle() const { return FSubMenu; }

    TNotifyEvent OnClick;
    TMenuMeasureItemEvent OnMeasureItem;
    TMenuDrawItemEvent OnDrawItem;
    virtual void Click();

    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;
    bool SetParentComponent(TComponent* Parent) override;

private:
    friend class TMenu;
    void Changed();
    void Build(HMENU Into, bool OwnerDraw);
    void DestroySubMenu();
    TMenuItem* FindShortCut(TShortCut ShortCut);

    TMenuItem* FParent = nullptr;      // not owned
    TMenu* FMenu = nullptr;            // the menu whose root this is, not owned
    std::vector<TMenuItem*> FItems;    // not owned (the form owns every item)
    std::string FCaption;
    TShortCut FShortCut = 0;
    bool FChecked = false, FRadioItem = false, FEnabled = true, FVisible = true, FDefault = false;
    int FGroupIndex = 0;
    UINT FCommand;
    HMENU FSubMenu = nullptr;          // owned while built
};

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;
    TMenuItem* Items() { return FItems; }
    HMENU MenuHandle();
    bool OwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool Value);
    // Called after the native menu has been rebuilt ("menu changed").
    TNotifyEvent OnChange;

    // The item with this shortcut gets clicked; true when one did.
    bool DispatchShortCut(TShortCut ShortCut);
    // Messages of the form's window, routed to the menu item concerned.
    static bool DispatchCommand(UINT Command);
    static void DispatchPopup(HMENU Menu);
    static bool DispatchMeasure(MEASUREITEMSTRUCT* Measure);
    static bool DispatchDraw(DRAWITEMSTRUCT* Draw);

    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;
    void Loaded() override;

protected:
    virtual HMENU CreateNativeMenu() = 0;
    virtual void Rebuilt() {}
    void Rebuild();

private:
    friend class TMenuItem;
    TMenuItem* FItems;          // owned: the invisible root item
    HMENU FHandle = nullptr;    // owned
    bool FOwnerDraw = false;
};

class TMainMenu : public TMenu {
public:
    using TMenu::TMenu;
    const char* ClassName() const override { return "TMainMenu"; }

protected:
    HMENU CreateNativeMenu() override { return CreateMenu(); }
    void Rebuilt() override;
};

class TPopupMenu : public TMenu {
public:
    using TMenu::TMenu;
    const char* ClassName() const override { return "TPopupMenu"; }
    // Shows the menu at screen point (X, Y) and runs the chosen item.
    void Popup(int X, int Y);
    TNotifyEvent OnPopup;

protected:
    HMENU CreateNativeMenu() override { return CreatePopupMenu(); }
};
