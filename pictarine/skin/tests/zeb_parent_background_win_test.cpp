// A skinned control that draws its parent's background under its own
// pixels, shown on the screen over a parent that paints a known pattern,
// and read back from it.
#include "skin/zeb_draw_win.h"

#include "forms/application_win.h"
#include "forms/std_controls_win.h"

#include "testsupport/forms_grab_win.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr TColor kMark = 0x00FF00;

// Paints a pixel of its own colour everywhere, on the screen and into a
// context it is handed: red its x, green its y, blue 0x80.
class TPatternPanel : public TPanel {
public:
    explicit TPatternPanel(TComponent* AOwner) : TPanel(AOwner)
    {
        BevelOuter = TPanelBevel::bvNone;
        FPattern.SetPixelFormat(pf24bit);
        FPattern.SetSize(256, 256);
        for (int32_t y = 0; y < 256; ++y)
            for (int32_t x = 0; x < 256; ++x) {
                auto* p = static_cast<uint8_t*>(FPattern.ScanLine(y)) + 3 * x;
                p[0] = 0x80, p[1] = static_cast<uint8_t>(y), p[2] = static_cast<uint8_t>(x);
            }
    }
    static TColor Shows(int X, int Y) { return static_cast<TColor>(X | Y << 8 | 0x80 << 16); }

protected:
    void Paint() override { Canvas()->Draw(0, 0, &FPattern); }

private:
    TBitmap FPattern;
};

// A transparent skinned control: its parent's background, then a mark.
class TSeeThrough : public TCustomControl {
public:
    using TCustomControl::TCustomControl;

protected:
    void Paint() override
    {
        DrawParentBackground(this, *Canvas());
        Canvas()->Brush()->SetColor(kMark);
        Canvas()->FillRect(Rect(2, 2, 5, 5));
    }
};

TColor At(TBitmap& Shown, int X, int Y)
{
    const auto* p = static_cast<const uint8_t*>(Shown.ScanLine(Y)) + X * 3;
    return static_cast<TColor>(p[2] | p[1] << 8 | p[0] << 16);
}

} // namespace

TEST(ParentBackgroundOnScreen, AControlShowsThePatternOfItsParentUnderItsMark)
{
    TForm form(Application);
    form.SetBounds(30, 30, 300, 240);
    auto* parent = new TPatternPanel(&form);
    parent->SetParent(&form);
    parent->SetBounds(0, 0, 240, 180);
    auto* control = new TSeeThrough(&form);
    control->SetParent(parent);
    form.Show();
    struct Case {
        const char* what;
        int left, top;
        bool buffered;
    } cases[] = {{"direct", 17, 9, false}, {"double-buffered", 131, 77, true}, {"at the edge", 225, 170, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        control->SetBounds(c.left, c.top, 30, 20);
        control->SetDoubleBuffered(c.buffered);
        control->Invalidate();
        Application->ProcessMessages();
        TBitmap shown;
        testsupport::GrabClient(parent->Handle(), shown);
        ASSERT_EQ(shown.Width(), 240);
        int wrong = 0, marked = 0;
        for (int y = c.top; y < std::min(c.top + 20, 180); ++y)
            for (int x = c.left; x < std::min(c.left + 30, 240); ++x) {
                const bool mark = x - c.left >= 2 && x - c.left < 5 && y - c.top >= 2 && y - c.top < 5;
                marked += mark;
                wrong += At(shown, x, y) != (mark ? kMark : TPatternPanel::Shows(x, y));
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(marked, 9);
    }
}
