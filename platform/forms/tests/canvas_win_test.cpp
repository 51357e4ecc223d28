// The device side under Windows: bitmap canvases share their pixels with
// ScanLine, graphics draw and stretch with their own colours, GDI objects are
// made only on demand, and canvases lock across threads. Expected pixels come
// from GDI's documented behaviour (line ends excluded, COLORONCOLOR picks).
#include "forms/bitmap.h"
#include "forms/canvas_win.h"
#include "forms/exceptions.h"
#include "forms/streams.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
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
