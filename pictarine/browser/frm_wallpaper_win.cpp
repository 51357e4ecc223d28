// The wallpaper dialog: its layout, "&Ok", the colour panels and the
// [Wallpaper] keys.
#include "frm_wallpaper_win.h"

#include "browser/frm_main_win.h"

// Shows the wallpaper choices on skinned controls, turns them into a request and keeps most of
// them as settings. The constructor ties the layout's names to the members, loads the layout, and
// then binds the settings, which need the finished controls. The controls themselves hold the
// state: Buttons and PanelColors read them into plain structs, Request combines these, and
// btnOkClick passes the result to Apply. The bound settings read and write the same controls, so a
// loaded value shows at once and a saved one is what stands in the dialog.
TfrmWallpaper* frmWallpaper = nullptr;

TfrmWallpaper::TfrmWallpaper(TComponent* Owner) : TForm(Owner)
{
    // The members start as null and get their controls through this binding. A control added to
    // the layout needs its line here before LoadLayout, or its member stays null when Buttons or
    // PanelColors reads it.
    TLayoutBinding b;
    b.Field("gbMode", gbMode);
    b.Field("gbCalendar", gbCalendar);
    b.Field("rbTiled", rbTiled);
    b.Field("rbCentered", rbCentered);
    b.Field("rbFitDesktop", rbFitDesktop);
    b.Field("cboxCalendar", cboxCalendar);
    b.Field("rbLeftup", rbLeftup);
    b.Field("rbRightup", rbRightup);
    b.Field("rbLeftdown", rbLeftdown);
    b.Field("rbRightdown", rbRightdown);
    b.Field("rbCenter", rbCenter);
    b.Field("rbBig", rbBig);
    b.Field("rbNormal", rbNormal);
    b.Field("rbSmall", rbSmall);
    b.Field("plNormalColor", plNormalColor);
    b.Field("plHolidayColor", plHolidayColor);
    b.Field("plSelectDayColor", plSelectDayColor);
    b.Field("plDayBackColor", plDayBackColor);
    b.Field("plTitleBackColor", plTitleBackColor);
    b.Field("plSelectDayBackColor", plSelectDayBackColor);
    b.Field("tbTitleBlendLevel", tbTitleBlendLevel);
    b.Field("tbDayBlendLevel", tbDayBlendLevel);
    b.Field("btnOk", btnOk);
    b.Field("btnCancel", btnCancel);
    b.Field("CD", CD);
    b.Event("btnOkClick", this, &TfrmWallpaper::btnOkClick);
    b.Event("ColorPanelClick", this, &TfrmWallpaper::ColorPanelClick);
    LoadLayout("TFRMWALLPAPER", b);
    // frmMain is read when the request is sent, not when the dialog is built, because the lambda
    // captures nothing. As Apply is a public member, a caller can put another receiver in its
    // place.
    Apply = [](const TWallpaperRequest& R) {
        frmMain->ApplyWallpaper(R.Mode, R.WithCalendar, R.Position, R.Size, R.Colors, R.TitleLevel, R.DayLevel);
    };
    // This must follow LoadLayout, since BindSettings copies the panel and track bar pointers into
    // its lambdas. Without a main window the keys are left unbound.
    if (frmMain)
        BindSettings(frmMain->Settings());
}

TWallpaperButtons TfrmWallpaper::Buttons() const
{
    TWallpaperButtons b;
    b.Tiled = rbTiled->Checked();
    b.Centered = rbCentered->Checked();
    b.FitDesktop = rbFitDesktop->Checked();
    b.LeftUp = rbLeftup->Checked();
    b.RightUp = rbRightup->Checked();
    b.LeftDown = rbLeftdown->Checked();
    b.RightDown = rbRightdown->Checked();
    b.Center = rbCenter->Checked();
    b.Big = rbBig->Checked();
    b.Normal = rbNormal->Checked();
    b.Small = rbSmall->Checked();
    return b;
}

void TfrmWallpaper::ShowButtons(const TWallpaperButtons& B)
{
    // Each button set as it is: a radio button checked in code leaves the
    // others of its group alone.
    const std::pair<TRadioButton*, bool> all[] = {
        {rbTiled, B.Tiled},       {rbCentered, B.Centered}, {rbFitDesktop, B.FitDesktop}, {rbLeftup, B.LeftUp},
        {rbRightup, B.RightUp},   {rbLeftdown, B.LeftDown}, {rbRightdown, B.RightDown},   {rbCenter, B.Center},
        {rbBig, B.Big},           {rbNormal, B.Normal},     {rbSmall, B.Small}};
    for (const auto& a : all)
        a.first->SetChecked(a.second);
}

