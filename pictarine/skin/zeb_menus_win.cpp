// The skinned popup menu.
#include "skin/zeb_menus_win.h"

#include "skin/zeb_menu_draw_win.h"
#include "skin/zeb_menu_paint_win.h"
#include "skin/zeb_style_win.h"

#include "forms/layout_reader.h"

// Gives a popup menu its own look and hooks the skin's painters into its items. The look starts
// from the owner form's style, may be changed by layout properties, and the handlers are installed
// after loading, once the items are there. They read FLook at each call, so a changed look applies
// from the next measuring or drawing without installing them again.
TzebPopupMenu::TzebPopupMenu(TComponent* AOwner) : TPopupMenu(AOwner)
{
    SetOwnerDraw(true);
    SetUIStyle(GetFormUIStyle(AOwner));
}

void TzebPopupMenu::SetUIStyle(TzebUIStyle Value)
{
    // No theme file is passed, so the look is resolved from Value alone. The form background is
    // kept beside it because the flat border is drawn with it.
    const TzebResolvedLook look = TzebResolvedLook::Resolve(nullptr, Value);
    FLook.SetUIStyle(Value, look);
    FFormBackground = look.Color(zeFormBackgroundColor);
}

void TzebPopupMenu::InstallItemHandlers()
{
    using namespace std::placeholders;
    // SetMenuItemHandlers descends into submenus. Items added later have no handlers until this
    // runs again, and the bound handlers hold a plain pointer to this menu, so they must not be
    // called after it is destroyed.
    for (int i = 0; i < Items()->Count(); ++i)
        SetMenuItemHandlers(Items()->Items(i), std::bind(&TzebPopupMenu::MeasureItem, this, _1, _2, _3, _4),
                            std::bind(&TzebPopupMenu::DrawItem, this, _1, _2, _3, _4));
    Rebuild(); // separators drawn by the menu now
}

void TzebPopupMenu::MeasureItem(TObject* Sender, TCanvas* Canvas, int& Width, int& Height)
{
    // The unchecked cast needs a TMenuItem as Sender, which holds as long as the handlers are set
    // on menu items alone.
    const TzebMenuItemSize size = MeasureSkinMenuItem(FLook, *Canvas, *static_cast<TMenuItem*>(Sender));
    Width = size.Width;
    Height = size.Height;
}

void TzebPopupMenu::DrawItem(TObject* Sender, TCanvas* Canvas, const TRect& R, bool Selected)
{
    TzebMenuPictures pictures;
    pictures.CheckMarks = &SharedMenuCheckMarks();
    pictures.FormBackground = FFormBackground;
    DrawSkinMenuItem(FLook, pictures, *Canvas, R, *static_cast<TMenuItem*>(Sender), Selected);
}

bool TzebPopupMenu::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "UIStyle") {
        // The position in this list is cast straight to TzebUIStyle, so the order must match the
        // enumeration. SetUIStyle also replaces colours, heights and bar width, so values read
        // before UIStyle are lost.
        SetUIStyle(static_cast<TzebUIStyle>(
            R.Enum(V, {"FromThemeFile", "MacOS", "WinXP", "DeepBlue", "Protein", "BlueGlass"})));
        return true;
    }
    if (Name == "OwnerDraw") {
        R.Boolean(V); // always True
        return true;
    }
    // The look is asked first; the base menu sees just the names it does not know.
    return ReadMenuLook(FLook, Name, V, R) || TPopupMenu::ReadProperty(Name, V, R);
}

void TzebPopupMenu::Loaded()
{
    TPopupMenu::Loaded();
    InstallItemHandlers();
}

bool ReadMenuLook(TzebMenuLook& Look, const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    struct Colour {
        const char* Name;
        TColor TzebMenuLook::*Field;
    };
    // Member pointers let one loop serve all the colours, so another colour needs one more row and
    // no further branch.
    static const Colour colours[] = {
        {"BarColor", &TzebMenuLook::BarColor},
        {"Color", &TzebMenuLook::Color},
        {"SeparatorColor", &TzebMenuLook::SeparatorColor},
        {"SelectedBorderColor", &TzebMenuLook::SelectedBorderColor},
        {"SelectedColor", &TzebMenuLook::SelectedColor},
        {"SelectedFontColor", &TzebMenuLook::SelectedFontColor},
        {"FontColor", &TzebMenuLook::FontColor},
        {"BorderColor", &TzebMenuLook::BorderColor},
    };
    for (const Colour& c : colours)
        if (Name == c.Name) {
            Look.*c.Field = R.Color(V);
            return true;
        }
    // The heights go through their setters, which ignore the value under MacOS; the other numbers
    // are stored directly.
    if (Name == "MenuItemHeight") Look.SetMenuItemHeight(static_cast<int32_t>(R.Integer(V)));
    else if (Name == "SeparatorHeight") Look.SetSeparatorHeight(static_cast<int32_t>(R.Integer(V)));
    else if (Name == "BarWidth") Look.BarWidth = static_cast<int32_t>(R.Integer(V));
    else if (Name == "FlatMenu") Look.FlatMenu = R.Boolean(V);
    else if (Name == "FontName") Look.FontName = R.String(V);
    else if (Name == "FontSize") Look.FontSize = static_cast<int32_t>(R.Integer(V));
    else if (Name == "FontCharset") Look.FontCharset = static_cast<uint8_t>(R.Integer(V));
    else if (Name == "UseSystemFont") Look.UseSystemFont = R.Boolean(V);
    else if (Name == "FileTheme") {
        // Pictarine's menus take the built-in looks.
    }
    else return false;
    // FileTheme also ends here, so it counts as handled and does not reach the base menu's reader.
    return true;
}
