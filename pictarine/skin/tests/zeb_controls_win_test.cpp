// The skinned controls on their standard stand-ins, built from a layout that
// names them as the main window's does: the form's menu attached and taken
// off, its caption shown and hidden, the side channel docked at its width,
// the look kept, radio groups split by GroupIndex, the track bar's range, and
// the layouts the skins would refuse refused.
#include "skin/zeb_controls_win.h"

#include "forms/application_win.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>

namespace {

// Input for the TfrmSkin tests. The controls nest inside zebForm1, while mmMain stands beside it
// and is named by the Menu line before its own object appears. RefusedLayouts finds pieces of this
// text by exact match, indentation included, so changing the spacing or order here can stop its
// cases from matching.
const char* kLayout = R"(object frmSkin: TfrmSkin
  Left = 10
  Top = 10
  object zebForm1: TzebForm
    Width = 500
    Height = 400
    Caption = 'Skinned'
    UIStyle = BlueGlass
    RoundCorner = 11
    MenuBarHeight = 22
    BorderColor = clBlack
    BorderWidth = 1
    TitleBarDrawAppIcon = True
    Menu = mmMain
    object tbarMain: TzebToolBar
      Align = alTop
      UIStyle = BlueGlass
      ButtonColor = 16777215
      ButtonBorderColor = 0
      ButtonDownColor = $00E1AC93
      ShowCaptions = True
      object btnGo: TToolButton
        Caption = 'Go'
      end
    end
    object sideInfo: TzebSideChannel
      Align = zebLeft
      Width = 200
      Caption = 'Info'
      CaptionFontColor = clWhite
      SideBarColor = clBtnFace
      SideBarWidth = 10
      PopupMode = zebMouseOn
      ShowButton = True
      StayOn = True
      UIStyle = BlueGlass
      object lvInfo: TzebListView
        Align = alClient
        BorderStyle = bsNone
        BorderWidth = 2
        UIStyle = BlueGlass
        Columns = <
          item
            Width = 50
          end>
        ViewStyle = vsReport
      end
    end
    object pageMain: TzebPageControl
      Left = 210
      Top = 40
      Width = 250
      Height = 200
      LeftMargin = 10
      UIStyle = BlueGlass
      Pages = (
        'tsOne'
        'tsTwo')
      object tsOne: TzebTabSheet
        Caption = 'One'
        PageControl = pageMain
        object edWhere: TzebEdit
          Left = 4
          Top = 4
          Width = 100
          Height = 21
          ReadOnly = True
          UIStyle = BlueGlass
        end
      end
      object tsTwo: TzebTabSheet
        Caption = 'Two'
        PageControl = pageMain
      end
    end
    object sbMain: TzebStatusBar
      Align = alBottom
      PanelColor = 14216428
      UIStyle = BlueGlass
      Panels = <
        item
          Width = 80
        end>
    end
  end
  object mmMain: TzebMainMenu
    UIStyle = BlueGlass
    MenuItemHeight = 21
    FontName = 'Tahoma'
    UseSystemFont = True
    object muFile: TMenuItem
      Caption = '&File'
      object muExit: TMenuItem
        Caption = 'E&xit'
        ShortCut = 'Alt+X'
        OnClick = ExitClick
      end
    end
  end
end
)";

