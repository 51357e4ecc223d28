// Tool bar, splitter, radio group, speed buttons and image list, built from a
// layout and driven by mouse and button messages.
#include "forms/application_win.h"
#include "forms/ext_controls_win.h"
#include "forms/form_win.h"
#include "forms/menus_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds two forms from layout text and drives them with mouse and button messages sent straight
// to the native windows. Handlers log what fired and with which value, and the tests compare that
// log and the controls' state. The painting tests show the form, force a repaint that finishes
// before the call returns, and read single pixels back; the image list tests need no form and work
// on bitmaps in memory. The order of siblings matters in this layout: pnlLeft is aligned before
// splLeft, which puts the splitter at the panel's right edge, 100.
const char* kLayout = R"(object frmExt: TfrmExt
  Width = 500
  Height = 300
  object tbMain: TToolBar
    ShowCaptions = True
    ButtonWidth = 60
    object btnGrid: TToolButton
      Caption = 'Grid'
      Style = tbsCheck
      Grouped = True
      OnClick = ViewClick
    end
    object btnList: TToolButton
      Caption = 'List'
      Style = tbsCheck
      Grouped = True
      OnClick = ViewClick
    end
  end
  object pnlLeft: TPanel
    Align = alLeft
    Width = 100
  end
  object splLeft: TSplitter
    Align = alLeft
    Width = 4
    MinSize = 50
    OnMoved = SplitterMoved
  end
  object pnlRest: TPanel
    Align = alClient
    object rgPos: TRadioGroup
      Left = 8
      Top = 8
      Width = 150
      Height = 90
      Caption = 'Position'
      Items.Strings = (
        'Leftup'
        'Rightdown'
        'Center')
      ItemIndex = 1
      OnClick = PosClick
    end
    object sbPortrait: TSpeedButton
      Left = 200
      Top = 8
      GroupIndex = 1
      Down = True
      Caption = 'P'
    end
    object sbLandscape: TSpeedButton
      Left = 230
      Top = 8
      GroupIndex = 1
      Caption = 'L'
    end
  end
end
)";

class TfrmExt : public TForm {
public:
    const char* ClassName() const override { return "TfrmExt"; }
    TToolBar* tbMain = nullptr;
    TToolButton* btnGrid = nullptr;
    TToolButton* btnList = nullptr;
    TPanel* pnlLeft = nullptr;
    TSplitter* splLeft = nullptr;
    TRadioGroup* rgPos = nullptr;
    TSpeedButton* sbPortrait = nullptr;
    TSpeedButton* sbLandscape = nullptr;
    std::vector<std::string> log;

    explicit TfrmExt(TComponent* Owner) : TForm(Owner)
    {
        // Only the controls the tests touch are bound; pnlRest is created from the text as well
        // but gets no pointer.
        TLayoutBinding b;
        b.Field("tbMain", tbMain);
        b.Field("btnGrid", btnGrid);
        b.Field("btnList", btnList);
        b.Field("pnlLeft", pnlLeft);
        b.Field("splLeft", splLeft);
        b.Field("rgPos", rgPos);
        b.Field("sbPortrait", sbPortrait);
        b.Field("sbLandscape", sbLandscape);
        b.Event("ViewClick", this, &TfrmExt::ViewClick);
        b.Event("SplitterMoved", this, &TfrmExt::SplitterMoved);
        b.Event("PosClick", this, &TfrmExt::PosClick);
        LoadLayoutText(kLayout, "TFRMEXT", b);
    }
    // Both tool buttons share this handler, so the entry tells them apart by the sender's name.
    // The cast holds as long as the handler is bound to components only.
    void ViewClick(TObject* Sender) { log.push_back("view:" + static_cast<TComponent*>(Sender)->Name()); }
    // Logs the width the panel already has when the event fires, so the entry shows that the
    // resize came first.
    void SplitterMoved(TObject*) { log.push_back("moved:" + std::to_string(pnlLeft->Width())); }
    void PosClick(TObject*) { log.push_back("pos:" + std::to_string(rgPos->ItemIndex())); }
};

// The button names pmModes before the menu appears in the text, so the reference has to be
// resolved after the menu has been created.
const char* kDropDownLayout = R"(object frmDrop: TfrmDrop
  Width = 300
  Height = 200
  object tbDrop: TToolBar
    ShowCaptions = True
    ButtonWidth = 80
    object btnMode: TToolButton
      Caption = 'Mode'
      Style = tbsDropDown
      DropdownMenu = pmModes
      OnClick = ModeClick
    end
  end
  object pmModes: TPopupMenu
    object miOne: TMenuItem
      Caption = 'One'
    end
  end
