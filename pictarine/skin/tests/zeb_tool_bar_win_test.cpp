// The skinned tool bar on the screen: a stored layout's look and colours in
// the order stored, and its checked buttons drawn as boxes in those colours,
// a disabled one greyed, a plain one left to the tool bar.
#include "skin/zeb_controls_win.h"
#include "skin/zeb_tool_bar_win.h"

#include "forms/application_win.h"
#include "forms/form_win.h"
#include "forms/layout_reader.h"
#include "testsupport/forms_grab_win.h"
#include "testsupport/forms_wait_win.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <windows.h>

namespace {

// The order of the tool bar's properties matters. UIStyle sets the transparency and the colours,
// so it overrides the Transparent stored before it, while ButtonDownColor comes after it and is
// kept. 14789779 is 0xE1AC93.
const char* const kLayout = R"(
object frmBar: TfrmBar
  Caption = 'Tool bar'
  ClientWidth = 300
  ClientHeight = 120
  object tbarMain: TzebToolBar
    Align = alTop
    Height = 30
    ButtonWidth = 60
    ButtonHeight = 26
    ShowCaptions = True
    Transparent = True
    UIStyle = WinXP
    ButtonDownColor = 14789779
    object btnOn: TToolButton
      Caption = 'On'
      Style = tbsCheck
      Down = True
    end
    object btnOff: TToolButton
      Caption = 'Off'
      Style = tbsCheck
      Down = True
      Enabled = False
    end
    object btnPlain: TToolButton
      Caption = 'Plain'
    end
  end
end
)";

class TfrmBar : public TForm {
public:
    // The class name the layout's first line gives the form.
    const char* ClassName() const override { return "TfrmBar"; }
    TzebToolBar* tbarMain = nullptr;
    TToolButton *btnOn = nullptr, *btnOff = nullptr, *btnPlain = nullptr;
    explicit TfrmBar(TComponent* Owner) : TForm(Owner)
    {
        // Ties the names in the layout to the members. Each field has to be entered before
        // LoadLayoutText runs, which fills the pointers; once the constructor returns they can be
        // used.
        TLayoutBinding b;
        b.Field("tbarMain", tbarMain);
        b.Field("btnOn", btnOn);
        b.Field("btnOff", btnOff);
        b.Field("btnPlain", btnPlain);
        LoadLayoutText(kLayout, "TFRMBAR", b);
    }
};

class SkinToolBar : public ::testing::Test {
protected:
    // Runs once, before the first test. The layout names its controls by class, so the classes
    // must be registered before a form is loaded.
    static void SetUpTestSuite()
    {
        RegisterStandardControls();
        RegisterSkinControls();
    }
};

TEST_F(SkinToolBar, MadeInCodeItIsFlatInItsOwnersLook)
{
    TzebToolBar bar(nullptr);
    EXPECT_TRUE(bar.Flat);
    EXPECT_FALSE(bar.Transparent());
    EXPECT_EQ(bar.UIStyle(), TzebUIStyle::DeepBlue);
    EXPECT_EQ(bar.Look().ButtonColor, 0xEFEFEF);
    // Choosing a style later changes the transparency too: DeepBlue is opaque, Protein is not.
    bar.SetUIStyle(TzebUIStyle::Protein);
    EXPECT_TRUE(bar.Transparent());
}

TEST_F(SkinToolBar, CheckedButtonsAreBoxesInTheLooksColours)
{
    TfrmBar form(Application);
    TzebToolBar* bar = form.tbarMain;
    // The look overwrote the stored Transparent; the later colour holds.
    EXPECT_EQ(bar->UIStyle(), TzebUIStyle::WinXP);
    // The layout stored True; WinXP's look made it False.
    EXPECT_FALSE(bar->Transparent());
    EXPECT_EQ(bar->Look().ButtonColor, 0xEFD3C6);
    EXPECT_EQ(bar->Look().ButtonBorderColor, 0xC66931);
    EXPECT_EQ(bar->Look().ButtonDownColor, 14789779);
    // The form has to be on the screen before the buttons' places and pixels can be read.
    form.Show();
    TBitmap shown;
    // TB_GETRECT takes a button's command, not its index, and answers in the tool bar's client
    // coordinates, the same ones the grabbed picture uses.
    auto rectOf = [&](TToolButton* b) {
        RECT r{};
        SendMessageW(bar->Handle(), TB_GETRECT, static_cast<WPARAM>(b->Command()), reinterpret_cast<LPARAM>(&r));
        return r;
    };
    const RECT on = rectOf(form.btnOn), off = rectOf(form.btnOff), plain = rectOf(form.btnPlain);
    // Painting comes with later messages, so the picture is grabbed again until a point just
    // inside the first button's outline has the box colour. The last grab stays in shown.
    ASSERT_TRUE(testsupport::WaitServing(
        [&] {
            testsupport::GrabClient(bar->Handle(), shown);
            // The width is tested first, so that no pixel is read from an empty picture.
            return shown.Width() > 0 && testsupport::ShownAt(shown, on.left + 3, on.top + 3) == 0xEFD3C6;
        },
        10000));
    // Reads from that one grab, so the checks below all look at the same moment.
    auto at = [&](int x, int y) { return testsupport::ShownAt(shown, x, y); };
    EXPECT_EQ(at(on.left, (on.top + on.bottom) / 2), 0xC66931);
    // A RECT's right and bottom lie just outside the button, so the last column is right - 1.
    EXPECT_EQ(at(on.right - 1, on.top + 3), 0xC66931);
    // The box has the button colour, not the down colour: a checked button that is neither hot nor
    // pressed is raised.
    EXPECT_EQ(at(on.right - 3, on.bottom - 3), 0xEFD3C6);
    // The disabled one: the box, its caption in grey and none in black.
    EXPECT_EQ(at(off.left + 3, off.top + 3), 0xEFD3C6);
    // Counts exact matches one pixel in from the edges, which keeps the outline out. The caption
    // checks ask only for more than 5 pixels, as the number depends on the font.
    auto count = [&](const RECT& r, TColor c) {
        int n = 0;
        for (int y = r.top + 1; y < r.bottom - 1; ++y)
            for (int x = r.left + 1; x < r.right - 1; ++x)
                n += at(x, y) == c;
        return n;
    };
    EXPECT_GT(count(off, 0x808080), 5);
    EXPECT_EQ(count(off, 0x000000), 0);
    EXPECT_GT(count(on, 0x000000), 5);
    // The plain button has no box.
    EXPECT_EQ(count(plain, 0xEFD3C6), 0);
    EXPECT_NE(at(plain.left, (plain.top + plain.bottom) / 2), 0xC66931);
}

} // namespace
