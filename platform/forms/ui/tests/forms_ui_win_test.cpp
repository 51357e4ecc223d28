// The window side under Wine: a form built from a layout, shown modeless and
// modal with timers firing, menus and shortcuts, controls driven by messages,
// errors reaching the report, synchronous calls from workers, INI rules.
#include "forms/application_win.h"
#include "forms/bitmap.h"
#include "forms/clipboard_win.h"
#include "forms/dialogs_win.h"
#include "forms/form_win.h"
#include "forms/ini_files.h"
#include "forms/menus_win.h"
#include "forms/std_controls_win.h"
#include "forms/threads_win.h"
#include "forms/timer_win.h"
#include "testsupport/files.h"
#include "testsupport/open_menu_win.h"
#include "testsupport/paths.h"
#include "testsupport/scratch.h"
#include "utf8names/utf8_names.h"

#include <gtest/gtest.h>

#include <dlgs.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// The handler names in this text are the strings TfrmTest passes to Event, so both sides change
// together. The timer starts disabled, which keeps ticks out of tests that do not switch it on.
// miRefresh and the invisible miHidden share one handler.
const char* kLayout = R"(object frmTest: TfrmTest
  Caption = 'Test form'
  Width = 400
  Height = 300
  KeyPreview = False
  Menu = mnuMain
  OnCreate = FormCreate
  OnShow = FormShow
  OnClose = FormClose
  object pnlTop: TPanel
    Align = alTop
    Height = 30
    Caption = 'top'
  end
  object pnlClient: TPanel
    Align = alClient
    BevelOuter = bvNone
    object edName: TEdit
      Left = 8
      Top = 8
      Text = 'abc'
      OnChange = NameChange
    end
    object cbxFlag: TCheckBox
      Left = 8
      Top = 40
      Caption = 'Flag'
      Checked = True
      OnClick = FlagClick
    end
    object btnOk: TButton
      Left = 8
      Top = 70
      Caption = '&Ok'
      Default = True
      OnClick = OkClick
    end
    object btnCancel: TButton
      Left = 100
      Top = 70
      Caption = 'Cancel'
      Cancel = True
      ModalResult = mrCancel
    end
  end
  object tmrTick: TTimer
    Enabled = False
    Interval = 10
    OnTimer = Tick
  end
  object mnuMain: TMainMenu
    object miFile: TMenuItem
      Caption = '&File'
      object miRefresh: TMenuItem
        Caption = '&Refresh'
        ShortCut = 'F9'
        OnClick = RefreshClick
      end
      object miHidden: TMenuItem
        Caption = '&Viewer'
        ShortCut = 'F8'
        Visible = False
        OnClick = RefreshClick
      end
    end
  end
end
)";

// The handlers write into one log in the order they run, and most checks on order compare that log
// as a whole. The remaining public members are switches that a test sets before it triggers an
// event.
class TfrmTest : public TForm {
public:
    const char* ClassName() const override { return "TfrmTest"; }
    TPanel* pnlTop = nullptr;
    TPanel* pnlClient = nullptr;
    TEdit* edName = nullptr;
    TCheckBox* cbxFlag = nullptr;
    TButton* btnOk = nullptr;
    TButton* btnCancel = nullptr;
    TTimer* tmrTick = nullptr;
    TMenuItem* miRefresh = nullptr;

    std::vector<std::string> log;
    // Filled in while OnCreate runs; asking for the handles later would not show that they were
    // there in time.
    bool handlesAtCreate = false;
    int ticks = 0;
    // Zero means the timer does not close the form.
    int closeAfterTicks = 0;
    bool throwOnOk = false;

    explicit TfrmTest(TComponent* Owner) : TForm(Owner)
    {
        // All names are bound before the layout is loaded. Field ties an object of the layout to a
        // member, and Event ties a handler name to a method of this form.
        TLayoutBinding b;
        b.Field("pnlTop", pnlTop);
        b.Field("pnlClient", pnlClient);
        b.Field("edName", edName);
        b.Field("cbxFlag", cbxFlag);
        b.Field("btnOk", btnOk);
        b.Field("btnCancel", btnCancel);
        b.Field("tmrTick", tmrTick);
        b.Field("miRefresh", miRefresh);
        b.Event("FormCreate", this, &TfrmTest::FormCreate);
        b.Event("FormShow", this, &TfrmTest::FormShow);
        b.Event("FormClose", this, &TfrmTest::FormClose);
        b.Event("NameChange", this, &TfrmTest::NameChange);
        b.Event("FlagClick", this, &TfrmTest::FlagClick);
        b.Event("OkClick", this, &TfrmTest::OkClick);
        b.Event("Tick", this, &TfrmTest::Tick);
        b.Event("RefreshClick", this, &TfrmTest::RefreshClick);
        LoadLayoutText(kLayout, "TFRMTEST", b);
    }
    void FormCreate(TObject*)
    {
        log.push_back("create");
        // Checks a control nested in a panel, another beside it and the form itself, so the whole
        // tree must have its windows by now.
        handlesAtCreate = edName->HandleAllocated() && btnCancel->HandleAllocated() && HandleAllocated();
    }
    void FormShow(TObject*) { log.push_back("show"); }
    void FormClose(TObject*, TCloseAction& Action)
    {
        log.push_back("close");
        // The form proposes hiding before the handler runs, which is why the tests can close it
        // and show it again.
        EXPECT_EQ(Action, TCloseAction::caHide);
    }
    // Logs the text as it stands when the event arrives, so the entry also shows that the change
    // came before the call.
    void NameChange(TObject*) { log.push_back("change:" + edName->Text()); }
    void FlagClick(TObject*) { log.push_back(std::string("flag:") + (cbxFlag->Checked() ? "1" : "0")); }
    void OkClick(TObject*)
    {
        log.push_back("ok");
        // Throws only after the log entry, so a test can tell a handler that failed from one that
        // was not called.
        if (throwOnOk)
            throw EConvertError("'x' is not a valid integer value");
    }
    void Tick(TObject*)
    {
        ++ticks;
        // The timer is stopped before Close, so no further tick arrives while the form goes away.
        if (closeAfterTicks && ticks >= closeAfterTicks) {
            tmrTick->SetEnabled(false);
            Close();
        }
    }
    // Logs the sender's name, since two menu items share this handler. The static cast relies on
    // the sender being a component, which holds for both.
    void RefreshClick(TObject* Sender) { log.push_back("menu:" + static_cast<TComponent*>(Sender)->Name()); }
};

class FormsUi : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterStandardControls(); }
    void SetUp() override
    {
        // Collects reports in a list instead of letting them open a message box, which would wait
        // for an answer. It is installed before the form is made, so errors during creation are
        // caught as well.
        Application->OnException = [this](TObject*, const std::string& Message) { errors.push_back(Message); };
        form = new TfrmTest(Application);
        form->AfterConstruction();
    }
    void TearDown() override
    {
        delete form;
        // The handler captures this fixture while Application outlives it, so it has to be
        // removed. It stays until the form is deleted, so errors raised on the way still reach the
        // list.
        Application->OnException = nullptr;
    }
    // A new item of the popup menu, which then draws its items itself.
    TMenuItem* OwnerDrawnItem(TPopupMenu* Popup, const std::string& Caption)
    {
        auto* item = new TMenuItem(form);
        item->SetCaption(Caption);
        Popup->Items()->Add(item);
        Popup->SetOwnerDraw(true);
        return item;
    }
    // Posts a key to a window and runs the loop over it, as typing does.
    void Key(HWND Wnd, WORD Vk)
    {
        PostMessageA(Wnd, WM_KEYDOWN, Vk, 1);
        // The upper two bits mark a key that was down and is now being released, and the low word
        // is a repeat count of 1.
        PostMessageA(Wnd, WM_KEYUP, Vk, 0xC0000001);
        Application->ProcessMessages();
    }
    TfrmTest* form = nullptr;
    std::vector<std::string> errors;
};

