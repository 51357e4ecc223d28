// The device side under Windows: bitmap canvases share their pixels with
// ScanLine, graphics draw and stretch with their own colours, GDI objects are
// made only on demand, and canvases lock across threads. Expected pixels come
// from GDI's documented behaviour (line ends excluded, COLORONCOLOR picks).
#include "forms/bitmap.h"
#include "forms/canvas_win.h"
#include "forms/exceptions.h"
#include "forms/streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <cwchar>
#include <memory>
#include <random>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Bgr = std::array<uint8_t, 3>;

Bgr At(TBitmap& bmp, int32_t x, int32_t y)
{
    TBitmap copy;
    copy.Assign(&bmp);
    copy.SetPixelFormat(pf24bit);
    const auto* row = static_cast<const uint8_t*>(copy.ScanLine(y));
    return {row[3 * x], row[3 * x + 1], row[3 * x + 2]};
}

const Bgr kWhite = {255, 255, 255};
const Bgr kBlack = {0, 0, 0};
const Bgr kRed = {0, 0, 255};

std::unique_ptr<TBitmap> Bitmap24(int32_t w, int32_t h, TColor fill = clWhite)
{
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetPixelFormat(pf24bit);
    bmp->SetFillColor(fill);
    bmp->SetSize(w, h);
    return bmp;
}

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A shown top-level window for canvases over windows.
struct TestWindow {
    HWND Handle = nullptr;
    TestWindow()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "FormsCanvasTest";
        RegisterClassA(&wc);
        Handle = CreateWindowExA(0, "FormsCanvasTest", "canvas", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, nullptr,
                                 nullptr, wc.hInstance, nullptr);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    ~TestWindow() { DestroyWindow(Handle); }
};

} // namespace

TEST(BitmapCanvas, GdiDrawingAndScanLineSeeTheSamePixels)
{
    auto bmp = Bitmap24(8, 6);
    int changes = 0;
    bmp->OnChange = [&](TObject*) { ++changes; };
    TCanvas* c = bmp->Canvas();
    c->Brush()->SetColor(clRed);
    c->FillRect(Rect(2, 1, 5, 4));
    EXPECT_GE(changes, 1); // drawing on the canvas changes the bitmap
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 5 && y >= 1 && y < 4;
            ASSERT_EQ(At(*bmp, x, y), inside ? kRed : kWhite) << x << "," << y;
        }
    auto* row = static_cast<uint8_t*>(bmp->ScanLine(5));
    row[3 * 7] = 0x30, row[3 * 7 + 1] = 0x20, row[3 * 7 + 2] = 0x10;
    EXPECT_EQ(c->Pixel(7, 5), static_cast<TColor>(0x302010)); // TColor is red lowest
    EXPECT_TRUE(bmp->HandleAllocated());
}

TEST(BitmapCanvas, LinesExcludeTheirEndAndRectanglesUsePenAndBrush)
{
    auto bmp = Bitmap24(10, 8);
    TCanvas* c = bmp->Canvas();
    c->Pen()->SetColor(clBlack);
    c->MoveTo(0, 0);
    c->LineTo(6, 0);
    for (int32_t x = 0; x < 8; ++x)
        EXPECT_EQ(At(*bmp, x, 0), x < 6 ? kBlack : kWhite) << x;
    EXPECT_EQ(c->PenPos().X, 6);

    c->Brush()->SetColor(clRed);
    c->Rectangle(2, 2, 7, 6);
    EXPECT_EQ(At(*bmp, 2, 2), kBlack); // border
    EXPECT_EQ(At(*bmp, 6, 5), kBlack);
    EXPECT_EQ(At(*bmp, 4, 4), kRed); // inside
    EXPECT_EQ(At(*bmp, 7, 6), kWhite); // right and bottom edges excluded
}

TEST(BitmapCanvas, TextIsMeasuredAndDrawn)
{
    auto bmp = Bitmap24(80, 30);
    TCanvas* c = bmp->Canvas();
    c->Font()->SetColor(clBlack);
    const int32_t w = c->TextWidth("Pictarine");
    EXPECT_GT(w, c->TextWidth("Pic"));
    EXPECT_GT(c->TextHeight("Pic"), 0);
    c->TextOut(2, 2, "Pictarine");
    int dark = 0;
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 80; ++x)
            dark += At(*bmp, x, y)[0] < 128;
    EXPECT_GT(dark, 10);
}

