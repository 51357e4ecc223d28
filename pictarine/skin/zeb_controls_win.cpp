// The skinned main menu, page control, edit, memo, buttons, check boxes,
// radio buttons, group boxes and radio groups, track bar, status bar, list
// view and side channel as their standard bases with the look kept aside.
#include "skin/zeb_controls_win.h"

#include <commctrl.h>

namespace {

// Reads the stored layout properties of the skinned controls and enters their classes by name. A
// ReadProperty takes the names it handles itself, then in most controls offers the name to Look
// with lists of colours, numbers and flags, and last asks the standard base, whose result tells
// the reader whether the name is known. The || chains stop at the first taker, so a name in a Look
// list does not reach the base. Returning true also ends the search for values that are read and
// then dropped. The page control alone has a second step: it keeps its page list while reading and
// compares it in Loaded.
const std::initializer_list<const char*> kMenuColours = {
    "BarColor", "Color", "SeparatorColor", "SelectedBorderColor", "SelectedColor", "SelectedFontColor", "FontColor",
    "BorderColor"};
const std::initializer_list<const char*> kMenuNumbers = {"MenuItemHeight", "SeparatorHeight", "BarWidth", "FontSize",
                                                         "FontCharset"};

// The menu's look; FontName is text, OwnerDraw always reads True in the skins.
bool ReadStandInMenuLook(TzebLook& Look, const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    // Taken before Look.Read because the value is text, while the lists below hold colours,
    // numbers and flags.
    if (Name == "FontName") {
        R.String(V);
        return true;
    }
    if (Name == "OwnerDraw") {
        R.Boolean(V);
        return true;
    }
    return Look.Read(Name, V, R, kMenuColours, kMenuNumbers, {"FlatMenu", "UseSystemFont"});
}

} // namespace

bool TzebMainMenu::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    return ReadStandInMenuLook(Look, Name, V, R) || TMainMenu::ReadProperty(Name, V, R);
}

bool TzebTabSheet::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "PageControl") {
        // The sheet is a child of its page control already.
        R.Reference<TzebPageControl>(V, [this, &R](TzebPageControl* p) {
            // The parameter Name hides the method of that name, hence this->Name(). The callback
            // holds both this and R by reference, so the sheet and the reader must still exist
            // when it runs.
            if (Parent() != p)
                R.Fail("sheet '" + this->Name() + "' lies outside its page control");
        });
        return true;
    }
    // The value is read and dropped, so a stored False does not hide the tab.
    if (Name == "TabVisible") {
        R.Boolean(V);
        return true;
    }
    return TTabSheet::ReadProperty(Name, V, R);
}

bool TzebPageControl::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "Pages") {
        // Kept for the comparison in Loaded; the list creates, moves or renames no sheet.
        FStoredPages = R.Strings(V);
        return true;
    }
    return Look.Read(Name, V, R, {"BorderColor"}, {"LeftMargin"}) || TPageControl::ReadProperty(Name, V, R);
}

void TzebPageControl::Loaded()
{
    // The base finishes its own loading before the sheets are counted and compared.
    TPageControl::Loaded();
    // The skins order the pages by this list; the stand-in keeps the stored
    // order of the sheets, so the two must agree.
    if (FStoredPages.empty())
        return;
    // Comparing the counts first keeps the index inside FStoredPages: with three names and two
    // sheets same starts false and the loop does not run. With names A, B and sheets B, A it turns
    // false at i = 0. Both cases end in the exception below.
    bool same = static_cast<int>(FStoredPages.size()) == PageCount();
    for (int i = 0; same && i < PageCount(); ++i)
        same = Pages(i)->Name() == FStoredPages[static_cast<size_t>(i)];
    if (!same)
        throw ELayoutError("Page control '" + Name() + "': its sheets are not stored in the order of its Pages");
}

bool TzebEdit::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    return Look.Read(Name, V, R, {"BorderColor"}) || TEdit::ReadProperty(Name, V, R);
}

bool TzebMemo::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    return Look.Read(Name, V, R, {"BorderColor"}) || TMemo::ReadProperty(Name, V, R);
}

bool TzebComboBox::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    return Look.Read(Name, V, R, {"BorderColor", "ArrowColor", "ButtonColor"}) || TComboBox::ReadProperty(Name, V, R);
}

namespace {

// The look of the buttons, check boxes and radio buttons; Transparent and
// AutoSize matter only to the skins' painting.
bool ReadButtonLook(TzebLook& Look, const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    return Look.Read(Name, V, R, {}, {"FocusedRectMargin"}, {"Transparent", "AutoSize"});
}

} // namespace

bool TzebButton::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    return ReadButtonLook(Look, Name, V, R) || TButton::ReadProperty(Name, V, R);
}

bool TzebCheckBox::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    return ReadButtonLook(Look, Name, V, R) || TCheckBox::ReadProperty(Name, V, R);
}

bool TzebRadioButton::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    // Goes to the member that InGroupWith compares, not to Look, because it decides behaviour and
    // not painting.
    if (Name == "GroupIndex") {
        GroupIndex = static_cast<int>(R.Integer(V));
        return true;
    }
    return ReadButtonLook(Look, Name, V, R) || TRadioButton::ReadProperty(Name, V, R);
}

bool TzebRadioButton::InGroupWith(const TRadioButton& Other) const
{
    // A plain TRadioButton gives a null cast and so is never in the group. Two skinned buttons
    // belong together only with equal GroupIndex: 1 and 1 do, 0 and 1 do not.
    const auto* z = dynamic_cast<const TzebRadioButton*>(&Other);
    return z && z->GroupIndex == GroupIndex;
}

