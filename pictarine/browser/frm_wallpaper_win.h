// TfrmWallpaper ("Wallpaper setup"), on the skinned controls: how the
// picture covers the desktop, and the month calendar blended into it, with
// its place, size, colours and transparency. "&Ok" hands the choices to the
// main window's ApplyWallpaper and closes. Every choice but "Calendar" is
// kept in [Wallpaper].
#pragma once

#include "settings/settings.h"
#include "wallpaper/wallpaper_choices.h"

#include "skin/zeb_controls_win.h"

#include "forms/dialogs_win.h"
#include "forms/ext_controls_win.h"
#include "forms/form_win.h"
#include "forms/std_controls_win.h"

#include <functional>

class TfrmWallpaper : public TForm {
public:
    explicit TfrmWallpaper(TComponent* Owner);
    const char* ClassName() const override { return "TfrmWallpaper"; }

    TzebGroupBox *gbMode = nullptr, *gbCalendar = nullptr;
    TzebRadioButton *rbTiled = nullptr, *rbCentered = nullptr, *rbFitDesktop = nullptr;
    TzebCheckBox* cboxCalendar = nullptr;
    // Two groups in one box: the positions and the sizes.
    TzebRadioButton *rbLeftup = nullptr, *rbRightup = nullptr, *rbLeftdown = nullptr, *rbRightdown = nullptr,
                    *rbCenter = nullptr;
    TzebRadioButton *rbBig = nullptr, *rbNormal = nullptr, *rbSmall = nullptr;
    TPanel *plNormalColor = nullptr, *plHolidayColor = nullptr, *plSelectDayColor = nullptr,
           *plDayBackColor = nullptr, *plTitleBackColor = nullptr, *plSelectDayBackColor = nullptr;
    TzebTrackBar *tbTitleBlendLevel = nullptr, *tbDayBlendLevel = nullptr;
    TzebButton *btnOk = nullptr, *btnCancel = nullptr;
    TColorDialog* CD = nullptr;

    // Binds the [Wallpaper] keys to the controls.
    void BindSettings(TSettings& Settings);
    // The radio buttons as they stand, and set as Buttons say.
    TWallpaperButtons Buttons() const;
    void ShowButtons(const TWallpaperButtons& Buttons);
    TWallpaperPanelColors PanelColors() const;
    // What "&Ok" asks for now.
    TWallpaperRequest Request() const;

    // Where "&Ok" sends the request: the main window's ApplyWallpaper.
    std::function<void(const TWallpaperRequest&)> Apply;

private:
    void btnOkClick(TObject* Sender);
    void ColorPanelClick(TObject* Sender);
};

extern TfrmWallpaper* frmWallpaper;
