// The drawing helpers on memory bitmaps: every pixel of a button frame and
// a tiled picture, and probes of a bar, against what the pieces say should
// land where, masked pixels left alone.
#include "skin/zeb_draw_win.h"

#include "skin/zeb_style_table.h"

#include "testsupport/files.h"
#include "testsupport/paths.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr TColor kGrey = 0x808080;
constexpr TColor kMagenta = kzebKeyColor;

void MakeBitmap(TBitmap& b, int32_t w, int32_t h, TColor fill)
{
    b.SetPixelFormat(pf24bit);
    b.SetSize(w, h);
    b.Canvas()->Brush()->SetColor(fill);
    b.Canvas()->FillRect(Rect(0, 0, w, h));
}

void Fill(TBitmap& b, const TRect& r, TColor c)
{
    b.Canvas()->Brush()->SetColor(c);
    b.Canvas()->FillRect(r);
}

TEST(DrawNinePartTest, EveryPixelComesFromItsPieceAndMaskedKeysStayUndrawn)
{
    // A 74 x 21 frame whose nine source regions each have a colour of their
    // own; the top-left pixel and a row of the top edge hold the key colour.
    TBitmap frame;
    MakeBitmap(frame, 74, 21, 0x000000);
    const TRect target = Rect(0, 0, 80, 27);
    const std::vector<TzebPiece> pieces = NinePartPieces(74, 21, target, false);
    ASSERT_EQ(pieces.size(), 9u);
    std::vector<TColor> colours;
    for (size_t i = 0; i < pieces.size(); ++i) {
        colours.push_back(static_cast<TColor>(0x102030 + 0x151515 * i));
        Fill(frame, pieces[i].Source, colours[i]);
    }
    frame.Canvas()->SetPixel(0, 0, kMagenta);         // in the top-left corner
    frame.Canvas()->SetPixel(37, 5, kMagenta);        // in the top edge (37, 0, 38, 10)
    const size_t topLeft = 0, topEdge = 6;

    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque corners");
        TBitmap out;
        MakeBitmap(out, 80, 27, kGrey);
        DrawNinePart(frame, *out.Canvas(), target, transparent);

        // What the pieces say, in their order: each region's colour over its
        // target, but for the key colour where the piece is masked.
        std::vector<TColor> want(80 * 27, kGrey);
        for (size_t i = 0; i < pieces.size(); ++i) {
            const TzebPiece& p = pieces[i];
            const bool masked = i == topLeft || i == 1 || i == 3 || i == 4 ? transparent : true;
            for (int y = p.Target.Top; y < p.Target.Bottom; ++y) {
                for (int x = p.Target.Left; x < p.Target.Right; ++x) {
                    TColor c = colours[i];
                    if ((i == topLeft && x == 0 && y == 0) || (i == topEdge && y == 5))
                        c = kMagenta;
                    if (!(masked && c == kMagenta))
                        want[static_cast<size_t>(y * 80 + x)] = c;
                }
            }
        }
        int wrong = 0;
        for (int y = 0; y < 27; ++y)
            for (int x = 0; x < 80; ++x)
                if (out.Canvas()->Pixel(x, y) != want[static_cast<size_t>(y * 80 + x)] && wrong++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << out.Canvas()->Pixel(x, y)
                                  << " not " << want[static_cast<size_t>(y * 80 + x)];
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(out.Canvas()->Pixel(0, 0), transparent ? kGrey : kMagenta);
        EXPECT_EQ(out.Canvas()->Pixel(40, 5), kGrey); // the top edge's key row, always masked
    }
}