// Takes its layout as an argument instead of using kLayout directly, so that RefusedLayouts can
// load edited copies through the same bindings.
class TfrmSkin : public TForm {
public:
    const char* ClassName() const override { return "TfrmSkin"; }
    TzebForm* zebForm1 = nullptr;
    TzebMainMenu* mmMain = nullptr;
    TzebSideChannel* sideInfo = nullptr;
    TzebPageControl* pageMain = nullptr;
    TzebToolBar* tbarMain = nullptr;
    int exits = 0;
    // Loading happens inside the constructor, so a refused layout leaves it as an exception and no
    // TfrmSkin exists afterwards. RefusedLayouts depends on this.
    TfrmSkin(TComponent* Owner, const std::string& Text) : TForm(Owner)
    {
        // The binding ties names in the layout text to members of this form, so it has to be
        // filled before LoadLayoutText gets it. Objects such as sbMain and lvInfo have no field
        // here and the layout still loads.
        TLayoutBinding b;
        b.Field("zebForm1", zebForm1);
        b.Field("mmMain", mmMain);
        b.Field("sideInfo", sideInfo);
        b.Field("pageMain", pageMain);
        b.Field("tbarMain", tbarMain);
        // The name must match the OnClick value stored for muExit; the shortcut test sees the call
        // through the exits counter.
        b.Event("ExitClick", this, &TfrmSkin::ExitClick);
        LoadLayoutText(Text, "TFRMSKIN", b);
    }
    void ExitClick(TObject*) { ++exits; }
};

class SkinControls : public ::testing::Test {
protected:
    // Googletest runs this once before the first test of the suite, so the control classes named
    // in the layouts are registered before a form is built from them.
    static void SetUpTestSuite()
    {
        RegisterStandardControls();
        RegisterSkinControls();
    }
};

TEST_F(SkinControls, StandInsKeepTheLayoutAndTheLook)
{
    TfrmSkin form(Application, kLayout);
    // The constructor has only loaded the layout; this step is called separately once the object
    // is complete.
    form.AfterConstruction();
    // The caption is stored on zebForm1 but read from the form, so the component must have handed
    // it on. The same goes for the size: its Width of 500 and Height of 400 become the form's
    // client area, not its outer bounds.
    EXPECT_EQ(form.Caption(), "Skinned");
    EXPECT_EQ(form.ClientWidth(), 500);
    EXPECT_EQ(form.ClientHeight(), 400);
    // The layout stores no Align for zebForm1; filling the client area is what the component does
    // without being told.
    EXPECT_EQ(form.zebForm1->Align(), TAlign::alClient);
    EXPECT_EQ(form.zebForm1->Look.UIStyle, TzebUIStyle::BlueGlass);
    // Look properties are kept as numbers under their property names, so RoundCorner = 11 in the
    // text is read back as Values["RoundCorner"] == 11.
    EXPECT_EQ(form.zebForm1->Look.Values["RoundCorner"], 11);
    EXPECT_EQ(form.zebForm1->Look.Values["MenuBarHeight"], 22);
    // The layout writes this colour as $00E1AC93, the hexadecimal form of the same number. The
    // tool bar gives its look through a function with named members, unlike the Values lookup used
    // for the form.
    EXPECT_EQ(form.tbarMain->Look().ButtonDownColor, 0xE1AC93);
    EXPECT_EQ(form.mmMain->Look.Values["MenuItemHeight"], 21);
    EXPECT_EQ(form.pageMain->PageCount(), 2);
    // Pages count from 0, so index 1 is tsTwo, the second name in the Pages list.
    EXPECT_EQ(form.pageMain->Pages(1)->Caption(), "Two");

    // The side channel: docked left at its open width, full height of the area.
    form.Show();
    // The stored value is zebLeft, which has to arrive as the ordinary alLeft. The position checks
    // below come after Show, when the docked controls have been laid out.
    EXPECT_EQ(form.sideInfo->Align(), TAlign::alLeft);
    EXPECT_EQ(form.sideInfo->OpenWidth(), 200);
    EXPECT_EQ(form.sideInfo->Left(), 0);
    // The tool bar is docked at the top of the same parent, so the side channel starts where the
    // tool bar ends. Comparing with its actual height avoids fixing a pixel count that could
    // differ between systems.
    EXPECT_EQ(form.sideInfo->Top(), form.tbarMain->Height());
}