TEST_F(FormsUi, LayoutBuildsWindowsBeforeOnCreate)
{
    EXPECT_TRUE(form->handlesAtCreate);
    // Nothing but OnCreate has run: loading the text 'abc' and the checked state from the layout
    // must not raise OnChange or OnClick.
    EXPECT_EQ(form->log, (std::vector<std::string>{"create"}));
    EXPECT_FALSE(IsWindowVisible(form->Handle()));
    EXPECT_EQ(form->Caption(), "Test form");
    EXPECT_EQ(form->edName->Text(), "abc");
    EXPECT_TRUE(form->cbxFlag->Checked());
    // The edit's native parent must be the panel it is nested in, not the form.
    EXPECT_EQ(GetParent(form->edName->Handle()), form->pnlClient->Handle());
    EXPECT_EQ(GetMenu(form->Handle()), form->Menu()->MenuHandle());
    // Alignment: the top panel spans the client width, the client panel the rest.
    const int cw = form->ClientWidth(), ch = form->ClientHeight();
    // alTop keeps the height of 30 from the layout, so the client panel starts at 30 and ends at
    // the client height.
    EXPECT_EQ(form->pnlTop->BoundsRect(), Rect(0, 0, cw, 30));
    EXPECT_EQ(form->pnlClient->BoundsRect(), Rect(0, 30, cw, ch));
    form->SetClientSize(500, 200);
    EXPECT_EQ(form->pnlClient->BoundsRect(), Rect(0, 30, 500, 200));
}

TEST_F(FormsUi, ControlsFollowTheFormsFontUntilGivenTheirOwn)
{
    // Asks the window itself for its font with WM_GETFONT, so a change that only reached the
    // library's objects would not pass.
    auto faceOf = [](TControl* c) {
        LOGFONTA lf{};
        GetObjectA(reinterpret_cast<HFONT>(SendMessageA(c->Handle(), WM_GETFONT, 0, 0)), sizeof(lf), &lf);
        return std::string(lf.lfFaceName) + (lf.lfWeight >= FW_BOLD ? " bold" : "");
    };
    form->Font()->SetName("Arial");
    EXPECT_EQ(faceOf(form->edName), "Arial");
    EXPECT_TRUE(form->edName->ParentFont());
    // Touching the control's own font ends its link to the form's. The button keeps the Arial it
    // had taken over and adds bold, so the later change to Courier New passes it by.
    form->btnOk->Font()->SetStyle(fsBold);
    EXPECT_FALSE(form->btnOk->ParentFont());
    form->Font()->SetName("Courier New");
    EXPECT_EQ(faceOf(form->edName), "Courier New");
    EXPECT_EQ(faceOf(form->btnOk), "Arial bold");
}

TEST(Forms, AFormMadeInCodeGetsItsWindowAtTheSizeItHolds)
{
    // There is no owner, so the test deletes the form itself.
    TForm* form = new TForm(nullptr);
    int created = 0;
    form->OnCreate = [&](TObject*) { ++created; };
    EXPECT_FALSE(form->HandleAllocated());
    // The bounds are set while there is no window yet; they must be kept and used when
    // AfterConstruction makes it.
    form->SetBounds(10, 20, 300, 200);
    form->AfterConstruction();
    form->AfterConstruction(); // OnCreate runs once
    EXPECT_EQ(created, 1);
    RECT r;
    GetWindowRect(form->Handle(), &r);
    // GetWindowRect measures the outer size, frame and caption included, so 300 by 200 is the
    // whole window and not the client area.
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 200);
    form->Show();
    EXPECT_TRUE(form->Active());
    delete form;
}

TEST_F(FormsUi, ShowHideAndCloseHideTheFormWithoutDestroyingIt)
{
    form->Show();
    EXPECT_TRUE(IsWindowVisible(form->Handle()));
    form->Close();
    EXPECT_FALSE(IsWindowVisible(form->Handle()));
    EXPECT_TRUE(IsWindow(form->Handle()));
    form->Show();
    form->Hide();
    // Close goes through OnClose before hiding while Hide does not, so there is one "close" for
    // two disappearances. The second Show raises OnShow again.
    EXPECT_EQ(form->log, (std::vector<std::string>{"create", "show", "close", "show"}));
}

TEST_F(FormsUi, ModalLoopRunsTimersAndEndsOnClose)
{
    // Everything is arranged before ShowModal, which does not return until the form is closed.
    // From then on only the timer, served by the modal loop, can end it.
    form->closeAfterTicks = 3;
    form->tmrTick->SetEnabled(true);
    TModalResult r = form->ShowModal();
    // Closing a modal form without choosing a result counts as cancel.
    EXPECT_EQ(r, mrCancel);
    EXPECT_GE(form->ticks, 3);
    EXPECT_FALSE(IsWindowVisible(form->Handle()));
    EXPECT_EQ(form->log, (std::vector<std::string>{"create", "show", "close"}));
}

TEST_F(FormsUi, ControlsAnswerTheirMessages)
{
    form->Show();
    // BM_CLICK makes the button notify its parent as a real click does. The check box starts out
    // checked, so its click logs 0.
    SendMessageA(form->btnOk->Handle(), BM_CLICK, 0, 0);
    SendMessageA(form->cbxFlag->Handle(), BM_CLICK, 0, 0);
    // Setting the text from code raises OnChange just as typing does.
    form->edName->SetText("xyz");
    EXPECT_EQ(form->log, (std::vector<std::string>{"create", "show", "ok", "flag:0", "change:xyz"}));

    auto* memo = new TMemo(form);
    memo->SetParent(form->pnlClient);
    // The empty line in the middle has to survive both the joining into text and the splitting
    // back into lines.
    memo->SetLines({"first", "", "third"});
    EXPECT_EQ(memo->Text(), "first\r\n\r\nthird");
    EXPECT_EQ(memo->Lines(), (std::vector<std::string>{"first", "", "third"}));
    memo->SetReadOnly(true);
    // Looks at the window style, because the flag must reach a window that already exists.
    EXPECT_TRUE(GetWindowLongA(memo->Handle(), GWL_STYLE) & ES_READONLY);

    auto* label = new TLabel(form);
    label->SetParent(form->pnlClient);
    int clicks = 0;
    label->OnClick = [&](TObject*) { ++clicks; };
    // Sends the notification a static control gives its parent on a click. The panel has to find
    // the label by the handle in the last argument and pass the click on.
    SendMessageA(form->pnlClient->Handle(), WM_COMMAND, MAKEWPARAM(0, STN_CLICKED), reinterpret_cast<LPARAM>(label->Handle()));
    EXPECT_EQ(clicks, 1);

    std::string typed;
    // The key arrives by reference, and setting it to 0 keeps it from the control. That is why the
    // handler sees "axb" while the text becomes "ab".
    form->edName->OnKeyPress = [&](TObject*, char& Key) {
        typed += Key;
        if (Key == 'x')
            Key = 0; // refused
    };
    form->edName->SetText("");
    for (char c : {'a', 'x', 'b'})
        SendMessageA(form->edName->Handle(), WM_CHAR, static_cast<WPARAM>(c), 1);
    EXPECT_EQ(typed, "axb");
    EXPECT_EQ(form->edName->Text(), "ab");
}

TEST_F(FormsUi, MenuCommandsAndShortcutsDispatch)
{
    form->Show();
    // A high word of 0 in the first parameter marks a menu command, and the low word is the item's
    // own command number.
    SendMessageA(form->Handle(), WM_COMMAND, form->miRefresh->Command(), 0);
    form->edName->SetFocus();
    Key(form->edName->Handle(), VK_F9);
    // A hidden item keeps its shortcut.
    Key(form->edName->Handle(), VK_F8);
    // Detached from the form, the menu still answers its shortcuts.
    form->SetMenu(nullptr);
    Key(form->edName->Handle(), VK_F9);
    // The four entries come from the command message, F9, F8 for the hidden item, and F9 once more
    // after the menu was detached.
    EXPECT_EQ(form->log, (std::vector<std::string>{"create", "show", "menu:miRefresh", "menu:miRefresh",
                                                   "menu:miHidden", "menu:miRefresh"}));
}

