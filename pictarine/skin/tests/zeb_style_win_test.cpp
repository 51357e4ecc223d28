// Looks taken from the form's TzebForm, and passed on by containers to the
// skinned controls directly in them.
#include "skin/zeb_style_win.h"

#include "skin/zeb_controls_win.h"
#include "skin/zeb_draw_win.h"
#include "skin/zeb_menu_draw_win.h"
#include "skin/zeb_file_theme.h"
#include "skin/zeb_skinned.h"

#include "forms/application_win.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Follows a look from the TzebForm on a form down to the skinned children of a container, then
// checks the drawing and menu helpers used with it. Controls get an owner in their constructor and
// a place through SetParent, and several checks rest on the difference between the two. Two helper
// controls make the effects visible: one logs the setters called on it, the other paints pixels
// that encode their own coordinates. Canvases are filled with this grey first, so a pixel still
// grey was not drawn on.
constexpr TColor kGrey = 0x808080;

// A control with a look: it records each setter as it is called.
class TSkinnedProbe : public TControl, public IzebSkinned {
public:
    using TControl::TControl;
    TzebUIStyle UIStyle() const override { return FStyle; }
    void SetUIStyle(TzebUIStyle Value) override
    {
        FStyle = Value;
        Calls.push_back("UIStyle");
    }
    TzebFileTheme* FileTheme() const override { return FTheme; }
    void SetFileTheme(TzebFileTheme* Value) override
    {
        FTheme = Value;
        Calls.push_back("FileTheme");
    }
    // Setter names in the order they were called. Nothing clears the list, so a probe suits one
    // application of a look.
    std::vector<std::string> Calls;

private:
    // Differs from the WinXP that the test applies, so a look that never arrived would show.
    TzebUIStyle FStyle = TzebUIStyle::MacOS;
    TzebFileTheme* FTheme = nullptr;
};

TEST(LookOfANewControl, ComesFromTheTzebFormAmongTheFormsControls)
{
    TForm form(Application);
    EXPECT_EQ(GetFormUIStyle(&form), TzebUIStyle::DeepBlue); // none yet
    // Placed on the form before the TzebForm, so the search has to go past a control of another
    // class.
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    auto* zeb = new TzebForm(&form);
    // Not the DeepBlue fallback, so each answer below tells whether the TzebForm was found.
    zeb->Look.UIStyle = TzebUIStyle::Protein;
    EXPECT_EQ(GetFormUIStyle(&form), TzebUIStyle::DeepBlue); // owned, but not among the form's controls
    zeb->SetParent(&form);
    EXPECT_EQ(GetFormUIStyle(&form), TzebUIStyle::Protein);

    // A component that is no form and a null pointer both get the fallback look.
    TComponent notAForm(nullptr);
    EXPECT_EQ(GetFormUIStyle(&notAForm), TzebUIStyle::DeepBlue);
    EXPECT_EQ(GetFormUIStyle(nullptr), TzebUIStyle::DeepBlue);
}

TEST(LookOfChildren, EachSkinnedChildGetsTheThemeThenTheLook)
{
    TForm form(Application);
    auto* container = new TPanel(&form);
    container->SetParent(&form);
    auto* a = new TSkinnedProbe(&form);
    a->SetParent(container);
    auto* plain = new TPanel(&form);
    plain->SetParent(container);
    // Has the same owner as the other probes but sits one level deeper, inside a control without a
    // look.
    auto* nested = new TSkinnedProbe(&form);
    nested->SetParent(plain);
    auto* b = new TSkinnedProbe(&form);
    b->SetParent(container);
    TzebFileTheme theme(nullptr);

    ApplyStyleToChildren(container, TzebUIStyle::WinXP, &theme);
    for (TSkinnedProbe* c : {a, b}) {
        // Comparing the whole list proves the order and also that each setter ran exactly once.
        EXPECT_EQ(c->Calls, (std::vector<std::string>{"FileTheme", "UIStyle"}));
        EXPECT_EQ(c->UIStyle(), TzebUIStyle::WinXP);
        EXPECT_EQ(c->FileTheme(), &theme);
    }
    EXPECT_TRUE(nested->Calls.empty()); // only the direct children
    ApplyStyleToChildren(nullptr, TzebUIStyle::WinXP, nullptr);

    // The answer depends on both control and name: a skinned control says no to Caption, and a
    // plain panel says no to UIStyle.
    EXPECT_TRUE(IsPublishedProp(a, "UIStyle"));
    EXPECT_TRUE(IsPublishedProp(a, "FileTheme"));
    EXPECT_FALSE(IsPublishedProp(a, "Caption"));
    EXPECT_FALSE(IsPublishedProp(plain, "UIStyle"));
    EXPECT_FALSE(IsPublishedProp(nullptr, "UIStyle"));
}

