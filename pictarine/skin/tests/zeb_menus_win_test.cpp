// The skinned popup menu: its look from a stored layout, its items given
// the skinned drawing when the layout ends (and not those added later), and
// the menu as it pops up owned by no form, in WinXP and MacOS.
#include "skin/zeb_controls_win.h"
#include "skin/zeb_menus_win.h"

#include "skin/zeb_builtin_bitmap_win.h"

#include "forms/application_win.h"
#include "forms/form_win.h"
#include "forms/layout_reader.h"
#include "testsupport/open_menu_win.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

const char* const kLayout = R"(
object frmMenus: TfrmMenus
  Caption = 'Menus'
  ClientWidth = 300
  ClientHeight = 200
  object popupMode: TzebPopupMenu
    UIStyle = MacOS
    MenuItemHeight = 30
    SeparatorColor = 255
    UIStyle = WinXP
    MenuItemHeight = 24
    FontName = 'Tahoma'
    UseSystemFont = True
    object pmGrid: TMenuItem
      Caption = '&Grid'
      object pmSmall: TMenuItem
        Caption = '&Small'
      end
    end
    object pmLine: TMenuItem
      Caption = '-'
    end
  end
end
)";

class TfrmMenus : public TForm {
public:
    const char* ClassName() const override { return "TfrmMenus"; }
    TzebPopupMenu* popupMode = nullptr;
    explicit TfrmMenus(TComponent* Owner) : TForm(Owner)
    {
        TLayoutBinding b;
        b.Field("popupMode", popupMode);
        LoadLayoutText(kLayout, "TFRMMENUS", b);
    }
};

class SkinMenus : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterStandardControls();
        RegisterSkinControls();
    }
};

UINT TypeOf(HMENU Menu, int Position)
{
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof(mi);
    mi.fMask = MIIM_FTYPE;
    GetMenuItemInfoW(Menu, static_cast<UINT>(Position), TRUE, &mi);
    return mi.fType;
}

TEST_F(SkinMenus, ALayoutsMenuTakesItsLookAndDrawsItsItems)
{
    TfrmMenus form(Application);
    TzebPopupMenu* menu = form.popupMode;
    ASSERT_NE(menu, nullptr);
    // The values in the order stored: MacOS kept its heights, WinXP's
    // later write holds, and the look's separator colour was overwritten.
    EXPECT_EQ(menu->UIStyle(), TzebUIStyle::WinXP);
    EXPECT_EQ(menu->Look().MenuItemHeight(), 24);
    EXPECT_EQ(menu->Look().SeparatorHeight(), 5);
    EXPECT_EQ(menu->Look().SeparatorColor, 0x848284);
    EXPECT_EQ(menu->Look().FontName, "Tahoma");
    EXPECT_TRUE(menu->TMenu::OwnerDraw());
    // Every item, sub-items and the separator too, draws in the look.
    TMenuItem* grid = menu->Items()->Items(0);
    EXPECT_TRUE(grid->OnDrawItem && grid->OnMeasureItem);
    EXPECT_TRUE(grid->Items(0)->OnDrawItem);
    EXPECT_TRUE(menu->Items()->Items(1)->OnDrawItem);
    EXPECT_TRUE(TypeOf(menu->MenuHandle(), 0) & MFT_OWNERDRAW);
    EXPECT_EQ(TypeOf(menu->MenuHandle(), 1), static_cast<UINT>(MFT_SEPARATOR | MFT_OWNERDRAW));
    // An item added later keeps the standard drawing.
    auto* later = new TMenuItem(&form);
    later->SetCaption("&Later");
    menu->Items()->Add(later);
    EXPECT_FALSE(later->OnDrawItem);
}

TEST_F(SkinMenus, AMenuMadeInCodeIsOwnerDrawnInItsOwnersLook)
{
    TzebPopupMenu menu(nullptr);
    EXPECT_EQ(menu.UIStyle(), TzebUIStyle::DeepBlue); // no form to take a look from
    EXPECT_TRUE(menu.TMenu::OwnerDraw());
    EXPECT_EQ(menu.Look().BarWidth, 26);
    EXPECT_EQ(menu.Look().SelectedColor, 0xA04A44);
}

