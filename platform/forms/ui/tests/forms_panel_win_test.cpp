// Panels: the frame that BorderStyle and BorderWidth put around the client
// area, the caption placed by Alignment, and the area that aligned children
// share, top-aligned ones stacked by their Top.
#include "forms/application_win.h"
#include "forms/form_win.h"
#include "forms/layout_reader.h"
#include "forms/std_controls_win.h"

#include "testsupport/forms_grab_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// In creation order the three children ask for Top 40, 0 and 20, so stacking by creation and
// stacking by Top give different pictures. They name no Left or Width, because alTop supplies both
// from the host's client area. The host's frame is one pixel of line plus a band of 4, which makes
// 5 on each side.
const char* kLayout = R"(object frmPanels: TfrmPanels
  Left = 40
  Top = 40
  Width = 300
  Height = 240
  object pnlHost: TPanel
    Left = 0
    Top = 0
    Width = 200
    Height = 150
    BevelOuter = bvNone
    BorderStyle = bsSingle
    BorderWidth = 4
    BevelWidth = 1
    Alignment = taLeftJustify
    object pnlA: TPanel
      Top = 40
      Height = 10
      Align = alTop
    end
    object pnlB: TPanel
      Top = 0
      Height = 11
      Align = alTop
    end
    object pnlC: TPanel
      Top = 20
      Height = 12
      Align = alTop
    end
  end
end
)";

class TfrmPanels : public TForm {
public:
    const char* ClassName() const override { return "TfrmPanels"; }
    TPanel* pnlHost = nullptr;
    TPanel* pnlA = nullptr;
    TPanel* pnlB = nullptr;
    TPanel* pnlC = nullptr;

    explicit TfrmPanels(TComponent* Owner) : TForm(Owner)
    {
        // Each name given to Field is the name of an object in kLayout, and the binding is filled
        // before LoadLayoutText uses it. The tests use the four pointers without a null check, so
        // an object renamed in the layout must be renamed here too.
        TLayoutBinding b;
        b.Field("pnlHost", pnlHost);
        b.Field("pnlA", pnlA);
        b.Field("pnlB", pnlB);
        b.Field("pnlC", pnlC);
        LoadLayoutText(kLayout, "TFRMPANELS", b);
    }
};

// A container with a frame of its own: its aligned children keep off it.
class TInsetPanel : public TPanel {
public:
    using TPanel::TPanel;

protected:
    // R arrives as the area for aligned children and is narrowed in place. Left and top insets
    // differ from each other and from the other two, so a mixed-up side changes the rectangles the
    // test expects.
    void AdjustClientRect(TRect& R) override
    {
        R.Left += 13;
        R.Top += 20;
        R.Right -= 3;
        R.Bottom -= 3;
    }
};

class FormsPanel : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so the control classes are registered by the time
    // SetUp loads a layout that names them.
    static void SetUpTestSuite() { RegisterStandardControls(); }
    void SetUp() override
    {
        form = new TfrmPanels(Application);
        // A separate step once the constructor has returned, when the object is complete and
        // virtual calls reach the derived class.
        form->AfterConstruction();
    }
    void TearDown() override { delete form; }
    // The form is the owner whatever the Parent, and the caller still sets bounds or alignment.
    // Without an outer bevel the colour reaches the panel's edges, which the corner pixels read
    // further down rely on.
    TPanel* Plain(TControl* Parent, TColor Colour)
    {
        auto* p = new TPanel(form);
        p->SetParent(Parent);
        p->BevelOuter = TPanelBevel::bvNone;
        p->SetColor(Colour);
        return p;
    }
    TfrmPanels* form = nullptr;
};

TEST_F(FormsPanel, ALayoutSetsTheFrameAndTheCaptionsPlace)
{
    EXPECT_EQ(form->pnlHost->BorderStyle(), TBorderStyle::bsSingle);
    EXPECT_EQ(form->pnlHost->BorderWidth(), 4);
    EXPECT_EQ(form->pnlHost->Alignment(), TAlignment::taLeftJustify);
    // The line and the band on every side lie outside the client area.
    EXPECT_EQ(form->pnlHost->ClientRect(), Rect(0, 0, 200 - 10, 150 - 10));
    // The layout sets neither property for pnlA, so these are the values a panel starts with.
    EXPECT_EQ(form->pnlA->Alignment(), TAlignment::taCenter);
    EXPECT_EQ(form->pnlA->BorderStyle(), TBorderStyle::bsNone);
}

