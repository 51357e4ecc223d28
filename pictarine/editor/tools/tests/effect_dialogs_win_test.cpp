// The twenty-one effect dialogs under Wine, each from its stored layout,
// driven by the messages a user's scrolling and clicking send (WM_HSCROLL
// track then end, line steps, BM_CLICK, mouse clicks on the direction
// buttons) against a recorder in the editor window's place.
#include "tools/frm_tools_win.h"
#include "tool_recorder.h"

#include "forms/application_win.h"
#include "testsupport/forms_wait_win.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// The editor window's stand-in: the dialogs centre on it.
class TfrmHost : public TForm {
public:
    // The layout text gives the host a fixed place and size, so its middle is known: 100 + 588 / 2
    // = 394 across and 100 + 449 / 2 = 324 down. It has no child controls, so the binding stays
    // empty.
    explicit TfrmHost(TComponent* Owner) : TForm(Owner)
    {
        TLayoutBinding b;
        LoadLayoutText("object frmHost: TfrmHost\n  Caption = 'Host'\n  Left = 100\n  Top = 100\n"
                       "  Width = 588\n  Height = 449\nend\n",
                       "TFRMHOST", b);
    }
    // Matches the class named in the object line of the layout text above.
    const char* ClassName() const override { return "TfrmHost"; }
};

// Filled by CreateForm in the suite's setup and deleted in its teardown, so it is null outside the
// suite.
TfrmHost* frmHost = nullptr;
// One recorder serves every test. It keeps the requests in order as text, such as "Noise(80,1)",
// so whole sequences can be compared. What an earlier test left in it stays until Clear, which
// Open calls.
TToolRecorder recorder;

// ---- what a user's hand sends

void Track(TForm* Form, TScrollBar* Bar, int Position)
{
    // The position travels in the upper 16 bits of wParam, so a negative one goes as two's
    // complement: -40 becomes 0xFFD8, and the form has to extend the sign again. SendMessage
    // returns after the handler has run, so a test can look at the label and the recorder straight
    // away.
    SendMessageA(Form->Handle(), WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(Position)),
                 reinterpret_cast<LPARAM>(Bar->Handle()));
}

void EndScroll(TForm* Form, TScrollBar* Bar)
{
    // This message carries no position. The form has to use the one the earlier track or step left
    // behind.
    SendMessageA(Form->Handle(), WM_HSCROLL, SB_ENDSCROLL, reinterpret_cast<LPARAM>(Bar->Handle()));
}

// A drag of the thumb through a middle position to Position, then release.
void Drag(TForm* Form, TScrollBar* Bar, int Position)
{
    // The middle is taken from where the bar stands now: from 128 to 200 the thumb passes 164. Two
    // track messages per drag let a test notice a dialog that sends a request for each of them, as
    // the expected lists hold one request per drag.
    Track(Form, Bar, (Bar->Position() + Position) / 2);
    Track(Form, Bar, Position);
    EndScroll(Form, Bar);
}

// A click on an arrow (SB_LINEUP, SB_LINEDOWN) or beside the thumb
// (SB_PAGEUP, SB_PAGEDOWN), then release.
void Step(TForm* Form, TScrollBar* Bar, int Code)
{
    // "Down" moves towards Max and "up" towards Min, on a horizontal bar too: SB_LINEDOWN takes
    // 200 to 201, and SB_PAGEUP takes 201 to 191.
    SendMessageA(Form->Handle(), WM_HSCROLL, static_cast<WPARAM>(Code), reinterpret_cast<LPARAM>(Bar->Handle()));
    EndScroll(Form, Bar);
}

// BM_CLICK makes the button window act as if pressed and released, including the notice to its
// parent. It serves push buttons, check boxes and radio buttons alike.
void Click(TControl* Control)
{
    SendMessageA(Control->Handle(), BM_CLICK, 0, 0);
}

