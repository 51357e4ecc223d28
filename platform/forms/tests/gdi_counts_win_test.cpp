// The live count of device contexts, GDI objects and image lists by kind:
// each holder counts what it owns while it owns it, and drawing on canvases
// again and again leaves every count where it was.
#include "forms/bitmap.h"
#include "forms/canvas_win.h"
#include "forms/gdi_scope_win.h"
#include "forms/icon_win.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks the live counts by difference: a test takes a snapshot from GdiLiveCounts, makes or drops
// something, and compares the text of a new snapshot with that of the old one, changed by With
// where a rise is expected. Objects that other code already holds are in both snapshots and cancel
// out. The first test covers the holders one kind at a time, the second follows one brush through
// changes of owner, and the third draws repeatedly on a bitmap's canvas and a window's. The names
// below are read by position, so their order must follow TGdiKind.
const char* const kKindNames[kGdiKindCount] = {"DCs",     "bitmaps",  "brushes",  "pens",
                                               "fonts",   "regions",  "palettes", "image lists"};

// Puts all the kinds into one text, so that a failed comparison shows by name which count moved
// and a change in an unexpected kind fails too.
std::string Describe(const TGdiCounts& Counts)
{
    std::string text;
    for (int i = 0; i < kGdiKindCount; ++i)
        text += std::string(kKindNames[i]) + " " + std::to_string(Counts[static_cast<size_t>(i)]) + "; ";
    return text;
}

// Works on its own copy of the counts, so the caller's snapshot stays usable for the check after
// the holder is gone.
TGdiCounts With(TGdiCounts Counts, TGdiKind Kind, long More)
{
    Counts[static_cast<size_t>(Kind)] += More;
    return Counts;
}

// Makes a holder and keeps it until the returned pointer goes.
using TMaker = std::function<std::shared_ptr<void>()>;

// Moves a holder of whatever type to the heap and hides the type. The shared pointer still
// remembers how to destroy the real holder, so letting go of the void pointer runs the right
// destructor. The decay is needed because THolder is a reference type when a named object is
// passed.
template <class THolder> std::shared_ptr<void> Keep(THolder&& Holder)
{
    return std::make_shared<std::decay_t<THolder>>(std::move(Holder));
}

std::unique_ptr<TBitmap> Bitmap24(int32_t w, int32_t h)
{
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetPixelFormat(pf24bit);
    bmp->SetSize(w, h);
    return bmp;
}

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// A shown top-level window for the canvas over a window.
struct TestWindow {
    HWND Handle = nullptr;
    TestWindow()
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"FormsGdiCountsTest";
        // The class stays registered after the window is destroyed. When a second test in the same
        // process makes a TestWindow, this call fails because the name is taken, and the window is
        // made from the class registered first; so the result is not checked.
        RegisterClassW(&wc);
        Handle = CreateWindowExW(0, wc.lpszClassName, L"counts", WS_POPUP | WS_VISIBLE, 0, 0, 120, 90, nullptr,
                                 nullptr, wc.hInstance, nullptr);
    }
    ~TestWindow() { DestroyWindow(Handle); }
};

} // namespace