TEST_F(FormsPanel, TopAlignedChildrenStackByTheirTop)
{
    // Stored as A (top 40), B (top 0), C (top 20): stacked B, C, A.
    const int w = form->pnlHost->ClientWidth();
    // The heights 11, 12 and 10 add up to the offsets 0, 11, 23 and 33. Each child takes the full
    // client width, here 190.
    EXPECT_EQ(form->pnlB->BoundsRect(), Rect(0, 0, w, 11));
    EXPECT_EQ(form->pnlC->BoundsRect(), Rect(0, 11, w, 23));
    EXPECT_EQ(form->pnlA->BoundsRect(), Rect(0, 23, w, 33));
    // Growing one keeps the order; one moved to the top goes first, before
    // the one it shares its Top with, made later.
    form->pnlC->SetHeight(30);
    // The middle panel now runs from 11 to 41, so the last one is pushed down by the same 18
    // pixels.
    EXPECT_EQ(form->pnlA->BoundsRect(), Rect(0, 41, w, 51));
    form->pnlA->SetTop(0);
    // The offsets are summed afresh from the heights 10, 11 and 30 in the new order.
    EXPECT_EQ(form->pnlA->BoundsRect(), Rect(0, 0, w, 10));
    EXPECT_EQ(form->pnlB->BoundsRect(), Rect(0, 10, w, 21));
    EXPECT_EQ(form->pnlC->BoundsRect(), Rect(0, 21, w, 51));
}

TEST_F(FormsPanel, ASubclassNarrowsTheAreaOfItsAlignedChildren)
{
    auto* inset = new TInsetPanel(form);
    inset->SetParent(form);
    inset->SetBounds(0, 160, 100, 80);
    TPanel* left = Plain(inset, clWhite);
    // alLeft keeps the width and takes its height from the area, so the 10 set here becomes the
    // span 13 to 23.
    left->SetWidth(10);
    left->SetAlign(TAlign::alLeft);
    TPanel* rest = Plain(inset, clWhite);
    // alClient takes what the left panel leaves, from 23 to the narrowed right side at 100 - 3 =
    // 97.
    rest->SetAlign(TAlign::alClient);
    EXPECT_EQ(left->BoundsRect(), Rect(13, 20, 23, 77));
    EXPECT_EQ(rest->BoundsRect(), Rect(23, 20, 97, 77));
    // Narrowed past nothing, the area is empty rather than turned inside out.
    inset->SetBounds(0, 160, 12, 22);
    // At 12 by 22 the override yields Left 13 with Right 9 and Top 20 with Bottom 19. Plain
    // subtraction would give -4 and -1, so the sizes have to be held at zero.
    EXPECT_EQ(rest->Width(), 0);
    EXPECT_EQ(rest->Height(), 0);
    EXPECT_EQ(left->Height(), 0);
}

