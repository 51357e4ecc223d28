// The slide-show dialog: its rules, "&Go" and the [SlideShow] keys.
#include "frm_slide_show_win.h"

#include "commands/slide_show.h"
#include "browser/frm_main_win.h"

#include <initializer_list>

// Collects the choices of a slide show and hands them to the main window. The constructor binds
// the controls to their stored settings if the main window exists; StartChosenShow later reads the
// controls and calls frmMain->StartSlideShow. ModeClick keeps the full-screen box in step with the
// mode, both on a click and when a stored mode is loaded.
TfrmSlideShow* frmSlideShow = nullptr;

TfrmSlideShow::TfrmSlideShow(TComponent* Owner) : TForm(Owner)
{
    TLayoutBinding b;
    b.Field("rbFirstImage", rbFirstImage);
    b.Field("rbCurrentImage", rbCurrentImage);
    b.Field("rbSlideShow", rbSlideShow);
    b.Field("rbFilmShow", rbFilmShow);
    b.Field("rbCurrent", rbCurrent);
    b.Field("cboxFullScreen", cboxFullScreen);
    b.Field("cboxLoop", cboxLoop);
    b.Field("edInterval", edInterval);
    b.Field("btnGo", btnGo);
    b.Field("btnCancel", btnCancel);
    b.Event("ModeClick", this, &TfrmSlideShow::ModeClick);
    LoadLayout("TFRMSLIDESHOW", b);
    if (frmMain)
        BindSettings(frmMain->Settings());
}

namespace {

TSettingValue Flag(bool On)
{
    return TSettingValue{"", On ? 1 : 0};
}

// Checks Chosen and clears the other buttons of its group, as a click does.
void Choose(TRadioButton* Chosen, std::initializer_list<TRadioButton*> Group)
{
    // The others are cleared before the chosen one is checked, so this never leaves two buttons of
    // the group checked together.
    for (TRadioButton* r : Group)
        if (r != Chosen)
            r->SetChecked(false);
    Chosen->SetChecked(true);
}

} // namespace

void TfrmSlideShow::BindSettings(TSettings& Settings)
{
    Settings.Bind("SlideShow", "StartFromFirst",
                  {[this] { return Flag(rbFirstImage->Checked()); },
                   [this](const TSettingValue& V) {
                       // A nonzero number starts at the first image, 0 at the current one.
                       Choose(V.Number ? rbFirstImage : rbCurrentImage, {rbFirstImage, rbCurrentImage});
                   }});
    Settings.Bind("SlideShow", "Interval", {[this] { return TSettingValue{edInterval->Text(), 0}; },
                                            [this](const TSettingValue& V) { edInterval->SetCaption(V.Text); }});
    // The words in their stored order: FilmShow, SlideShow, Current.
    Settings.Bind("SlideShow", "Mode",
                  {[this] {
                       // The first checked button in this order gives the number, and -1 means
                       // none is checked. The order has to match the array in the writer:
                       // rbSlideShow reads as 1, and mode[1] is rbSlideShow.
                       return TSettingValue{"", rbFilmShow->Checked()    ? 0
                                                : rbSlideShow->Checked() ? 1
                                                : rbCurrent->Checked()   ? 2
                                                                         : -1};
                   },
                   [this](const TSettingValue& V) {
                       TRadioButton* mode[] = {rbFilmShow, rbSlideShow, rbCurrent};
                       // Keeps the index inside the array; another number, such as -1, leaves the
                       // buttons as they are.
                       if (V.Number >= 0 && V.Number <= 2)
                           Choose(mode[V.Number], {rbFilmShow, rbSlideShow, rbCurrent});
                       // Called directly, so that the full-screen box follows a loaded mode
                       // without relying on a click event.
                       ModeClick(this);
                   }});
    Settings.Bind("SlideShow", "FullScreen", {[this] { return Flag(cboxFullScreen->Checked()); },
                                              [this](const TSettingValue& V) { cboxFullScreen->SetChecked(V.Number != 0); }});
    Settings.Bind("SlideShow", "Loop", {[this] { return Flag(cboxLoop->Checked()); },
                                        [this](const TSettingValue& V) { cboxLoop->SetChecked(V.Number != 0); }});
}

void TfrmSlideShow::ModeClick(TObject*)
{
    cboxFullScreen->SetEnabled(!rbCurrent->Checked());
}

void TfrmSlideShow::StartChosenShow()
{
    // Parsed before the main window is called, so a bad interval starts nothing. frmMain must
    // exist by then.
    const std::string text = edInterval->Text();
    int32_t interval = 0;
    if (!ParseSlideShowInterval(text, interval))
        throw Exception(InvalidIntegerMessage(text));
    frmMain->StartSlideShow(rbFirstImage->Checked(), interval,
                            SlideShowMode(rbSlideShow->Checked(), rbFilmShow->Checked()), cboxFullScreen->Checked(),
                            cboxLoop->Checked());
}