TEST_F(SkinControls, MenuAttachesAndDetaches)
{
    TfrmSkin form(Application, kLayout);
    form.AfterConstruction();
    HWND wnd = form.Handle();
    // Asks Windows for the menu of the window, so this proves the Menu line of the layout reached
    // the native window and not just a field.
    EXPECT_EQ(GetMenu(wnd), form.mmMain->MenuHandle());
    form.zebForm1->SetMenu(nullptr);
    EXPECT_EQ(GetMenu(wnd), nullptr);
    // Detaching through zebForm1 must clear the form's own Menu as well as the native one.
    EXPECT_EQ(form.Menu(), nullptr);
    // Taking the menu off does not use it up: the same component can be attached again and shows
    // its current handle.
    form.zebForm1->SetMenu(form.mmMain);
    EXPECT_EQ(GetMenu(wnd), form.mmMain->MenuHandle());

    // Its shortcuts work with the menu taken off, too.
    form.Show();
    // From here on the window has no menu, so Alt+X can't be answered by the native menu bar and
    // must be found through the form.
    form.zebForm1->SetMenu(nullptr);
    // A key pressed with Alt held arrives as WM_SYSKEYDOWN, not WM_KEYDOWN. The message is handed
    // straight to PreProcessKey and never goes through the queue.
    MSG m{wnd, WM_SYSKEYDOWN, 'X', 0, 0, {}};
    // Alt held: the message loop reads the key state.
    BYTE keys[256] = {};
    // SetKeyboardState replaces the state of the whole 256-key table, so the current one is read
    // first and just the Alt entry is altered.
    GetKeyboardState(keys);
    // The high bit of an entry means the key is down; the low bit is for toggle keys.
    keys[VK_MENU] = 0x80;
    SetKeyboardState(keys);
    EXPECT_TRUE(form.PreProcessKey(m));
    // Alt is released again before the test ends, otherwise later tests on this thread would see
    // it held. The check above is an EXPECT, so this runs even when it fails.
    keys[VK_MENU] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(form.exits, 1);
}

TEST_F(SkinControls, TitleBarShowsAndHidesTheCaption)
{
    TfrmSkin form(Application, kLayout);
    form.AfterConstruction();
    HWND wnd = form.Handle();
    // WS_CAPTION is made of two bits, one of them shared with WS_BORDER, so the masked value is
    // compared with the whole constant. Testing for non-zero would also accept a window with a
    // plain border.
    EXPECT_EQ(GetWindowLongPtrA(wnd, GWL_STYLE) & WS_CAPTION, WS_CAPTION);
    RECT before;
    GetWindowRect(wnd, &before);
    form.zebForm1->SetTitleBarVisible(false);
    EXPECT_EQ(GetWindowLongPtrA(wnd, GWL_STYLE) & WS_CAPTION, 0);
    RECT after;
    // Removing the caption enlarges the client area, so the outer rectangle is measured; it is
    // taken in screen coordinates, and width and height are compared.
    GetWindowRect(wnd, &after);
    EXPECT_EQ(after.right - after.left, before.right - before.left); // the window keeps its bounds
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
    form.zebForm1->SetTitleBarVisible(true);
    EXPECT_EQ(GetWindowLongPtrA(wnd, GWL_STYLE) & WS_CAPTION, WS_CAPTION);
}

