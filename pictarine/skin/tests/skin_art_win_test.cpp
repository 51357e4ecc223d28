// The skin's bitmaps follow the rules of the code that draws them: where it
// masks 0xFF00FF, what it stretches, how image buttons key their pictures;
// and each look has pictures of its own.
#include "skin_art_pixels_win.h"
#include "skin_art_rules_win.h"

#include "skin/zeb_builtin_bitmap_win.h"
#include "skin/zeb_draw_win.h"
#include "skin/zeb_style_table.h"

#include "forms/bitmap.h"
#include "forms/canvas_win.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

HMODULE Self() { return GetModuleHandleW(nullptr); }

// Every table bitmap through the controls' own getter, at the table's size
// and in whole frames.
TEST(SkinArt, EveryTableBitmapLoadsThroughTheGetter)
{
    for (const SkinArt& a : AllSkinArt()) {
        if (!a.Element)
            continue;
        SCOPED_TRACE(a.Name);
        TBitmap whole;
        GetBuiltInBitmap(static_cast<TzebUIStyle>(a.Look), a.Element, &whole, 0, 0);
        EXPECT_EQ(whole.Width(), a.Width);
        EXPECT_EQ(whole.Height(), a.Height);
        ASSERT_GT(a.Frames, 0);
        EXPECT_EQ(a.Width % a.Frames, 0);
        TBitmap last;
        GetBuiltInBitmap(static_cast<TzebUIStyle>(a.Look), a.Element, &last, a.Frames, a.Frames);
        EXPECT_EQ(PixelsOf(last), Frame(PixelsOf(whole), a.Frames, a.Frames));
    }
}

// The drawing code's cut of a nine-part button: the corner pieces, less
// the stretched column(s) and row(s) between them.
bool CornerHolds(const Pixels& f, uint32_t Colour)
{
    const int hw = f.Width / 2, hh = f.Height / 2;
    return f.Contains(Colour, 0, 0, hw, hh) || f.Contains(Colour, f.Width - hw + 1, 0, f.Width, hh) ||
           f.Contains(Colour, 0, f.Height - hh + 1, hw, f.Height) ||
           f.Contains(Colour, f.Width - hw + 1, f.Height - hh + 1, f.Width, f.Height);
}

// Pixels of the key colour only where they reach the picture's border
// through pixels of that colour: a key pixel inside would be a hole.
bool KeyOnlyAtTheRim(const Pixels& f, uint32_t Key)
{
    std::vector<bool> seen(f.Rgb.size());
    std::vector<std::pair<int, int>> todo;
    for (int x = 0; x < f.Width; ++x)
        todo.push_back({x, 0}), todo.push_back({x, f.Height - 1});
    for (int y = 0; y < f.Height; ++y)
        todo.push_back({0, y}), todo.push_back({f.Width - 1, y});
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        if (x < 0 || y < 0 || x >= f.Width || y >= f.Height || seen[y * f.Width + x] || f.At(x, y) != Key)
            continue;
        seen[y * f.Width + x] = true;
        todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    for (int y = 0; y < f.Height; ++y)
        for (int x = 0; x < f.Width; ++x)
            if (f.At(x, y) == Key && !seen[y * f.Width + x])
                return false;
    return true;
}