TEST(BitmapCanvas, EveryPixelFormatDrawsWithItsOwnColours)
{
    std::mt19937 random(5);
    for (TPixelFormat f : {pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit}) {
        SCOPED_TRACE(TBitmap::BitsPerPixel(f));
        TBitmap src;
        src.SetPixelFormat(f);
        if (TBitmap::BitsPerPixel(f) <= 8) {
            std::vector<RGBQUAD> colors;
            for (int i = 0; i < (1 << TBitmap::BitsPerPixel(f)); ++i)
                colors.push_back(RGBQUAD{static_cast<BYTE>(random()), static_cast<BYTE>(random()),
                                         static_cast<BYTE>(random()), 0});
            src.SetColorTable(colors);
        }
        src.SetSize(7, 3);
        for (int32_t y = 0; y < 3; ++y) {
            auto* row = static_cast<uint8_t*>(src.ScanLine(y));
            for (int32_t i = 0; i < src.StrideBytes(); ++i)
                row[i] = static_cast<uint8_t>(random());
        }
        auto dst = Bitmap24(9, 5);
        dst->Canvas()->Draw(1, 1, &src);
        EXPECT_FALSE(src.HandleAllocated()); // drawing needs no handle of the source
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 7; ++x)
                ASSERT_EQ(At(*dst, x + 1, y + 1), At(src, x, y)) << x << "," << y;
        EXPECT_EQ(At(*dst, 0, 0), kWhite);
        EXPECT_EQ(At(*dst, 8, 4), kWhite);
    }
}

TEST(BitmapCanvas, StretchDrawAndCopyRect)
{
    auto src = Bitmap24(2, 2);
    auto* r0 = static_cast<uint8_t*>(src->ScanLine(0));
    auto* r1 = static_cast<uint8_t*>(src->ScanLine(1));
    const uint8_t top[6] = {0, 0, 255, 0, 255, 0};    // red, green
    const uint8_t bottom[6] = {255, 0, 0, 0, 0, 0};   // blue, black
    std::memcpy(r0, top, 6);
    std::memcpy(r1, bottom, 6);
    auto dst = Bitmap24(4, 4);
    dst->Canvas()->StretchDraw(Rect(0, 0, 4, 4), src.get());
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            ASSERT_EQ(At(*dst, x, y), At(*src, x / 2, y / 2)) << x << "," << y;

    auto third = Bitmap24(3, 3);
    third->Canvas()->CopyRect(Rect(1, 1, 3, 3), dst->Canvas(), Rect(2, 0, 4, 2));
    EXPECT_EQ(At(*third, 1, 1), At(*src, 1, 0));
    EXPECT_EQ(At(*third, 2, 2), At(*src, 1, 0));
    EXPECT_EQ(At(*third, 0, 0), kWhite);
}