TEST(ControlBorder, FramesTheWholeWindowAndOnePixelInside)
{
    TForm form(Application);
    form.SetBounds(50, 50, 200, 150);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(10, 10, 50, 30);
    form.Show();
    // Sends the form's pending WM_PAINT now, so that it comes before the border is drawn and not
    // over it.
    UpdateWindow(form.Handle());
    // The panel is 50 by 30, so its last pixel is 49,29 and the inner frame runs from 1,1 to
    // 48,28. Corners and points along the edges are sampled for both frames.
    struct Probe {
        int x, y;
        TColor colour;
    } probes[] = {
        {0, 0, 0x0000FF}, {49, 29, 0x0000FF}, {25, 0, 0x0000FF}, {0, 15, 0x0000FF},
        {1, 1, 0xFF0000}, {48, 28, 0xFF0000}, {25, 1, 0xFF0000}, {48, 15, 0xFF0000},
    };
    DrawControlBorder(panel, 0x0000FF, 0xFF0000, true);
    // A window DC has its origin at the window's top left corner, not the client area's, which
    // matches the probe coordinates. It must go back through ReleaseDC.
    HDC dc = GetWindowDC(panel->Handle());
    for (const Probe& p : probes)
        EXPECT_EQ(static_cast<TColor>(GetPixel(dc, p.x, p.y)), p.colour) << p.x << "," << p.y;
    // Without the inner frame its pixels are the panel's again once it repaints.
    RedrawWindow(panel->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    // Green this time, so a pixel left from the first border cannot pass for the new one.
    DrawControlBorder(panel, 0x00FF00, 0xFF0000, false);
    EXPECT_EQ(static_cast<TColor>(GetPixel(dc, 0, 0)), 0x00FF00);
    // Tests only that the inner colour is absent, since the panel's own colour is not fixed here.
    EXPECT_NE(static_cast<TColor>(GetPixel(dc, 1, 1)), 0xFF0000);
    ReleaseDC(panel->Handle(), dc);
}

// A parent that paints a known pattern into the device context it is given:
// each pixel's red and green are its x and y; it erases to blue first.
class TPatternParent : public TPanel {
public:
    using TPanel::TPanel;
    int Erases = 0, Paints = 0;

protected:
    // An ordinary WM_PAINT has 0 in WParam and goes on to TPanel. Only messages that bring a
    // device context are counted and painted here, so the counters record requests to draw into
    // someone else's canvas.
    LRESULT WndProc(UINT Msg, WPARAM WParam, LPARAM LParam) override
    {
        HDC dc = reinterpret_cast<HDC>(WParam);
        if (Msg == WM_ERASEBKGND && dc) {
            ++Erases;
            RECT all{0, 0, 200, 200};
            // Black has no blue in it while the pattern has 0x80, so a pixel erased but not
            // painted matches neither pattern nor grey.
            FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            // A nonzero result tells the sender that the background has been erased.
            return 1;
        }
        if (Msg == WM_PAINT && dc) {
            ++Paints;
            // Holds only if each paint had its own erase: a second paint without one would compare
            // 1 with 2.
            EXPECT_EQ(Erases, Paints); // erased first
            // Paints from its own 0,0, leaving it to the caller to shift the origin. Red and green
            // hold a byte each, enough for the 100 by 60 parent.
            for (int y = 0; y < ClientHeight(); ++y)
                for (int x = 0; x < ClientWidth(); ++x)
                    SetPixelV(dc, x, y, RGB(x, y, 0x80));
            return 0;
        }
        return TPanel::WndProc(Msg, WParam, LParam);
    }
};

TEST(ParentBackground, ShowsThePartOfTheParentUnderTheControl)
{
    TForm form(Application);
    auto* parent = new TPatternParent(&form);
    parent->SetParent(&form);
    parent->SetBounds(0, 0, 100, 60);
    auto* child = new TPanel(&form);
    child->SetParent(parent);
    struct Case {
        const char* what;
        // The second case leaves only the control's first 10 columns and 5 rows over the 100 by 60
        // parent.
        int left, top;
    } cases[] = {{"inside", 30, 20}, {"over the right and bottom edges", 90, 55}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        child->SetBounds(c.left, c.top, 20, 10);
        TBitmap out;
        out.SetPixelFormat(pf24bit);
        out.SetSize(20, 10);
        FillRectColor(*out.Canvas(), Rect(0, 0, 20, 10), kGrey);
        DrawParentBackground(child, *out.Canvas());
        int wrong = 0;
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 20; ++x) {
                const int px = c.left + x, py = c.top + y;
                const bool under = px < parent->ClientWidth() && py < parent->ClientHeight();
                // With the control at 30,20, canvas pixel 3,2 must be RGB(33, 22, 0x80). Pixels
                // beyond the parent's client area must keep the grey they were filled with.
                const TColor want = under ? static_cast<TColor>(RGB(px, py, 0x80)) : kGrey;
                wrong += out.Canvas()->Pixel(x, y) != want;
            }
        }
        EXPECT_EQ(wrong, 0);
        // The canvas's own origin and clipping are back.
        out.Canvas()->SetPixel(19, 9, 0x00FF00);
        // The last pixel lies beyond the parent in the second case, so leftover clipping or a
        // shifted origin would lose this write.
        EXPECT_EQ(out.Canvas()->Pixel(19, 9), 0x00FF00);
    }
    // One paint for each of the two cases, so a single call does not paint the parent twice.
    EXPECT_EQ(parent->Paints, 2);

    // Without a parent nothing is drawn.
    TPanel loose(nullptr);
    TBitmap out;
    out.SetPixelFormat(pf24bit);
    out.SetSize(4, 4);
    FillRectColor(*out.Canvas(), Rect(0, 0, 4, 4), kGrey);
    DrawParentBackground(&loose, *out.Canvas());
    DrawParentBackground(nullptr, *out.Canvas());
    EXPECT_EQ(out.Canvas()->Pixel(1, 1), kGrey);
}