end
)";

// Timer callbacks are stdcall: a named function, so that the 32-bit build
// takes it.
void CALLBACK EndMenuOnTimer(HWND, UINT, UINT_PTR Id, DWORD)
{
    // A timer without a window gets its id from the system, so the id is taken from the callback.
    // The timer would go on firing every 50 ms if it were not stopped here.
    KillTimer(nullptr, Id);
    EndMenu();
}

class TfrmDrop : public TForm {
public:
    const char* ClassName() const override { return "TfrmDrop"; }
    TToolBar* tbDrop = nullptr;
    TToolButton* btnMode = nullptr;
    TPopupMenu* pmModes = nullptr;
    std::vector<std::string> log;

    explicit TfrmDrop(TComponent* Owner) : TForm(Owner)
    {
        TLayoutBinding b;
        b.Field("tbDrop", tbDrop);
        b.Field("btnMode", btnMode);
        b.Field("pmModes", pmModes);
        b.Event("ModeClick", this, &TfrmDrop::ModeClick);
        // The load comes before OnPopup is set, because pmModes is null until then.
        LoadLayoutText(kDropDownLayout, "TFRMDROP", b);
        // The menu is taken down again at once, so that no test waits in it.
        pmModes->OnPopup = [this](TObject*) {
            log.push_back("menu");
            // An open popup menu runs its own message loop, which delivers this timer. Without it
            // the message that opens the menu would not return until somebody closed the menu.
            SetTimer(nullptr, 0, 50, EndMenuOnTimer);
        };
    }
    void ModeClick(TObject*) { log.push_back("click"); }
};

class FormsExtControls : public ::testing::Test {
protected:
    // The layout's class names must be known before SetUp loads the first form.
    static void SetUpTestSuite() { RegisterStandardControls(); }
    void SetUp() override
    {
        form = new TfrmExt(Application);
        form->AfterConstruction();
    }
    void TearDown() override { delete form; }
    // Clicks the middle of a button the way a mouse would, with press and release at the same
    // point so that the tool bar takes them as one click.
    void ClickToolButton(TToolButton* b)
    {
        RECT r;
        // TB_GETRECT looks the button up by its command id and not by its index, and gives a
        // rectangle in the tool bar's client coordinates, which the mouse messages use too.
        SendMessageA(form->tbMain->Handle(), TB_GETRECT, static_cast<WPARAM>(b->Command()), reinterpret_cast<LPARAM>(&r));
        LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        SendMessageA(form->tbMain->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(form->tbMain->Handle(), WM_LBUTTONUP, 0, at);
    }
    TfrmExt* form = nullptr;
};

TEST_F(FormsExtControls, GroupedToolButtonsCheckOneAtATime)
{
    form->Show();
    ASSERT_EQ(form->tbMain->ButtonCount(), 2);
    ClickToolButton(form->btnGrid);
    EXPECT_TRUE(form->btnGrid->Down());
    // Checking the second button must release the first. Only the clicked button fires, so the log
    // gets one entry per click.
    ClickToolButton(form->btnList);
    EXPECT_TRUE(form->btnList->Down());
    EXPECT_FALSE(form->btnGrid->Down());
    EXPECT_EQ(form->log, (std::vector<std::string>{"view:btnGrid", "view:btnList"}));
}

TEST_F(FormsExtControls, SplitterResizesItsNeighbourWithinTheMinimum)
{
    EXPECT_EQ(form->splLeft->Left(), 100);
    // The second drag starts from the 120 the first one left: 120 - 100 would be 20, which the
    // MinSize of 50 stops.
    struct Drag {
        int dx;
        int expected;
    } drags[] = {{20, 120}, {-100, 50}};
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.dx);
        HWND s = form->splLeft->Handle();
        SendMessageA(s, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 10));
        // A leftward drag ends at a negative coordinate, 1 - 100 = -99, which is packed into 16
        // bits as 65437 and has to be read back as signed. The release below carries the same
        // point, so it adds no movement of its own.
        SendMessageA(s, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(static_cast<short>(1 + d.dx)), 10));
        SendMessageA(s, WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(static_cast<short>(1 + d.dx)), 10));
        EXPECT_EQ(form->pnlLeft->Width(), d.expected);
        EXPECT_EQ(form->splLeft->Left(), d.expected);
    }
    EXPECT_EQ(form->log, (std::vector<std::string>{"moved:120", "moved:50"}));
}

