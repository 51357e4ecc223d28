// Skin bitmaps from the program's resources: whole, by frame, kept between
// calls without sharing pixels with the caller, and the table's getters
// leaving the caller's bitmap alone for what is not a built-in bitmap. The
// program links its own test bitmaps (skin_test_bitmaps.rc).
#include "skin/zeb_builtin_bitmap_win.h"
#include "skin/zeb_frames.h"

#include "forms/ext_controls_win.h"

#include <gtest/gtest.h>

namespace {

constexpr TColor kGrey = 0x808080;
const TColor kFrameColours[3] = {0x0000FF, 0x00FF00, 0xFF0000}; // red, green, blue

TEST(SkinBitmaps, AResourceWholeAndByFrame)
{
    // SKINTESTSTRIP: 9 x 4, three frames of 3 columns.
    TBitmap whole;
    GetSkinBitmap("SKINTESTSTRIP", whole);
    ASSERT_EQ(whole.Width(), 9);
    ASSERT_EQ(whole.Height(), 4);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        TBitmap frame;
        GetSkinBitmap("SKINTESTSTRIP", frame, i, 3);
        ASSERT_EQ(frame.Width(), 3);
        ASSERT_EQ(frame.Height(), 4);
        EXPECT_EQ(BitmapPixel(frame, 0, 0), kFrameColours[i - 1]);
        EXPECT_EQ(BitmapPixel(frame, 2, 3), kFrameColours[i - 1]);
        EXPECT_EQ(BitmapPixel(whole, 3 * (i - 1) + 1, 2), kFrameColours[i - 1]);
    }
    // A count below 1 gives the whole strip.
    TBitmap all;
    GetSkinBitmap("SKINTESTSTRIP", all, 2, 0);
    EXPECT_EQ(all.Width(), 9);
}

TEST(SkinBitmaps, WhatIsKeptIsNotTheCallersToChange)
{
    TBitmap first;
    GetSkinBitmap("SKINTESTSTRIP", first, 2, 3);
    first.Canvas()->Pixel(0, 0); // the caller's copy gets a device context
    first.Canvas()->SetPixel(0, 0, kGrey);
    TBitmap second;
    GetSkinBitmap("SKINTESTSTRIP", second, 2, 3);
    EXPECT_EQ(BitmapPixel(second, 0, 0), kFrameColours[1]);
    EXPECT_FALSE(second.HandleAllocated());
}

TEST(SkinBitmaps, AMissingResourceRaises)
{
    TBitmap b;
    EXPECT_THROW(GetSkinBitmap("NOSUCHSKINBITMAP", b), EResNotFound);
    EXPECT_THROW(GetSkinBitmap("NOSUCHSKINBITMAP", b, 1, 3), EResNotFound);
}

TEST(SkinBitmaps, TheTablesGettersTouchNothingButABuiltInBitmap)
{
    TBitmap untouched;
    untouched.SetPixelFormat(pf24bit);
    untouched.SetSize(2, 2);
    untouched.Canvas()->Brush()->SetColor(kGrey);
    untouched.Canvas()->FillRect(Rect(0, 0, 2, 2));
    LoadBuiltInBitmap(TzebUIStyle::FromThemeFile, zeButtonImage, &untouched);
    GetBuiltInBitmap(static_cast<TzebUIStyle>(6), zeButtonImage, &untouched, 1, 3);
    GetBuiltInBitmap(TzebUIStyle::DeepBlue, 0, &untouched, 0, 0);
    GetBuiltInBitmap(TzebUIStyle::DeepBlue, 43, &untouched, 0, 0);
    GetBuiltInBitmap(TzebUIStyle::DeepBlue, zeFormBorderColor, &untouched, 0, 0);
    LoadBuiltInBitmap(TzebUIStyle::DeepBlue, zeButtonImage, nullptr);
    GetBuiltInBitmap(TzebUIStyle::DeepBlue, zeButtonImage, nullptr, 1, 3);
    EXPECT_EQ(untouched.Width(), 2);
    EXPECT_EQ(BitmapPixel(untouched, 1, 1), kGrey);
}

} // namespace
