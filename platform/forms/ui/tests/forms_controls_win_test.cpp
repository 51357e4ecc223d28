// Common controls built from a layout and driven by the messages their
// native windows send: scroll bar, track bar, combo box, up-down, list view,
// page control and status bar.
#include "forms/application_win.h"
#include "forms/com_controls_win.h"
#include "forms/form_win.h"
#include "forms/std_controls_win.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Builds one form from this layout text and plays the part of Windows against it. The form's
// constructor binds object names in the text to pointers and event names to handlers, and the
// handlers append short entries to the form's log. Tests call setters or send the form the scroll,
// command and notify messages that native controls send to their parent, then check the log and
// the controls' state. SendMessageA returns once the message has been handled, so the results can
// be read straight away. The fixture makes a new form for each test, so each starts from the
// values stored here.
const char* kLayout = R"(object frmControls: TfrmControls
  Width = 600
  Height = 400
  object sbPos: TScrollBar
    Left = 8
    Top = 8
    Width = 200
    Max = 100
    PageSize = 10
    LargeChange = 20
    OnScroll = BarScroll
  end
  object tbLevel: TTrackBar
    Left = 8
    Top = 30
    Max = 10
    Position = 4
    OnChange = LevelChange
  end
  object cbSize: TComboBox
    Left = 8
    Top = 80
    Style = csDropDownList
    Items.Strings = (
      'Small'
      'Large')
    ItemIndex = 1
    OnChange = SizeChange
  end
  object edDelay: TEdit
    Left = 200
    Top = 80
    Width = 50
  end
  object udDelay: TUpDown
    Associate = edDelay
    Min = 1
    Max = 600
    Position = 5
  end
  object lvExif: TListView
    Left = 300
    Top = 8
    Columns = <
      item
        Caption = 'Name'
        Width = 120
      end
      item
        Caption = 'Value'
        Width = 80
      end>
    GridLines = True
    RowSelect = True
    OnColumnClick = ExifColumnClick
  end
  object pcPages: TPageControl
    Left = 8
    Top = 120
    ActivePage = tsSecond
    OnChange = PageChange
    object tsFirst: TTabSheet
      Caption = 'First'
    end
    object tsSecond: TTabSheet
      Caption = 'Second'
    end
  end
  object sbStatus: TStatusBar
    Panels = <
      item
        Width = 100
        Text = 'Ready'
      end
      item
        Width = 80
        Style = psOwnerDraw
      end>
    OnDrawPanel = DrawPanel
  end
end
)";

// The pointers stay null until LoadLayoutText fills them in, so a handler that reads one, such as
// LevelChange with tbLevel, counts on its binding. The log holds the events in the order they
// fired.
class TfrmControls : public TForm {
public:
    const char* ClassName() const override { return "TfrmControls"; }
    TScrollBar* sbPos = nullptr;
    TTrackBar* tbLevel = nullptr;
    TComboBox* cbSize = nullptr;
    TEdit* edDelay = nullptr;
    TUpDown* udDelay = nullptr;
    TListView* lvExif = nullptr;
    TPageControl* pcPages = nullptr;
    TTabSheet* tsFirst = nullptr;
    TTabSheet* tsSecond = nullptr;
    TStatusBar* sbStatus = nullptr;
    std::vector<std::string> log;

    explicit TfrmControls(TComponent* Owner) : TForm(Owner)
    {
        // The binding is complete before the load, which looks names up in it. A string given to
        // Field is an object's name in the layout; one given to Event is the word after OnScroll,
        // OnChange and the like. A rename on one side has to be made on the other.
        TLayoutBinding b;
        b.Field("sbPos", sbPos);
        b.Field("tbLevel", tbLevel);
        b.Field("cbSize", cbSize);
        b.Field("edDelay", edDelay);
        b.Field("udDelay", udDelay);
        b.Field("lvExif", lvExif);
        b.Field("pcPages", pcPages);
        b.Field("tsFirst", tsFirst);
        b.Field("tsSecond", tsSecond);
        b.Field("sbStatus", sbStatus);
        b.Event("BarScroll", this, &TfrmControls::BarScroll);
        b.Event("LevelChange", this, &TfrmControls::LevelChange);
        b.Event("SizeChange", this, &TfrmControls::SizeChange);
        b.Event("ExifColumnClick", this, &TfrmControls::ExifColumnClick);
        b.Event("PageChange", this, &TfrmControls::PageChange);
        b.Event("DrawPanel", this, &TfrmControls::DrawPanel);
        LoadLayoutText(kLayout, "TFRMCONTROLS", b);
    }
    void BarScroll(TObject*, TScrollCode Code, int& Pos)
    {
        // The code is logged as a number equal to the SB_ value sent, such as 1 for SB_LINEDOWN.
        // The position is the one reported to the handler, which can lie past the last page:
        // SB_BOTTOM logs 100 though the bar then stands at 91.
        log.push_back("scroll:" + std::to_string(static_cast<int>(Code)) + ":" + std::to_string(Pos));
    }
    // The value is read from the control and not from the event, so the entry also shows that the
    // control had its new position before the event fired.
    void LevelChange(TObject*) { log.push_back("level:" + std::to_string(tbLevel->Position())); }
    void SizeChange(TObject*) { log.push_back("size:" + std::to_string(cbSize->ItemIndex())); }
    void ExifColumnClick(TObject*, int Column) { log.push_back("column:" + std::to_string(Column)); }
    void PageChange(TObject*) { log.push_back("page:" + std::to_string(pcPages->ActivePageIndex())); }
    void DrawPanel(TObject*, int Panel, const TRect& R)
    {
        sbStatus->Canvas()->Brush()->SetColor(clRed);
        sbStatus->Canvas()->FillRect(R);
        log.push_back("draw:" + std::to_string(Panel));
    }
};