TEST(BitmapCanvas, ATransparentBitmapLeavesItsTransparentColourUndrawn)
{
    // 3 x 2: magenta (the key) top-left and bottom-right, red and blue
    // between; drawn at its size and stretched twice, onto grey.
    const Bgr grey = {128, 128, 128}, magenta = {255, 0, 255}, blue = {255, 0, 0};
    const Bgr pixels[2][3] = {{magenta, kRed, blue}, {kRed, blue, magenta}};
    auto src = Bitmap24(3, 2);
    for (int32_t y = 0; y < 2; ++y)
        std::memcpy(src->ScanLine(y), pixels[y], sizeof(pixels[y]));
    for (const bool transparent : {true, false}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        src->SetTransparent(transparent);
        src->SetTransparentColor(0xFF00FF);
        for (const int scale : {1, 2}) {
            SCOPED_TRACE(scale);
            auto dst = Bitmap24(8, 6, 0x808080);
            dst->Canvas()->StretchDraw(Rect(1, 1, 1 + 3 * scale, 1 + 2 * scale), src.get());
            for (int32_t y = 0; y < 2 * scale; ++y) {
                for (int32_t x = 0; x < 3 * scale; ++x) {
                    const Bgr& p = pixels[y / scale][x / scale];
                    ASSERT_EQ(At(*dst, x + 1, y + 1), transparent && p == magenta ? grey : p) << x << "," << y;
                }
            }
            EXPECT_EQ(At(*dst, 0, 0), grey);
            EXPECT_FALSE(src->HandleAllocated());
        }
    }

    // A one-bit bitmap in its two colours, white its transparent colour
    // (the bottom-left pixel's, none being set).
    TBitmap glyph;
    glyph.SetPixelFormat(pf1bit);
    const RGBQUAD colors[2] = {{255, 255, 255, 0}, {0, 0, 255, 0}}; // white, red
    glyph.SetColorTable(colors, 2);
    glyph.SetSize(8, 2);
    static_cast<uint8_t*>(glyph.ScanLine(0))[0] = 0xF0; // red left half on top
    static_cast<uint8_t*>(glyph.ScanLine(1))[0] = 0x0F; // red right half below
    glyph.SetTransparent(true);
    auto dst = Bitmap24(8, 2, 0x808080);
    dst->Canvas()->Draw(0, 0, &glyph);
    for (int32_t x = 0; x < 8; ++x) {
        EXPECT_EQ(At(*dst, x, 0), x < 4 ? kRed : grey) << x;
        EXPECT_EQ(At(*dst, x, 1), x < 4 ? grey : kRed) << x;
    }
}

TEST(BitmapCanvas, ResizingDropsTheHandleKeepsTheCanvasAndFollowsTheBrush)
{
    auto bmp = Bitmap24(4, 4);
    TCanvas* c = bmp->Canvas();
    c->FillRect(Rect(0, 0, 4, 4));
    EXPECT_TRUE(bmp->HandleAllocated());
    bmp->SetFillColor(clRed);
    EXPECT_EQ(c->Brush()->Color(), clRed);
    c->Brush()->SetColor(clBlack);
    EXPECT_EQ(bmp->FillColor(), clBlack);
    bmp->SetSize(6, 4);
    EXPECT_FALSE(bmp->HandleAllocated());
    EXPECT_EQ(bmp->Canvas(), c);
    EXPECT_EQ(At(*bmp, 5, 0), kBlack); // grown with the brush colour
    EXPECT_EQ(At(*bmp, 3, 0), kWhite);
    c->FillRect(Rect(5, 3, 6, 4)); // the canvas works on the new storage
    EXPECT_EQ(At(*bmp, 5, 3), kBlack);
    bmp->ReleaseHandle();
    EXPECT_FALSE(bmp->HandleAllocated());
    EXPECT_EQ(At(*bmp, 5, 3), kBlack); // pixels survive giving the handle back
}

TEST(BitmapHandles, PaletteHandleFollowsTheColourTable)
{
    TBitmap bmp;
    bmp.SetPixelFormat(pf8bit);
    std::vector<RGBQUAD> colors = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};
    bmp.SetColorTable(colors);
    bmp.SetSize(2, 2);
    HPALETTE pal = bmp.GetPalette();
    ASSERT_NE(pal, nullptr);
    PALETTEENTRY e[4] = {};
    ASSERT_EQ(GetPaletteEntries(pal, 0, 4, e), 3u);
    EXPECT_EQ(e[2].peRed, 9);
    EXPECT_EQ(e[2].peBlue, 7);

    // A palette given to the bitmap becomes its colour table and is owned by it.
    struct {
        LOGPALETTE lp;
        PALETTEENTRY more[1];
    } two = {};
    two.lp.palVersion = 0x300;
    two.lp.palNumEntries = 2;
    two.lp.palPalEntry[0] = {10, 20, 30, 0};
    two.more[0] = {40, 50, 60, 0};
    bmp.SetPalette(CreatePalette(&two.lp));
    ASSERT_EQ(bmp.ColorTable().size(), 2u);
    EXPECT_EQ(bmp.ColorTable()[1].rgbRed, 40);
    EXPECT_EQ(bmp.ColorTable()[1].rgbBlue, 60);

    TBitmap rgb;
    rgb.SetPixelFormat(pf24bit);
    EXPECT_EQ(rgb.GetPalette(), nullptr);
}

