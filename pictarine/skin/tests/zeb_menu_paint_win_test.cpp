// Skinned menu items drawn on memory bitmaps through the menus' draw
// routine: the background of each state in WinXP and MacOS, the text's
// colour and place, separators, the check mark and the box behind an image.
#include "skin/zeb_menu_paint_win.h"

#include "skin/zeb_builtin_bitmap_win.h"
#include "skin/zeb_menu_draw_win.h"

#include "forms/bitmap.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

namespace {

constexpr int kWidth = 160;

TzebMenuLook LookOf(TzebUIStyle Style)
{
    TzebMenuLook look;
    look.SetUIStyle(Style, TzebResolvedLook::Resolve(nullptr, Style));
    return look;
}

struct ItemSpec {
    std::string Caption = "&Open";
    bool Enabled = true;
    bool Checked = false;
    bool Default = false;
    int ImageIndex = -1;
    TShortCut ShortCut = 0;
};

// The item drawn on green into a bitmap of its measured height.
struct Drawn {
    TBitmap Bitmap;
    int Height = 0;
    TColor At(int X, int Y) { return Bitmap.Canvas()->Pixel(X, Y); }
    // How many pixels of R have exactly this colour.
    int Count(TColor Colour, const TRect& R)
    {
        int n = 0;
        for (int y = R.Top; y < R.Bottom; ++y)
            for (int x = R.Left; x < R.Right; ++x)
                n += At(x, y) == Colour;
        return n;
    }
};

std::unique_ptr<Drawn> Draw(const TzebMenuLook& Look, const ItemSpec& Spec, bool Selected,
                            TImageList* Images = nullptr)
{
    TMenuItem item(nullptr);
    item.SetCaption(Spec.Caption);
    item.SetEnabled(Spec.Enabled);
    item.SetChecked(Spec.Checked);
    item.SetDefault(Spec.Default);
    item.SetShortCut(Spec.ShortCut);
    item.ImageIndex = Spec.ImageIndex;
    auto d = std::make_unique<Drawn>();
    d->Bitmap.SetPixelFormat(pf24bit);
    d->Bitmap.SetSize(kWidth, 40);
    d->Height = MeasureSkinMenuItem(Look, *d->Bitmap.Canvas(), item).Height;
    d->Bitmap.SetSize(kWidth, d->Height);
    FillRectColor(*d->Bitmap.Canvas(), Rect(0, 0, kWidth, d->Height), 0x00FF00);
    TzebMenuPictures pictures;
    pictures.Images = Images;
    pictures.CheckMarks = &SharedMenuCheckMarks();
    DrawSkinMenuItem(Look, pictures, *d->Bitmap.Canvas(), Rect(0, 0, kWidth, d->Height), item, Selected);
    return d;
}

// The caption's area: from the bar's right plus 4, four rows down.
TRect CaptionArea(const Drawn& d) { return Rect(26 + 4, 4, kWidth - 2, d.Height - 1); }

TEST(MenuItemPaint, WinXPItemsInEachState)
{
    const TzebMenuLook xp = LookOf(TzebUIStyle::WinXP);
    struct Case {
        const char* Name;
        bool Enabled, Selected;
        TColor Bar, Rest, Text;
    };
    const Case cases[] = {
        {"normal", true, false, 0xCED3D6, 0xFFFFFF, 0x000000},
        {"selected", true, true, 0xEFD3C6, 0xEFD3C6, 0x000000},
        {"disabled", false, false, 0xCED3D6, 0xFFFFFF, 0x808080},
        {"disabled under the mouse", false, true, 0xCED3D6, 0xFFFFFF, 0x808080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ItemSpec spec;
        spec.Enabled = c.Enabled;
        auto d = Draw(xp, spec, c.Selected);
        EXPECT_EQ(d->Height, 21);
        EXPECT_EQ(d->At(5, 10), c.Bar);
        EXPECT_EQ(d->At(kWidth - 5, 2), c.Rest);
        EXPECT_EQ(d->Count(0x00FF00, Rect(0, 0, kWidth, d->Height)), 0); // all of it drawn
        // The frame only round a selection.
        EXPECT_EQ(d->At(0, 10), c.Enabled && c.Selected ? 0xC66931 : c.Bar);
        EXPECT_EQ(d->At(kWidth - 1, 0), c.Enabled && c.Selected ? 0xC66931 : c.Rest);
        // The caption in its colour, in its place and nowhere else.
        EXPECT_GT(d->Count(c.Text, CaptionArea(*d)), 10);
        EXPECT_EQ(d->Count(c.Text, Rect(0, 0, 26 + 4, d->Height)), 0);
        EXPECT_EQ(d->Count(c.Text, Rect(26 + 4, 0, kWidth, 4)), 0);
        const TColor other = c.Text == 0x000000 ? 0x808080 : 0x000000;
        EXPECT_EQ(d->Count(other, Rect(0, 0, kWidth, d->Height)), 0);
    }
}

TEST(MenuItemPaint, MacOSItemsShowTheirStrips)
{
    const TzebMenuLook mac = LookOf(TzebUIStyle::MacOS);
    TBitmap bar, select;
    GetSkinBitmap("MACOS_MENU_BAR", bar);
    GetSkinBitmap("MACOS_MENU_SELECT", select);
    struct Case {
        const char* Name;
        bool Enabled, Selected;
        TBitmap* Strip;
        TColor Text;
    };
    const Case cases[] = {
        {"normal", true, false, &bar, 0x000000},
        {"selected", true, true, &select, 0xFFFFFF},
        {"disabled under the mouse", false, true, &bar, 0x808080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ItemSpec spec;
        spec.Enabled = c.Enabled;
        auto d = Draw(mac, spec, c.Selected);
        ASSERT_EQ(d->Height, 20);
        // The strip's top 20 rows, one to one, across the whole item.
        for (int y = 0; y < 20; ++y)
            for (int x : {0, 3, kWidth - 1})
                ASSERT_EQ(d->At(x, y), c.Strip->Canvas()->Pixel(0, y)) << x << "," << y;
        EXPECT_GT(d->Count(c.Text, CaptionArea(*d)), 10);
    }
}

TEST(MenuItemPaint, SeparatorsAreALineOrTheShortMacStrip)
{
    ItemSpec spec;
    spec.Caption = "-";
    auto xp = Draw(LookOf(TzebUIStyle::WinXP), spec, false);
    ASSERT_EQ(xp->Height, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const TColor expected = y == 2 && x >= 26 + 4 && x < kWidth - 2 ? 0x848284 : x < 26 ? 0xCED3D6 : 0xFFFFFF;
            ASSERT_EQ(xp->At(x, y), expected) << x << "," << y;
        }
    TBitmap bar;
    GetSkinBitmap("MACOS_MENU_BAR", bar);
    auto mac = Draw(LookOf(TzebUIStyle::MacOS), spec, true);
    ASSERT_EQ(mac->Height, 12);
    for (int y = 0; y < 12; ++y)
        for (int x : {0, 40, kWidth - 1})
            ASSERT_EQ(mac->At(x, y), bar.Canvas()->Pixel(0, y)) << x << "," << y;
}

// The check mark's own pixels: black strokes on white, which is see-through.
TEST(MenuItemPaint, ACheckedItemWithoutImageShowsTheCheckMark)
{
    TBitmap mark;
    GetSkinBitmap("MENU_CHECKED", mark);
    for (TzebUIStyle style : {TzebUIStyle::WinXP, TzebUIStyle::MacOS}) {
        SCOPED_TRACE(static_cast<int>(style));
        const TzebMenuLook look = LookOf(style);
        ItemSpec spec;
        auto plain = Draw(look, spec, false);
        spec.Checked = true;
        auto checked = Draw(look, spec, false);
        spec.Enabled = false;
        auto greyed = Draw(look, spec, false);
        int strokes = 0, greyChanged = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const TColor m = mark.Canvas()->Pixel(x, y);
                const TColor drawn = checked->At(4 + x, 3 + y);
                if (m == clWhite) {
                    EXPECT_EQ(drawn, plain->At(4 + x, 3 + y)) << x << "," << y; // the background shows
                } else {
                    EXPECT_EQ(drawn, m) << x << "," << y;
                    ++strokes;
                    greyChanged += greyed->At(4 + x, 3 + y) != m;
                }
            }
        EXPECT_GT(strokes, 10);
        EXPECT_EQ(greyChanged, strokes); // a disabled item's mark is greyed
        // Nothing of it outside its place.
        EXPECT_EQ(checked->Count(0x000000, Rect(0, 0, 4, checked->Height)), 0);
    }
}

// With an image the checked item shows a box behind it instead.
TEST(MenuItemPaint, ACheckedItemWithAnImageShowsABoxBehindIt)
{
    TImageList images(nullptr);
    images.SetSize(16, 16);
    TBitmap red;
    red.SetPixelFormat(pf24bit);
    red.SetSize(16, 16);
    FillRectColor(*red.Canvas(), Rect(0, 0, 16, 16), 0x0000FF);
    images.Add(&red);
    const TzebMenuLook xp = LookOf(TzebUIStyle::WinXP);
    ItemSpec spec;
    spec.Checked = true;
    spec.ImageIndex = 0;
    auto d = Draw(xp, spec, false, &images);
    EXPECT_EQ(d->At(2, 1), 0x000000);  // the box's frame
    EXPECT_EQ(d->At(20, 19), 0x000000);
    EXPECT_EQ(d->At(3, 2), 0xEFD3C6);  // its fill, in the selection colour
    EXPECT_EQ(d->At(19, 2), 0xEFD3C6);
    EXPECT_EQ(d->At(3, 18), 0xEFD3C6);
    EXPECT_EQ(d->At(4, 3), 0x0000FF);  // the image over it
    EXPECT_EQ(d->At(19, 18), 0x0000FF);
    // An index past the list's images is no image: the check mark again.
    spec.ImageIndex = 1;
    auto none = Draw(xp, spec, false, &images);
    EXPECT_EQ(none->Count(0x0000FF, Rect(0, 0, kWidth, none->Height)), 0);
    EXPECT_EQ(none->At(2, 1), 0xCED3D6);
}

// The default item is bold: its caption takes more ink; the shortcut text
// ends 16 pixels short of the right.
TEST(MenuItemPaint, DefaultItemsAreBoldAndShortcutsSitRight)
{
    const TzebMenuLook xp = LookOf(TzebUIStyle::WinXP);
    ItemSpec spec;
    auto normal = Draw(xp, spec, false);
    spec.Default = true;
    auto bold = Draw(xp, spec, false);
    EXPECT_GT(bold->Count(0x000000, CaptionArea(*bold)), normal->Count(0x000000, CaptionArea(*normal)));

    spec.Default = false;
    spec.Caption = "Go";
    spec.ShortCut = TextToShortCut("F9");
    auto withShortCut = Draw(xp, spec, false);
    TBitmap probe;
    probe.SetPixelFormat(pf24bit);
    probe.SetSize(4, 4);
    SetMenuItemFont(xp, *probe.Canvas(), false);
    const int w = probe.Canvas()->TextWidth("F9");
    const int right = kWidth - 16; // the text's box ends here
    EXPECT_GT(withShortCut->Count(0x000000, Rect(right - w, 4, right, withShortCut->Height)), 3);
    EXPECT_EQ(withShortCut->Count(0x000000, Rect(right, 0, kWidth, withShortCut->Height)), 0);
}

} // namespace