struct Item {
    const char* Caption;
    bool Enabled;
    bool Checked;
};

// A menu owned by no form, popped up and read back while it waits.
void PopUp(TzebUIStyle Style, testsupport::OpenMenu& Seen)
{
    TzebPopupMenu menu(nullptr);
    menu.SetUIStyle(Style);
    const Item items[] = {{"&Open", true, false}, {"-", true, false}, {"&Save", false, false}, {"&Grid", true, true}};
    for (const Item& i : items) {
        auto* item = new TMenuItem(&menu);
        item->SetCaption(i.Caption);
        item->SetEnabled(i.Enabled);
        item->SetChecked(i.Checked);
        if (i.Caption == std::string("&Open"))
            item->SetShortCut(TextToShortCut("F9"));
        menu.Items()->Add(item);
    }
    menu.InstallItemHandlers();
    testsupport::WatchOpenMenu(menu.MenuHandle(), [&] { menu.Popup(120, 90); }, Seen);
}

TEST_F(SkinMenus, AWinXPMenuOwnedByNoFormShowsItsItemsSkinned)
{
    testsupport::OpenMenu open;
    PopUp(TzebUIStyle::WinXP, open);
    ASSERT_NE(open.Window, nullptr);
    ASSERT_EQ(open.Items.size(), 4u);
    const int heights[] = {21, 5, 21, 21};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(open.Items[i].bottom - open.Items[i].top, heights[i]) << i;
    TCanvas& shown = *open.Shown.Canvas();
    for (const RECT& r : open.Items) {
        EXPECT_EQ(shown.Pixel(r.left + 1, r.top + 1), 0xCED3D6); // the bar
        EXPECT_EQ(shown.Pixel(r.right - 3, r.top + 1), 0xFFFFFF); // the rest
    }
    const RECT& line = open.Items[1];
    EXPECT_EQ(shown.Pixel(line.left + 30, line.top + 2), 0x848284);
    EXPECT_EQ(shown.Pixel(line.right - 3, line.top + 2), 0x848284);
    EXPECT_EQ(shown.Pixel(line.left + 30, line.top + 1), 0xFFFFFF);
    // The disabled item's caption in grey, the others' in black; the check
    // mark's strokes on the checked item.
    auto count = [&](const RECT& r, TColor c) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left + 26; x < r.right; ++x)
                n += shown.Pixel(x, y) == c;
        return n;
    };
    EXPECT_GT(count(open.Items[0], 0x000000), 10);
    EXPECT_GT(count(open.Items[2], 0x808080), 10);
    EXPECT_EQ(count(open.Items[2], 0x000000), 0);
    int strokes = 0;
    for (int y = 3; y < 19; ++y)
        for (int x = 4; x < 20; ++x)
            strokes += shown.Pixel(open.Items[3].left + x, open.Items[3].top + y) == 0x000000;
    EXPECT_GT(strokes, 10);
}

TEST_F(SkinMenus, AMacOSMenuShowsItsStrips)
{
    testsupport::OpenMenu open;
    PopUp(TzebUIStyle::MacOS, open);
    ASSERT_NE(open.Window, nullptr);
    ASSERT_EQ(open.Items.size(), 4u);
    const int heights[] = {20, 12, 20, 20};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(open.Items[i].bottom - open.Items[i].top, heights[i]) << i;
    TBitmap bar;
    GetSkinBitmap("MACOS_MENU_BAR", bar);
    TCanvas& shown = *open.Shown.Canvas();
    for (const RECT& r : open.Items)
        for (int y = 0; y < r.bottom - r.top; ++y)
            EXPECT_EQ(shown.Pixel(r.right - 3, r.top + y), bar.Canvas()->Pixel(0, y)) << r.top << "+" << y;
}

} // namespace