TEST(BitmapHandles, ClipboardFormatsCarryThePixels)
{
    auto bmp = Bitmap24(5, 3);
    bmp->Canvas()->Brush()->SetColor(clRed);
    bmp->Canvas()->FillRect(Rect(1, 1, 3, 2));
    uint16_t format = 0;
    HANDLE data = nullptr;
    HPALETTE pal = nullptr;
    bmp->SaveToClipboardFormat(format, data, pal);
    EXPECT_EQ(format, CF_BITMAP);
    ASSERT_NE(data, nullptr);
    TBitmap back;
    back.LoadFromClipboardFormat(format, data, pal);
    DeleteObject(data);
    ASSERT_EQ(back.Width(), 5);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            ASSERT_EQ(At(back, x, y), At(*bmp, x, y));

    // CF_DIB: a BMP file without its 14-byte file header in global memory.
    TMemoryStream file;
    bmp->SaveToStream(file);
    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(file.Size() - 14));
    std::memcpy(GlobalLock(dib), static_cast<const uint8_t*>(file.Memory()) + 14, static_cast<size_t>(file.Size() - 14));
    GlobalUnlock(dib);
    TBitmap fromDib;
    fromDib.LoadFromClipboardFormat(CF_DIB, dib, nullptr);
    GlobalFree(dib);
    EXPECT_EQ(At(fromDib, 1, 1), kRed);
    EXPECT_THROW(fromDib.LoadFromClipboardFormat(CF_TEXT, nullptr, nullptr), EInvalidGraphic);
}

TEST(BitmapHandles, TwentyThousandBitmapsHoldNoGdiObjects)
{
    // Thumbnails: a folder's worth of bitmaps, filled and drawn, must not use
    // up the process's GDI objects (10,000 by default on Windows).
    const DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    TestWindow window;
    TControlCanvas screen(window.Handle);
    std::vector<std::unique_ptr<TBitmap>> thumbs;
    thumbs.reserve(20000);
    for (int i = 0; i < 20000; ++i) {
        auto bmp = Bitmap24(32, 24);
        static_cast<uint8_t*>(bmp->ScanLine(i % 24))[i % 32] = static_cast<uint8_t>(i);
        if (i % 50 == 0)
            screen.Draw((i / 50) % 160, 0, bmp.get());
        thumbs.push_back(std::move(bmp));
    }
    for (const auto& bmp : thumbs)
        ASSERT_FALSE(bmp->HandleAllocated());
    const DWORD during = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    EXPECT_LT(during, before + 100);
    // A bitmap asked for its canvas holds handles until it gives them back.
    thumbs[7]->Canvas()->FillRect(Rect(0, 0, 4, 4));
    EXPECT_TRUE(thumbs[7]->HandleAllocated());
    thumbs[7]->ReleaseHandle();
    EXPECT_FALSE(thumbs[7]->HandleAllocated());
}

TEST(Canvas, WindowCanvasDrawsOntoTheWindow)
{
    TestWindow window;
    TControlCanvas c(window.Handle);
    c.Brush()->SetColor(clRed);
    c.FillRect(Rect(10, 10, 20, 20));
    EXPECT_EQ(c.Pixel(15, 15), clRed);
    c.FreeHandle();
    EXPECT_FALSE(c.HandleAllocated());
}

TEST(Canvas, LockKeepsOtherThreadsOut)
{
    auto bmp = Bitmap24(4, 4);
    TCanvas* c = bmp->Canvas();
    std::atomic<bool> locked{false}, release{false};
    std::thread holder([&] {
        c->Lock();
        locked = true;
        while (!release)
            std::this_thread::yield();
        c->Unlock();
    });
    while (!locked)
        std::this_thread::yield();
    EXPECT_FALSE(c->TryLock());
    release = true;
    holder.join();
    ASSERT_TRUE(c->TryLock());
    c->Lock(); // recursive on one thread
    c->Unlock();
    c->Unlock();
}

TEST(Canvas, ThreadsAskingForACanvasAtOnceGetTheSameOne)
{
    for (int round = 0; round < 200; ++round) {
        auto bmp = Bitmap24(4, 4);
        std::atomic<bool> go{false};
        TCanvas* seen[2] = {nullptr, nullptr};
        std::thread a([&] {
            while (!go)
                std::this_thread::yield();
            seen[0] = bmp->Canvas();
        });
        std::thread b([&] {
            while (!go)
                std::this_thread::yield();
            seen[1] = bmp->Canvas();
        });
        go = true;
        a.join();
        b.join();
        ASSERT_EQ(seen[0], seen[1]);
        EXPECT_FALSE(bmp->HandleAllocated()); // a canvas object alone holds no GDI objects
    }
}

