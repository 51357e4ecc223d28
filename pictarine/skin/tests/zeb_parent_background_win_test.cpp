// A skinned control that draws its parent's background under its own
// pixels, shown on the screen over a parent that paints a known pattern,
// and read back from it.
#include "skin/zeb_draw_win.h"

#include "forms/application_win.h"
#include "forms/std_controls_win.h"

#include "testsupport/forms_grab_win.h"
#include "testsupport/pattern_panel_win.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr TColor kMark = 0x00FF00;

using testsupport::TPatternPanel;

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
                wrong += testsupport::ShownAt(shown, x, y) != (mark ? kMark : TPatternPanel::Shows(x, y));
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(marked, 9);
    }
}