// Both halves of the click go to the same client point, 5 pixels in from the left and top, which
// has to lie inside the button for the release to count as a click.
void ClickSpeedButton(TSpeedButton* Button)
{
    SendMessageA(Button->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(Button->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

// Gives null when the child at Index is not a radio button. The callers use the result unchecked,
// so Index must be below the group's item count.
TRadioButton* Item(TRadioGroup* Group, int Index)
{
    return dynamic_cast<TRadioButton*>(Group->Controls(Index));
}

// Reads the text from the window itself and not from the control's property, so a label whose new
// value did not reach the screen makes the test fail. Texts longer than 127 characters would be
// cut.
std::string LabelOf(TControl* Label)
{
    char text[128] = {};
    GetWindowTextA(Label->Handle(), text, sizeof text);
    return text;
}

// Gives null both when Form has no component of that name and when it has one of another type. The
// layout test asserts on this; the later tests dereference the result directly.
template <class T>
T* Find(TForm* Form, const std::string& Name)
{
    return dynamic_cast<T*>(Form->FindComponent(Name));
}

// The dialogs are created once for the whole suite and shown again and again, so whatever one test
// leaves in a bar or a button is still there for the next until a show resets it. The tests rely
// on that reset and not on fresh forms.
class EffectDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The host is created and shown before the dialogs, which centre on it. Target is a static
        // member, so this one assignment points all the dialogs at the recorder; it has to be in
        // place before the first show, which already sends requests.
        RegisterStandardControls();
        Application->CreateForm(frmHost);
        frmHost->Show();
        CreateEffectDialogs();
        TfrmTool::Target = &recorder;
    }
    static void TearDownTestSuite()
    {
        // Undoes the setup in reverse: the recorder is detached first, then the dialogs go, and
        // the host they centre on goes last.
        TfrmTool::Target = nullptr;
        FreeEffectDialogs();
        delete frmHost;
        frmHost = nullptr;
    }
    void TearDown() override
    {
        // Many tests end with a dialog still open, and a failed ASSERT leaves early with one.
        // Closing it here keeps it from still being visible when the next test shows it. A form
        // opened twice is listed twice, and the check of Visible makes its second entry do
        // nothing.
        for (TForm* f : Opened)
            if (f->Visible())
                f->Close();
    }
    // Shows Form as the Effect menu would (but not modally), and forgets what
    // the recorder had.
    void Open(TForm* Form)
    {
        // Cleared before the show and not after it, so that the calls the show itself makes stay
        // in the recorder. Tests that don't want them call Clear once more.
        recorder.Clear();
        Form->Show();
        Opened.push_back(Form);
    }
    // GoogleTest builds a new fixture object for each test, so this list starts empty every time.
    // It doesn't own the forms.
    std::vector<TForm*> Opened;
};

// ---- the stored layouts, against the table of the dialogs

struct BarRow {
    // Bar and Label are component names, looked up with Find. Start is the position after a show
    // as well as the stored one. Prefix ends in a space, so prefix and number joined give the
    // label's whole text: "Threshold " and 128 give "Threshold 128".
    const char* Bar;
    const char* Label;
    int Min, Max, Start;
    const char* Prefix;
};

// What one dialog must look like and what it must send when shown. Both the layout test and the
// show test walk these rows.
struct DialogRow {
    // A function and not a pointer, so the dialog's global is read at the moment of use, after the
    // setup has filled it.
    TfrmTool* (*Get)();
    const char* Caption;
    const char* Ok;
    std::vector<BarRow> Bars;
    std::set<std::string> Others; // the other controls besides OK and Cancel
    // The requests that follow "SetOnToolProcessed" on a show. Empty for the three dialogs whose
    // bars start at 0: brightness, colour and saturation.
    Calls ShowSends;
};

// The names as a set, shared by the emboss and motion blur rows. The order here means nothing; the
// numbers sent for the directions are checked in DirectionButtonsSendAChangedDirection.
const std::set<std::string> kDirections = {"sbtnLeftup", "sbtnUp", "sbtnRightup", "sbtnRight",
                                           "sbtnRightdown", "sbtnDown", "sbtnLeftdown", "sbtnLeft"};

// A is taken by value, so the union is built in a copy and the row's own set stays as it was.
std::set<std::string> With(std::set<std::string> A, const std::set<std::string>& B)
{
    A.insert(B.begin(), B.end());
    return A;
}

const std::vector<DialogRow>& Dialogs()
{
    // Each lambda names TfrmTool* as its return type because it would otherwise return the
    // dialog's own class, and a function pointer with that return type doesn't convert to the type
    // of Get.
    static const std::vector<DialogRow> rows = {
        {[]() -> TfrmTool* { return frmToolBrightness; }, "Brightness/Contrast", "Ok",
         {{"sbBrightness", "lbBrightness", -100, 100, 0, "Brightness "}, {"sbContrast", "lbContrast", -100, 100, 0, "Contrast "}},
         {"gbChannel", "rbColor", "rbRed", "rbGreen", "rbBlue"}, {}},
        {[]() -> TfrmTool* { return frmToolColor; }, "Color/Negative", "OK",
         {{"sbRed", "lbRed", -100, 100, 0, "Red "}, {"sbGreen", "lbGreen", -100, 100, 0, "Green "},
          {"sbBlue", "lbBlue", -100, 100, 0, "Blue "}},
         {"cboxNegative"}, {}},
        {[]() -> TfrmTool* { return frmToolSaturation; }, "Saturation", "Ok", {{"sbLevel", "lbLevel", -100, 100, 0, "Level "}},
         {}, {}},
        {[]() -> TfrmTool* { return frmToolSketch; }, "Sketch", "Ok", {}, {}, {"Sketch()"}},
        {[]() -> TfrmTool* { return frmToolCrayon; }, "Crayon", "Ok", {}, {}, {"Crayon()"}},
        {[]() -> TfrmTool* { return frmToolSolarize; }, "Solarize", "Ok", {}, {}, {"Solarize()"}},
        {[]() -> TfrmTool* { return frmToolThreshold; }, "Threshold", "OK",
         {{"sbThreshold", "lbThreshold", 0, 255, 128, "Threshold "}}, {}, {"Threshold(128)"}},
        {[]() -> TfrmTool* { return frmToolSmooth; }, "Smooth", "Ok", {}, {"rgLevel"}, {"Smooth(0)"}},
        {[]() -> TfrmTool* { return frmToolSharpen; }, "Sharpen", "Ok", {}, {"rgLevel"}, {"Sharpen(0)"}},
        {[]() -> TfrmTool* { return frmToolAddNoise; }, "Add Noise", "Ok", {{"sbLevel", "lbLevel", 1, 800, 80, "Level "}},
         {"cboxColor"}, {"Noise(80,1)"}},
        {[]() -> TfrmTool* { return frmToolMax; }, "Maximum", "Ok", {{"sbMaximum", "lbMaximum", 3, 32, 3, "Block size "}},
         {}, {"Maximum(3)"}},
        {[]() -> TfrmTool* { return frmToolMid; }, "Middle", "Ok", {{"sbMiddle", "lbMiddle", 3, 32, 3, "Block size "}},
         {}, {"Median(3)"}},
        {[]() -> TfrmTool* { return frmToolMin; }, "Minimum", "Ok", {{"sbMinimum", "lbMinimum", 3, 32, 3, "Block size "}},
         {}, {"Minimum(3)"}},
        {[]() -> TfrmTool* { return frmToolMosaic; }, "Mosaic", "Ok",
         {{"sbBlockWidth", "lbBlockWidth", 1, 32, 5, "Block width "}, {"sbBlockHeight", "lbBlockHeight", 1, 32, 5, "Block height "}},
         {}, {"Mosaic(5,5)"}},
        {[]() -> TfrmTool* { return frmTool3DGrid; }, "3DGrid", "Ok",
         {{"sbBlockWidth", "lbBlockWidth", 1, 32, 5, "Block width "}, {"sbBlockHeight", "lbBlockHeight", 1, 32, 5, "Block height "}},
         {}, {"Grid3D(5,5)"}},
        {[]() -> TfrmTool* { return frmToolEmboss; }, "Emboss", "Ok", {{"sbDeep", "lbDeep", 1, 15, 1, "Deep "}}, kDirections,
         {"Emboss(1,0)"}},
        {[]() -> TfrmTool* { return frmToolMotionBlur; }, "MotionBlur", "Ok", {{"sbLevel", "lbLevel", 1, 32, 1, "Level "}},
         kDirections, {"MotionBlur(1,0)"}},
        {[]() -> TfrmTool* { return frmToolFilmGrain; }, "FilmGrain", "Ok", {{"sbLevel", "lbLevel", 1, 100, 10, "Level "}},
         {}, {"FilmGrain(10)"}},
        {[]() -> TfrmTool* { return frmToolSplash; }, "Splash", "Ok", {{"sbLevel", "lbLevel", 1, 30, 10, "Level "}}, {},
         {"Splash(10)"}},
        {[]() -> TfrmTool* { return frmToolFisheye; }, "Fisheye", "Ok", {{"sbLevel", "lbLevel", 1, 100, 10, "Level "}}, {},
         {"Fisheye(1.29)"}},
        {[]() -> TfrmTool* { return frmToolTwist; }, "Twist", "Ok", {{"sbLevel", "lbLevel", 1, 100, 10, "Level "}}, {},
         {"Twist(10)"}},
    };
    return rows;
}

TEST_F(EffectDialogs, EachLayoutHoldsExactlyItsControls)
{
    // Guards against a row dropped from the table, which would otherwise just leave that dialog
    // untested.
    ASSERT_EQ(Dialogs().size(), 21u);
    for (const DialogRow& row : Dialogs()) {
        TfrmTool* f = row.Get();
        SCOPED_TRACE(row.Caption);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Caption(), row.Caption);
        EXPECT_EQ(f->BorderStyle(), TFormBorderStyle::bsDialog);
        EXPECT_EQ(f->Position(), TPosition::poOwnerFormCenter);
        EXPECT_EQ(f->Font()->Name(), "MS Sans Serif");
        EXPECT_EQ(f->Font()->Size(), 8);
        EXPECT_EQ(f->btnOk->Caption(), row.Ok);
        EXPECT_EQ(f->btnCancel->Caption(), "Cancel");

        // The expected names are the row's other controls, the two buttons, and a bar and a label
        // for each BarRow. Comparing whole sets makes a control that is missing and one that is
        // too many both fail, so a control added to a layout needs an entry in the table.
        std::set<std::string> expected = With(row.Others, {"btnOk", "btnCancel"});
        for (const BarRow& b : row.Bars)
            expected.insert({b.Bar, b.Label});
        std::set<std::string> names;
        for (int i = 0; i < f->ComponentCount(); ++i)
            names.insert(f->Components(i)->Name());
        EXPECT_EQ(names, expected);

        for (const BarRow& b : row.Bars) {
            SCOPED_TRACE(b.Bar);
            auto* bar = Find<TScrollBar>(f, b.Bar);
            auto* label = Find<TLabel>(f, b.Label);
            ASSERT_NE(bar, nullptr);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(bar->Kind, TScrollBarKind::sbHorizontal);
            EXPECT_EQ(bar->Min(), b.Min);
            EXPECT_EQ(bar->Max(), b.Max);
            EXPECT_EQ(bar->Position(), b.Start);
            EXPECT_EQ(bar->LargeChange, 10);
            EXPECT_EQ(bar->SmallChange, 1);
            EXPECT_EQ(bar->Height(), 5);
            EXPECT_EQ(bar->Cursor(), crHandPoint);
            // The value labels' font, as the window draws with it.
            EXPECT_EQ(label->Font()->Name(), "宋体");
            // Asks the label's window for the font it draws with, since the Font property alone
            // would not show that the window was given it. The wide GetObjectW returns the face
            // name independent of the ANSI code page.
            HFONT font = reinterpret_cast<HFONT>(SendMessageA(label->Handle(), WM_GETFONT, 0, 0));
            LOGFONTW lf{};
            ASSERT_NE(GetObjectW(font, sizeof lf, &lf), 0);
            // The same two characters as in the property above, written as code points.
            EXPECT_EQ(std::wstring(lf.lfFaceName), L"\u5B8B\u4F53");
            // A negative height is the character height without internal leading: 12 pixels, which
            // is what 9 points come to at 96 dots per inch (9 * 96 / 72).
            EXPECT_EQ(lf.lfHeight, -12);
        }
    }
}