TEST_F(SkinControls, RefusedLayouts)
{
    // Each case turns the good layout into a bad one by a single replacement. An empty message
    // means that some Exception is expected but its wording is left open.
    const struct {
        const char* label;
        std::string from, to, message;
    } cases[] = {
        {"a second TzebForm", "    object sbMain: TzebStatusBar",
         "    object zebForm2: TzebForm\n    end\n    object sbMain: TzebStatusBar",
         "Sorry, You can create only one TzebForm component in one form!"},
        {"pages stored in another order", "        'tsOne'\n        'tsTwo')", "        'tsTwo'\n        'tsOne')",
         "Page control 'pageMain': its sheets are not stored in the order of its Pages"},
        {"an unknown look", "UIStyle = BlueGlass\n    RoundCorner", "UIStyle = Chrome\n    RoundCorner", ""},
        {"an unknown property", "    RoundCorner = 11", "    RoundCorners = 11", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string text = kLayout;
        // The first match is the one replaced. If kLayout no longer holds the searched text the
        // case stops here, rather than loading an unedited layout and reporting a misleading
        // failure.
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        try {
            TfrmSkin form(Application, text);
            // Reached when the constructor returned normally, which means the bad layout was
            // accepted.
            ADD_FAILURE() << "loaded";
        } catch (const Exception& e) {
            if (!c.message.empty()) {
                EXPECT_EQ(e.Message(), c.message);
            }
        }
    }
}

// A dialog's controls as the print dialog stores them.
const char* kDialogLayout = R"(object frmDialog: TfrmDialog
  object zebForm1: TzebForm
    Width = 300
    Height = 300
    UIStyle = WinXP
    object gbTitle: TzebGroupBox
      Left = 8
      Top = 8
      Width = 200
      Height = 80
      Caption = 'Title '
      UIStyle = WinXP
      BorderColor = $00A0A0A0
      object rbCustom: TzebRadioButton
        Left = 8
        Top = 20
        Width = 100
        Height = 17
        Caption = 'Custom'
        UIStyle = WinXP
        Transparent = True
      end
    end
    object rgUnit: TzebRadioGroup
      Left = 8
      Top = 100
      Width = 200
      Height = 80
      Caption = ' Unit '
      Items.Strings = (
        'pixel'
        'millimeter'
        'inch')
      ItemIndex = 1
      UIStyle = WinXP
      FontColor = clBlack
      TopMargin = 8
    end
    object cboxLockX: TzebCheckBox
      Left = 8
      Top = 190
      Width = 100
      Height = 17
      Caption = 'Lock X'
      Checked = True
      UIStyle = WinXP
      AutoSize = False
    end
    object btnOk: TzebButton
      Left = 8
      Top = 220
      Width = 75
      Height = 25
      Caption = 'OK'
      Default = True
      ModalResult = 1
      UIStyle = WinXP
      FocusedRectMargin = 3
    end
    object mmNote: TzebMemo
      Left = 8
      Top = 250
      Width = 200
      Height = 40
      Color = clBtnFace
      Lines.Strings = (
        'First line, '
        'second line.')
      ReadOnly = True
      UIStyle = WinXP
      BorderColor = $00808080
    end
  end
end
)";

// Binds controls at different depths alike: rbCustom sits inside gbTitle, yet it is a field of the
// form just as gbTitle is.
class TfrmDialog : public TForm {
public:
    const char* ClassName() const override { return "TfrmDialog"; }
    TzebGroupBox* gbTitle = nullptr;
    TzebRadioButton* rbCustom = nullptr;
    TzebRadioGroup* rgUnit = nullptr;
    TzebCheckBox* cboxLockX = nullptr;
    TzebButton* btnOk = nullptr;
    TzebMemo* mmNote = nullptr;
    explicit TfrmDialog(TComponent* Owner) : TForm(Owner)
    {
        TLayoutBinding b;
        b.Field("mmNote", mmNote);
        b.Field("gbTitle", gbTitle);
        b.Field("rbCustom", rbCustom);
        b.Field("rgUnit", rgUnit);
        b.Field("cboxLockX", cboxLockX);
        b.Field("btnOk", btnOk);
        LoadLayoutText(kDialogLayout, "TFRMDIALOG", b);
    }
};

