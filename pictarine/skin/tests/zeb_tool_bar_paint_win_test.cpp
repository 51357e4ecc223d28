// Skinned tool buttons drawn on memory bitmaps: the WinXP box of a hot and
// of a pressed button, the image and caption of a checked one, greyed when
// it is disabled, and a hot drop-down button's arrow.
#include "skin/zeb_tool_bar_paint_win.h"

#include "forms/bitmap.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kW = 57, kH = 52;

struct Button {
    TBitmap Bitmap;
    bool Drawn = false;
    TColor At(int X, int Y) { return Bitmap.Canvas()->Pixel(X, Y); }
    int Count(TColor Colour, const TRect& R)
    {
        int n = 0;
        for (int y = R.Top; y < R.Bottom; ++y)
            for (int x = R.Left; x < R.Right; ++x)
                n += At(x, y) == Colour;
        return n;
    }
};

// A red 16 x 16 image.
TImageList& RedImages()
{
    static TImageList list(nullptr);
    if (list.Count() == 0) {
        list.SetSize(16, 16);
        TBitmap red;
        red.SetPixelFormat(pf24bit);
        red.SetSize(16, 16);
        red.Canvas()->Brush()->SetColor(0x0000FF);
        red.Canvas()->FillRect(Rect(0, 0, 16, 16));
        list.Add(&red);
    }
    return list;
}

std::unique_ptr<Button> Draw(const TzebToolButtonState& State, bool WithImage = true)
{
    TzebToolBarLook look;
    look.SetUIStyle(TzebResolvedLook::Resolve(nullptr, TzebUIStyle::WinXP));
    auto b = std::make_unique<Button>();
    b->Bitmap.SetPixelFormat(pf24bit);
    b->Bitmap.SetSize(kW, kH);
    b->Bitmap.Canvas()->Brush()->SetColor(0x00FF00);
    b->Bitmap.Canvas()->FillRect(Rect(0, 0, kW, kH));
    TzebToolButtonContent content;
    content.Images = WithImage ? &RedImages() : nullptr;
    content.ImageIndex = 0;
    content.Caption = "Print";
    content.ShowCaptions = true;
    content.FontColor = 0x000000;
    b->Drawn = DrawSkinToolButton(look, State, content, *b->Bitmap.Canvas(), Rect(0, 0, kW, kH));
    return b;
}

TEST(ToolButtonPaint, WinXPHotAndPressedBoxes)
{
    struct Case {
        const char* Name;
        bool Hot, Pressed;
        TColor Fill;
        int ImageLeft, ImageTop;
    };
    // the image centred: (57 - 16) / 2 = 20; one left and up when not down
    const Case cases[] = {{"hot", true, false, 0xEFD3C6, 19, 2}, {"pressed", true, true, 0xE1AC93, 20, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TzebToolButtonState s;
        s.Hot = c.Hot;
        s.Pressed = c.Pressed;
        auto b = Draw(s);
        ASSERT_TRUE(b->Drawn);
        EXPECT_EQ(b->At(0, 30), 0xC66931); // outline
        EXPECT_EQ(b->At(kW - 1, 30), 0xC66931);
        EXPECT_EQ(b->At(30, 0), 0xC66931);
        EXPECT_EQ(b->At(30, kH - 1), 0xC66931);
        EXPECT_EQ(b->At(2, 30), c.Fill);
        EXPECT_EQ(b->At(kW - 3, kH - 3), c.Fill);
        EXPECT_EQ(b->Count(0x0000FF, Rect(0, 0, kW, kH)), 16 * 16);
        EXPECT_EQ(b->At(c.ImageLeft, c.ImageTop), 0x0000FF);
        EXPECT_EQ(b->At(c.ImageLeft + 15, c.ImageTop + 15), 0x0000FF);
        EXPECT_GT(b->Count(0x000000, Rect(1, c.ImageTop + 16 + 4, kW - 1, kH - 1)), 5); // the caption
    }
}

TEST(ToolButtonPaint, APlainButtonIsLeftToTheToolBar)
{
    auto b = Draw(TzebToolButtonState{});
    EXPECT_FALSE(b->Drawn);
    EXPECT_EQ(b->Count(0x00FF00, Rect(0, 0, kW, kH)), kW * kH);
}

// A checked size button goes disabled when nothing is selected: it must not
// look as if it could be used.
TEST(ToolButtonPaint, ACheckedButtonThatIsDisabledIsGreyed)
{
    TzebToolButtonState s;
    s.Checked = true;
    auto enabled = Draw(s);
    s.Enabled = false;
    auto disabled = Draw(s);
    ASSERT_TRUE(enabled->Drawn && disabled->Drawn);
    EXPECT_EQ(enabled->Count(0x0000FF, Rect(0, 0, kW, kH)), 16 * 16);
    EXPECT_EQ(disabled->Count(0x0000FF, Rect(0, 0, kW, kH)), 0);
    const TColor grey = disabled->At(19 + 8, 2 + 8);
    EXPECT_EQ(grey & 0xFF, grey >> 16 & 0xFF);
    EXPECT_EQ(grey & 0xFF, grey >> 8 & 0xFF);
    EXPECT_GT(disabled->Count(0x808080, Rect(1, 22, kW - 1, kH - 1)), 5);
    EXPECT_EQ(disabled->Count(0x000000, Rect(1, 22, kW - 1, kH - 1)), 0);
}

TEST(ToolButtonPaint, AHotDropDownButtonShowsItsArrowAndDivider)
{
    TzebToolButtonState s;
    s.Hot = true;
    s.DropDown = true;
    auto b = Draw(s, false);
    const int m = kH / 2;
    EXPECT_EQ(b->At(kW - 7, m + 1), 0x000000); // the triangles' tip
    EXPECT_EQ(b->At(kW - 8, m), 0x000000);
    EXPECT_EQ(b->At(kW - 7, m + 4), 0xEFD3C6);
    EXPECT_EQ(b->At(kW - 14, 10), 0xC66931); // the divider
    EXPECT_EQ(b->At(kW - 14, kH - 10), 0xC66931);
    // The caption keeps left of the arrow's area.
    EXPECT_EQ(b->Count(0x000000, Rect(kW - 14, 0, kW, m - 1)), 0);
}

} // namespace