TEST_F(FormsPanel, TheBorderLineAndBandFrameTheClientArea)
{
    form->Show();
    // The panel's own colour shows in the band and the child's colour fills the client area, so
    // one pixel tells which of the two it belongs to.
    const TColor band = 0x40C0F0, inside = 0xF04020;
    struct Case {
        TBorderStyle style;
        int width;
        bool beforeWindow; // set before the panel's window exists
    } cases[] = {
        {TBorderStyle::bsNone, 0, false},  {TBorderStyle::bsNone, 6, false}, {TBorderStyle::bsSingle, 0, false},
        {TBorderStyle::bsSingle, 6, false}, {TBorderStyle::bsSingle, 6, true}, {TBorderStyle::bsNone, 3, true},
    };
    for (const Case& c : cases) {
        // The line counts one pixel and the band its width: bsSingle with 6 gives an edge of 7 and
        // a client area of 46 by 26.
        const int edge = (c.style == TBorderStyle::bsSingle ? 1 : 0) + c.width;
        SCOPED_TRACE(edge);
        SCOPED_TRACE(c.beforeWindow ? "before the window" : "on the window");
        auto* panel = new TPanel(form);
        panel->BevelOuter = TPanelBevel::bvNone;
        panel->SetColor(band);
        // The panel starts at 210, to the right of pnlHost, which ends at 200, so neither covers
        // the other in the grabbed picture.
        panel->SetBounds(210, 10, 60, 40);
        if (c.beforeWindow) {
            panel->SetBorderStyle(c.style);
            panel->SetBorderWidth(c.width);
        }
        panel->SetParent(form);
        // Forces the window into being now, so that the setters in the next branch work on a live
        // window.
        panel->HandleNeeded();
        if (!c.beforeWindow) {
            // From the other frame to this one on the live window.
            panel->SetBorderStyle(c.style == TBorderStyle::bsSingle ? TBorderStyle::bsNone : TBorderStyle::bsSingle);
            // The width passes through a value 2 too large, so setting the wanted one is a real
            // change even when it is 0. The filler is aligned inside this wrong frame and has to
            // be aligned again when the frame changes.
            panel->SetBorderWidth(c.width + 2);
            TPanel* filler = Plain(panel, inside);
            filler->SetAlign(TAlign::alClient);
            panel->SetBorderStyle(c.style);
            panel->SetBorderWidth(c.width);
        } else {
            Plain(panel, inside)->SetAlign(TAlign::alClient);
        }
        EXPECT_EQ(panel->ClientRect(), Rect(0, 0, 60 - 2 * edge, 40 - 2 * edge));
        EXPECT_EQ(panel->Controls(0)->BoundsRect(), panel->ClientRect());
        TBitmap shown;
        // The form is grabbed rather than the panel, because the panel's frame lies outside its
        // own client area. Panel coordinates therefore need the offset 210, 10.
        testsupport::GrabClient(form->Handle(), shown);
        ASSERT_FALSE(shown.Empty());
        const int x = 210, y = 10;
        // The line's colour is left open; it must merely differ from the band.
        if (c.style == TBorderStyle::bsSingle) {
            EXPECT_NE(testsupport::ShownAt(shown, x, y + 20), band);
        }
        // Walks the band from outside in, down the left side and up from the bottom. For bsSingle
        // with 6 the offsets are 1 to 6; with a width of 0 the loop does not run.
        for (int d = edge - c.width; d < edge; ++d) {
            EXPECT_EQ(testsupport::ShownAt(shown, x + d, y + 20), band) << d;
            EXPECT_EQ(testsupport::ShownAt(shown, x + 30, y + 39 - d), band) << d;
        }
        // These are the first and last pixels inside the frame. The last column of a panel 60 wide
        // is 59, and the last row of one 40 high is 39.
        EXPECT_EQ(testsupport::ShownAt(shown, x + edge, y + edge), inside);
        EXPECT_EQ(testsupport::ShownAt(shown, x + 59 - edge, y + 39 - edge), inside);
        // The next case puts its panel in the same place, so this one has to go first.
        delete panel;
    }
}

TEST_F(FormsPanel, TheCaptionLiesWhereAlignmentPutsIt)
{
    form->Show();
    TPanel* panel = Plain(form, clWhite);
    // Top 160 lies below pnlHost, which ends at 150.
    panel->SetBounds(0, 160, 240, 30);
    panel->Font()->SetColor(clBlack);
    panel->SetCaption("Caption text");
    struct Case {
        TAlignment alignment;
        const char* what;
    } cases[] = {{TAlignment::taLeftJustify, "left"}, {TAlignment::taRightJustify, "right"},
                 {TAlignment::taCenter, "centre"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel->SetAlignment(c.alignment);
        TBitmap shown;
        testsupport::GrabClient(panel->Handle(), shown);
        ASSERT_EQ(shown.Width(), 240);
        // The limits start inside out, so a panel without any text leaves last at -1 and first at
        // 240, and the assertion after the scan stops the test.
        int first = 240, last = -1, top = 30, bottom = -1;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 240; ++x)
                if (testsupport::ShownAt(shown, x, y) != clWhite) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(last, first);
        const int width = last - first + 1;
        // The text must be clearly narrower than the panel, or left, right and centre could not be
        // told apart.
        EXPECT_GT(width, 30);
        EXPECT_LT(width, 200);
        if (c.alignment == TAlignment::taLeftJustify) {
            EXPECT_LE(first, 2);
        } else if (c.alignment == TAlignment::taRightJustify) {
            EXPECT_GE(last, 237);
        } else {
            // Compares the free columns on both sides. Ink from 85 to 153, for example, leaves 85
            // on the left and 239 - 153 = 86 on the right, a difference of 1.
            EXPECT_LE(std::abs(first - (239 - last)), 2);
        }
        // On one line in the middle.
        EXPECT_GT(top, 2);
        EXPECT_LT(bottom, 27);
    }
}

} // namespace