TEST(Canvas, WorkerFillsABitmapWhileTheInterfaceThreadDrawsAnother)
{
    TestWindow window;
    TControlCanvas screen(window.Handle);
    auto shown = Bitmap24(64, 48, clBlue);
    std::atomic<bool> drawing{false}, done{false};
    std::thread worker([&] {
        while (!drawing) // overlap with the drawing for certain
            std::this_thread::yield();
        TBitmap work;
        work.SetPixelFormat(pf24bit);
        for (int i = 0; i < 300; ++i) {
            work.SetSize(40 + i % 30, 30 + i % 20);
            for (int32_t y = 0; y < work.Height(); ++y)
                std::memset(work.ScanLine(y), i & 0xFF, static_cast<size_t>(work.Width()) * 3);
            work.SetPixelFormat(i % 2 ? pf24bit : pf32bit);
        }
        done = true;
    });
    int draws = 0;
    do {
        screen.Draw(0, 0, shown.get());
        ++draws;
        drawing = true;
    } while (!done);
    worker.join();
    EXPECT_GT(draws, 0);
    EXPECT_EQ(screen.Pixel(1, 1), clBlue);
}

TEST(BitmapCanvas, APatternBrushRepeatsItsPictureFromTheBrushOrigin)
{
    // A 5 x 3 picture whose every pixel differs, repeated over a 16 x 9
    // target: from the canvas's origin, from a moved brush origin, and
    // through a shifted viewport (a parent painting under a child) that
    // must not shift the pattern.
    auto pattern = Bitmap24(5, 3);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x) {
            auto* p = static_cast<uint8_t*>(pattern->ScanLine(y)) + 3 * x;
            p[0] = 0x40, p[1] = static_cast<uint8_t>(40 * y), p[2] = static_cast<uint8_t>(40 * x);
        }
    struct Case {
        const char* what;
        TPoint origin, viewport;
    } cases[] = {{"origin", {0, 0}, {0, 0}}, {"brush origin moved", {2, 1}, {0, 0}},
                 {"viewport shifted", {0, 0}, {-7, -4}}, {"both", {3, 2}, {-1, -6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto dst = Bitmap24(16, 9);
        TCanvas* canvas = dst->Canvas();
        canvas->Brush()->SetBitmap(pattern.get());
        canvas->SetBrushOrigin(c.origin);
        SetViewportOrgEx(canvas->Handle(), c.viewport.X, c.viewport.Y, nullptr);
        canvas->FillRect(Rect(-c.viewport.X, -c.viewport.Y, 16 - c.viewport.X, 9 - c.viewport.Y));
        SetViewportOrgEx(canvas->Handle(), 0, 0, nullptr);
        int wrong = 0;
        for (int32_t y = 0; y < 9; ++y)
            for (int32_t x = 0; x < 16; ++x) {
                // The canvas coordinates of device pixel (x, y).
                const int32_t lx = x - c.viewport.X - c.origin.X, ly = y - c.viewport.Y - c.origin.Y;
                wrong += At(*dst, x, y) != At(*pattern, (lx % 5 + 5) % 5, (ly % 3 + 3) % 3);
            }
        EXPECT_EQ(wrong, 0);
        canvas->Brush()->SetBitmap(nullptr);
    }
    // Without its picture the brush is plain again.
    auto dst = Bitmap24(4, 4);
    dst->Canvas()->Brush()->SetBitmap(pattern.get());
    dst->Canvas()->Brush()->SetBitmap(nullptr);
    dst->Canvas()->Brush()->SetColor(clRed);
    dst->Canvas()->FillRect(Rect(0, 0, 4, 4));
    EXPECT_EQ(At(*dst, 3, 3), kRed);
}

TEST(BitmapCanvas, RoundedRectanglesPolygonsAndFocusRectangles)
{
    auto bmp = Bitmap24(24, 20);
    TCanvas* c = bmp->Canvas();
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(clRed);
    c->RoundRect(0, 0, 20, 16, 10, 10);
    EXPECT_EQ(At(*bmp, 0, 0), kWhite); // the corner is cut
    EXPECT_EQ(At(*bmp, 19, 15), kWhite);
    EXPECT_EQ(At(*bmp, 10, 0), kBlack); // the edges in the pen
    EXPECT_EQ(At(*bmp, 0, 8), kBlack);
    EXPECT_EQ(At(*bmp, 10, 8), kRed); // the inside in the brush
    EXPECT_EQ(At(*bmp, 21, 8), kWhite);

    bmp = Bitmap24(24, 20);
    c = bmp->Canvas();
    c->Brush()->SetColor(clRed);
    c->Pen()->SetColor(clBlack);
    c->Polygon({Point(2, 2), Point(20, 2), Point(2, 18)});
    EXPECT_EQ(At(*bmp, 10, 2), kBlack);
    EXPECT_EQ(At(*bmp, 2, 10), kBlack);
    EXPECT_EQ(At(*bmp, 6, 6), kRed);
    EXPECT_EQ(At(*bmp, 18, 16), kWhite); // beyond the slanted side
    c->Polygon({});                      // nothing to draw

    // Dots around the rectangle, every other pixel inverted, the inside left
    // alone; a second time puts everything back.
    bmp = Bitmap24(12, 8);
    c = bmp->Canvas();
    c->Font()->SetColor(clRed);
    c->Brush()->SetColor(clRed);
    c->DrawFocusRect(Rect(1, 1, 11, 7));
    int black = 0, white = 0;
    for (int32_t x = 1; x < 11; ++x) {
        const Bgr p = At(*bmp, x, 1);
        black += p == kBlack;
        white += p == kWhite;
    }
    EXPECT_EQ(black, 5);
    EXPECT_EQ(white, 5);
    EXPECT_EQ(At(*bmp, 5, 4), kWhite);
    EXPECT_EQ(At(*bmp, 0, 0), kWhite);
    c->DrawFocusRect(Rect(1, 1, 11, 7));
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 12; ++x)
            ASSERT_EQ(At(*bmp, x, y), kWhite) << x << "," << y;
}