TEST_F(EffectDialogs, ChoicesAreCaptionedAndStartAsStored)
{
    auto* b = frmToolBrightness;
    EXPECT_EQ(b->gbChannel->Caption(), " Colour Channel ");
    const std::vector<std::pair<TRadioButton*, const char*>> channels = {
        {b->rbColor, "Color"}, {b->rbRed, "Red"}, {b->rbGreen, "Green"}, {b->rbBlue, "Blue"}};
    for (const auto& [rb, caption] : channels) {
        EXPECT_EQ(rb->Caption(), caption);
        EXPECT_EQ(rb->Parent(), b->gbChannel);
        // One comparison covers both sides: "Color" must be checked and the other three must not.
        EXPECT_EQ(rb->Checked(), rb == b->rbColor) << caption;
    }
    EXPECT_EQ(frmToolColor->cboxNegative->Caption(), "Negative");
    EXPECT_FALSE(frmToolColor->cboxNegative->Checked());
    EXPECT_EQ(frmToolAddNoise->cboxColor->Caption(), "Color");
    EXPECT_TRUE(frmToolAddNoise->cboxColor->Checked());

    struct Group {
        TRadioGroup* Rg;
        const char* Caption;
        std::vector<std::string> Items;
    } groups[] = {{frmToolSmooth->rgLevel, " Smooth Level ", {"Less", "Normal", "More"}},
                  {frmToolSharpen->rgLevel, " Sharpen Level ", {"Less", "Horizontal", "Normal", "Vertical", "More"}}};
    for (const Group& g : groups) {
        SCOPED_TRACE(g.Caption);
        EXPECT_EQ(g.Rg->Caption(), g.Caption);
        EXPECT_EQ(g.Rg->Columns, 3);
        // An ASSERT and not an EXPECT, because the loop below indexes Items by the group's own
        // count and would run past the end if the group had more.
        ASSERT_EQ(g.Rg->ItemCount(), static_cast<int>(g.Items.size()));
        for (int i = 0; i < g.Rg->ItemCount(); ++i)
            EXPECT_EQ(Item(g.Rg, i)->Caption(), g.Items[static_cast<size_t>(i)]);
        EXPECT_EQ(g.Rg->ItemIndex(), 0);
    }
}