TEST(SkinArt, MagentaOnlyWhereTheDrawingMasksIt)
{
    for (const SkinArt& a : AllSkinArt()) {
        SCOPED_TRACE(a.Name);
        const Pixels p = LoadArt(Self(), a.Name);
        const bool any = p.Contains(kMagenta);
        switch (a.Mask) {
        case SkinMask::None:
            EXPECT_FALSE(any);
            break;
        case SkinMask::Anywhere:
            // drawn masked, with a see-through outline
            EXPECT_TRUE(any);
            EXPECT_TRUE(KeyOnlyAtTheRim(p, kMagenta));
            break;
        case SkinMask::Button:
            for (int k = 1; k <= a.Frames; ++k)
                EXPECT_EQ(CornerHolds(Frame(p, a.Frames, k), kMagenta),
                          GetBuiltInBool(static_cast<TzebUIStyle>(a.Look), zeButtonTransparentBool))
                    << "frame " << k;
            break;
        case SkinMask::TitleButton:
            EXPECT_EQ(any, GetBuiltInBool(static_cast<TzebUIStyle>(a.Look), zeTitleBarButtonTransparentBool));
            break;
        case SkinMask::BarEnds:
            EXPECT_FALSE(Frame(p, 3, 2).Contains(kMagenta));
            break;
        case SkinMask::TabEnds:
            for (int k = 1; k <= a.Frames; ++k) {
                const Pixels tab = Frame(p, a.Frames, k);
                EXPECT_EQ(tab.At(0, 0), kMagenta) << "tab " << k; // names the transparent colour
                EXPECT_FALSE(Frame(tab, 3, 2).Contains(kMagenta)) << "tab " << k;
            }
            break;
        case SkinMask::TopLeftKey:
            break; // ScrollBarArrowsAreKeyedByTheirTopLeftPixel
        case SkinMask::WhiteKey:
            EXPECT_FALSE(any);
            EXPECT_EQ(p.At(0, 0), kWhite);
            EXPECT_TRUE(KeyOnlyAtTheRim(p, kWhite));
            break;
        }
    }
}

// The check faces are drawn opaque and the radio faces masked.
TEST(SkinArt, CheckFacesAreOpaqueAndRadioFacesRound)
{
    for (int look = 1; look <= 5; ++look) {
        const auto style = static_cast<TzebUIStyle>(look);
        SCOPED_TRACE(look);
        const Pixels check = LoadArt(Self(), GetBuiltInBitmapName(style, zeCheckBoxImage).Name);
        const Pixels radio = LoadArt(Self(), GetBuiltInBitmapName(style, zeRadioButtonImage).Name);
        EXPECT_FALSE(check.Contains(kMagenta));
        for (int k = 1; k <= 4; ++k) {
            const Pixels r = Frame(radio, 4, k);
            EXPECT_EQ(r.At(0, 0), kMagenta) << "frame " << k;
            EXPECT_NE(r.At(r.Width / 2, r.Height / 2), kMagenta) << "frame " << k;
        }
    }
}

// The image button takes the top-left pixel of a scroll-bar arrow frame as
// its transparent colour: it must lie only round the arrow, never inside.
TEST(SkinArt, ScrollBarArrowsAreKeyedByTheirTopLeftPixel)
{
    for (int look = 1; look <= 5; ++look) {
        const TzebBitmapName name = GetBuiltInBitmapName(static_cast<TzebUIStyle>(look), zeScrollBarButtonImage);
        SCOPED_TRACE(name.Name);
        const Pixels p = LoadArt(Self(), name.Name);
        for (int k = 1; k <= 6; ++k) {
            const Pixels f = Frame(p, 6, k);
            EXPECT_TRUE(KeyOnlyAtTheRim(f, f.At(0, 0))) << "frame " << k;
            EXPECT_FALSE(f.Contains(f.At(0, 0), 2, 2, f.Width - 2, f.Height - 2)) << "frame " << k;
        }
    }
}

// A face drawn much larger than its picture shows no seam: across the
// stretched band every column (every row) is the same.
Pixels Drawn(TBitmap& Picture, int Width, int Height, bool NinePart, bool Transparent)
{
    TBitmap target;
    target.SetPixelFormat(pf24bit);
    target.SetSize(Width, Height);
    target.Canvas()->Brush()->SetColor(0x00FF00);
    target.Canvas()->FillRect(TRect{0, 0, Width, Height});
    if (NinePart)
        DrawNinePart(Picture, *target.Canvas(), TRect{0, 0, Width, Height}, Transparent);
    else
        DrawThreePart(Picture, *target.Canvas(), TRect{0, 0, Width, Height}, Transparent);
    return PixelsOf(target);
}

void ExpectColumnsAlike(const Pixels& d, int x0, int x1)
{
    for (int y = 0; y < d.Height; ++y)
        for (int x = x0; x <= x1; ++x)
            ASSERT_EQ(d.At(x, y), d.At(d.Width / 2, y)) << "column " << x << " row " << y;
}

