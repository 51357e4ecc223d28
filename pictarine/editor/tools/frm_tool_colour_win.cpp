// The colour dialogs: brightness/contrast with its channel buttons,
// colour/negative, saturation and threshold.
#include "tools/frm_tools_win.h"

// ---- brightness/contrast

TfrmToolBrightness::TfrmToolBrightness(TComponent* Owner) : TfrmTool(Owner)
{
    TLayoutBinding b;
    b.Field("sbBrightness", sbBrightness);
    b.Field("sbContrast", sbContrast);
    b.Field("lbBrightness", lbBrightness);
    b.Field("lbContrast", lbContrast);
    b.Field("gbChannel", gbChannel);
    b.Field("rbColor", rbColor);
    b.Field("rbRed", rbRed);
    b.Field("rbGreen", rbGreen);
    b.Field("rbBlue", rbBlue);
    // The four buttons share one handler; it asks Channel() which button is on instead of looking
    // at the sender.
    for (const char* h : {"rbColorClick", "rbRedClick", "rbGreenClick", "rbBlueClick"})
        b.Event(h, this, &TfrmToolBrightness::rbChannelClick);
    LoadToolLayout("TFRMTOOLBRIGHTNESS", b, {"sbBrightnessScroll", "sbContrastScroll"});
    AddScrollBar(sbBrightness, lbBrightness, "Brightness ");
    AddScrollBar(sbContrast, lbContrast, "Contrast ");
}

// Gives the position of the first checked button, so with rbGreen on the result is 2. With none
// checked it falls back to 0, the same as rbColor.
int32_t TfrmToolBrightness::Channel()
{
    // The order here fixes the channel numbers the effect receives: 0 for rbColor, then 1 red, 2
    // green and 3 blue.
    TRadioButton* buttons[] = {rbColor, rbRed, rbGreen, rbBlue};
    for (int32_t i = 0; i < 4; ++i)
        if (buttons[i]->Checked())
            return i;
    return 0;
}

void TfrmToolBrightness::ResetValues()
{
    rbColor->SetChecked(true); // and the others off
    // Matches the position of rbColor, so the next click is compared with the channel the reset
    // has just shown.
    FChannel = 0;
}

void TfrmToolBrightness::rbChannelClick(TObject*)
{
    // Clicks that arrive while the dialog is being reset must neither send nor change FChannel.
    if (Resetting())
        return;
    const int32_t channel = Channel();
    // Needs both the previous and the new channel, so FChannel may be updated only after this
    // call. It is updated even when nothing is sent, which keeps the next comparison right.
    const bool sends = ChannelClickSends(FChannel, channel, Pos(sbBrightness), Pos(sbContrast));
    FChannel = channel;
    if (sends)
        Send();
}

// Reads the channel from the buttons, not from FChannel, so a send started by a scroll bar also
// carries the current choice.
void TfrmToolBrightness::SendValues()
{
    Target->BrightnessContrast(Pos(sbBrightness), Pos(sbContrast), static_cast<uint8_t>(Channel()));
}

// ---- colour/negative

TfrmToolColor::TfrmToolColor(TComponent* Owner) : TfrmTool(Owner)
{
    TLayoutBinding b;
    b.Field("sbRed", sbRed);
    b.Field("sbGreen", sbGreen);
    b.Field("sbBlue", sbBlue);
    b.Field("lbRed", lbRed);
    b.Field("lbGreen", lbGreen);
    b.Field("lbBlue", lbBlue);
    b.Field("cboxNegative", cboxNegative);
    b.Event("cboxNegativeClick", this, &TfrmToolColor::cboxNegativeClick);
    LoadToolLayout("TFRMTOOLCOLOR", b, {"sbRedScroll", "sbGreenScroll", "sbBlueScroll"});
    AddScrollBar(sbRed, lbRed, "Red ");
    AddScrollBar(sbGreen, lbGreen, "Green ");
    AddScrollBar(sbBlue, lbBlue, "Blue ");
}

void TfrmToolColor::ResetValues()
{
    cboxNegative->SetChecked(false);
}

// Unlike a channel click, each change of the box outside a reset sends.
void TfrmToolColor::cboxNegativeClick(TObject*)
{
    if (!Resetting())
        Send();
}

void TfrmToolColor::SendValues()
{
    Target->ColorNegative(Pos(sbRed), Pos(sbGreen), Pos(sbBlue), cboxNegative->Checked());
}

// ---- saturation

TfrmToolSaturation::TfrmToolSaturation(TComponent* Owner) : TfrmTool(Owner)
{
    // The shared loader handles a dialog with a single level bar, so no binding is set up here.
    LoadLevelLayout("TFRMTOOLSATURATION", sbLevel, lbLevel);
}

// The middle of the bar, 0, sends 100, and -30 sends 70.
void TfrmToolSaturation::SendValues()
{
    // -100..100 on the bar is 0 (grey) to 200 (twice the colour) for the effect.
    Target->Saturation(Pos(sbLevel) + 100);
}

// ---- threshold

TfrmToolThreshold::TfrmToolThreshold(TComponent* Owner) : TfrmTool(Owner)
{
    TLayoutBinding b;
    b.Field("sbThreshold", sbThreshold);
    b.Field("lbThreshold", lbThreshold);
    LoadToolLayout("TFRMTOOLTHRESHOLD", b, {"sbThresholdScroll"});
    AddScrollBar(sbThreshold, lbThreshold, "Threshold ");
}

void TfrmToolThreshold::SendValues()
{
    Target->Threshold(Pos(sbThreshold));
}