TWallpaperPanelColors TfrmWallpaper::PanelColors() const
{
    TWallpaperPanelColors c;
    c.Normal = plNormalColor->Color();
    c.Holiday = plHolidayColor->Color();
    c.SelectDay = plSelectDayColor->Color();
    c.DayBack = plDayBackColor->Color();
    c.TitleBack = plTitleBackColor->Color();
    c.SelectDayBack = plSelectDayBackColor->Color();
    return c;
}

TWallpaperRequest TfrmWallpaper::Request() const
{
    return WallpaperRequest(Buttons(), cboxCalendar->Checked(), PanelColors(), tbTitleBlendLevel->Position(),
                            tbDayBlendLevel->Position());
}

void TfrmWallpaper::btnOkClick(TObject*)
{
    // A wallpaper that cannot be made is reported and the dialog stays.
    Apply(Request());
    // Reached only when Apply returns; an exception from it skips the closing. A modal dialog ends
    // through its result, which its opener receives, and a modeless one is simply closed.
    if (Modal())
        SetModalResult(mrOk);
    else
        Close();
}

void TfrmWallpaper::ColorPanelClick(TObject* Sender)
{
    // One handler serves the colour panels, so the clicked one is known only from Sender; a sender
    // of another type is ignored.
    auto* panel = dynamic_cast<TPanel*>(Sender);
    if (!panel)
        return;
    // The colour dialog opens on the panel's present colour. The panel changes only when Execute
    // returns true, so cancelling keeps the old colour.
    CD->Color = panel->Color();
    if (CD->Execute())
        panel->SetColor(CD->Color);
}

namespace {

// Wraps a number as a setting value for the getters below; the setters read it back from V.Number.
TSettingValue Number(int32_t N)
{
    return TSettingValue{"", N};
}

} // namespace

void TfrmWallpaper::BindSettings(TSettings& Settings)
{
    using TWord = int32_t (*)(const TWallpaperButtons&);
    using TChoose = void (*)(TWallpaperButtons&, int32_t);
    // A radio group is stored as one number: word derives it from the buttons, and choose marks
    // the button for a stored number.
    const struct {
        const char* key;
        TWord word;
        TChoose choose;
    } words[] = {{"Mode", ModeWord, ChooseModeWord},
                 {"CalendarPos", CalendarPosWord, ChooseCalendarPosWord},
                 {"CalendarSize", CalendarSizeWord, ChooseCalendarSizeWord}};
    for (const auto& w : words) {
        // Copied out of the table so that the lambdas hold the function pointers by value; the
        // table is gone once BindSettings returns, while the bindings are called later. They also
        // hold this, so the dialog must exist whenever they run.
        const TWord word = w.word;
        const TChoose choose = w.choose;
        Settings.Bind("Wallpaper", w.key, {[this, word] { return Number(word(Buttons())); },
                                           [this, choose](const TSettingValue& V) {
                                               // Starts from the buttons as they stand because
                                               // ShowButtons writes all three groups. With a fresh
                                               // struct, loading "Mode" would also overwrite the
                                               // position and size.
                                               TWallpaperButtons b = Buttons();
                                               choose(b, V.Number);
                                               ShowButtons(b);
                                           }});
    }
    const std::pair<const char*, TPanel*> panels[] = {
        {"NormalColor", plNormalColor},       {"HolidayColor", plHolidayColor},
        {"SelectDayColor", plSelectDayColor}, {"SelectDayBackColor", plSelectDayBackColor},
        {"TitleBackColor", plTitleBackColor}, {"DayBackColor", plDayBackColor}};
    for (const auto& p : panels) {
        // The pointer is captured by value, as the loop variable ends with the pass. Colours are
        // stored as their 32-bit number and cast back on loading.
        TPanel* panel = p.second;
        Settings.Bind("Wallpaper", p.first,
                      {[panel] { return Number(static_cast<int32_t>(panel->Color())); },
                       [panel](const TSettingValue& V) { panel->SetColor(static_cast<TColor>(V.Number)); }});
    }
    const std::pair<const char*, TTrackBar*> levels[] = {{"CalendarTitleTran", tbTitleBlendLevel},
                                                         {"DayBlendLevel", tbDayBlendLevel}};
    for (const auto& l : levels) {
        TTrackBar* bar = l.second;
        Settings.Bind("Wallpaper", l.first, {[bar] { return Number(bar->Position()); },
                                            [bar](const TSettingValue& V) { bar->SetPosition(V.Number); }});
    }
}