bool TzebGroupBox::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    return Look.Read(Name, V, R, {"BorderColor"}, {}, {"Transparent"}) || TGroupBox::ReadProperty(Name, V, R);
}

bool TzebRadioGroup::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    return Look.Read(Name, V, R, {"BorderColor", "FontColor"}, {"TopMargin"}, {"Transparent"}) ||
        TRadioGroup::ReadProperty(Name, V, R);
}

void TzebTrackBar::InitWnd()
{
    // The base goes first, then the range becomes 0 to 10. That Max is also the upper limit for
    // PageSize and LineSize until another one is set.
    TTrackBar::InitWnd();
    SetMin(0);
    SetMax(10);
}

bool TzebTrackBar::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "Orientation") {
        // The number compared is the place in the list, so zebHorizontal must stay first; swapping
        // the two names would turn the bars round.
        Orientation = R.Enum(V, {"zebHorizontal", "zebVertical"}) == 0 ? TTrackBarOrientation::trHorizontal
                                                                      : TTrackBarOrientation::trVertical;
        // TBS_VERT is cleared first and set again only for a vertical bar, so a bar can also go
        // back to horizontal. The other style bits are carried over unchanged.
        LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE) & ~static_cast<LONG_PTR>(TBS_VERT);
        if (Orientation == TTrackBarOrientation::trVertical)
            style |= TBS_VERT;
        SetWindowLongPtrW(Handle(), GWL_STYLE, style);
        return true;
    }
    // Page and line steps from 0 to Max; others are ignored.
    if (Name == "PageSize" || Name == "LineSize") {
        // Checked as 64 bits before the cast to LPARAM, which is narrower in a 32-bit program.
        // With Max at 10, a step of 10 is sent while 11 and -1 are dropped, though the name still
        // counts as read. Max() is the value at this moment, so a Max set later is not taken into
        // account.
        const int64_t step = R.Integer(V);
        if (step >= 0 && step <= Max())
            SendMessageW(Handle(), Name == "PageSize" ? TBM_SETPAGESIZE : TBM_SETLINESIZE, 0,
                         static_cast<LPARAM>(step));
        return true;
    }
    return Look.Read(Name, V, R, {}, {}, {"ShowTick", "Transparent"}) || TTrackBar::ReadProperty(Name, V, R);
}

bool TzebStatusBar::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    // Becomes the control's own colour through SetColor instead of being kept in Look.
    if (Name == "PanelColor") {
        SetColor(R.Color(V));
        return true;
    }
    return Look.Read(Name, V, R, {}) || TStatusBar::ReadProperty(Name, V, R);
}

bool TzebListView::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    // Border style and width are read only to accept the names; neither changes the list view.
    if (Name == "BorderStyle") {
        R.Enum(V, {"bsNone", "bsSingle"});
        return true;
    }
    if (Name == "BorderWidth") {
        R.Integer(V);
        return true;
    }
    return Look.Read(Name, V, R, {"BorderColor"}) || TListView::ReadProperty(Name, V, R);
}

TzebSideChannel::TzebSideChannel(TComponent* AOwner) : TPanel(AOwner)
{
    // The starting state is a flat panel at the left; an Align in the layout replaces the side
    // when it is read.
    BevelOuter = TPanelBevel::bvNone;
    SetAlign(TAlign::alLeft);
}

bool TzebSideChannel::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    // Handled ahead of TPanel because the skins store zebLeft and zebRight here instead of the
    // TAlign names. Any choice but the first goes to the right.
    if (Name == "Align") {
        SetAlign(R.Enum(V, {"zebLeft", "zebRight"}) == 0 ? TAlign::alLeft : TAlign::alRight);
        return true;
    }
    // Accepted without effect: the chosen mode is not stored.
    if (Name == "PopupMode") {
        R.Enum(V, {"zebMouseOn", "zebMouseClick"});
        return true;
    }
    if (Name == "SideBarWidth") {
        R.Integer(V); // always 10 in the skins
        return true;
    }
    return Look.Read(Name, V, R, {"BorderColor", "CaptionFontColor", "SideBarColor"}, {},
                     {"ShowButton", "StayOn", "QuickMove"}) ||
        TPanel::ReadProperty(Name, V, R);
}

// Ties each class to the text name it is created by. A control class added to the skins needs its
// own line here, and the text must match the class name in the layouts exactly.
void RegisterSkinControls()
{
    RegisterClass<TzebForm>("TzebForm");
    RegisterClass<TzebMainMenu>("TzebMainMenu");
    RegisterClass<TzebPopupMenu>("TzebPopupMenu");
    RegisterClass<TzebToolBar>("TzebToolBar");
    RegisterClass<TzebPageControl>("TzebPageControl");
    RegisterClass<TzebTabSheet>("TzebTabSheet");
    RegisterClass<TzebEdit>("TzebEdit");
    RegisterClass<TzebMemo>("TzebMemo");
    RegisterClass<TzebComboBox>("TzebComboBox");
    RegisterClass<TzebButton>("TzebButton");
    RegisterClass<TzebCheckBox>("TzebCheckBox");
    RegisterClass<TzebRadioButton>("TzebRadioButton");
    RegisterClass<TzebGroupBox>("TzebGroupBox");
    RegisterClass<TzebTrackBar>("TzebTrackBar");
    RegisterClass<TzebRadioGroup>("TzebRadioGroup");
    RegisterClass<TzebStatusBar>("TzebStatusBar");
    RegisterClass<TzebListView>("TzebListView");
    RegisterClass<TzebSideChannel>("TzebSideChannel");
}