TEST_F(EffectDialogs, DirectionButtonsMakeASquareWithoutACentreAndOneIsDown)
{
    for (TDirectionButtons* d : {&frmToolEmboss->Directions, &frmToolMotionBlur->Directions}) {
        // Each button's place, in columns and rows of the square.
        struct Place {
            TSpeedButton* Button;
            int Column, Row;
        } places[] = {{d->sbtnLeftup, 0, 0}, {d->sbtnUp, 1, 0},   {d->sbtnRightup, 2, 0},  {d->sbtnRight, 2, 1},
                      {d->sbtnRightdown, 2, 2}, {d->sbtnDown, 1, 2}, {d->sbtnLeftdown, 0, 2}, {d->sbtnLeft, 0, 1}};
        // The grid is measured from three buttons: the top left one gives the origin, its right
        // neighbour the column width, and the one below it the row height. The other places must
        // then follow from these.
        const int left = d->sbtnLeftup->Left(), top = d->sbtnLeftup->Top();
        const int stepX = d->sbtnUp->Left() - left, stepY = d->sbtnLeft->Top() - top;
        // With a step of 0, buttons piled on one spot would satisfy the equations below.
        ASSERT_GT(stepX, 0);
        ASSERT_GT(stepY, 0);
        for (const Place& p : places) {
            SCOPED_TRACE(p.Button->Name());
            EXPECT_EQ(p.Button->Left(), left + p.Column * stepX);
            EXPECT_EQ(p.Button->Top(), top + p.Row * stepY);
            // Sharing one group index above 0 is what makes speed buttons release each other; with
            // 0 each would act alone and not stay down. The top left one, direction 0, is down at
            // the start.
            EXPECT_EQ(p.Button->GroupIndex, d->sbtnLeftup->GroupIndex);
            EXPECT_GT(p.Button->GroupIndex, 0);
            EXPECT_EQ(p.Button->Down(), p.Button == d->sbtnLeftup);
            EXPECT_FALSE(p.Button->Glyph()->Empty());
        }
    }
}

// ---- show