TEST_F(SkinControls, DialogControlsBehaveAsTheirBasesAndKeepTheLook)
{
    TfrmDialog form(Application);
    form.AfterConstruction();
    // The trailing blank of the stored caption must survive loading; the same is checked for the
    // first memo line below.
    EXPECT_EQ(form.gbTitle->Caption(), "Title ");
    EXPECT_EQ(form.gbTitle->Look.UIStyle, TzebUIStyle::WinXP);
    EXPECT_EQ(form.gbTitle->Look.Values["BorderColor"], 0xA0A0A0);
    // Nesting in the layout text decides the parent, so the radio button belongs to the group box
    // and not to zebForm1.
    EXPECT_EQ(form.rbCustom->Parent(), form.gbTitle);
    // Booleans share the numeric Values table: True is kept as 1 here, and AutoSize = False as 0
    // below.
    EXPECT_EQ(form.rbCustom->Look.Values["Transparent"], 1);
    EXPECT_EQ(form.rgUnit->ItemCount(), 3);
    EXPECT_EQ(form.rgUnit->ItemIndex(), 1);
    EXPECT_EQ(form.rgUnit->Look.Values["TopMargin"], 8);
    EXPECT_TRUE(form.cboxLockX->Checked());
    EXPECT_EQ(form.cboxLockX->Look.Values["AutoSize"], 0);
    EXPECT_TRUE(form.btnOk->Default);
    EXPECT_EQ(form.btnOk->ModalResult, 1);
    EXPECT_EQ(form.btnOk->Look.Values["FocusedRectMargin"], 3);
    EXPECT_EQ(form.mmNote->Lines(), (std::vector<std::string>{"First line, ", "second line."}));
    EXPECT_TRUE(form.mmNote->ReadOnly());
    EXPECT_EQ(form.mmNote->Color(), clBtnFace);
    EXPECT_EQ(form.mmNote->Look.UIStyle, TzebUIStyle::WinXP);
    EXPECT_EQ(form.mmNote->Look.Values["BorderColor"], 0x808080);
    // Asks the native control, because Lines could be right while the window was a single-line
    // edit, which would report 1.
    EXPECT_EQ(SendMessageW(form.mmNote->Handle(), EM_GETLINECOUNT, 0, 0), 2) << "a multi-line edit";

    // Clicks act as on the standard controls.
    int clicks = 0;
    form.rgUnit->OnClick = [&clicks](TObject*) { ++clicks; };
    // Choosing an item from code fires OnClick as a user's click would: moving from the stored
    // index 1 to 2 gives exactly one call.
    form.rgUnit->SetItemIndex(2);
    EXPECT_EQ(form.rgUnit->ItemIndex(), 2);
    EXPECT_EQ(clicks, 1);
    form.cboxLockX->SetChecked(false);
    EXPECT_FALSE(form.cboxLockX->Checked());
}

// One box with two groups of radio buttons told apart by GroupIndex, and a
// track bar, as the wallpaper dialog stores them.
const char* kGroupsLayout = R"(object frmGroups: TfrmGroups
  object zebForm1: TzebForm
    Width = 300
    Height = 200
    object gbCalendar: TzebGroupBox
      Left = 8
      Top = 8
      Width = 280
      Height = 120
      object rbLeft: TzebRadioButton
        Left = 8
        Top = 20
        Caption = 'Left'
        GroupIndex = 1
      end
      object rbRight: TzebRadioButton
        Left = 8
        Top = 40
        Caption = 'Right'
        Checked = True
        GroupIndex = 1
      end
      object rbBig: TzebRadioButton
        Left = 120
        Top = 20
        Caption = 'Big'
        Checked = True
        GroupIndex = 2
      end
      object rbSmall: TzebRadioButton
        Left = 120
        Top = 40
        Caption = 'Small'
        GroupIndex = 2
      end
    end
    object tbLevel: TzebTrackBar
      Left = 8
      Top = 140
      Width = 200
      Height = 30
      Max = 100
      Position = 20
      Frequency = 10
      PageSize = 10
      LineSize = 200
      Orientation = zebHorizontal
      ShowTick = False
      UIStyle = BlueGlass
      OnChange = LevelChange
    end
    object tbPlain: TzebTrackBar
      Left = 8
      Top = 170
      Width = 200
      Height = 30
    end
  end
end
)";

