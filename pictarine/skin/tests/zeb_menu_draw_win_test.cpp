// The menus' painting helpers on memory bitmaps and on a pop-up window of
// our own: where the separator lies, which rows of a strip are stretched,
// and the frame of a menu window read back from the window.
#include "skin/zeb_menu_draw_win.h"

#include "forms/bitmap.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

constexpr TColor kGrey = 0x808080;

void Grey(TBitmap& b, int32_t w, int32_t h)
{
    b.SetPixelFormat(pf24bit);
    b.SetSize(w, h);
    FillRectColor(*b.Canvas(), Rect(0, 0, w, h), kGrey);
}

TEST(MenuSeparator, OneRowTwoBelowTheTopFromTheOffsetToTwoBeforeTheRight)
{
    TBitmap out;
    Grey(out, 40, 10);
    DrawMenuSeparator(*out.Canvas(), Rect(5, 1, 35, 9), 0x0000FF, 3);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool onLine = y == 3 && x >= 5 + 3 + 4 && x < 35 - 2;
            EXPECT_EQ(out.Canvas()->Pixel(x, y), onLine ? 0x0000FF : kGrey) << x << "," << y;
        }
    }
}

TEST(SkinStrip, OnlyTheTopRowsAreStretched)
{
    // SKINTESTROWS: one column, two red rows over two yellow ones.
    struct Case {
        int32_t height;
        TColor top, bottom;
    } cases[] = {{2, 0x0000FF, 0x0000FF}, {4, 0x0000FF, 0x00FFFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        TBitmap out;
        Grey(out, 6, 8);
        DrawSkinStrip(*out.Canvas(), Rect(0, 0, 6, 8), "SKINTESTROWS", c.height);
        EXPECT_EQ(out.Canvas()->Pixel(3, 0), c.top);
        EXPECT_EQ(out.Canvas()->Pixel(5, 7), c.bottom);
    }
}

LRESULT CALLBACK PlainProc(HWND Wnd, UINT Msg, WPARAM W, LPARAM L)
{
    return DefWindowProcW(Wnd, Msg, W, L);
}

TEST(MenuWindowBorder, IsDrawnOnTheWindowItself)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = L"SkinMenuBorderProbe";
    RegisterClassW(&wc);
    HWND wnd = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 40, 40,
                               60, 40, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(wnd, nullptr);
    UpdateWindow(wnd);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);

    constexpr TColor frame = 0x0000FF, line = 0xFF0000;
    DrawMenuWindowBorder(wnd, frame, line);
    HDC dc = GetWindowDC(wnd);
    struct Probe {
        int x, y;
        TColor colour;
    } probes[] = {
        {0, 20, frame},     // the frame's left column, from one row down
        {30, 1, frame},     // its top row
        {30, 38, frame},    // its bottom row
        {58, 20, frame},    // its right column
        {1, 20, clWhite},   // the white frame inside
        {30, 2, clWhite},
        {57, 20, clWhite},
        {30, 37, clWhite},
        {30, 39, line},     // the bottom line
        {59, 20, line},     // the right line
        {30, 0, line},      // the top line
        {30, 20, 0x808080}, // the window's own inside
    };
    for (const Probe& p : probes)
        EXPECT_EQ(static_cast<TColor>(GetPixel(dc, p.x, p.y)), p.colour) << p.x << "," << p.y;
    ReleaseDC(wnd, dc);
    DestroyWindow(wnd);
}

TEST(MenuFont, IsTheSystemsMenuFontInTheMenuTextColour)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    TFont font;
    font.SetName("Arial");
    font.SetColor(0x123456);
    GetSystemMenuFont(font);
    EXPECT_NE(font.Name(), "Arial");
    EXPECT_FALSE(font.Name().empty());
    EXPECT_EQ(font.Height(), metrics.lfMenuFont.lfHeight);
    EXPECT_EQ(font.Color(), static_cast<TColor>(GetSysColor(COLOR_MENUTEXT)));
}

} // namespace