class FormsControls : public ::testing::Test {
protected:
    // The layout names its classes as text, so they have to be registered before the first form is
    // loaded.
    static void SetUpTestSuite() { RegisterStandardControls(); }
    void SetUp() override
    {
        form = new TfrmControls(Application);
        form->AfterConstruction();
    }
    void TearDown() override { delete form; }
    // A scroll bar control reports to its parent, so the message goes to the form and lParam says
    // which bar is meant. The upper half of wParam stays zero here; a thumb message carries its
    // position there and is built separately.
    void Scroll(int Code)
    {
        SendMessageA(form->Handle(), WM_HSCROLL, static_cast<WPARAM>(Code), reinterpret_cast<LPARAM>(form->sbPos->Handle()));
    }
    TfrmControls* form = nullptr;
};

TEST_F(FormsControls, ScrollBarReportsItsPositionWhenScrollingEnds)
{
    // From 0 a line adds 1 and a page adds the LargeChange of 20, which gives 1 and 21.
    // SB_ENDSCROLL moves nothing and repeats 21. SB_BOTTOM reports Max, and the bar then settles
    // at 100 - 10 + 1 = 91.
    Scroll(SB_LINEDOWN);
    Scroll(SB_PAGEDOWN);
    Scroll(SB_ENDSCROLL);
    Scroll(SB_BOTTOM);
    EXPECT_EQ(form->log, (std::vector<std::string>{"scroll:1:1", "scroll:3:21", "scroll:8:21", "scroll:7:100"}));
    // The last position leaves one page in view.
    EXPECT_EQ(form->sbPos->Position(), 91);
}

TEST_F(FormsControls, ScrollBarStepsStopAtItsEnds)
{
    // At the lower end a step is still reported, but with the position held at 0 instead of -1 or
    // -20.
    Scroll(SB_LINEUP);
    Scroll(SB_PAGEUP);
    EXPECT_EQ(form->log, (std::vector<std::string>{"scroll:0:0", "scroll:2:0"}));
    EXPECT_EQ(form->sbPos->Position(), 0);
}

TEST_F(FormsControls, ScrollBarTakesTheThumbPositionTheMessageCarries)
{
    // A program moves the thumb with messages; the bar itself never tracked.
    struct Row {
        int Min, Max, Sent, Reported;
    } rows[] = {{0, 100, 40, 40}, {-100, 100, -30, -30}, {-100, 100, 75, 75}, {0, 800, 700, 700}};
    // Without a page the highest position is Max itself, so no row is cut short by the page of 10
    // from the layout.
    form->sbPos->SetPageSize(0);
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.Min) + ".." + std::to_string(r.Max) + " to " + std::to_string(r.Sent));
        // Each row starts again from position 0, and the log is cleared afterwards so that it
        // holds just the entries of the two messages below.
        form->sbPos->SetParams(0, r.Min, r.Max);
        form->log.clear();
        // The position travels in 16 bits: -30 is sent as 65506 and has to be read back as a
        // signed number to be reported as -30.
        SendMessageA(form->Handle(), WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(r.Sent)),
                     reinterpret_cast<LPARAM>(form->sbPos->Handle()));
        // This message carries no position, so the bar must have kept the one it was given while
        // tracking.
        Scroll(SB_ENDSCROLL);
        const std::string at = std::to_string(r.Reported);
        EXPECT_EQ(form->log, (std::vector<std::string>{"scroll:5:" + at, "scroll:8:" + at}));
        EXPECT_EQ(form->sbPos->Position(), r.Reported);
    }
}