// The pixels that differ from white, as a box; empty when none do.
TRect Ink(TBitmap& bmp)
{
    TRect box = Rect(bmp.Width(), bmp.Height(), -1, -1);
    for (int32_t y = 0; y < bmp.Height(); ++y)
        for (int32_t x = 0; x < bmp.Width(); ++x)
            if (At(bmp, x, y) != kWhite) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    return box;
}

TEST(BitmapCanvas, TextIsUtf8AndMeasuredAsDrawn)
{
    // "é" and "文" are two and three bytes of UTF-8 but one character each:
    // measured and drawn as the wide functions do with the character.
    auto bmp = Bitmap24(80, 30);
    TCanvas* c = bmp->Canvas();
    c->Font()->SetColor(clBlack);
    c->Brush()->SetStyle(TBrushStyle::bsClear);
    for (const auto& [utf8, wide] : {std::pair<const char*, const wchar_t*>{"caf\xC3\xA9", L"caf\u00E9"},
                                     {"\xE4\xB8\xAD\xE6\x96\x87", L"\u4E2D\u6587"}}) {
        SCOPED_TRACE(utf8);
        SIZE size{};
        HDC dc = c->Handle();
        c->TextExtent(""); // the font selected
        GetTextExtentPoint32W(dc, wide, static_cast<int>(wcslen(wide)), &size);
        EXPECT_EQ(c->TextExtent(utf8).X, size.cx);
        EXPECT_EQ(c->TextExtent(utf8).Y, size.cy);
        auto mine = Bitmap24(80, 30), theirs = Bitmap24(80, 30);
        mine->Canvas()->Font()->Assign(c->Font());
        mine->Canvas()->Brush()->SetStyle(TBrushStyle::bsClear);
        mine->Canvas()->TextOut(2, 2, utf8);
        theirs->Canvas()->Font()->Assign(c->Font());
        theirs->Canvas()->TextExtent("");
        SetBkMode(theirs->Canvas()->Handle(), TRANSPARENT);
        SetTextColor(theirs->Canvas()->Handle(), RGB(0, 0, 0));
        TextOutW(theirs->Canvas()->Handle(), 2, 2, wide, static_cast<int>(wcslen(wide)));
        int differ = 0;
        for (int32_t y = 0; y < 30; ++y)
            for (int32_t x = 0; x < 80; ++x)
                differ += At(*mine, x, y) != At(*theirs, x, y);
        EXPECT_EQ(differ, 0);
        EXPECT_NE(Ink(*mine).Right, -1);
        EXPECT_EQ(mine->Canvas()->PenPos().X, 2 + size.cx);
    }
}