TEST_F(EffectDialogs, ShowResetsTheLabelsDisablesOkAndSendsTheStartRequest)
{
    for (const DialogRow& row : Dialogs()) {
        TfrmTool* f = row.Get();
        SCOPED_TRACE(row.Caption);
        Open(f);
        // The callback has to be set before the start request goes out, so that the end of that
        // run can be reported to the dialog.
        Calls expected = {"SetOnToolProcessed"};
        expected.insert(expected.end(), row.ShowSends.begin(), row.ShowSends.end());
        EXPECT_EQ(recorder.Calls, expected);
        for (const BarRow& b : row.Bars)
            EXPECT_EQ(LabelOf(Find<TLabel>(f, b.Label)), b.Prefix + std::to_string(b.Start));
        EXPECT_FALSE(f->btnOk->Enabled());
        // Plays the editor's notice that the effect's run is over, which is what enables OK. It
        // adds no entry to the recorder. The dialogs that sent no start request react to it in the
        // same way.
        recorder.RunEnded();
        EXPECT_TRUE(f->btnOk->Enabled());
        f->Close();
        EXPECT_FALSE(f->Visible());
    }
}

TEST_F(EffectDialogs, EveryShowStartsAgainFromTheStartValues)
{
    auto* b = frmToolBrightness;
    Open(b);
    Drag(b, b->sbBrightness, 40);
    Drag(b, b->sbContrast, -20);
    // The channel is moved off its start as well as both bars, so the second show has three things
    // to reset.
    Click(b->rbBlue);
    b->Close();
    Open(b);
    EXPECT_EQ(b->sbBrightness->Position(), 0);
    EXPECT_EQ(b->sbContrast->Position(), 0);
    EXPECT_EQ(LabelOf(b->lbBrightness), "Brightness 0");
    EXPECT_TRUE(b->rbColor->Checked());
    EXPECT_FALSE(b->rbBlue->Checked());
    EXPECT_EQ(recorder.Calls, (Calls{"SetOnToolProcessed"})) << "the reset itself sends nothing";
    // Back at 0, releasing the thumb where it started sends nothing.
    Drag(b, b->sbBrightness, 0);
    EXPECT_EQ(recorder.Calls, (Calls{"SetOnToolProcessed"}));
    b->Close();

    auto* n = frmToolAddNoise;
    Open(n);
    // The box starts checked, so this click clears it. The next show must check it again, and its
    // request must carry 1 and not the 0 left here.
    Click(n->cboxColor);
    Drag(n, n->sbLevel, 300);
    n->Close();
    Open(n);
    EXPECT_TRUE(n->cboxColor->Checked());
    EXPECT_EQ(n->sbLevel->Position(), 80);
    EXPECT_EQ(recorder.Calls, (Calls{"SetOnToolProcessed", "Noise(80,1)"}));
    n->Close();

    auto* s = frmToolSharpen;
    Open(s);
    Click(Item(s->rgLevel, 3));
    s->Close();
    Open(s);
    EXPECT_EQ(s->rgLevel->ItemIndex(), 0);
    EXPECT_EQ(recorder.Calls, (Calls{"SetOnToolProcessed", "Sharpen(0)"}));
    s->Close();

    auto* e = frmToolEmboss;
    Open(e);
    ClickSpeedButton(e->Directions.sbtnDown);
    Drag(e, e->sbDeep, 9);
    e->Close();
    Open(e);
    EXPECT_TRUE(e->Directions.sbtnLeftup->Down());
    EXPECT_FALSE(e->Directions.sbtnDown->Down());
    EXPECT_EQ(recorder.Calls, (Calls{"SetOnToolProcessed", "Emboss(1,0)"}));
}

// ---- scrolling

TEST_F(EffectDialogs, ThresholdSendsWhenTheThumbIsReleasedAndOnceForAnArrowClick)
{
    auto* t = frmToolThreshold;
    Open(t);
    // Ends the run the show started, so OK is enabled and the recorder empty, and the changes
    // below can be told from the show's own.
    recorder.RunEnded();
    recorder.Clear();
    Track(t, t->sbThreshold, 170);
    EXPECT_EQ(LabelOf(t->lbThreshold), "Threshold 170") << "the label follows the thumb";
    Track(t, t->sbThreshold, 200);
    EXPECT_EQ(LabelOf(t->lbThreshold), "Threshold 200");
    EXPECT_TRUE(recorder.Calls.empty()) << "nothing is sent while the thumb moves";
    EXPECT_TRUE(t->btnOk->Enabled());
    EndScroll(t, t->sbThreshold);
    EXPECT_EQ(recorder.Calls, (Calls{"Threshold(200)"}));
    EXPECT_FALSE(t->btnOk->Enabled()) << "OK waits for the run of the newest value";

    // Two messages go out here, the step and the end of the scroll, yet one request may result:
    // the release finds 201 already sent.
    Step(t, t->sbThreshold, SB_LINEDOWN);
    EXPECT_EQ(recorder.Calls, (Calls{"Threshold(200)", "Threshold(201)"}));
    EXPECT_EQ(LabelOf(t->lbThreshold), "Threshold 201");
    Step(t, t->sbThreshold, SB_PAGEUP);
    EXPECT_EQ(recorder.Calls.back(), "Threshold(191)") << "a page is 10";

    // Released where it was: nothing, and OK stays as it was.
    recorder.RunEnded();
    recorder.Clear();
    // The thumb leaves 191 and comes back before the release. What counts is the difference from
    // the value last sent, not that the thumb moved.
    Track(t, t->sbThreshold, 150);
    Track(t, t->sbThreshold, 191);
    EndScroll(t, t->sbThreshold);
    EXPECT_TRUE(recorder.Calls.empty());
    EXPECT_TRUE(t->btnOk->Enabled());

    // Steps stop at the ends of the range.
    Drag(t, t->sbThreshold, 255);
    Step(t, t->sbThreshold, SB_LINEDOWN);
    EXPECT_EQ(LabelOf(t->lbThreshold), "Threshold 255");
    EXPECT_EQ(recorder.Calls, (Calls{"Threshold(255)"}));
}