TEST_F(FormsControls, ScrollBarTakesRangePageAndPositionAtOnce)
{
    // The rows run in order on the same bar, so Changed is measured against where the row before
    // left it: the second row repeats the first and must fire nothing.
    struct Row {
        const char* Label;
        int Position, Min, Max, Page;
        int Stands; // the position the bar takes
        bool Changed;
    } rows[] = {
        {"a position within the range", 40, 0, 200, 50, 40, true},
        {"the same again", 40, 0, 200, 50, 40, false},
        {"past the last page", 190, 0, 200, 50, 151, true},
        {"a page larger than the range", 30, 0, 20, 50, 0, true},
        {"below the range", -5, 10, 300, 0, 10, true},
        {"a range reaching below zero", -30, -100, 100, 10, -30, true},
    };
    int changes = 0;
    form->sbPos->OnChange = [&](TObject*) { ++changes; };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Label);
        changes = 0;
        // All four values arrive in one call, so a move of range, page and position together
        // counts as one change. In the third row 190 is cut to 200 - 50 + 1 = 151.
        form->sbPos->SetScrollParams(r.Position, r.Min, r.Max, r.Page);
        EXPECT_EQ(form->sbPos->Min(), r.Min);
        EXPECT_EQ(form->sbPos->Max(), r.Max);
        // A page holds at most as many positions as the range has: 0 to 20 is 21 positions, so 50
        // becomes 21 and the only position left is 20 - 21 + 1 = 0.
        EXPECT_EQ(form->sbPos->PageSize(), std::min(r.Page, r.Max - r.Min + 1));
        EXPECT_EQ(form->sbPos->Position(), r.Stands);
        EXPECT_EQ(changes, r.Changed ? 1 : 0);
    }
    // Set while hidden, shown as set.
    form->sbPos->Hide();
    // 70 lies below the last position, 400 - 100 + 1 = 301, so it must come through Show
    // unchanged.
    form->sbPos->SetScrollParams(70, 0, 400, 100);
    form->sbPos->Show();
    EXPECT_EQ(form->sbPos->Position(), 70);
    EXPECT_EQ(form->sbPos->PageSize(), 100);
    EXPECT_EQ(form->sbPos->Max(), 400);
}

TEST_F(FormsControls, TrackBarClampsAndReportsChanges)
{
    EXPECT_EQ(form->tbLevel->Position(), 4);
    // 20 is cut to the Max of 10 and logged once. Setting 10 again changes nothing and adds no
    // entry, and neither did loading the stored 4.
    form->tbLevel->SetPosition(20);
    EXPECT_EQ(form->tbLevel->Position(), 10);
    form->tbLevel->SetPosition(10);
    EXPECT_EQ(form->log, (std::vector<std::string>{"level:10"}));
}

TEST_F(FormsControls, ComboBoxUpDownAndListView)
{
    EXPECT_EQ(form->cbSize->ItemCount(), 2);
    EXPECT_EQ(form->cbSize->ItemIndex(), 1);
    EXPECT_EQ(form->cbSize->Items(0), "Small");
    // CB_SETCURSEL changes the selection without notifying the parent, so the notification a
    // user's choice would cause is sent by hand on the next line.
    SendMessageA(form->cbSize->Handle(), CB_SETCURSEL, 0, 0);
    SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), reinterpret_cast<LPARAM>(form->cbSize->Handle()));

    // The up-down writes its position into its associated edit: first the stored 5, then 600 once
    // 1000 has been cut to Max.
    EXPECT_EQ(form->edDelay->Text(), "5");
    form->udDelay->SetPosition(1000);
    EXPECT_EQ(form->udDelay->Position(), 600);
    EXPECT_EQ(form->edDelay->Text(), "600");

    EXPECT_EQ(form->lvExif->ColumnWidth(0), 120);
    // The first text is column 0; the list that follows fills the columns from 1 on.
    int row = form->lvExif->AddItem("Make", {"Corvalene"});
    EXPECT_EQ(form->lvExif->ItemText(row, 0), "Make");
    EXPECT_EQ(form->lvExif->ItemText(row, 1), "Corvalene");
    NMLISTVIEW click{};
    // The form has to find the list view by this window handle, since the control id is left at
    // zero.
    click.hdr.hwndFrom = form->lvExif->Handle();
    click.hdr.code = LVN_COLUMNCLICK;
    click.iSubItem = 1;
    SendMessageA(form->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&click));
    form->lvExif->ClearItems();
    EXPECT_EQ(form->lvExif->ItemCount(), 0);
    EXPECT_EQ(form->log, (std::vector<std::string>{"size:0", "column:1"}));
}