TEST(BitmapCanvas, TextRectPlacesMeasuresMarksAndShortens)
{
    auto probe = Bitmap24(4, 4);
    TCanvas* m = probe->Canvas();
    m->Font()->SetHeight(-13);
    const TPoint word = m->TextExtent("File");
    const TPoint marked = m->TextExtent("&File");

    // Measured: "&" marks the next letter and takes no room, unless it is
    // shown; the rectangle keeps its corner and takes the text's size.
    TRect r = Rect(5, 6, 200, 100);
    EXPECT_EQ(m->TextRect(r, "&File", tfSingleLine | tfCalcRect), word.Y);
    EXPECT_EQ(r, Rect(5, 6, 5 + word.X, 6 + word.Y));
    r = Rect(5, 6, 200, 100);
    m->TextRect(r, "&File", tfSingleLine | tfNoPrefix | tfCalcRect);
    EXPECT_EQ(r.Width(), marked.X);
    // Broken between words, two lines.
    r = Rect(0, 0, word.X + 2, 100);
    m->TextRect(r, "File File", tfWordBreak | tfCalcRect);
    EXPECT_EQ(r.Height(), 2 * word.Y);

    // Drawn: where Format puts it on one line, the brush left clear.
    struct Case {
        const char* what;
        TTextFormat format;
    } cases[] = {{"left top", tfSingleLine},
                 {"centre middle", tfSingleLine | tfCenter | tfVerticalCenter},
                 {"right bottom", tfSingleLine | tfRight | tfBottom}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto bmp = Bitmap24(120, 40);
        TCanvas* canvas = bmp->Canvas();
        canvas->Font()->SetHeight(-13);
        canvas->Font()->SetColor(clBlack);
        canvas->Brush()->SetStyle(TBrushStyle::bsClear);
        TRect box = Rect(10, 5, 110, 35);
        canvas->TextRect(box, "File", c.format);
        const TRect ink = Ink(*bmp);
        ASSERT_GT(ink.Right, ink.Left);
        // The ink lies inside the text's cell at its place.
        int left = 10, top = 5;
        if (c.format & tfCenter)
            left = 10 + (100 - word.X) / 2;
        if (c.format & tfRight)
            left = 110 - word.X;
        if (c.format & tfVerticalCenter)
            top = 5 + (30 - word.Y) / 2;
        if (c.format & tfBottom)
            top = 35 - word.Y;
        EXPECT_GE(ink.Left, left - 1);
        EXPECT_LE(ink.Right, left + word.X + 1);
        EXPECT_GE(ink.Top, top);
        EXPECT_LE(ink.Bottom, top + word.Y);
    }

    // Too long for its rectangle: ended by "..." inside it, where the plain
    // text is cut off at the edge.
    const std::string longText = "A caption far too long";
    auto shortened = Bitmap24(120, 20), cut = Bitmap24(120, 20);
    for (TBitmap* b : {shortened.get(), cut.get()}) {
        b->Canvas()->Font()->SetHeight(-13);
        b->Canvas()->Font()->SetColor(clBlack);
        b->Canvas()->Brush()->SetStyle(TBrushStyle::bsClear);
    }
    TRect narrow = Rect(0, 0, 60, 20);
    shortened->Canvas()->TextRect(narrow, longText, tfSingleLine | tfEndEllipsis);
    cut->Canvas()->TextRect(narrow, longText, tfSingleLine);
    EXPECT_LE(Ink(*shortened).Right, 60);
    int differ = 0;
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 60; ++x)
            differ += At(*shortened, x, y) != At(*cut, x, y);
    EXPECT_GT(differ, 0);
}