// Keys a text box uses itself edit its text while it has the focus, even
// where a menu item has them as shortcut; with the focus elsewhere the same
// keys are the menu's.
TEST_F(FormsUi, AFocusedTextBoxTakesItsEditingKeysBeforeTheMenu)
{
    std::vector<std::string> menu;
    // One text serves as caption, as shortcut and as the log entry. The handler copies the
    // pointer, because the parameter is gone when it runs; the string literals behind it last.
    auto addItem = [&](const char* Text) {
        auto* item = new TMenuItem(form);
        item->SetCaption(Text);
        item->SetShortCut(TextToShortCut(Text));
        item->OnClick = [&menu, Text](TObject*) { menu.push_back(Text); };
        form->Menu()->Items()->Add(item);
    };
    // Each row starts with the caret at 3. PgUp and PgDn do not move it in a single-line box,
    // Ctrl+Del deletes to the end, and Ctrl+V puts in the two characters "xy" and leaves the caret
    // at 5. Q arrives as a small letter because Shift is up.
    const struct {
        const char* shortCut;
        WORD key;
        bool ctrl;
        const char* text; // the text after the key, from "abcdef" with the caret after "c"
        DWORD selStart, selEnd;
    } rows[] = {
        {"Home", VK_HOME, false, "abcdef", 0, 0},
        {"End", VK_END, false, "abcdef", 6, 6},
        {"PgUp", VK_PRIOR, false, "abcdef", 3, 3},
        {"PgDn", VK_NEXT, false, "abcdef", 3, 3},
        {"Ctrl+A", 'A', true, "abcdef", 0, 6},
        {"Ctrl+Del", VK_DELETE, true, "abc", 3, 3},
        {"Ctrl+V", 'V', true, "abcxydef", 5, 5},
        {"Q", 'Q', false, "abcqdef", 4, 4},
    };
    for (const auto& r : rows)
        addItem(r.shortCut);
    // Supplies the text that the Ctrl+V row pastes.
    Clipboard()->SetAsText("xy");
    form->Show();
    auto press = [&](HWND Target, WORD Vk, bool Ctrl) {
        // A posted key message does not change the keyboard state, so Ctrl is set in the thread's
        // key table by hand. The high bit, 0x80, means down. It is cleared again afterwards, or
        // the next row would still run with Ctrl held.
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = Ctrl ? 0x80 : 0;
        SetKeyboardState(keys);
        Key(Target, Vk);
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    };
    HWND edit = form->edName->Handle();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.shortCut);
        // Each row starts from the same text, since some of the keys change it.
        form->edName->SetText("abcdef");
        form->edName->SetFocus();
        SendMessageA(edit, EM_SETSEL, 3, 3);
        press(edit, r.key, r.ctrl);
        EXPECT_EQ(form->edName->Text(), r.text);
        DWORD start = 0, end = 0;
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, r.selStart);
        EXPECT_EQ(end, r.selEnd);
        // Checked after every row, so a shortcut that fired is reported with the row that caused
        // it.
        EXPECT_EQ(menu, std::vector<std::string>{});
    }
    // Away from the text box the keys are shortcuts again.
    form->btnCancel->SetFocus();
    for (const auto& r : rows)
        press(form->btnCancel->Handle(), r.key, r.ctrl);
    std::vector<std::string> all;
    for (const auto& r : rows)
        all.push_back(r.shortCut);
    // Each shortcut must have fired exactly once and in the order of the rows.
    EXPECT_EQ(menu, all);
}

// The menu is built again when an item's state changes, and only then.
TEST_F(FormsUi, AMenuIsRebuiltWhenAnItemsStateChangesOnly)
{
    auto* popup = new TPopupMenu(form);
    auto* item = new TMenuItem(form);
    item->SetCaption("&Edit");
    popup->Items()->Add(item);
    int rebuilds = 0;
    // OnChange stands for a rebuild here. It is attached after the item was added, so that
    // addition is not counted.
    popup->OnChange = [&](TObject*) { ++rebuilds; };
    struct Step {
        const char* Name;
        std::function<void()> Set;
        // A running total since the start, not the number for this step.
        int Rebuilds;
        UINT Disabled;
    };
    // Each state is also set to the value it already has, and the total must not move then:
    // disabling twice leaves it at 1, hiding twice at 3.
    const Step steps[] = {
        {"enabled again", [&] { item->SetEnabled(true); }, 0, 0},
        {"disabled", [&] { item->SetEnabled(false); }, 1, MFS_DISABLED},
        {"disabled again", [&] { item->SetEnabled(false); }, 1, MFS_DISABLED},
        {"enabled", [&] { item->SetEnabled(true); }, 2, 0},
        {"visible again", [&] { item->SetVisible(true); }, 2, 0},
        {"hidden", [&] { item->SetVisible(false); }, 3, 0},
        {"hidden again", [&] { item->SetVisible(false); }, 3, 0},
        {"shown", [&] { item->SetVisible(true); }, 4, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Name);
        s.Set();
        EXPECT_EQ(rebuilds, s.Rebuilds);
        MENUITEMINFOA mi{};
        mi.cbSize = sizeof(mi);
        mi.fMask = MIIM_STATE;
        // A hidden item is left out of the native menu altogether, so there is a state to read
        // only while it is visible.
        if (item->Visible()) {
            ASSERT_EQ(GetMenuItemCount(popup->MenuHandle()), 1);
            ASSERT_TRUE(GetMenuItemInfoA(popup->MenuHandle(), 0, TRUE, &mi));
            EXPECT_EQ(mi.fState & MFS_DISABLED, s.Disabled);
        } else {
            EXPECT_EQ(GetMenuItemCount(popup->MenuHandle()), 0);
        }
    }
}

TEST_F(FormsUi, MenusOpenCheckAndPopUp)
{
    std::vector<std::string> log;
    // miFile has no member bound to it in TfrmTest, so it is looked up by name.
    auto* miFile = dynamic_cast<TMenuItem*>(form->FindComponent("miFile"));
    ASSERT_NE(miFile, nullptr);
    // A top-level item's OnClick runs when its submenu opens.
    miFile->OnClick = [&](TObject*) { log.push_back("open:miFile"); };
    // The message the system sends when a submenu is about to open; sending it by hand avoids
    // opening one.
    SendMessageA(form->Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(miFile->SubMenuHandle()), 0);

    // Radio items of one group: checking one unchecks the others.
    auto* popup = new TPopupMenu(form);
    std::vector<TMenuItem*> modes;
    for (const char* caption : {"&Grid", "&List", "&Film"}) {
        auto* item = new TMenuItem(form);
        item->SetCaption(caption);
        item->SetRadioItem(true);
        // All three share group 1, which is what ties their check marks together.
        item->SetGroupIndex(1);
        popup->Items()->Add(item);
        modes.push_back(item);
    }
    modes[0]->SetChecked(true);
    // Checking the third must clear the first, both in the item object and in the native menu,
    // which is read separately below.
    modes[2]->SetChecked(true);
    EXPECT_FALSE(modes[0]->Checked());
    MENUITEMINFOA mi{};
    // GetMenuItemInfo requires the structure's size to be set, and the mask limits what it fills
    // in.
    mi.cbSize = sizeof(mi);
    mi.fMask = MIIM_STATE | MIIM_FTYPE;
    GetMenuItemInfoA(popup->MenuHandle(), 2, TRUE, &mi);
    EXPECT_TRUE(mi.fState & MFS_CHECKED);
    EXPECT_TRUE(mi.fType & MFT_RADIOCHECK);
    GetMenuItemInfoA(popup->MenuHandle(), 0, TRUE, &mi);
    EXPECT_FALSE(mi.fState & MFS_CHECKED);

    // A right click on a control with a popup menu opens it; the timer
    // fires inside the menu's own loop and closes it.
    form->pnlTop->SetPopupMenu(popup);
    popup->OnPopup = [&](TObject*) { log.push_back("popup"); };
    // The context menu blocks the call that opens it, so something inside its loop has to close
    // it. The timer switches itself off first, so "tick" is logged a single time.
    TTimer closer(nullptr);
    closer.SetInterval(50);
    closer.OnTimer = [&](TObject*) {
        log.push_back("tick");
        closer.SetEnabled(false);
        EndMenu();
    };
    form->Show();
    SendMessageA(form->pnlTop->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(form->pnlTop->Handle()), MAKELPARAM(20, 20));
    EXPECT_EQ(log, (std::vector<std::string>{"open:miFile", "popup", "tick"}));
    delete popup; // the panel forgets it
    EXPECT_EQ(form->pnlTop->PopupMenu(), nullptr);
}