TEST(DrawThreePartTest, EndsMaskedWithTheirKeyTheMiddleStretchedUnmasked)
{
    // Frames of 6 x 17: red, green, blue; the top-left pixel holds 0x123456,
    // the left frame a magenta pixel at (2, 2), the middle one at (8, 3).
    TBitmap bar;
    MakeBitmap(bar, 18, 17, 0x0000FF);
    Fill(bar, Rect(6, 0, 12, 17), 0x00FF00);
    Fill(bar, Rect(12, 0, 18, 17), 0xFF0000);
    bar.Canvas()->SetPixel(0, 0, 0x123456);
    bar.Canvas()->SetPixel(2, 2, kMagenta);
    bar.Canvas()->SetPixel(8, 3, kMagenta);
    struct Probe {
        int x, y;
        TColor keyed, magentaKeyed;
    } probes[] = {
        {0, 0, kGrey, 0x123456},     // the corner key
        {2, 2, kMagenta, kGrey},     // magenta in an end frame
        {3, 10, 0x0000FF, 0x0000FF}, // left frame
        {44, 10, 0xFF0000, 0xFF0000}, // right frame, flush with the right
        {39, 10, 0xFF0000, 0xFF0000},
        {38, 10, 0x00FF00, 0x00FF00}, // the middle, stretched to the right frame
        {6, 16, 0x00FF00, 0x00FF00},
        {19, 3, kMagenta, kMagenta},  // the middle is never masked (source 8 of 6..12 lands on 17..22)
        {20, 18, kGrey, kGrey},       // below R
    };
    for (const bool cornerKey : {true, false}) {
        SCOPED_TRACE(cornerKey ? "corner key" : "magenta key");
        TBitmap out;
        MakeBitmap(out, 50, 20, kGrey);
        DrawThreePart(bar, *out.Canvas(), Rect(0, 0, 45, 17), cornerKey);
        for (const Probe& p : probes)
            EXPECT_EQ(out.Canvas()->Pixel(p.x, p.y), cornerKey ? p.keyed : p.magentaKeyed) << p.x << "," << p.y;
    }
}

TEST(TileDrawTest, RepeatsThePictureFromTheOrigin)
{
    TBitmap picture;
    MakeBitmap(picture, 5, 3, 0);
    std::mt19937 random(7);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            picture.Canvas()->SetPixel(x, y, static_cast<TColor>(random() & 0xFFFFFF));
    TBitmap out;
    MakeBitmap(out, 23, 11, kGrey);
    TileDraw(*out.Canvas(), picture, Rect(0, 0, 23, 11));
    int wrong = 0;
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 23; ++x)
            wrong += out.Canvas()->Pixel(x, y) != picture.Canvas()->Pixel(x % 5, y % 3);
    EXPECT_EQ(wrong, 0);

    // An empty picture draws nothing and returns.
    TBitmap empty;
    TBitmap untouched;
    MakeBitmap(untouched, 4, 4, kGrey);
    TileDraw(*untouched.Canvas(), empty, Rect(0, 0, 4, 4));
    EXPECT_EQ(untouched.Canvas()->Pixel(0, 0), kGrey);
}

TEST(TileDrawTest, MatchesImageMagicksTiling)
{
    // tile_oracle.sh: a 7 x 5 picture and ImageMagick's tiling of it over
    // 40 x 23 from the origin.
    const std::string dir = SKIN_TILE_ORACLE_DIR;
    TBitmap picture;
    picture.LoadFromFile(dir + "/picture.bmp");
    ASSERT_EQ(picture.Width(), 7);
    TBitmap out;
    MakeBitmap(out, 40, 23, kGrey);
    TileDraw(*out.Canvas(), picture, Rect(0, 0, 40, 23));
    const std::vector<uint8_t> want = testsupport::ReadFile(testsupport::Utf8Path(dir + "/tiled.rgb"));
    ASSERT_EQ(want.size(), 40u * 23 * 3);
    int wrong = 0;
    for (int y = 0; y < 23; ++y) {
        for (int x = 0; x < 40; ++x) {
            const TColor c = out.Canvas()->Pixel(x, y);
            const uint8_t* rgb = &want[static_cast<size_t>(y * 40 + x) * 3];
            wrong += (c & 0xFF) != rgb[0] || ((c >> 8) & 0xFF) != rgb[1] || ((c >> 16) & 0xFF) != rgb[2];
        }
    }
    EXPECT_EQ(wrong, 0);
}

} // namespace
