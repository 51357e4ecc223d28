// Controls without a background of their own show their parent's: a
// transparent label, image and speed button over a parent that paints a
// known pattern, read back from the screen.
#include "forms/application_win.h"
#include "forms/ext_controls_win.h"
#include "forms/form_win.h"
#include "forms/std_controls_win.h"

#include "testsupport/forms_grab_win.h"
#include "testsupport/pattern_panel_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

using testsupport::TPatternPanel;

// The pixels of Box (in the parent) that do not show the pattern, as a box.
TRect Foreign(TBitmap& Shown, const TRect& Box)
{
    // Starts inside out, so the first differing pixel sets all four sides. If no pixel differs,
    // Left stays at or beyond Right, and the speed button test reads that as nothing but the
    // pattern.
    TRect found = Rect(Box.Right, Box.Bottom, Box.Left, Box.Top);
    // Both lookups use the parent's coordinates. A control that drew the pattern from its own
    // corner instead of the parent's would count as foreign.
    for (int y = Box.Top; y < Box.Bottom; ++y)
        for (int x = Box.Left; x < Box.Right; ++x)
            if (testsupport::ShownAt(Shown, x, y) != TPatternPanel::Shows(x, y)) {
                found.Left = std::min(found.Left, x);
                found.Top = std::min(found.Top, y);
                // Right and Bottom are exclusive: a single differing pixel at (5, 5) gives the box
                // (5, 5, 6, 6).
                found.Right = std::max(found.Right, x + 1);
                found.Bottom = std::max(found.Bottom, y + 1);
            }
    return found;
}

class ParentBackground : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = new TForm(Application);
        form->SetBounds(40, 40, 320, 260);
        parent = new TPatternPanel(form);
        parent->SetParent(form);
        parent->SetBounds(0, 0, 250, 200);
        form->Show();
    }
    void TearDown() override { delete form; }
    void Grab(TBitmap& Shown)
    {
        // Paint messages still waiting have to be handled first, or the grab would show the state
        // before the last Invalidate.
        Application->ProcessMessages();
        testsupport::GrabClient(parent->Handle(), Shown);
        ASSERT_EQ(Shown.Width(), 250);
    }
    TForm* form = nullptr;
    TPatternPanel* parent = nullptr;
};

TEST_F(ParentBackground, ATransparentLabelShowsItUnderItsText)
{
    auto* label = new TLabel(form);
    label->Transparent = true;
    label->SetParent(parent);
    label->SetBounds(13, 7, 60, 24);
    label->Font()->SetColor(clBlack);
    label->SetCaption("Hi");
    TBitmap measure;
    measure.SetPixelFormat(pf24bit);
    // Measures the text in the label's own font on a separate bitmap, which gives the limit for
    // the box of foreign pixels. An opaque label would make that box the full 60 by 24.
    measure.Canvas()->Font()->Assign(label->Font());
    const TPoint text = measure.Canvas()->TextExtent("Hi");
    TBitmap shown;
    Grab(shown);
    // Only the text's own pixels differ from the pattern.
    const TRect foreign = Foreign(shown, Rect(13, 7, 73, 31));
    ASSERT_GT(foreign.Right, foreign.Left); // the text is there
    EXPECT_LE(foreign.Width(), text.X + 1);
    EXPECT_LE(foreign.Height(), text.Y + 1);
}

TEST_F(ParentBackground, ATransparentImageShowsItWhereItsPictureIsClear)
{
    auto* image = new TImage(form);
    image->SetParent(parent);
    image->SetBounds(91, 33, 20, 10);
    TBitmap* picture = image->Picture()->Bitmap();
    picture->SetPixelFormat(pf24bit);
    picture->SetSize(20, 10);
    // The left half gets the colour that is declared transparent below, the right half stays red.
    picture->Canvas()->Brush()->SetColor(static_cast<TColor>(0xFF00FF));
    picture->Canvas()->FillRect(Rect(0, 0, 10, 10));
    picture->Canvas()->Brush()->SetColor(clRed);
    picture->Canvas()->FillRect(Rect(10, 0, 20, 10));
    picture->SetTransparentColor(static_cast<TColor>(0xFF00FF));
    image->SetTransparent(true);
    // Direct and buffered painting must both bring the parent's pattern under the clear half.
    for (const bool buffered : {false, true}) {
        SCOPED_TRACE(buffered ? "double-buffered" : "direct");
        image->SetDoubleBuffered(buffered);
        image->Invalidate();
        TBitmap shown;
        Grab(shown);
        const TRect foreign = Foreign(shown, Rect(91, 33, 111, 43));
        // The picture's columns 10 to 19 land at 101 to 110 in the parent, since the image starts
        // at 91. The clear half, 91 to 100, must match the pattern.
        EXPECT_EQ(foreign, Rect(101, 33, 111, 43));
        EXPECT_EQ(testsupport::ShownAt(shown, 105, 38), clRed);
    }
}

TEST_F(ParentBackground, AFlatTransparentSpeedButtonShowsItAroundItsCaption)
{
    auto* button = new TSpeedButton(form);
    button->Flat = true;
    button->Transparent = true;
    button->SetParent(parent);
    // No caption is set, so in the transparent state the whole box is expected to show the
    // pattern.
    button->SetBounds(37, 61, 23, 22);
    for (const bool buffered : {false, true}) {
        SCOPED_TRACE(buffered ? "double-buffered" : "direct");
        button->SetDoubleBuffered(buffered);
        button->Invalidate();
        TBitmap shown;
        Grab(shown);
        const TRect foreign = Foreign(shown, Rect(37, 61, 60, 83));
        EXPECT_GE(foreign.Left, foreign.Right) << "nothing but the pattern";
    }
    // Opaque, it fills its face in its colour.
    button->Transparent = false;
    button->Invalidate();
    TBitmap shown;
    Grab(shown);
    // The box reaches all four sides of the button only if differing pixels lie along each of
    // them.
    EXPECT_EQ(Foreign(shown, Rect(37, 61, 60, 83)), Rect(37, 61, 60, 83));
}

TEST_F(ParentBackground, NothingIsPaintedForAControlWithoutParent)
{
    TPanel loose(nullptr);
    TBitmap out;
    out.SetPixelFormat(pf24bit);
    out.SetSize(4, 4);
    out.Canvas()->Brush()->SetColor(clLime);
    out.Canvas()->FillRect(Rect(0, 0, 4, 4));
    // There is no parent to take a background from, so the lime must survive. The call after it
    // passes no context at all and has to return quietly too.
    loose.PaintParentBackground(out.Canvas()->Handle());
    loose.PaintParentBackground(nullptr);
    EXPECT_EQ(out.Canvas()->Pixel(2, 2), clLime);
}

} // namespace