TEST_F(FormsExtControls, RadioGroupFiresOnlyAfterLoading)
{
    EXPECT_EQ(form->rgPos->ItemIndex(), 1);
    EXPECT_TRUE(form->log.empty()); // the stored index fired nothing
    // The group's buttons are its child controls in the order of the items, so index 2 is
    // 'Center'.
    TControl* third = form->rgPos->Controls(2);
    SendMessageA(third->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(form->rgPos->ItemIndex(), 2);
    // Setting the index from code fires the event just as a click does. The native buttons are
    // asked directly below, to show that the old mark was taken away as well.
    form->rgPos->SetItemIndex(0);
    EXPECT_EQ(SendMessageA(form->rgPos->Controls(0)->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(form->rgPos->Controls(2)->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(form->log, (std::vector<std::string>{"pos:2", "pos:0"}));
}

TEST_F(FormsExtControls, RadioGroupFillsItsInside)
{
    // The form clips its children out of its own painting, so nothing else
    // paints where the group's buttons leave its inside free.
    form->Show();
    HWND group = form->rgPos->Handle();
    // The form has to be visible and fully painted before its pixels are read; RDW_ALLCHILDREN
    // includes the group and its buttons in this repaint.
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    HDC dc = GetDC(group);
    // This point is 4 pixels in from the right edge at half height, (146, 45) in a group of 150 by
    // 90: inside the frame and clear of the buttons' text.
    const COLORREF inside = GetPixel(dc, form->rgPos->Width() - 4, form->rgPos->Height() / 2);
    ReleaseDC(group, dc);
    EXPECT_EQ(inside, static_cast<COLORREF>(ColorToRGB(form->rgPos->Parent()->Color())));
}

TEST_F(FormsExtControls, FlatToolBarShowsItsParentsColourBehindItsButtons)
{
    // A flat tool bar leaves its background to its parent, which must paint
    // it also when it paints itself double-buffered.
    for (bool buffered : {false, true}) {
        SCOPED_TRACE(buffered ? "double-buffered parent" : "direct parent");
        // Set while the form is hidden, so each round shows and paints it from the start in its
        // own mode.
        form->SetDoubleBuffered(buffered);
        form->Show();
        HWND bar = form->tbMain->Handle();
        RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        HDC dc = GetDC(bar);
        // Near the bar's right end, past its two buttons of 60 pixels, there is only background.
        const COLORREF behind = GetPixel(dc, form->tbMain->Width() - 4, form->tbMain->Height() / 2);
        ReleaseDC(bar, dc);
        EXPECT_EQ(behind, static_cast<COLORREF>(ColorToRGB(form->Color())));
        form->Hide();
    }
}

TEST_F(FormsExtControls, DropDownButtonClicksOnItsFaceAndOpensItsMenuOnTheArrow)
{
    auto* drop = new TfrmDrop(Application);
    drop->AfterConstruction();
    drop->Show();
    HWND bar = drop->tbDrop->Handle();
    RECT r;
    // The rectangle is read once, since neither click moves the button.
    SendMessageA(bar, TB_GETRECT, static_cast<WPARAM>(drop->btnMode->Command()), reinterpret_cast<LPARAM>(&r));
    // A tbsDropDown button has two parts. 6 pixels from the left lies on its face, 4 pixels from
    // the right lies on the arrow.
    const struct {
        const char* part;
        int x;
        const char* logged;
    } cases[] = {
        {"face", r.left + 6, "click"},
        {"arrow", r.right - 4, "menu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        drop->log.clear();
        const LPARAM at = MAKELPARAM(c.x, (r.top + r.bottom) / 2);
        SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(bar, WM_LBUTTONUP, 0, at);
        // Handles whatever the click left in the queue before the log is read. The log must then
        // hold exactly one entry: the arrow does not click, and the face opens no menu.
        Application->ProcessMessages();
        EXPECT_EQ(drop->log, std::vector<std::string>{c.logged});
    }
    // This form is not the fixture's, so the test deletes it. The checks above are EXPECTs, which
    // do not leave the test early, so this line is reached even when one fails.
    delete drop;
}

TEST_F(FormsExtControls, SpeedButtonGroupKeepsOneDown)
{
    EXPECT_TRUE(form->sbPortrait->Down());
    // Both buttons have GroupIndex 1, so pressing one releases the other, which the layout had
    // stored as down.
    form->sbLandscape->Click();
    EXPECT_TRUE(form->sbLandscape->Down());
    EXPECT_FALSE(form->sbPortrait->Down());
    form->sbLandscape->Click(); // without AllowAllUp the last one stays down
    EXPECT_TRUE(form->sbLandscape->Down());
}

TEST(ImageList, StripsSplitIntoCellsAndCopyOut)
{
    TBitmap strip;
    strip.SetPixelFormat(pf24bit);
    strip.SetSize(32, 16);
    strip.Canvas()->Brush()->SetColor(clRed);
    strip.Canvas()->FillRect(Rect(0, 0, 16, 16));
    strip.Canvas()->Brush()->SetColor(clBlue);
    strip.Canvas()->FillRect(Rect(16, 0, 32, 16));
    TImageList list(nullptr);
    list.SetSize(16, 16);
    // A strip 32 wide holds two cells of 16. Add returns the index of the first new image, 0,
    // while the count rises by two.
    EXPECT_EQ(list.Add(&strip), 0);
    EXPECT_EQ(list.Count(), 2);
    TBitmap cell;
    list.GetBitmap(1, &cell);
    EXPECT_EQ(cell.Width(), 16);
    // Byte 3 * 8 is where pixel 8 starts, the middle of the cell, when the copied bitmap has
    // 24-bit pixels.
    const auto* row = static_cast<const uint8_t*>(cell.ScanLine(8));
    EXPECT_EQ(row[3 * 8 + 0], 255); // blue, in B G R order
    EXPECT_EQ(row[3 * 8 + 2], 0);
    // Two images have the indexes 0 and 1, so 2 is the first one out of range.
    EXPECT_THROW(list.GetBitmap(2, &cell), EListError);
    try {
        // Written as a try block because the message is checked too; if nothing is thrown,
        // ADD_FAILURE makes the test fail.
        LoadBitmapResource("NOSUCHBITMAP", cell);
        ADD_FAILURE() << "no error";
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), "Resource NOSUCHBITMAP not found");
    }
}

// Drawn enabled an image shows its colours, disabled its pixels in light
// grey; its masked pixels are left as they were either way.
TEST(ImageList, DrawsEnabledInColourAndDisabledInGrey)
{
    TBitmap image; // blue and black halves, a white corner masked
    image.SetPixelFormat(pf24bit);
    image.SetSize(16, 16);
    image.Canvas()->Brush()->SetColor(clBlue);
    image.Canvas()->FillRect(Rect(0, 0, 16, 16));
    image.Canvas()->Brush()->SetColor(clBlack);
    image.Canvas()->FillRect(Rect(8, 0, 16, 16));
    image.Canvas()->Brush()->SetColor(clWhite);
    image.Canvas()->FillRect(Rect(0, 0, 4, 4));
    TImageList list(nullptr);
    list.SetSize(16, 16);
    // White becomes the mask colour, so the 4 by 4 corner is left out when the image is drawn.
    list.Add(&image, clWhite);
    // Disabled blue is 128 + 29 / 2 = 142, or 8E in hex, and black is 128, or 80. The three
    // channels are equal, which makes the result grey.
    struct Case {
        bool Enabled;
        TColor Blue, Black;
    };
    // grey = 128 + luminance / 2: blue's luminance is 29
    const Case cases[] = {{true, clBlue, clBlack}, {false, 0x8E8E8E, 0x808080}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Enabled);
        TBitmap target;
        target.SetPixelFormat(pf24bit);
        target.SetSize(20, 20);
        // Lime occurs nowhere in the image or in the expected greys, so a lime pixel after drawing
        // is one that was not touched.
        target.Canvas()->Brush()->SetColor(clLime);
        target.Canvas()->FillRect(Rect(0, 0, 20, 20));
        // Drawn at (2, 3), the image covers x from 2 to 17 and y from 3 to 18. The checks add this
        // offset to a point in the image: (5, 10) is in the blue half, (12, 10) in the black one.
        list.Draw(target.Canvas(), 2, 3, 0, c.Enabled);
        EXPECT_EQ(target.Canvas()->Pixel(2 + 1, 3 + 1), clLime); // the masked corner
        EXPECT_EQ(target.Canvas()->Pixel(2 + 5, 3 + 10), c.Blue);
        EXPECT_EQ(target.Canvas()->Pixel(2 + 12, 3 + 10), c.Black);
        // (1, 2) and (18, 19) touch the image's corners diagonally from outside, so drawing one
        // pixel too far in both directions would show here.
        EXPECT_EQ(target.Canvas()->Pixel(1, 2), clLime); // nothing outside
        EXPECT_EQ(target.Canvas()->Pixel(18, 19), clLime);
    }
}

} // namespace
