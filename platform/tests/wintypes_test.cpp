// The portable definitions must match the documented Windows layouts byte for
// byte, since BMP headers are read and written through them.
#include "win_types.h"

#include <cstddef>

#include <gtest/gtest.h>

// The tests pin sizes, field offsets and colour packing to literal numbers, so a changed typedef,
// padding or macro fails here. Handles are compared with a pointer's size, which varies by
// platform, while LONG stays at four bytes even where a native long has eight.
TEST(WinTypes, SizesMatchDocumentedLayouts)
{
    EXPECT_EQ(sizeof(BITMAPINFOHEADER), 40u);
    EXPECT_EQ(sizeof(BITMAPFILEHEADER), 14u);
    EXPECT_EQ(sizeof(RGBQUAD), 4u);
    EXPECT_EQ(sizeof(RGBTRIPLE), 3u);
    EXPECT_EQ(sizeof(LONG), 4u);
    EXPECT_EQ(sizeof(COLORREF), 4u);
    EXPECT_EQ(sizeof(HANDLE), sizeof(void*));
    EXPECT_EQ(sizeof(HPALETTE), sizeof(void*));
    EXPECT_EQ(sizeof(HBITMAP), sizeof(void*));
    EXPECT_EQ(sizeof(RECT), 16u);
    EXPECT_EQ(sizeof(POINT), 8u);
    EXPECT_EQ(sizeof(SIZE), 8u);
}

TEST(WinTypes, FieldOffsetsMatchDocumentedLayouts)
{
    // bfSize directly follows a 2-byte field, which needs packing; natural alignment would move it
    // to offset 4.
    EXPECT_EQ(offsetof(BITMAPFILEHEADER, bfSize), 2u);
    EXPECT_EQ(offsetof(BITMAPFILEHEADER, bfOffBits), 10u);
    EXPECT_EQ(offsetof(BITMAPINFOHEADER, biWidth), 4u);
    EXPECT_EQ(offsetof(BITMAPINFOHEADER, biBitCount), 14u);
    EXPECT_EQ(offsetof(BITMAPINFOHEADER, biCompression), 16u);
    EXPECT_EQ(offsetof(BITMAPINFOHEADER, biClrImportant), 36u);
    EXPECT_EQ(offsetof(RGBQUAD, rgbRed), 2u);
    EXPECT_EQ(offsetof(RECT, top), 4u);
    EXPECT_EQ(offsetof(RECT, bottom), 12u);
    EXPECT_EQ(offsetof(POINT, y), 4u);
    EXPECT_EQ(offsetof(SIZE, cy), 4u);
}

TEST(WinTypes, ColourMacrosPackRedLowest)
{
    const COLORREF c = RGB(0x12, 0x34, 0x56);
    // Red 0x12 stays in the low byte, green 0x34 moves up 8 bits and blue 0x56 moves up 16.
    EXPECT_EQ(c, 0x00563412u);
    EXPECT_EQ(GetRValue(c), 0x12);
    EXPECT_EQ(GetGValue(c), 0x34);
    EXPECT_EQ(GetBValue(c), 0x56);
}