TEST_F(EffectDialogs, EveryBarSendsItsDialogsRequestWithAllPositions)
{
    // One bar of one dialog, the position it is dragged to, and the single request that must
    // follow. To has to differ from the start position, or the release sends nothing. The
    // saturation rows show that its request carries the position plus 100: -40 gives 60, and 100
    // gives 200.
    struct Row {
        TfrmTool* (*Get)();
        const char* Bar;
        int To;
        const char* Sends;
    } rows[] = {
        {[]() -> TfrmTool* { return frmToolSaturation; }, "sbLevel", -40, "Saturation(60)"},
        {[]() -> TfrmTool* { return frmToolSaturation; }, "sbLevel", 100, "Saturation(200)"},
        {[]() -> TfrmTool* { return frmToolMax; }, "sbMaximum", 32, "Maximum(32)"},
        {[]() -> TfrmTool* { return frmToolMid; }, "sbMiddle", 10, "Median(10)"},
        {[]() -> TfrmTool* { return frmToolMin; }, "sbMinimum", 4, "Minimum(4)"},
        {[]() -> TfrmTool* { return frmToolMosaic; }, "sbBlockWidth", 8, "Mosaic(8,5)"},
        {[]() -> TfrmTool* { return frmToolMosaic; }, "sbBlockHeight", 1, "Mosaic(5,1)"},
        {[]() -> TfrmTool* { return frmTool3DGrid; }, "sbBlockHeight", 32, "Grid3D(5,32)"},
        {[]() -> TfrmTool* { return frmToolAddNoise; }, "sbLevel", 800, "Noise(800,1)"},
        {[]() -> TfrmTool* { return frmToolFilmGrain; }, "sbLevel", 15, "FilmGrain(15)"},
        {[]() -> TfrmTool* { return frmToolSplash; }, "sbLevel", 30, "Splash(30)"},
        {[]() -> TfrmTool* { return frmToolTwist; }, "sbLevel", 1, "Twist(1)"},
        {[]() -> TfrmTool* { return frmToolEmboss; }, "sbDeep", 15, "Emboss(15,0)"},
        {[]() -> TfrmTool* { return frmToolMotionBlur; }, "sbLevel", 32, "MotionBlur(32,0)"},
        {[]() -> TfrmTool* { return frmToolColor; }, "sbGreen", -100, "ColorNegative(0,-100,0,0)"},
        {[]() -> TfrmTool* { return frmToolBrightness; }, "sbContrast", 55, "BrightnessContrast(0,55,0)"},
    };
    for (const Row& r : rows) {
        TfrmTool* f = r.Get();
        SCOPED_TRACE(std::string(f->Caption()) + " " + r.Bar + " to " + std::to_string(r.To));
        Open(f);
        // Drops the show's own calls, so the comparison sees what the drag sent. As each row opens
        // the dialog anew, the bars that are not dragged stand at their start values, hence the 5
        // in "Mosaic(8,5)".
        recorder.Clear();
        Drag(f, Find<TScrollBar>(f, r.Bar), r.To);
        EXPECT_EQ(recorder.Calls, (Calls{r.Sends}));
        f->Close();
    }

    // Two bars: the second request carries the first bar's new position too.
    auto* m = frmToolMosaic;
    Open(m);
    Drag(m, m->sbBlockWidth, 12);
    Drag(m, m->sbBlockHeight, 7);
    EXPECT_EQ(recorder.Calls, (Calls{"SetOnToolProcessed", "Mosaic(5,5)", "Mosaic(12,5)", "Mosaic(12,7)"}));
    EXPECT_EQ(LabelOf(m->lbBlockWidth), "Block width 12");
    EXPECT_EQ(LabelOf(m->lbBlockHeight), "Block height 7");
}

TEST_F(EffectDialogs, FisheyeSendsTheExtendedAmountOfTheLevel)
{
    auto* f = frmToolFisheye;
    struct Row {
        int Level;
        long double Amount;
    } rows[] = {{10, 1.29L}, {100, 0.66L}, {1, 1.353L}, {55, 0.975L}};
    Open(f);
    // Compared exactly, as a long double: an amount that had passed through a double would differ
    // from 1.29L where long double is the wider type.
    EXPECT_EQ(recorder.LastFisheye, 1.29L) << "the show sends 1.29 itself";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Level);
        recorder.Clear();
        // A value no level yields, so a request that fails to arrive can't pass on the amount of
        // the row before.
        recorder.LastFisheye = -1;
        // A drag that ends where the bar already stands sends nothing, so the bar is moved away
        // first. For the first row, level 10, it goes to 11 and then back.
        if (r.Level == f->sbLevel->Position())
            Drag(f, f->sbLevel, r.Level == 10 ? 11 : 10);
        Drag(f, f->sbLevel, r.Level);
        // The tolerance leaves room for the last bits of an 80-bit extended value. Working in
        // double would be off by around 1e-16 and fail.
        EXPECT_LE(std::fabs(recorder.LastFisheye - r.Amount), 1e-18L);
    }
}

