// TfrmSlideShow (" Slide show setup"), on the skinned controls: where a show
// starts, its mode, the interval, full screen and looping; "&Go" closes the
// dialog and starts the show in the main window. Its choices are kept in
// [SlideShow].
#pragma once

#include "settings/settings.h"

#include "skin/zeb_controls_win.h"

#include "forms/form_win.h"
#include "forms/std_controls_win.h"

class TfrmSlideShow : public TForm {
public:
    explicit TfrmSlideShow(TComponent* Owner);
    const char* ClassName() const override { return "TfrmSlideShow"; }

    TzebRadioButton *rbFirstImage = nullptr, *rbCurrentImage = nullptr;
    TzebRadioButton *rbSlideShow = nullptr, *rbFilmShow = nullptr, *rbCurrent = nullptr;
    TzebCheckBox *cboxFullScreen = nullptr, *cboxLoop = nullptr;
    TzebEdit* edInterval = nullptr;
    TzebButton *btnGo = nullptr, *btnCancel = nullptr;

    // Binds the [SlideShow] keys to the controls.
    void BindSettings(TSettings& Settings);
    // After "&Go" closed the dialog: starts the chosen show in the main
    // window; an interval that is no integer raises its message instead.
    void StartChosenShow();

private:
    void ModeClick(TObject* Sender);
};

extern TfrmSlideShow* frmSlideShow;