TEST(MenuHandlers, ReachEverySubItem)
{
    TComponent owner(nullptr);
    auto* root = new TMenuItem(&owner);
    auto* a = new TMenuItem(&owner);
    auto* a1 = new TMenuItem(&owner);
    auto* b = new TMenuItem(&owner);
    root->Add(a);
    a->Add(a1);
    root->Add(b);
    int measured = 0, drawn = 0;
    // The handlers only count, which is why they can be called below with a null canvas.
    SetMenuItemHandlers(root, [&](TObject*, TCanvas*, int&, int&) { ++measured; },
                        [&](TObject*, TCanvas*, const TRect&, bool) { ++drawn; });
    int w = 0, h = 0;
    for (TMenuItem* item : {root, a, a1, b}) {
        // Stops the test if a handler is missing, because the lines below call both.
        ASSERT_TRUE(item->OnMeasureItem);
        ASSERT_TRUE(item->OnDrawItem);
        item->OnMeasureItem(item, nullptr, w, h);
        item->OnDrawItem(item, nullptr, TRect{}, false);
    }
    // The root itself, its two items and the nested one: the handlers go on the starting item as
    // well as on those below it.
    EXPECT_EQ(measured, 4);
    EXPECT_EQ(drawn, 4);
    // A null root is accepted, with nothing to set.
    SetMenuItemHandlers(nullptr, nullptr, nullptr);
}

TEST(FormActiveOnWindows, AFormWithoutHandleIsNotActive)
{
    // Not the main form: a form whose window was never made is not the
    // active window, whether or not the application is.
    TForm form(Application);
    // Neither Show nor Handle has been called on this form, unlike in the border test.
    EXPECT_FALSE(IsFormActive(&form));
}

} // namespace