// ---- choices

TEST_F(EffectDialogs, BrightnessChannelButtonsSendOnlyAChangeWithSomethingToShow)
{
    auto* b = frmToolBrightness;
    Open(b);
    recorder.Clear();
    // Nothing is sent, but the choice is kept: the drag that follows carries channel 1. The third
    // number of the request is 0 for Color, 1 for Red, 2 for Green and 3 for Blue.
    Click(b->rbRed);
    EXPECT_TRUE(b->rbRed->Checked());
    EXPECT_FALSE(b->rbColor->Checked());
    EXPECT_TRUE(recorder.Calls.empty()) << "both bars at 0";
    Drag(b, b->sbBrightness, 20);
    EXPECT_EQ(recorder.Calls, (Calls{"BrightnessContrast(20,0,1)"}));
    Click(b->rbGreen);
    // The second click on Green changes nothing and must add no request, so four requests stand
    // against one drag and four clicks.
    Click(b->rbGreen);
    Click(b->rbBlue);
    Click(b->rbColor);
    EXPECT_EQ(recorder.Calls, (Calls{"BrightnessContrast(20,0,1)", "BrightnessContrast(20,0,2)",
                                     "BrightnessContrast(20,0,3)", "BrightnessContrast(20,0,0)"}));
}

TEST_F(EffectDialogs, CheckBoxesSendOnEveryClick)
{
    auto* c = frmToolColor;
    Open(c);
    Drag(c, c->sbRed, 30);
    Drag(c, c->sbBlue, -70);
    // Two clicks bring the box back to where it was, and each must send, first with 1 and then
    // with 0. Both requests repeat the bar positions 30, 0 and -70.
    Click(c->cboxNegative);
    Click(c->cboxNegative);
    EXPECT_EQ(recorder.Calls, (Calls{"SetOnToolProcessed", "ColorNegative(30,0,0,0)", "ColorNegative(30,0,-70,0)",
                                     "ColorNegative(30,0,-70,1)", "ColorNegative(30,0,-70,0)"}));
    EXPECT_FALSE(c->btnOk->Enabled());
    c->Close();

    auto* n = frmToolAddNoise;
    Open(n);
    Click(n->cboxColor);
    Drag(n, n->sbLevel, 15);
    EXPECT_EQ(recorder.Calls, (Calls{"SetOnToolProcessed", "Noise(80,1)", "Noise(80,0)", "Noise(15,0)"}));
}

TEST_F(EffectDialogs, LevelGroupsSendTheirItemsMode)
{
    auto* s = frmToolSharpen;
    Open(s);
    recorder.Clear();
    // The group starts at item 0, so each click in this order changes the choice. The item's index
    // is not the mode that is sent: "Horizontal" is item 1 but sends 4. For Smooth, below, the two
    // are equal.
    for (int item : {1, 3, 4, 2, 0})
        Click(Item(s->rgLevel, item));
    // "Horizontal" 4, "Vertical" 3, "More" 2, "Normal" 1, "Less" 0.
    EXPECT_EQ(recorder.Calls, (Calls{"Sharpen(4)", "Sharpen(3)", "Sharpen(2)", "Sharpen(1)", "Sharpen(0)"}));
    s->Close();

    auto* m = frmToolSmooth;
    Open(m);
    recorder.Clear();
    for (int item : {2, 1, 0})
        Click(Item(m->rgLevel, item));
    EXPECT_EQ(recorder.Calls, (Calls{"Smooth(2)", "Smooth(1)", "Smooth(0)"}));
}

TEST_F(EffectDialogs, DirectionButtonsSendAChangedDirection)
{
    struct Dialog {
        TfrmTool* Form;
        TDirectionButtons* D;
        TScrollBar* Bar;
        const char* Name;
    } dialogs[] = {{frmToolEmboss, &frmToolEmboss->Directions, frmToolEmboss->sbDeep, "Emboss"},
                   {frmToolMotionBlur, &frmToolMotionBlur->Directions, frmToolMotionBlur->sbLevel, "MotionBlur"}};
    for (const Dialog& d : dialogs) {
        SCOPED_TRACE(d.Name);
        Open(d.Form);
        recorder.RunEnded();
        recorder.Clear();
        const std::string n = d.Name;
        // In the order their index counts, then one pressed again.
        TSpeedButton* order[] = {d.D->sbtnUp, d.D->sbtnRightup, d.D->sbtnRight, d.D->sbtnRightdown,
                                 d.D->sbtnDown, d.D->sbtnLeftdown, d.D->sbtnLeft, d.D->sbtnLeftup};
        Calls expected;
        for (int i = 0; i < 8; ++i) {
            ClickSpeedButton(order[i]);
            EXPECT_TRUE(order[i]->Down());
            expected.push_back(n + "(1," + std::to_string((i + 1) % 8) + ")");
        }
        ClickSpeedButton(d.D->sbtnLeftup);
        EXPECT_EQ(recorder.Calls, expected) << "the button already down sends nothing";
        // Rightdown is direction 4. The drag after it must carry that direction along with the new
        // bar position, giving (6,4) after (1,4).
        ClickSpeedButton(d.D->sbtnRightdown);
        Drag(d.Form, d.Bar, 6);
        expected.push_back(n + "(1,4)");
        expected.push_back(n + "(6,4)");
        EXPECT_EQ(recorder.Calls, expected);
        // OK only once the run for the current depth and direction has ended.
        EXPECT_FALSE(d.Form->btnOk->Enabled());
        recorder.RunEnded();
        EXPECT_TRUE(d.Form->btnOk->Enabled());
        d.Form->Close();
    }
}