TEST_F(FormsUi, EnterAndEscapeClickDefaultAndCancelButtons)
{
    form->edName->SetFocus();
    form->Show();
    form->edName->SetFocus();
    // The edit has the focus, not the button, so Enter gets to btnOk only because the layout marks
    // it as Default.
    Key(form->edName->Handle(), VK_RETURN);
    EXPECT_EQ(form->log.back(), "ok");

    // In a modal loop, Esc clicks Cancel, whose modal result ends the loop.
    PostMessageA(form->edName->Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
    form->Hide();
    PostMessageA(form->edName->Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
    // ShowModal blocks, so the key has to be in the queue before the call. The result is the
    // ModalResult that btnCancel carries in the layout.
    EXPECT_EQ(form->ShowModal(), mrCancel);
}

TEST_F(FormsUi, HandlerErrorsReachTheReportAndTheLoopGoesOn)
{
    form->throwOnOk = true;
    form->Show();
    // The handler's exception must be caught before the native call returns; it cannot be left to
    // travel through the system's message code.
    SendMessageA(form->btnOk->Handle(), BM_CLICK, 0, 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "'x' is not a valid integer value");
    // Silent aborts are not reported.
    Application->Queue([] { Abort(); });
    // The queued function runs in here and raises the abort, and the count must stay at the one
    // error from before.
    Application->ProcessMessages();
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(FormsUi, SelfDrawnControlsPaintOnTheirCanvasDoubleBufferedOrNot)
{
    for (bool buffered : {false, true}) {
        SCOPED_TRACE(buffered ? "double-buffered" : "direct");
        auto* box = new TPaintBox(form);
        box->SetBounds(200, 8, 40, 30);
        box->SetDoubleBuffered(buffered);
        // Fills only the left half, x from 0 to 19, so the right half shows whether the background
        // was drawn.
        box->OnPaint = [box](TObject*) {
            box->Canvas()->Brush()->SetColor(clRed);
            box->Canvas()->FillRect(Rect(0, 0, 20, 30));
        };
        box->SetParent(form->pnlClient);
        box->SetColor(clBlue);
        form->Show();
        // Erases and paints before it returns, so the pixels read next belong to a finished
        // picture.
        RedrawWindow(box->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        HDC dc = GetDC(box->Handle());
        EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 0, 0));
        EXPECT_EQ(GetPixel(dc, 30, 5), RGB(0, 0, 255)); // the background in Color
        ReleaseDC(box->Handle(), dc);
        // The next pass puts its box in the same place, so this one is removed and the form hidden
        // before it starts.
        delete box;
        form->Hide();
    }
}

TEST_F(FormsUi, PaintAndPrintClientWithAContextPaintIntoIt)
{
    // A memory bitmap handed over with WM_PAINT or WM_PRINTCLIENT gets the
    // control's paint (and with PRF_ERASEBKGND its background), double-
    // buffered or not; the window's own update region is left as it was.
    struct Case {
        const char* what;
        UINT msg;
        LPARAM flags;
        // Whether the message itself asks for the background; double buffering paints it in any
        // case.
        bool erased;
    } cases[] = {
        {"WM_PAINT", WM_PAINT, 0, false},
        {"WM_PRINTCLIENT", WM_PRINTCLIENT, PRF_CLIENT | PRF_ERASEBKGND, true},
        {"WM_PRINTCLIENT without erasing", WM_PRINTCLIENT, PRF_CLIENT, false},
    };
    for (bool buffered : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (buffered ? ", double-buffered" : ""));
            auto* box = new TPaintBox(form);
            box->SetBounds(200, 8, 40, 30);
            box->SetDoubleBuffered(buffered);
            int paints = 0;
            box->OnPaint = [box, &paints](TObject*) {
                ++paints;
                box->Canvas()->Brush()->SetColor(clRed);
                box->Canvas()->FillRect(Rect(0, 0, 20, 30));
            };
            box->SetParent(form->pnlClient);
            box->SetColor(clBlue);
            form->Show();
            RedrawWindow(box->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            // Drops the paints caused by showing the window, so that only the one caused by the
            // message is counted.
            paints = 0;
            // Marks the window as due for painting. Painting into the bitmap must not clear that
            // mark, which the GetUpdateRect check confirms.
            InvalidateRect(box->Handle(), nullptr, FALSE);

            TBitmap target;
            target.SetPixelFormat(pf24bit);
            target.SetSize(40, 30);
            // Lime is used by neither the handler nor the box, so a pixel still lime was not
            // touched.
            target.Canvas()->Brush()->SetColor(clLime);
            target.Canvas()->FillRect(Rect(0, 0, 40, 30));
            SendMessageA(box->Handle(), c.msg, reinterpret_cast<WPARAM>(target.Canvas()->Handle()), c.flags);
            EXPECT_EQ(paints, 1);
            // The handler fills x from 0 to 19, so 5 lies in its part and 30 in the part left to
            // the background.
            EXPECT_EQ(target.Canvas()->Pixel(5, 5), clRed);
            // Double buffering paints its whole buffer, background included.
            EXPECT_EQ(target.Canvas()->Pixel(30, 5), c.erased || buffered ? clBlue : clLime);
            EXPECT_TRUE(GetUpdateRect(box->Handle(), nullptr, FALSE)); // still to be painted on screen
            delete box;
            form->Hide();
        }
    }
}

TEST_F(FormsUi, CloseQueryCanRefuseAndKeyPreviewSeesKeysFirst)
{
    form->Show();
    form->OnCloseQuery = [](TObject*, bool& CanClose) { CanClose = false; };
    form->Close();
    EXPECT_TRUE(IsWindowVisible(form->Handle()));
    // The handler refuses every close, so it is taken away before the rest of the test.
    form->OnCloseQuery = nullptr;

    std::vector<std::string> keys;
    form->KeyPreview = true;
    // With KeyPreview on, the form's handler runs before the control's, and a key it sets to 0
    // goes no further.
    form->OnKeyDown = [&](TObject*, uint16_t& Key, TShiftState) {
        keys.push_back("form:" + std::to_string(Key));
        if (Key == VK_F2)
            Key = 0; // eaten before the control sees it
    };
    form->edName->OnKeyDown = [&](TObject*, uint16_t& Key, TShiftState) { keys.push_back("edit:" + std::to_string(Key)); };
    form->edName->SetFocus();
    Key(form->edName->Handle(), VK_F2);
    Key(form->edName->Handle(), VK_F3);
    // 113 is F2, which the form swallows, and 114 is F3, which reaches both.
    EXPECT_EQ(keys, (std::vector<std::string>{"form:113", "form:114", "edit:114"}));
}

TEST_F(FormsUi, TheFormSeesTheWheelOfItsControlsFirst)
{
    form->Show();
    std::vector<std::string> wheel;
    // The handler captures this variable by reference, so the loop can switch the form's answer
    // between the two messages.
    bool handle = true;
    form->OnMouseWheel = [&](TObject*, TShiftState, int Delta, TPoint, bool& Handled) {
        wheel.push_back("form:" + std::to_string(Delta));
        Handled = handle;
    };
    form->pnlTop->OnMouseWheel = [&](TObject*, TShiftState, int Delta, TPoint, bool&) {
        wheel.push_back("panel:" + std::to_string(Delta));
    };
    for (bool h : {true, false}) {
        handle = h;
        // The wheel distance is a signed value in the high word. The cast keeps the bits of -120,
        // and the library has to read them back with their sign.
        PostMessageA(form->pnlTop->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
        Application->ProcessMessages();
    }
    // The first message stops at the form because it says it was handled; the second goes on to
    // the panel.
    EXPECT_EQ(wheel, (std::vector<std::string>{"form:-120", "form:-120", "panel:-120"}));
}

TEST_F(FormsUi, TimerErrorsAreReportedAndTheTimerGoesOn)
{
    int ticks = 0;
    // Replaces the handler from the layout. The first tick throws and the third closes the form,
    // so the loop can end only if the timer survives the error.
    form->tmrTick->OnTimer = [&](TObject*) {
        if (++ticks == 1)
            throw EConvertError("tick failed");
        if (ticks == 3)
            form->Close();
    };
    form->tmrTick->SetEnabled(true);
    form->ShowModal();
    EXPECT_EQ(ticks, 3);
    // The error is reported once, and the ticks after it add nothing.
    EXPECT_EQ(errors, (std::vector<std::string>{"tick failed"}));
}

TEST_F(FormsUi, NativeDialogsRunTimersInTheirModalLoops)
{
    TColorDialog dialog(form);
    dialog.Color = clTeal;
    // OK must make Execute return true and Cancel false, and the preset colour must hold through
    // both.
    for (WORD answer : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(answer);
        TTimer closer(nullptr);
        closer.SetInterval(50);
        closer.OnTimer = [answer](TObject*) {
            // The dialog is the thread's active window while its loop runs.
            HWND box = GetActiveWindow();
            char cls[16] = {};
            GetClassNameA(box, cls, sizeof(cls));
            // #32770 is the window class of system dialogs. A tick that comes while some other
            // window is active must not post a command to it.
            if (std::string(cls) == "#32770")
                PostMessageA(box, WM_COMMAND, answer, 0);
        };
        EXPECT_EQ(dialog.Execute(), answer == IDOK);
        EXPECT_EQ(dialog.Color, clTeal);
    }

    TOpenDialog open(form);
    TSaveDialog save(form);
    // The cast gives both pointers one type, so the same steps run on the open dialog and on the
    // save dialog.
    for (TOpenDialog* d : {&open, static_cast<TOpenDialog*>(&save)}) {
        SCOPED_TRACE(d->ClassName());
        d->FileName = "kept.jpg";
        // Labels and patterns alternate between the bars, and one pattern may list several masks
        // separated by semicolons.
        d->Filter = "JPEG files|*.jpg;*.jpeg|All files|*.*";
        TTimer closer(nullptr);
        closer.SetInterval(50);
        closer.OnTimer = [](TObject*) {
            HWND box = GetActiveWindow();
            char cls[16] = {};
            GetClassNameA(box, cls, sizeof(cls));
            if (std::string(cls) == "#32770")
                PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
        };
        EXPECT_FALSE(d->Execute());
        // A cancelled dialog must leave the preset name alone.
        EXPECT_EQ(d->FileName, "kept.jpg");
    }
}

// The save dialog's own window as its loop shows it: whether it can be
// resized, and whether the places bar (the tool bar with control ID ctl1,
// 0x4A0) is among its children.
constexpr int kPlacesBarId = 0x4A0;
struct SaveDialogLook {
    bool Seen = false;
    bool Sizable = false;
    bool PlacesBar = false;
};
// Lives outside the test because FindPlacesBar, a plain callback, writes to it. Each pass resets
// it, or a bar found earlier would still count.
SaveDialogLook gLook;

BOOL CALLBACK FindPlacesBar(HWND Child, LPARAM)
{
    char cls[32] = {};
    GetClassNameA(Child, cls, sizeof(cls));
    // Both the class and the control number must match, as a dialog can hold other tool bars. The
    // enumeration always runs to its end.
    if (std::string(cls) == "ToolbarWindow32" && GetDlgCtrlID(Child) == kPlacesBarId)
        gLook.PlacesBar = true;
    return TRUE;
}

TEST_F(FormsUi, TheSaveDialogIsSizableAndLosesItsPlacesBarWhenAsked)
{
    for (bool asked : {false, true}) {
        SCOPED_TRACE(asked);
        TSaveDialog save(form);
        save.EnableSizing = asked;
        save.NoPlacesBar = asked;
        gLook = SaveDialogLook{};
        TTimer closer(nullptr);
        closer.SetInterval(50);
        closer.OnTimer = [](TObject*) {
            HWND box = GetActiveWindow();
            char cls[16] = {};
            GetClassNameA(box, cls, sizeof(cls));
            if (std::string(cls) != "#32770")
                return;
            // Tells a dialog that had neither feature from one that was never looked at.
            gLook.Seen = true;
            // WS_THICKFRAME is the style of a border that can be dragged to resize the window.
            gLook.Sizable = (GetWindowLongPtrA(box, GWL_STYLE) & WS_THICKFRAME) != 0;
            EnumChildWindows(box, FindPlacesBar, 0);
            PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
        };
        EXPECT_FALSE(save.Execute());
        ASSERT_TRUE(gLook.Seen);
        // Wine sizes explorer-style dialogs either way; Windows only when asked.
        if (asked) {
            EXPECT_TRUE(gLook.Sizable);
        }
        // The bar is there by default and gone when asked, so both passes check it, in opposite
        // directions.
        EXPECT_EQ(gLook.PlacesBar, !asked);
    }
}

// The name typed into the open and save dialogs comes back whole, though it
// lies outside ASCII and the system's code page.
TEST_F(FormsUi, TheFileDialogsGiveBackNamesOutsideAscii)
{
    testsupport::TempFolder folder("dialog names");
    // The open dialog gets a file that is created just below, while the save dialog gets a name
    // that does not exist yet, so no question about overwriting comes up.
    const std::wstring existing = (folder.Path() / L"\u56FE\u7247 \u00E9t\u00E9.bmp").wstring(); // "图片 été.bmp"
    const std::wstring fresh = (folder.Path() / L"\u00E9t\u00E92 \u96C6.bmp").wstring();        // "été2 集.bmp"
    { std::ofstream(std::filesystem::path(existing), std::ios::binary) << "BM"; }
    TOpenDialog open(form);
    TSaveDialog save(form);
    const struct {
        TOpenDialog* dialog;
        std::wstring typed;
    } cases[] = {{&open, existing}, {&save, fresh}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog->ClassName());
        c.dialog->InitialDir = folder.Path().u8string();
        c.dialog->Filter = "Bitmaps|*.bmp";
        TTimer typist(nullptr);
        typist.SetInterval(50);
        // The handler takes its own copy of the name, so it does not depend on the loop's
        // reference.
        const std::wstring typed = c.typed;
        typist.OnTimer = [typed](TObject*) {
            HWND box = GetActiveWindow();
            wchar_t cls[16] = {};
            GetClassNameW(box, cls, 16);
            if (std::wstring(cls) != L"#32770")
                return;
            // The name box: a combo box (cmb13) or an edit (edt1), by version.
            HWND name = GetDlgItem(box, cmb13);
            if (!name)
                name = GetDlgItem(box, edt1);
            if (!name)
                return;
            // The text is sent and so is in place when the call returns, while OK is posted and
            // waits for the dialog's loop. The name is therefore complete before the dialog reads
            // it.
            SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        };
        ASSERT_TRUE(c.dialog->Execute());
        // The wide name that was typed must come back as its UTF-8 form, the encoding the library
        // uses for its texts.
        EXPECT_EQ(c.dialog->FileName, WideToUtf8(c.typed));
    }
}

TEST_F(FormsUi, OwnerDrawnMenuItemsMeasureAndDrawOnACanvas)
{
    auto* popup = new TPopupMenu(form);
    TMenuItem* item = OwnerDrawnItem(popup, "&Grid");
    std::vector<std::string> log;
    item->OnMeasureItem = [&](TObject* Sender, TCanvas* Canvas, int& Width, int& Height) {
        log.push_back("measure:" + static_cast<TMenuItem*>(Sender)->Caption());
        // The width depends on the canvas having a usable font; the 40 is added so the result can
        // be told from an empty measurement.
        Width = Canvas->TextWidth("&Grid") + 40;
        Height = 22;
    };
    item->OnDrawItem = [&](TObject*, TCanvas* Canvas, const TRect& R, bool Selected) {
        Canvas->Brush()->SetColor(Selected ? clHighlight : clRed);
        Canvas->FillRect(R);
        log.push_back("draw");
    };
    MENUITEMINFOA mi{};
    mi.cbSize = sizeof(mi);
    // Also fetches the data value the library stored with the item. The messages built by hand
    // below carry it, as the system's own would.
    mi.fMask = MIIM_FTYPE | MIIM_DATA;
    GetMenuItemInfoA(popup->MenuHandle(), 0, TRUE, &mi);
    EXPECT_TRUE(mi.fType & MFT_OWNERDRAW);

    // The members are type, control, item, width, height and data; width and height start at 0 and
    // are for the handler to fill.
    MEASUREITEMSTRUCT measure{ODT_MENU, 0, item->Command(), 0, 0, mi.dwItemData};
    // Sent to the form's window, which has to find the item and pass the request to its handler.
    SendMessageA(form->Handle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    EXPECT_EQ(measure.itemHeight, 22u);
    EXPECT_GT(measure.itemWidth, 40u);

    TBitmap target;
    target.SetPixelFormat(pf24bit);
    target.SetSize(60, 22);
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_MENU;
    draw.itemID = item->Command();
    draw.hDC = target.Canvas()->Handle();
    draw.rcItem = RECT{0, 0, 60, 22};
    draw.itemData = mi.dwItemData;
    SendMessageA(form->Handle(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    // The item state is left at 0, so the handler gets Selected as false and fills with red.
    EXPECT_EQ(target.Canvas()->Pixel(30, 10), clRed);
    EXPECT_EQ(log, (std::vector<std::string>{"measure:&Grid", "draw"}));
}

// A popup menu that no form owns pops up from the application's window,
// which hands its items' measuring and drawing to them, separators with a
// drawing handler included.
TEST_F(FormsUi, APopupMenuOwnedByNoFormMeasuresAndDrawsItsItems)
{
    // No owner is given, so the test has to delete the menu itself.
    auto* popup = new TPopupMenu(nullptr);
    std::vector<std::string> log;
    struct Spec {
        const char* Caption;
        int Height;
        TColor Colour;
    };
    // The separator, with the caption "-", has its own height and colour, so the system's usual
    // line could not pass for the handler's drawing.
    const Spec specs[] = {{"&One", 24, clRed}, {"-", 7, clBlue}, {"&Two", 24, clLime}};
    for (const Spec& spec : specs) {
        auto* item = new TMenuItem(popup);
        item->SetCaption(spec.Caption);
        // spec is copied, because the loop variable's reference ends with each pass, while log is
        // shared by reference to collect the entries of all items.
        item->OnMeasureItem = [&log, spec](TObject*, TCanvas*, int& Width, int& Height) {
            log.push_back(std::string("measure:") + spec.Caption);
            Width = 90;
            Height = spec.Height;
        };
        item->OnDrawItem = [&log, spec](TObject*, TCanvas* Canvas, const TRect& R, bool) {
            log.push_back(std::string("draw:") + spec.Caption);
            Canvas->Brush()->SetColor(spec.Colour);
            Canvas->FillRect(R);
        };
        popup->Items()->Add(item);
    }
    popup->SetOwnerDraw(true);
    testsupport::OpenMenu open;
    // The popup call is handed over as a function, and open receives the window, the item
    // rectangles and the picture that are checked below.
    testsupport::WatchOpenMenu(popup->MenuHandle(), [&] { popup->Popup(200, 150); }, open);
    // Deleted before the assertions, so a failing one cannot leave the menu behind.
    delete popup;

    ASSERT_NE(open.Window, nullptr);
    for (const Spec& spec : specs) {
        // Only asks whether each entry occurs, since the system decides how often it measures and
        // draws an item.
        EXPECT_NE(std::find(log.begin(), log.end(), std::string("measure:") + spec.Caption), log.end()) << spec.Caption;
        EXPECT_NE(std::find(log.begin(), log.end(), std::string("draw:") + spec.Caption), log.end()) << spec.Caption;
    }
    // Stops here if an item is missing, because the loop reads three rectangles by index.
    ASSERT_EQ(open.Items.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const RECT& r = open.Items[i];
        EXPECT_EQ(r.bottom - r.top, specs[i].Height) << i;
        // Samples the middle of each item, away from any border around it.
        EXPECT_EQ(open.Shown.Canvas()->Pixel((r.left + r.right) / 2, (r.top + r.bottom) / 2), specs[i].Colour) << i;
    }
}

// The screen's context lent to a measuring handler goes back also when the
// handler throws: a second ReleaseDC of it then finds nothing to release.
TEST_F(FormsUi, MenuMeasureGivesTheScreenContextBackWhenTheHandlerThrows)
{
    auto* popup = new TPopupMenu(form);
    TMenuItem* item = OwnerDrawnItem(popup, "&Grid");
    MENUITEMINFOA mi{};
    mi.cbSize = sizeof(mi);
    mi.fMask = MIIM_DATA;
    GetMenuItemInfoA(popup->MenuHandle(), 0, TRUE, &mi);
    // The pass without an exception comes first and shows that the context goes back on the
    // ordinary path too.
    for (const bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "the handler throws" : "the handler returns");
        errors.clear();
        HDC lent = nullptr;
        item->OnMeasureItem = [&](TObject*, TCanvas* Canvas, int& Width, int& Height) {
            // Keeps the raw handle so its state can be tested after the message has returned.
            lent = Canvas->Handle();
            // The sizes are set before the throw, so both passes give the same measurement.
            Width = Height = 10;
            if (throws)
                throw EConvertError("measure failed");
        };
        MEASUREITEMSTRUCT measure{ODT_MENU, 0, item->Command(), 0, 0, mi.dwItemData};
        SendMessageA(form->Handle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
        ASSERT_NE(lent, nullptr);
        // The exception has to end up in the report and not leave the window procedure; the
        // returning pass must report nothing.
        EXPECT_EQ(errors, throws ? std::vector<std::string>{"measure failed"} : std::vector<std::string>{});
        EXPECT_EQ(ReleaseDC(nullptr, lent), 0);
    }
}

TEST_F(FormsUi, TheDefaultErrorReportIsAMessageBoxWithTheText)
{
    // Takes the fixture's collecting handler away, so the error falls to the built-in report.
    Application->OnException = nullptr;
    std::string text, title;
    TTimer closer(nullptr);
    closer.SetInterval(50);
    closer.OnTimer = [&](TObject*) {
        // The report runs its own loop inside the click below, so the timer is what reads the box
        // and closes it.
        HWND box = GetActiveWindow();
        char cls[16] = {};
        GetClassNameA(box, cls, sizeof(cls));
        if (std::string(cls) != "#32770")
            return;
        char buffer[256] = {};
        GetDlgItemTextA(box, 0xFFFF, buffer, sizeof(buffer)); // the message box's text
        text = buffer;
        GetWindowTextA(box, buffer, sizeof(buffer));
        title = buffer;
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    };
    Application->SetTitle("Forms test");
    form->throwOnOk = true;
    form->Show();
    // Returns only after the message box has been closed, so text and title are filled in by the
    // time they are compared.
    SendMessageA(form->btnOk->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(text, "'x' is not a valid integer value");
    EXPECT_EQ(title, "Forms test");
}

TEST_F(FormsUi, BorderStyleAndSizeRulesApplyAtRunTime)
{
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    // Reads the style from the window, since the change has to reach one that already exists.
    LONG style = GetWindowLongA(form->Handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & WS_CAPTION);
    form->SetBorderStyle(TFormBorderStyle::bsDialog);
    EXPECT_TRUE(GetWindowLongA(form->Handle(), GWL_STYLE) & WS_CAPTION);

    // The three outcomes are to refuse, to correct or to accept. A width of 700 is refused and
    // leaves the previous 500, 100 is raised to 200, and 500 passes unchanged.
    form->OnCanResize = [](TObject*, int& NewWidth, int&, bool& Resize) {
        if (NewWidth > 600)
            Resize = false;
        else if (NewWidth < 200)
            NewWidth = 200;
    };
    form->SetBounds(10, 10, 500, 300);
    EXPECT_EQ(form->Width(), 500);
    form->SetBounds(10, 10, 700, 300);
    EXPECT_EQ(form->Width(), 500);
    form->SetBounds(10, 10, 100, 300);
    EXPECT_EQ(form->Width(), 200);
}

TEST_F(FormsUi, AnchoredControlsFollowTheirSidesAndWindowProcCanBeHooked)
{
    // The button is tied to the right and bottom only, so it moves and keeps its size. The edit is
    // tied to the left and right, so it stretches in width and stays where it is.
    form->btnCancel->SetAnchors(akRight | akBottom);
    form->edName->SetAnchors(akLeft | akTop | akRight);
    // Taken before the resize, so the expected places are the old ones plus 50 and 20.
    const TRect cancel = form->btnCancel->BoundsRect(), name = form->edName->BoundsRect();
    form->SetClientSize(form->ClientWidth() + 50, form->ClientHeight() + 20);
    // The client panel grows by the same amount, and its children follow.
    EXPECT_EQ(form->btnCancel->BoundsRect(), Rect(cancel.Left + 50, cancel.Top + 20, cancel.Right + 50, cancel.Bottom + 20));
    EXPECT_EQ(form->edName->BoundsRect(), Rect(name.Left, name.Top, name.Right + 50, name.Bottom));

    int hooked = 0;
    // The hook stands in front of the form's own procedure and sees each message first. What it
    // does not answer has to go on to DefaultWindowProc, or the form would stop working.
    form->WindowProc = [&](UINT Msg, WPARAM WParam, LPARAM LParam) -> LRESULT {
        if (Msg == WM_APP + 1) {
            ++hooked;
            return 42;
        }
        return form->DefaultWindowProc(Msg, WParam, LParam);
    };
    EXPECT_EQ(SendMessageA(form->Handle(), WM_APP + 1, 0, 0), 42);
    SendMessageA(form->Handle(), WM_COMMAND, form->miRefresh->Command(), 0); // still handled by the form
    // The hook refers to a local variable, so it is removed before the test ends and TearDown
    // destroys the window.
    form->WindowProc = nullptr;
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(form->log.back(), "menu:miRefresh");
}

TEST_F(FormsUi, MessageHookAndClipboard)
{
    int seen = 0;
    // Sees messages as the loop takes them from the queue, so the test posts its message rather
    // than sending it.
    Application->OnMessage = [&](MSG& Msg, bool& Handled) {
        if (Msg.message == WM_APP + 7) {
            ++seen;
            Handled = true;
        }
    };
    PostMessageA(form->Handle(), WM_APP + 7, 0, 0);
    Application->ProcessMessages();
    // Application outlives this test and the handler refers to a local variable, so it must not
    // stay attached.
    Application->OnMessage = nullptr;
    EXPECT_EQ(seen, 1);

    Clipboard()->SetAsText("Pictarine clipboard");
    EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
    EXPECT_EQ(Clipboard()->AsText(), "Pictarine clipboard");
    EXPECT_FALSE(Clipboard()->HasFormat(CF_HDROP));
}

TEST(ShortCuts, TextsParseAndPrint)
{
    struct Case {
        const char* text;
        TShortCut expected;
        const char* printed;
    } cases[] = {
        {"Ctrl+Shift+C", scCtrl | scShift | 'C', "Shift+Ctrl+C"},
        {"Alt+X", scAlt | 'X', "Alt+X"},
        {"Ctrl+Del", scCtrl | VK_DELETE, "Ctrl+Del"},
        {"Esc", VK_ESCAPE, "Esc"},
        {"Enter", VK_RETURN, "Enter"},
        {"PgUp", VK_PRIOR, "PgUp"},
        {"F9", VK_F9, "F9"},
        {"Ctrl+1", scCtrl | '1', "Ctrl+1"},
        {"ctrl+a", scCtrl | 'A', "Ctrl+A"},
        {"Ctrl++", scCtrl | VK_ADD, "Ctrl++"},
        {"", 0, ""},
        {"Hyper+A", 0, ""},
        {"F99", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToShortCut(c.text), c.expected);
        // Prints from the expected value and not from the parsed one, so an error in parsing does
        // not hide one in printing.
        EXPECT_EQ(ShortCutToText(c.expected), c.printed);
    }
}

// A worker that calls onto the user-interface thread.
class TSyncWorker : public TThread {
public:
    // The worker does not start by itself: the tests finish setting it up, event handler and
    // priority included, and then call Resume.
    TSyncWorker(std::function<void()> Call) : TThread(true, "sync test"), FCall(std::move(Call)) {}
    // Written inside the synchronized call, so it names the thread that ran the call and not the
    // worker.
    DWORD syncThread = 0;

protected:
    void Execute() override
    {
        // The worker waits here until the user-interface thread has run the function, so that
        // thread has to serve such calls or both stand still.
        Synchronize([this] {
            syncThread = GetCurrentThreadId();
            FCall();
        });
    }

private:
    std::function<void()> FCall;
};

TEST_F(FormsUi, SynchronizeCompletesInsideAModalLoop)
{
    TSyncWorker worker([this] { form->Close(); });
    DWORD terminateThread = 0;
    // OnTerminate, too, has to run on the user-interface thread, which the last check confirms.
    worker.OnTerminate = [&](TObject*) { terminateThread = GetCurrentThreadId(); };
    worker.SetPriority(TThreadPriority::tpLower);
    EXPECT_EQ(GetThreadPriority(worker.Handle()), THREAD_PRIORITY_BELOW_NORMAL);
    // Started before ShowModal, which blocks this thread until the worker's call closes the form.
    worker.Resume();
    // The worker's call closes the modal form: it can only run inside the loop.
    EXPECT_EQ(form->ShowModal(), mrCancel);
    // The results are read only after the worker has ended.
    worker.WaitFor();
    EXPECT_EQ(worker.syncThread, GetCurrentThreadId());
    EXPECT_EQ(terminateThread, GetCurrentThreadId());
}

TEST_F(FormsUi, SynchronizeCompletesWhileTheUiThreadWaitsForTheWorker)
{
    int calls = 0;
    TSyncWorker worker([&] { ++calls; });
    worker.Resume();
    // The worker needs this thread for its call while this thread waits for the worker, so WaitFor
    // has to run synchronized calls as it waits.
    worker.WaitFor(); // would deadlock with a plain wait
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(worker.Finished());
}

// A timer whose handler takes longer than its interval is due again whenever
// the queue runs dry. Handling the waiting messages, or waiting for a handle
// while serving them, still comes back after a tick or two instead of ticking
// on as long as the timer runs.
TEST_F(FormsUi, LoopsComeBackWhileATimerOutpacesItsHandler)
{
    // A manual-reset event, not yet signalled: it stays set once the first tick has come, until
    // ResetEvent clears it for the next loop.
    HANDLE firstTick = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    const struct {
        const char* name;
        std::function<void()> serve;
    } loops[] = {
        {"ProcessMessages", [] { Application->ProcessMessages(); }},
        {"WaitServingMessages", [&] { EXPECT_TRUE(WaitServingMessages(firstTick, 20000)); }},
    };
    for (const auto& loop : loops) {
        SCOPED_TRACE(loop.name);
        ResetEvent(firstTick);
        int ticks = 0;
        form->tmrTick->SetInterval(10);
        form->tmrTick->OnTimer = [&](TObject*) {
            SetEvent(firstTick);
            // Three times the interval of 10, so the next tick is already due when the handler
            // returns.
            Sleep(30);
            // Ends the timer should the loop never come back.
            if (++ticks == 40)
                form->tmrTick->SetEnabled(false);
        };
        form->tmrTick->SetEnabled(true);
        // Until the first tick is due, then through the loop once.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_TIMER);
        loop.serve();
        // Stops the timer before ticks, which its handler refers to, goes out of scope.
        form->tmrTick->SetEnabled(false);
        EXPECT_GE(ticks, 1);
        // One tick is what the loop was entered for, and a second may fall due on the way; more
        // would mean that the loop keeps feeding on the timer.
        EXPECT_LE(ticks, 2);
    }
    CloseHandle(firstTick);
}

TEST_F(FormsUi, WorkerErrorsAreReportedAndFreeOnTerminateFrees)
{
    struct TFailing : TThread {
        HANDLE* gone;
        TFailing(HANDLE* g) : TThread(true), gone(g) {}
        // Setting the event in the destructor is how the test learns that the object was freed,
        // since the pointer itself cannot be asked.
        ~TFailing() override { SetEvent(*gone); }
        void Execute() override { throw EConvertError("worker failed"); }
    };
    HANDLE gone = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    auto* t = new TFailing(&gone);
    // Set before Resume, because the worker may finish at once. From then on the object belongs to
    // itself and t must not be used.
    t->FreeOnTerminate = true;
    t->Resume();
    ASSERT_TRUE(WaitServingMessages(gone, 10000));
    // Gives a report that is still queued the chance to arrive before the errors are counted.
    Application->ProcessMessages();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "worker failed");
    CloseHandle(gone);
}

TEST(IniFile, IntegerRules)
{
    // The default passed in is 99, so an expected 99 means the text was refused as a whole; "12a"
    // does not count as 12.
    struct Case {
        const char* text;
        // Decimal texts must fit a signed 32-bit number, so 2147483648 is refused. Hexadecimal
        // ones may use all 32 bits and are taken as the bit pattern, which makes 0xFFFFFFFF equal
        // to -1; one digit more is refused.
        int32_t expected;
    } cases[] = {
        {"12", 12}, {"-7", -7}, {"0x3", 3}, {"0X1f", 31}, {"0x", 99}, {"12a", 99}, {"", 99},
        {"abc", 99}, {"0xg", 99}, {"2147483647", 2147483647}, {"2147483648", 99}, {"-2147483648", INT32_MIN},
        {"0xFFFFFFFF", -1}, {"0x100000000", 99}, {" 5", 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IniTextToInteger(c.text, 99), c.expected);
    }
}

TEST(IniFile, WritesWhatAnotherIniReaderReads)
{
    // check_ini.py reads this file back with Python's configparser.
    const std::string path = std::string("Z:") + FORMS_TEST_OUT + "/forms_ini_oracle.ini";
    // Removes the file of an earlier run, so the other reader sees only what is written here.
    DeleteFileW(testsupport::Utf8Path(path).c_str());
    TIniFile ini(path);
    // The value holds an equals sign itself, so a reader has to split at the first one only.
    ini.WriteString("Self", "Caption", "Pictarine = browser");
    ini.WriteInteger("Self", "Left", -20);
    ini.WriteInteger("Self", "Width", 2147483647);
    ini.WriteBool("Startup", "ShowTips", true);
    ini.WriteBool("Startup", "ShowAbout", false);
    // The trailing backslash must stay part of the value and not join it to the next line.
    ini.WriteString("Path", "Folders", "C:\\users\\Pictures\\");
    ini.WriteInteger("Self", "Left", 15); // rewritten in place
    // Section and key are asked for in capitals and must still match, and the value is the second
    // one written.
    EXPECT_EQ(ini.ReadInteger("SELF", "LEFT", 0), 15);
}

// Texts and file names outside ASCII. A file in the system's code page
// (1252 here) stays in it while its texts fit; a text that does not fit turns
// it into UTF-16, and what it held before reads as before.
TEST(IniFile, NamesAndTextsOutsideAscii)
{
    ASSERT_EQ(GetACP(), 1252u) << "the bytes below are in code page 1252";
    testsupport::TempFolder folder("ini names");
    // The file's own name holds a character outside the code page, so the file can be reached only
    // through the wide functions. The two paths name the same file in two encodings.
    const std::string path = (folder.Path() / std::filesystem::u8path("r\xC3\xA9glages \xE5\x9B\xBE.ini")).u8string();
    const std::wstring widePath = (folder.Path() / L"r\u00E9glages \u56FE.ini").wstring();
    // As another program of this system wrote it: "C:\café" in code page 1252.
    {
        // Binary mode keeps the line ends and the single byte 0xE9 exactly as given.
        std::ofstream out(std::filesystem::path(widePath), std::ios::binary);
        out << "[Path]\r\nFolders=C:\\caf\xE9\r\n";
    }
    TIniFile ini(path);
    // The byte from the code page must come out as the two UTF-8 bytes of the same letter.
    EXPECT_EQ(ini.ReadString("Path", "Folders", ""), "C:\\caf\xC3\xA9");

    ini.WriteString("Path", "Latin", "\xC3\x89t\xC3\xA9 2004"); // "Été 2004" fits the code page
    std::vector<uint8_t> bytes = testsupport::ReadFile(widePath);
    ASSERT_GE(bytes.size(), 2u);
    // FF FE is the byte order mark at the start of a little-endian UTF-16 file.
    EXPECT_FALSE(bytes[0] == 0xFF && bytes[1] == 0xFE) << "the file left its code page for a text that fits it";

    const std::string chinese = "C:\\\xE5\x9B\xBE\xE7\x89\x87\\\xC3\x89t\xC3\xA9"; // "C:\图片\Été"
    ini.WriteString("Path", "Chinese", chinese);
    // Read again from disk, because this write is the one that has to turn the file over.
    bytes = testsupport::ReadFile(widePath);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_TRUE(bytes[0] == 0xFF && bytes[1] == 0xFE);
    EXPECT_EQ(ini.ReadString("Path", "Chinese", ""), chinese);
    // Both older entries were stored in the code page and must have been converted along with the
    // file.
    EXPECT_EQ(ini.ReadString("Path", "Folders", ""), "C:\\caf\xC3\xA9");
    EXPECT_EQ(ini.ReadString("Path", "Latin", ""), "\xC3\x89t\xC3\xA9 2004");
    // The profile functions themselves read what was written.
    wchar_t back[64] = {};
    GetPrivateProfileStringW(L"Path", L"Chinese", L"", back, 64, widePath.c_str());
    EXPECT_EQ(std::wstring(back), L"C:\\\u56FE\u7247\\\u00C9t\u00E9");
}

TEST(IniFile, RoundTripAndWriteFailure)
{
    const std::string dir = testsupport::ScratchFolder().string() + "\\";
    std::string path = dir + "forms_ini_test.ini";
    DeleteFileA(path.c_str());
    {
        // The first object ends with this block, so the checks below read through a new one and
        // depend on what reached the file.
        TIniFile ini(path);
        ini.WriteString("Self", "Name", "a=b c");
        ini.WriteInteger("Self", "Left", -20);
        ini.WriteBool("Startup", "ShowTips", false);
        ini.WriteString("Path", "Folders", "0x10");
    }
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("self", "name", "x"), "a=b c"); // names match without regard to case
    EXPECT_EQ(ini.ReadInteger("Self", "Left", 0), -20);
    EXPECT_FALSE(ini.ReadBool("Startup", "ShowTips", true));
    EXPECT_TRUE(ini.ReadBool("Startup", "Missing", true));
    // The text "0x10" was written as a string and is read as a hexadecimal number.
    EXPECT_EQ(ini.ReadInteger("Path", "Folders", 0), 16);
    // "a=b c" is no number, so the default comes back.
    EXPECT_EQ(ini.ReadInteger("Self", "Name", 5), 5);
    // Values are read up to 2047 characters.
    ini.WriteString("Path", "Long", std::string(3000, 'a'));
    // The remaining 953 characters are dropped on reading, without an error.
    EXPECT_EQ(ini.ReadString("Path", "Long", ""), std::string(2047, 'a'));
    DeleteFileA(path.c_str());

    // A folder where the file should be: the write fails with the path named.
    std::string blocked = dir + "forms_ini_blocked";
    // A folder of that name already stands where the file would be created, so the write cannot
    // succeed.
    CreateDirectoryA(blocked.c_str(), nullptr);
    TIniFile bad(blocked);
    try {
        bad.WriteInteger("Self", "Left", 1);
        // Reached only if the write returned normally, which would mean that the failure was
        // swallowed.
        ADD_FAILURE() << "no error";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + blocked);
    }
    RemoveDirectoryA(blocked.c_str());
}

} // namespace