void ExpectRowsAlike(const Pixels& d, int y0, int y1)
{
    for (int x = 0; x < d.Width; ++x)
        for (int y = y0; y <= y1; ++y)
            ASSERT_EQ(d.At(x, y), d.At(x, d.Height / 2)) << "column " << x << " row " << y;
}

TEST(SkinArt, StretchedFacesShowNoSeam)
{
    for (const SkinArt& a : AllSkinArt()) {
        if (a.Stretch == SkinStretch::None)
            continue;
        SCOPED_TRACE(a.Name);
        const auto style = static_cast<TzebUIStyle>(a.Look);
        const int faces = a.Stretch == SkinStretch::ThreePart ? 1 : a.Frames;
        for (int k = 1; k <= faces; ++k) {
            SCOPED_TRACE("frame " + std::to_string(k));
            TBitmap face;
            GetBuiltInBitmap(style, a.Element, &face, faces == 1 ? 0 : k, faces == 1 ? 0 : faces);
            if (a.Stretch == SkinStretch::NinePart) {
                const int hw = face.Width() / 2, hh = face.Height() / 2;
                const Pixels d = Drawn(face, 300, 60, true, GetBuiltInBool(style, zeButtonTransparentBool));
                ExpectColumnsAlike(d, hw - 1, 300 - hw);
                ExpectRowsAlike(d, hh - 1, 60 - hh);
            } else {
                const int fw = face.Width() / 3;
                const Pixels d = Drawn(face, 300, face.Height(), false, a.Stretch == SkinStretch::TabThreePart);
                ExpectColumnsAlike(d, fw - 1, 300 - fw);
            }
        }
    }
}

TEST(SkinArt, FramesOfAStripDiffer)
{
    for (const SkinArt& a : AllSkinArt()) {
        SCOPED_TRACE(a.Name);
        const Pixels p = LoadArt(Self(), a.Name);
        for (int j = 1; j <= a.Frames; ++j)
            for (int k = j + 1; k <= a.Frames; ++k)
                EXPECT_NE(Frame(p, a.Frames, j), Frame(p, a.Frames, k)) << "frames " << j << " and " << k;
    }
}

// Each look draws an element its own way, unless the table names one
// resource for several looks.
TEST(SkinArt, LooksDoNotShareAnElementsPixels)
{
    std::map<int, std::vector<SkinArt>> byElement;
    for (const SkinArt& a : AllSkinArt())
        if (a.Element)
            byElement[a.Element].push_back(a);
    for (auto& [element, arts] : byElement)
        for (size_t j = 0; j < arts.size(); ++j)
            for (size_t k = j + 1; k < arts.size(); ++k) {
                if (arts[j].Name == arts[k].Name)
                    continue;
                SCOPED_TRACE(arts[j].Name + " and " + arts[k].Name);
                EXPECT_NE(LoadArt(Self(), arts[j].Name), LoadArt(Self(), arts[k].Name));
            }
}

// The MacOS menus keep only the top 12 rows (separators) or 20 rows
// (items, the selection) of their strips: those rows carry the look, the
// menu text reads on them, and the selection stands out from the item.
TEST(SkinArt, MacOSMenuStripsCarryTheirLookInTheRowsKept)
{
    const Pixels bar = LoadArt(Self(), "MACOS_MENU_BAR");
    const Pixels select = LoadArt(Self(), "MACOS_MENU_SELECT");
    auto luminance = [](uint32_t c) { return (299 * (c >> 16) + 587 * (c >> 8 & 0xFF) + 114 * (c & 0xFF)) / 1000; };
    bool shaded = false;
    for (int y = 0; y < 20; ++y) {
        SCOPED_TRACE("row " + std::to_string(y));
        EXPECT_GE(luminance(bar.At(0, y)), 150u);    // black "MenuFontColor" reads on it
        EXPECT_LE(luminance(select.At(0, y)), 140u); // white "MenuSelectedFontColor" reads on it
        shaded = shaded || (y > 0 && bar.At(0, y) != bar.At(0, y - 1) && y < 12);
    }
    EXPECT_TRUE(shaded); // a separator's 12 rows are not one flat colour
}

} // namespace