// Groups and track bars share this form; the changes counter belongs to tbLevel, as tbPlain has no
// OnChange in the layout.
class TfrmGroups : public TForm {
public:
    const char* ClassName() const override { return "TfrmGroups"; }
    TzebRadioButton *rbLeft = nullptr, *rbRight = nullptr, *rbBig = nullptr, *rbSmall = nullptr;
    TzebTrackBar *tbLevel = nullptr, *tbPlain = nullptr;
    int changes = 0;
    explicit TfrmGroups(TComponent* Owner) : TForm(Owner)
    {
        TLayoutBinding b;
        b.Field("rbLeft", rbLeft);
        b.Field("rbRight", rbRight);
        b.Field("rbBig", rbBig);
        b.Field("rbSmall", rbSmall);
        b.Field("tbLevel", tbLevel);
        b.Field("tbPlain", tbPlain);
        // Bound before loading, so the handler is already known when Position = 20 is read. The
        // track bar test relies on that to show that loading reports no change.
        b.Event("LevelChange", this, &TfrmGroups::LevelChange);
        LoadLayoutText(kGroupsLayout, "TFRMGROUPS", b);
    }
    void LevelChange(TObject*) { ++changes; }
};

TEST_F(SkinControls, RadioButtonsOfOneBoxFormGroupsByGroupIndex)
{
    TfrmGroups form(Application);
    form.AfterConstruction();
    form.Show();
    // Both groups kept their stored choice while the layout loaded.
    EXPECT_TRUE(form.rbRight->Checked());
    // rbBig is loaded after rbRight and both are stored as checked under one parent. If the parent
    // alone made the group, checking rbBig would have cleared rbRight.
    EXPECT_TRUE(form.rbBig->Checked());

    // The steps build on one another, so their order matters. Starting from Right and Big,
    // choosing Left gives Left and Big, then Small gives Left and Small: one pair changes while
    // the other stays.
    struct Step {
        const char* label;
        // A pointer to a member, since the table names buttons without holding addresses from a
        // particular form.
        TzebRadioButton* TfrmGroups::*button;
        bool byClick;
        bool left, right, big, small;
    } steps[] = {
        {"Left from code", &TfrmGroups::rbLeft, false, true, false, true, false},
        {"Small by a click", &TfrmGroups::rbSmall, true, true, false, false, true},
        {"Right by a click", &TfrmGroups::rbRight, true, false, true, false, true},
        {"Big from code", &TfrmGroups::rbBig, false, false, true, true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.label);
        // Member access binds tighter than the pointer-to-member operator, so this reads as
        // form.*(s.button).
        TzebRadioButton* b = form.*s.button;
        // BM_CLICK makes the native button act as if clicked, which tests the path through Windows
        // notifications; SetChecked tests the path from code. SendMessage returns after the click
        // is handled, so the states can be read at once.
        if (s.byClick)
            SendMessageA(b->Handle(), BM_CLICK, 0, 0);
        else
            b->SetChecked(true);
        EXPECT_EQ(form.rbLeft->Checked(), s.left);
        EXPECT_EQ(form.rbRight->Checked(), s.right);
        EXPECT_EQ(form.rbBig->Checked(), s.big);
        EXPECT_EQ(form.rbSmall->Checked(), s.small);
    }
}

TEST_F(SkinControls, TrackBarKeepsItsRangeAndReportsChanges)
{
    TfrmGroups form(Application);
    form.AfterConstruction();
    EXPECT_EQ(form.tbLevel->Min(), 0);
    EXPECT_EQ(form.tbLevel->Max(), 100);
    EXPECT_EQ(form.tbLevel->Position(), 20);
    // Position went to 20 during loading with LevelChange already bound, so a count of 0 shows the
    // event was held back.
    EXPECT_EQ(form.changes, 0); // not while the layout loads
    EXPECT_EQ(form.tbLevel->Look.UIStyle, TzebUIStyle::BlueGlass);
    EXPECT_EQ(form.tbLevel->Look.Values["ShowTick"], 0);
    EXPECT_EQ(SendMessageA(form.tbLevel->Handle(), TBM_GETPAGESIZE, 0, 0), 10);
    EXPECT_EQ(SendMessageA(form.tbLevel->Handle(), TBM_GETLINESIZE, 0, 0), 1); // 200 lies above Max
    // Its range at creation.
    EXPECT_EQ(form.tbPlain->Min(), 0);
    EXPECT_EQ(form.tbPlain->Max(), 10);

    // A position beyond the range is brought to its end: 150 becomes 100 with Max at 100. The move
    // from 20 to 100 counts as one change.
    form.tbLevel->SetPosition(150);
    EXPECT_EQ(form.tbLevel->Position(), 100);
    EXPECT_EQ(form.changes, 1);
    // The bar already stands at 100 after the clamp, so setting it again must not fire OnChange.
    form.tbLevel->SetPosition(100);
    EXPECT_EQ(form.changes, 1);
}