TEST(GdiCounts, EachHolderCountsItsKindWhileItOwnsIt)
{
    TestWindow window;
    // One bit a pixel, with each row of 8 padded to a 16-bit word: 8 rows of 2 bytes make the 16
    // bytes. The bitmap is made before any snapshot in the loop and outlives the brush made from
    // it, so it never shows in a difference.
    const TScopedGdiObject<HBITMAP> pattern = NewMonochromeBitmap(8, 8, std::vector<uint8_t>(16, 0x55).data());
    LOGFONTW font{};
    font.lfHeight = -12;
    // LOGPALETTE has room for one entry only. The second of the two entries announced in the head
    // lies in the array that follows it directly.
    struct {
        LOGPALETTE head;
        PALETTEENTRY more[1];
    } palette{{0x300, 2, {{255, 0, 0, 0}}}, {{0, 0, 255, 0}}};
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 4, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    struct Case {
        const char* what;
        TGdiKind kind;
        TMaker make;
    } cases[] = {
        {"solid brush", TGdiKind::gkBrush, [] { return Keep(NewSolidBrush(RGB(1, 2, 3))); }},
        {"pattern brush", TGdiKind::gkBrush, [&] { return Keep(NewPatternBrush(pattern.Handle())); }},
        {"pen", TGdiKind::gkPen, [] { return Keep(NewPen(PS_DOT, 1, RGB(1, 2, 3))); }},
        {"font", TGdiKind::gkFont, [&] { return Keep(NewFont(font)); }},
        {"compatible bitmap", TGdiKind::gkBitmap,
         [] {
             // This screen DC is itself counted while held. It goes when the lambda returns, so
             // only the bitmap is left when the test reads the counts.
             const TScopedGetDC screen(nullptr);
             return Keep(NewCompatibleBitmap(screen.Handle(), 5, 5));
         }},
        {"monochrome bitmap", TGdiKind::gkBitmap, [] { return Keep(NewMonochromeBitmap(16, 1, "\0\0")); }},
        {"DIB section", TGdiKind::gkBitmap, [&] { return Keep(NewDIBSection(nullptr, &info, &bits)); }},
        {"palette", TGdiKind::gkPalette, [&] { return Keep(NewPalette(&palette.head)); }},
        {"region", TGdiKind::gkRegion, [] { return Keep(NewRectRegion(0, 0, 5, 5)); }},
        {"round region", TGdiKind::gkRegion, [] { return Keep(NewRoundRectRegion(0, 0, 20, 20, 6, 6)); }},
        {"memory DC", TGdiKind::gkDC, [] { return std::shared_ptr<void>(std::make_shared<TScopedMemoryDC>(nullptr)); }},
        {"window DC", TGdiKind::gkDC,
         [&] { return std::shared_ptr<void>(std::make_shared<TScopedGetDC>(window.Handle)); }},
        {"whole window DC", TGdiKind::gkDC,
         [&] { return std::shared_ptr<void>(std::make_shared<TScopedGetWindowDC>(window.Handle)); }},
        {"image list", TGdiKind::gkImageList,
         [] {
             auto list = std::make_shared<TScopedImageList>();
             // EXPECT, not ASSERT, because ASSERT returns without a value and this lambda must
             // return a pointer. The case expects one image list more and no other change, so
             // bitmaps that Windows keeps inside the list must not show up.
             EXPECT_TRUE(list->Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1));
             return std::shared_ptr<void>(list);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TGdiCounts before = GdiLiveCounts();
        {
            // The inner block sets the holder's lifetime: it is counted up to the closing brace,
            // and the check after the block sees it gone.
            const std::shared_ptr<void> held = c.make();
            EXPECT_EQ(Describe(GdiLiveCounts()), Describe(With(before, c.kind, 1)));
        }
        EXPECT_EQ(Describe(GdiLiveCounts()), Describe(before));
    }

    // An icon's two bitmaps, as GetIconInfo makes them.
    TBitmap colour, mask;
    const TGdiCounts before = GdiLiveCounts();
    {
        // A shared system icon, which must not be destroyed. The bitmaps GetIconInfo makes from it
        // are new ones that the caller has to delete.
        HICON icon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
        const TScopedIconInfo iconInfo(icon);
        ASSERT_TRUE(iconInfo.Valid());
        // A black-and-white icon has no colour bitmap, only a mask, so the rise is 1 for it and 2
        // for a colour icon.
        EXPECT_EQ(Describe(GdiLiveCounts()),
                  Describe(With(before, TGdiKind::gkBitmap, iconInfo.Info().hbmColor ? 2 : 1)));
    }
    EXPECT_EQ(Describe(GdiLiveCounts()), Describe(before));
}

TEST(GdiCounts, AnObjectHandedOnOrMovedIsCountedOnce)
{
    const TGdiCounts before = GdiLiveCounts();
    TScopedGdiObject<HBRUSH> brush = NewSolidBrush(RGB(9, 9, 9));
    TScopedGdiObject<HBRUSH> moved = std::move(brush);
    EXPECT_EQ(brush.Handle(), nullptr);
    EXPECT_EQ(Describe(GdiLiveCounts()), Describe(With(before, TGdiKind::gkBrush, 1)));
    // Released to an owner outside the holders (the clipboard, a window's
    // region), it is no longer counted; adopted again, it is.
    HBRUSH raw = moved.Release();
    EXPECT_EQ(Describe(GdiLiveCounts()), Describe(before));
    // The holder's type is the general HGDIOBJ here, so the expected brush count can only come
    // from looking at the handle itself.
    TScopedGdiObject<HGDIOBJ> adopted(raw);
    EXPECT_EQ(Describe(GdiLiveCounts()), Describe(With(before, TGdiKind::gkBrush, 1)));
    adopted.Reset();
    EXPECT_EQ(Describe(GdiLiveCounts()), Describe(before));
    // A handle of no counted kind is held but not counted.
    TScopedGdiObject<HGDIOBJ> nothing(reinterpret_cast<HGDIOBJ>(0x1234));
    EXPECT_EQ(Describe(GdiLiveCounts()), Describe(before));
    // Given up before the end of the scope, so that the destructor does not try to delete a
    // made-up handle.
    nothing.Release();
}

TEST(GdiCounts, DrawingAThousandTimesLeavesEveryCountUnchanged)
{
    // Declared before the canvas that draws on it, so it is destroyed after that canvas.
    TestWindow window;
    auto target = Bitmap24(64, 48);
    auto picture = Bitmap24(6, 4);
    picture->Canvas()->Brush()->SetColor(static_cast<TColor>(0xFF00FF));
    picture->Canvas()->FillRect(Rect(0, 0, 3, 4));
    TBitmap glyph;
    glyph.SetPixelFormat(pf1bit);
    glyph.SetSize(8, 8);
    TIcon icon;
    // A copy, because the icon from LoadIconW is shared and must not be destroyed by an owner.
    icon.SetHandle(CopyIcon(LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION))));
    TControlCanvas onWindow(window.Handle);
    // One counter shared by all the routines and never reset; only its remainder picks a setting.
    // From 0, colour() steps to 1 and gives 0x102030, then to 2 and gives 0x302010.
    int turn = 0;
    // Each routine changes a setting first now and then, so that pens,
    // brushes and fonts are made again and again.
    auto colour = [&] { return static_cast<TColor>(++turn % 2 ? 0x102030 : 0x302010); };
    struct Case {
        const char* what;
        std::function<void(TCanvas&)> draw;
    } cases[] = {
        {"FillRect", [&](TCanvas& c) { c.Brush()->SetColor(colour()); c.FillRect(Rect(1, 1, 9, 9)); }},
        {"FrameRect", [&](TCanvas& c) { c.Brush()->SetColor(colour()); c.FrameRect(Rect(1, 1, 9, 9)); }},
        {"Rectangle", [&](TCanvas& c) { c.Pen()->SetColor(colour()); c.Rectangle(2, 2, 20, 20); }},
        {"Ellipse", [&](TCanvas& c) { c.Pen()->SetWidth(turn++ % 3 + 1); c.Ellipse(2, 2, 20, 20); }},
        {"LineTo", [&](TCanvas& c) { c.Pen()->SetStyle(turn++ % 2 ? TPenStyle::psDot : TPenStyle::psSolid);
                                     c.MoveTo(0, 0); c.LineTo(30, 20); }},
        {"TextOut", [&](TCanvas& c) { c.Font()->SetHeight(-10 - turn++ % 3); c.TextOut(1, 1, "Text"); }},
        {"TextRect", [&](TCanvas& c) { c.Font()->SetStyle(turn++ % 2 ? fsBold : 0);
                                       c.TextRect(Rect(0, 0, 30, 12), 1, 1, "Text"); }},
        {"TextExtent", [&](TCanvas& c) { c.Font()->SetName(turn++ % 2 ? "Arial" : "Tahoma");
                                         (void)c.TextExtent("Text"); }},
        {"SetPixel", [&](TCanvas& c) { c.SetPixel(3, 3, colour()); (void)c.Pixel(3, 3); }},
        {"Draw", [&](TCanvas& c) { picture->SetTransparent(false); c.Draw(10, 10, picture.get()); }},
        {"StretchDraw transparent",
         [&](TCanvas& c) { picture->SetTransparent(true); c.StretchDraw(Rect(0, 0, 30, 20), picture.get()); }},
        {"Draw 1-bit", [&](TCanvas& c) { c.Draw(4, 4, &glyph); }},
        {"Draw icon", [&](TCanvas& c) { c.Draw(0, 0, &icon); }},
        {"CopyRect", [&](TCanvas& c) { c.CopyRect(Rect(0, 0, 6, 4), picture->Canvas(), Rect(0, 0, 6, 4)); }},
        {"RoundRect", [&](TCanvas& c) { c.Pen()->SetColor(colour()); c.RoundRect(1, 1, 30, 20, 8, 8); }},
        {"Polygon", [&](TCanvas& c) { c.Brush()->SetColor(colour());
                                      c.Polygon({Point(1, 1), Point(30, 4), Point(9, 20)}); }},
        {"DrawFocusRect", [&](TCanvas& c) { c.DrawFocusRect(Rect(2, 2, 30, 20)); }},
        {"pattern brush", [&](TCanvas& c) { c.Brush()->SetBitmap(turn++ % 2 ? picture.get() : nullptr);
                                            // The counter has already moved on here: at turn 7 the
                                            // picture is set as the brush, then turn is 8 and the
                                            // origin's x is 3.
                                            c.SetBrushOrigin(Point(turn % 5, 1)); c.FillRect(Rect(0, 0, 20, 20)); }},
        {"TextRect formatted", [&](TCanvas& c) { TRect r = Rect(0, 0, 40, 14);
                                                 c.Font()->SetHeight(-10 - turn++ % 3);
                                                 c.TextRect(r, "&Long caption", tfSingleLine | tfEndEllipsis | tfCenter);
                                                 c.TextRect(r, "caf\xC3\xA9", tfCalcRect); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (TCanvas* canvas : {static_cast<TCanvas*>(target->Canvas()), static_cast<TCanvas*>(&onWindow)}) {
            c.draw(*canvas); // the objects a canvas keeps are made once
            // Taken after the first draw, so that what a canvas makes once and keeps is in both
            // snapshots.
            const TGdiCounts before = GdiLiveCounts();
            // An even number of repeats matters: a routine that alternates between two settings
            // ends on the one it had at the snapshot, such as a brush with or without a bitmap. A
            // leak on every third draw would still show, as 333 or 334 objects.
            for (int i = 0; i < 1000; ++i)
                c.draw(*canvas);
            EXPECT_EQ(Describe(GdiLiveCounts()), Describe(before));
        }
    }

    // A bitmap's own handles, made and dropped again and again.
    auto cycle = [&] {
        picture->SetTransparent(true);
        (void)picture->MaskHandle();
        (void)picture->Canvas()->Handle();
        picture->ReleaseHandle();
        onWindow.FreeHandle();
    };
    // Run once before the snapshot, so that handles left over from the drawing above are not
    // mistaken for a change.
    cycle();
    const TGdiCounts before = GdiLiveCounts();
    for (int i = 0; i < 1000; ++i)
        cycle();
    EXPECT_EQ(Describe(GdiLiveCounts()), Describe(before));
}