TEST_F(FormsControls, PageControlShowsTheStoredPageAndFollowsTheTabs)
{
    EXPECT_EQ(form->pcPages->PageCount(), 2);
    // The layout names tsSecond as the active page before that page appears in the text, so the
    // name can be resolved only after the pages exist.
    EXPECT_EQ(form->pcPages->ActivePageIndex(), 1);
    EXPECT_TRUE(form->tsSecond->Visible());
    EXPECT_FALSE(form->tsFirst->Visible());
    EXPECT_EQ(SendMessageA(form->pcPages->Handle(), TCM_GETITEMCOUNT, 0, 0), 2);
    // TCM_SETCURSEL moves the tab without a notification, so the pages swap only when the form
    // handles the TCN_SELCHANGE sent below.
    SendMessageA(form->pcPages->Handle(), TCM_SETCURSEL, 0, 0);
    NMHDR change{form->pcPages->Handle(), 0, static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageA(form->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&change));
    EXPECT_TRUE(form->tsFirst->Visible());
    EXPECT_FALSE(form->tsSecond->Visible());
    EXPECT_EQ(form->log, (std::vector<std::string>{"page:0"}));
}

TEST_F(FormsControls, StatusBarDrawsOwnerDrawnPanels)
{
    form->Show();
    // RDW_UPDATENOW paints before the call returns, so the handler has run by the next line. The
    // bar may paint more than once, which is why only the last entry is checked.
    RedrawWindow(form->sbStatus->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    ASSERT_FALSE(form->log.empty());
    EXPECT_EQ(form->log.back(), "draw:1");
    char text[32] = {};
    SendMessageA(form->sbStatus->Handle(), SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Ready");
    // Aligned to the bottom of the client area.
    EXPECT_EQ(form->sbStatus->BoundsRect().Bottom, form->ClientHeight());
    EXPECT_EQ(form->sbStatus->Width(), form->ClientWidth());
}

TEST_F(FormsControls, TreeViewNodesSelectionAndLazyExpansion)
{
    auto* tree = new TTreeView(form);
    tree->SetParent(form);
    std::vector<std::string> log;
    // The tree is made in code and not in the layout, so its events go to this test's own log.
    tree->OnChange = [&](TObject*, TTreeNode Node) { log.push_back("select:" + tree->NodeText(Node)); };
    tree->OnExpanding = [&](TObject*, TTreeNode Node, bool& Allow) {
        log.push_back("expand:" + tree->NodeText(Node));
        // The child is added only when there is none yet, so expanding the node again would not
        // add a second one.
        if (!tree->FirstChild(Node))
            tree->AddChild(Node, "Captures");
        Allow = true;
    };
    int marker = 0;
    // The node is marked as having children while it has none, which lets it be expanded and gives
    // OnExpanding the chance to supply them.
    TTreeNode root = tree->AddChild(nullptr, "My Pictures", &marker, true);
    EXPECT_EQ(tree->FirstChild(root), nullptr);
    tree->Expand(root);
    TTreeNode child = tree->FirstChild(root);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(tree->NodeText(child), "Captures");
    EXPECT_EQ(tree->NodeParent(child), root);
    EXPECT_EQ(tree->NodeData(root), &marker);
    tree->SetSelected(child);
    EXPECT_EQ(tree->Selected(), child);
    // Deleting the selected node moves the selection to its parent.
    tree->DeleteChildren(root);
    EXPECT_EQ(tree->FirstChild(root), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"expand:My Pictures", "select:Captures", "select:My Pictures"}));
}

} // namespace

TEST_F(FormsControls, CheckingARadioButtonFromCodeClearsItsGroup)
{
    // One parent is one group, whether the button is checked by a click or
    // by the program; only the button that becomes checked fires its click.
    TRadioButton* buttons[3];
    std::vector<int> clicks;
    for (int i = 0; i < 3; ++i) {
        buttons[i] = new TRadioButton(form);
        buttons[i]->SetParent(form);
        buttons[i]->OnClick = [&clicks, i](TObject*) { clicks.push_back(i); };
    }
    auto checked = [&] {
        return std::vector<bool>{buttons[0]->Checked(), buttons[1]->Checked(), buttons[2]->Checked()};
    };
    // Checking button 2 clears button 0 without a click from button 0, so these two calls add 0
    // and 2 to the clicks.
    buttons[0]->SetChecked(true);
    buttons[2]->SetChecked(true);
    EXPECT_EQ(checked(), (std::vector<bool>{false, false, true}));
    SendMessageA(buttons[1]->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(checked(), (std::vector<bool>{false, true, false}));
    // Clearing a button fires nothing and checks no other, so the group can be left with none
    // checked.
    buttons[1]->SetChecked(false);
    EXPECT_EQ(checked(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(clicks, (std::vector<int>{0, 2, 1}));
}
