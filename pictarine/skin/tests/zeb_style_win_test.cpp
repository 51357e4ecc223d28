// Looks taken from the form's TzebForm, and passed on by containers to the
// skinned controls directly in them.
#include "skin/zeb_style_win.h"

#include "skin/zeb_controls_win.h"
#include "skin/zeb_draw_win.h"
#include "skin/zeb_file_theme.h"
#include "skin/zeb_skinned.h"

#include "forms/application_win.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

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
    std::vector<std::string> Calls;

private:
    TzebUIStyle FStyle = TzebUIStyle::MacOS;
    TzebFileTheme* FTheme = nullptr;
};

TEST(LookOfANewControl, ComesFromTheTzebFormAmongTheFormsControls)
{
    TForm form(Application);
    EXPECT_EQ(GetFormUIStyle(&form), TzebUIStyle::DeepBlue); // none yet
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    auto* zeb = new TzebForm(&form);
    zeb->Look.UIStyle = TzebUIStyle::Protein;
    EXPECT_EQ(GetFormUIStyle(&form), TzebUIStyle::DeepBlue); // owned, but not among the form's controls
    zeb->SetParent(&form);
    EXPECT_EQ(GetFormUIStyle(&form), TzebUIStyle::Protein);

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
    auto* nested = new TSkinnedProbe(&form);
    nested->SetParent(plain);
    auto* b = new TSkinnedProbe(&form);
    b->SetParent(container);
    TzebFileTheme theme(nullptr);

    ApplyStyleToChildren(container, TzebUIStyle::WinXP, &theme);
    for (TSkinnedProbe* c : {a, b}) {
        EXPECT_EQ(c->Calls, (std::vector<std::string>{"FileTheme", "UIStyle"}));
        EXPECT_EQ(c->UIStyle(), TzebUIStyle::WinXP);
        EXPECT_EQ(c->FileTheme(), &theme);
    }
    EXPECT_TRUE(nested->Calls.empty()); // only the direct children
    ApplyStyleToChildren(nullptr, TzebUIStyle::WinXP, nullptr);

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
    UpdateWindow(form.Handle());
    struct Probe {
        int x, y;
        TColor colour;
    } probes[] = {
        {0, 0, 0x0000FF}, {49, 29, 0x0000FF}, {25, 0, 0x0000FF}, {0, 15, 0x0000FF},
        {1, 1, 0xFF0000}, {48, 28, 0xFF0000}, {25, 1, 0xFF0000}, {48, 15, 0xFF0000},
    };
    DrawControlBorder(panel, 0x0000FF, 0xFF0000, true);
    HDC dc = GetWindowDC(panel->Handle());
    for (const Probe& p : probes)
        EXPECT_EQ(static_cast<TColor>(GetPixel(dc, p.x, p.y)), p.colour) << p.x << "," << p.y;
    // Without the inner frame its pixels are the panel's again once it repaints.
    RedrawWindow(panel->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    DrawControlBorder(panel, 0x00FF00, 0xFF0000, false);
    EXPECT_EQ(static_cast<TColor>(GetPixel(dc, 0, 0)), 0x00FF00);
    EXPECT_NE(static_cast<TColor>(GetPixel(dc, 1, 1)), 0xFF0000);
    ReleaseDC(panel->Handle(), dc);
}

} // namespace
