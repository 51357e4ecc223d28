// Every drawing routine of the skin, called a thousand times, leaves the
// live count of device contexts, GDI objects and image lists where it was.
#include "skin/zeb_builtin_bitmap_win.h"
#include "skin/zeb_draw_win.h"
#include "skin/zeb_frames.h"
#include "skin/zeb_menu_draw_win.h"
#include "skin/zeb_style_table.h"

#include "forms/application_win.h"
#include "forms/gdi_scope_win.h"
#include "forms/std_controls_win.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Runs each drawing routine a thousand times between two snapshots of the live GDI counts and
// expects both to read the same. A small form with nested panels, a few bitmaps and one shared
// target canvas serve as material for a table of closures. The snapshots are compared as text, so
// a mismatch names the kind of object that grew and by how much.
std::string Describe(const TGdiCounts& Counts)
{
    // Names are matched to counts by position alone, so their order must follow the order of the
    // kinds. A missing name would leave a null pointer here, which std::string cannot take.
    static const char* const kNames[kGdiKindCount] = {"DCs",     "bitmaps",  "brushes",  "pens",
                                                      "fonts",   "regions",  "palettes", "image lists"};
    std::string text;
    for (int i = 0; i < kGdiKindCount; ++i)
        text += std::string(kNames[i]) + " " + std::to_string(Counts[static_cast<size_t>(i)]) + "; ";
    return text;
}

// Colours carry red in the low byte, so a fill of 0x405060 is red 0x60, green 0x50, blue 0x40.
void MakeBitmap(TBitmap& b, int32_t w, int32_t h, TColor fill)
{
    b.SetPixelFormat(pf24bit);
    b.SetSize(w, h);
    b.Canvas()->Brush()->SetColor(fill);
    b.Canvas()->FillRect(Rect(0, 0, w, h));
}

} // namespace

TEST(SkinGdiCounts, AThousandCallsOfEachRoutineLeaveEveryCountUnchanged)
{
    TForm form(Application);
    form.SetBounds(20, 20, 200, 150);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(10, 10, 80, 40);
    // The child sits inside the panel, not directly on the form, so DrawParentBackground has a
    // panel as the parent to paint from.
    auto* child = new TPanel(&form);
    child->SetParent(panel);
    child->SetBounds(5, 5, 30, 20);
    form.Show();
    Application->ProcessMessages();

    TBitmap frame, bar, tile, target, glyph, font;
    MakeBitmap(frame, 74, 21, 0x405060);
    // One key-coloured pixel gives the masked calls something to leave out.
    frame.Canvas()->SetPixel(0, 0, kzebKeyColor);
    MakeBitmap(bar, 30, 12, 0x204080);
    MakeBitmap(tile, 8, 8, 0x804020);
    MakeBitmap(target, 120, 60, 0xFFFFFF);
    glyph.SetPixelFormat(pf1bit);
    glyph.SetSize(7, 9);
    TFont menuFont;
    TCanvas& canvas = *target.Canvas();
    // The closures capture by reference and run 1001 times each, so changes to the bitmaps carry
    // over. The frame is turned left and then right within one call and keeps its 74 x 21 size,
    // while the glyph swaps its sides on each call.
    struct Case {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"DrawNinePart", [&] { DrawNinePart(frame, canvas, Rect(0, 0, 80, 27), true); }},
        {"DrawNinePart opaque", [&] { DrawNinePart(frame, canvas, Rect(0, 0, 100, 40), false); }},
        {"DrawThreePart", [&] { DrawThreePart(bar, canvas, Rect(0, 0, 90, 12), true); }},
        {"TileDraw", [&] { TileDraw(canvas, tile, Rect(0, 0, 50, 30)); }},
        {"DrawBitmapPiece", [&] { DrawBitmapPiece(canvas, frame, Rect(0, 0, 10, 10), Rect(5, 5, 25, 25), true,
                                                  kzebKeyColor); }},
        {"DrawControlBorder", [&] { DrawControlBorder(panel, 0x0000FF, 0xFF0000, true); }},
        {"DrawParentBackground", [&] { DrawParentBackground(child, canvas); }},
        {"FillRectColor", [&] { FillRectColor(canvas, Rect(0, 0, 9, 9), 0x123456); }},
        {"FrameRectColor", [&] { FrameRectColor(canvas, Rect(0, 0, 9, 9), 0x654321); }},
        {"DrawMenuSeparator", [&] { DrawMenuSeparator(canvas, Rect(0, 0, 60, 8), 0x808080, 20); }},
        {"DrawMacMenuBar", [&] { DrawMacMenuBar(canvas, Rect(0, 0, 60, 22)); }},
        {"DrawMacMenuItemBar", [&] { DrawMacMenuItemBar(canvas, Rect(0, 0, 60, 22)); }},
        {"DrawMacMenuSelect", [&] { DrawMacMenuSelect(canvas, Rect(0, 0, 60, 21)); }},
        {"DrawMenuWindowBorder", [&] { DrawMenuWindowBorder(panel->Handle(), 0x0000FF, 0x00FF00); }},
        {"GetSystemMenuFont", [&] { GetSystemMenuFont(menuFont); (void)menuFont.Handle(); }},
        {"GetBuiltInBitmap", [&] { TBitmap b; GetBuiltInBitmap(TzebUIStyle::MacOS, 1, &b, 2, 3); }},
        {"ExtractFrame", [&] { TBitmap b; ExtractFrame(frame, b, 2, 1); b.Canvas()->Handle(); }},
        {"RotateBitmapRight", [&] { RotateBitmapRight(glyph); (void)glyph.Canvas()->Handle(); }},
        {"RotateBitmapLeft", [&] { RotateBitmapLeft(frame); RotateBitmapRight(frame); }},
        {"IsFormActive", [&] { (void)IsFormActive(&form); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.call(); // what a routine keeps (a cached frame, a canvas) is made once
        // Taken anew for each case, so growth in one routine is not charged to the next.
        const TGdiCounts before = GdiLiveCounts();
        // The repeats make even a single object left per call plain: a count of 5 would end at
        // 1005.
        for (int i = 0; i < 1000; ++i)
            c.call();
        EXPECT_EQ(Describe(GdiLiveCounts()), Describe(before));
    }
}