// ---- OK and closing

TEST_F(EffectDialogs, OkAppliesAndClosesAndEveryCloseCancels)
{
    auto* t = frmToolTwist;
    Open(t);
    // OK is disabled until the run has ended, so this has to come before the click.
    recorder.RunEnded();
    Click(t->btnOk);
    EXPECT_FALSE(t->Visible());
    // The effect is applied before the close, and the close cancels as it does for any other way
    // out. The order matters: a cancel sent first would come before the picture had taken the
    // effect.
    EXPECT_EQ(recorder.Calls, (Calls{"SetOnToolProcessed", "Twist(10)", "ApplyEffect", "CancelEffect", "ClearOnToolProcessed"}));
    // The callback must be gone after the close, so that a run ending later has no closed dialog
    // to report to.
    EXPECT_FALSE(recorder.Processed);

    Open(t);
    // No RunEnded here: Cancel must work while the start request is still running.
    Click(t->btnCancel);
    EXPECT_FALSE(t->Visible());
    EXPECT_EQ(recorder.Calls, (Calls{"SetOnToolProcessed", "Twist(10)", "CancelEffect", "ClearOnToolProcessed"}));

    // The title bar's close box.
    Open(t);
    SendMessageA(t->Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(t->Visible());
    EXPECT_EQ(recorder.Calls.back(), "ClearOnToolProcessed");
    EXPECT_EQ(recorder.Calls[recorder.Calls.size() - 2], "CancelEffect");
}

TEST_F(EffectDialogs, EscClosesLikeCancel)
{
    auto* m = frmToolMosaic;
    Open(m);
    recorder.RunEnded();
    // Posted and not sent, so that the key passes through the message loop, where a form's dialog
    // keys can be handled, instead of going straight to the window procedure. The upper two bits
    // of the key-up's lParam say that the key was down and is now being released.
    PostMessageA(m->Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageA(m->Handle(), WM_KEYUP, VK_ESCAPE, 0xC0000001);
    // The posted keys lie in this thread's own queue, so the test has to serve messages until the
    // dialog has gone, for 5 seconds at most.
    EXPECT_TRUE(testsupport::WaitServing([&] { return !m->Visible(); }, 5000));
    EXPECT_EQ(recorder.Calls, (Calls{"SetOnToolProcessed", "Mosaic(5,5)", "CancelEffect", "ClearOnToolProcessed"}));
}

TEST_F(EffectDialogs, DialogsWithoutValuesKeepOkDisabledUntilTheirRunEnds)
{
    struct Row {
        TfrmTool* Form;
        const char* Sends;
    } rows[] = {{frmToolSketch, "Sketch()"}, {frmToolCrayon, "Crayon()"}, {frmToolSolarize, "Solarize()"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Sends);
        Open(r.Form);
        EXPECT_EQ(recorder.Calls, (Calls{"SetOnToolProcessed", r.Sends}));
        // An OK now would apply nothing: the run is still going.
        EXPECT_FALSE(r.Form->btnOk->Enabled());
        recorder.RunEnded();
        EXPECT_TRUE(r.Form->btnOk->Enabled());
        Click(r.Form->btnOk);
        EXPECT_EQ(recorder.Calls, (Calls{"SetOnToolProcessed", r.Sends, "ApplyEffect", "CancelEffect", "ClearOnToolProcessed"}));
    }
}

TEST_F(EffectDialogs, ModalShowEndsWithCancel)
{
    auto* s = frmToolSplash;
    // Open is not used, as it shows the dialog without a modal loop, so the recorder is cleared by
    // hand.
    recorder.Clear();
    // Waiting in the queue for the modal loop: the user's click on Cancel.
    PostMessageA(s->btnCancel->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(s->ShowModal(), mrCancel);
    EXPECT_FALSE(s->Visible());
    EXPECT_EQ(recorder.Calls, (Calls{"SetOnToolProcessed", "Splash(10)", "CancelEffect", "ClearOnToolProcessed"}));
    // Centred on the form that opened it.
    const int cx = s->Left() + s->Width() / 2, cy = s->Top() + s->Height() / 2;
    // One pixel of leeway, because halving an odd width or height drops the half.
    EXPECT_NEAR(cx, frmHost->Left() + frmHost->Width() / 2, 1);
    EXPECT_NEAR(cy, frmHost->Top() + frmHost->Height() / 2, 1);
}

} // namespace