// This zebForm1 stores no size, caption or menu, so it also shows that a layout may leave those
// out.
const char* kComboLayout = R"(object frmCombo: TfrmCombo
  object zebForm1: TzebForm
    UIStyle = BlueGlass
    object comboxKeys: TzebComboBox
      Left = 8
      Top = 8
      Width = 120
      Height = 21
      Style = csDropDownList
      ItemHeight = 13
      Items.Strings = (
        'Ctrl'
        'Alt'
        'Shift')
      ItemIndex = 1
      ArrowColor = clBlack
      BorderColor = 12937777
      ButtonColor = clBtnFace
      UIStyle = BlueGlass
      OnChange = KeysChange
    end
  end
end
)";

class TfrmCombo : public TForm {
public:
    const char* ClassName() const override { return "TfrmCombo"; }
    TzebComboBox* comboxKeys = nullptr;
    int changes = 0;
    explicit TfrmCombo(TComponent* Owner) : TForm(Owner)
    {
        TLayoutBinding b;
        b.Field("comboxKeys", comboxKeys);
        b.Event("KeysChange", this, &TfrmCombo::KeysChange);
        LoadLayoutText(kComboLayout, "TFRMCOMBO", b);
    }
    void KeysChange(TObject*) { ++changes; }
};

TEST_F(SkinControls, ComboBoxKeepsItsItemsChoiceAndLook)
{
    TfrmCombo form(Application);
    form.AfterConstruction();
    // An ASSERT, because reading Items(2) below makes sense only with three items present.
    ASSERT_EQ(form.comboxKeys->ItemCount(), 3);
    EXPECT_EQ(form.comboxKeys->Items(2), "Shift");
    EXPECT_EQ(form.comboxKeys->ItemIndex(), 1);
    EXPECT_EQ(form.comboxKeys->Style, TComboBoxStyle::csDropDownList);
    // The low two bits of the style hold the combo box kind, with simple as 1, drop-down as 2 and
    // drop-down list as 3. Masking with 3 compares the kind without the other style bits.
    EXPECT_EQ(GetWindowLongPtrW(form.comboxKeys->Handle(), GWL_STYLE) & 3, CBS_DROPDOWNLIST);
    EXPECT_EQ(form.comboxKeys->Look.UIStyle, TzebUIStyle::BlueGlass);
    EXPECT_EQ(form.comboxKeys->Look.Values["BorderColor"], 12937777);
    // The layout gives these two colours by name, so the test asks whether they were kept and
    // leaves their numbers aside.
    EXPECT_EQ(form.comboxKeys->Look.Values.count("ArrowColor"), 1u);
    EXPECT_EQ(form.comboxKeys->Look.Values.count("ButtonColor"), 1u);
    form.comboxKeys->SetItemIndex(2);
    EXPECT_EQ(form.comboxKeys->ItemIndex(), 2);
}

TEST_F(SkinControls, ASecondTzebFormNamesTheRule)
{
    // A bare form without a layout, so the limit is shown to lie in the TzebForm constructor and
    // to hold for controls created from code too.
    TForm form(Application);
    // The form is passed as owner and frees the component; nothing in the test deletes it.
    new TzebForm(&form);
    try {
        // When the constructor throws, the language releases the memory of this new, so the
        // refused component needs no clean-up here.
        new TzebForm(&form);
        ADD_FAILURE() << "accepted";
    } catch (const EComponentError& e) {
        // The same words as in the first RefusedLayouts case, so a change to the message has to be
        // made in both tests.
        EXPECT_EQ(e.Message(), "Sorry, You can create only one TzebForm component in one form!");
    }
}

} // namespace
