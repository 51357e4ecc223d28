// The twenty-one effect dialogs, each a form of its own built from its stored
// layout, and their program-wide references. CreateEffectDialogs makes them
// in the program's start order; FreeEffectDialogs frees them in reverse.
#pragma once

#include "tools/frm_tool_win.h"

#include "forms/ext_controls_win.h"

// ---- colour: brightness/contrast, colour/negative, saturation, threshold

class TfrmToolBrightness : public TfrmTool {
public:
    explicit TfrmToolBrightness(TComponent* Owner);
    // The Effect menu test finds a dialog by comparing this string with its table, so the two must
    // stay equal.
    const char* ClassName() const override { return "TfrmToolBrightness"; }
    TScrollBar *sbBrightness = nullptr, *sbContrast = nullptr;
    TLabel *lbBrightness = nullptr, *lbContrast = nullptr;
    TGroupBox* gbChannel = nullptr;
    TRadioButton *rbColor = nullptr, *rbRed = nullptr, *rbGreen = nullptr, *rbBlue = nullptr;

protected:
    // FormShow itself puts back just the registered scroll bars; the radio buttons need this
    // override. It runs while Resetting() is true.
    void ResetValues() override;
    void SendValues() override;
    // With no request on show, no run ends either, so OK stays disabled until a change has been
    // sent and its run has finished.
    bool SendsOnShow() const override { return false; }

private:
    void rbChannelClick(TObject* Sender);
    int32_t Channel();
    // Serves as the old channel for a rule such as ChannelClickSends, which has to tell a real
    // change from a click on the channel already chosen.
    int32_t FChannel = 0; // the channel chosen last
};

// The three bars and the check box go out together in one ColorNegative request. Red 30, blue -70
// and a ticked box therefore give one combined result and not three effects on top of each other.
class TfrmToolColor : public TfrmTool {
public:
    explicit TfrmToolColor(TComponent* Owner);
    const char* ClassName() const override { return "TfrmToolColor"; }
    TScrollBar *sbRed = nullptr, *sbGreen = nullptr, *sbBlue = nullptr;
    TLabel *lbRed = nullptr, *lbGreen = nullptr, *lbBlue = nullptr;
    TCheckBox* cboxNegative = nullptr;

protected:
    void ResetValues() override;
    void SendValues() override;
    bool SendsOnShow() const override { return false; }

private:
    void cboxNegativeClick(TObject* Sender);
};

// The level is signed, with 0 as no change: a bar at -40 ends up as 60 in ApplySaturation, that is
// 100 - 40. Nothing is sent on show.
class TfrmToolSaturation : public TfrmTool {
public:
    explicit TfrmToolSaturation(TComponent* Owner);
    const char* ClassName() const override { return "TfrmToolSaturation"; }
    TScrollBar* sbLevel = nullptr;
    TLabel* lbLevel = nullptr;

protected:
    void SendValues() override;
    bool SendsOnShow() const override { return false; }
};

// Unlike the other colour dialogs this one keeps the default SendsOnShow, so it previews its start
// value, 128, as soon as it opens.
class TfrmToolThreshold : public TfrmTool {
public:
    explicit TfrmToolThreshold(TComponent* Owner);
    const char* ClassName() const override { return "TfrmToolThreshold"; }
    TScrollBar* sbThreshold = nullptr;
    TLabel* lbThreshold = nullptr;

protected:
    void SendValues() override;
};

// ---- without values: sketch, crayon, solarize

class TfrmToolSketch : public TfrmTool {
public:
    explicit TfrmToolSketch(TComponent* Owner);
    const char* ClassName() const override { return "TfrmToolSketch"; }

protected:
    // With no bars registered, the call that FormShow makes through SendStart is the one request
    // of a show.
    void SendValues() override;
};

// Shares its routine with the sketch dialog: the tests expect ApplySketch with true here and with
// false there.
class TfrmToolCrayon : public TfrmTool {
public:
    explicit TfrmToolCrayon(TComponent* Owner);
    const char* ClassName() const override { return "TfrmToolCrayon"; }

protected:
    void SendValues() override;
};

class TfrmToolSolarize : public TfrmTool {
public:
    explicit TfrmToolSolarize(TComponent* Owner);
    const char* ClassName() const override { return "TfrmToolSolarize"; }

protected:
    void SendValues() override;
};

// ---- filters: smooth, sharpen, noise, maximum, middle, minimum

class TfrmToolSmooth : public TfrmTool {
public:
    explicit TfrmToolSmooth(TComponent* Owner);
    const char* ClassName() const override { return "TfrmToolSmooth"; }
    // The item index counts from 0 and the smoothing level from 1, so the third item, index 2,
    // gives level 3.
    TRadioGroup* rgLevel = nullptr;

protected:
    void ResetValues() override;
    void SendValues() override;

private:
    void rgLevelClick(TObject* Sender);
};

// The item index is not the mode. SharpenModeOfItem maps between them, since the two directional
// items sit among the three strengths: item 1 sharpens horizontally, while item 4 gives strength
// 3.
class TfrmToolSharpen : public TfrmTool {
public:
    explicit TfrmToolSharpen(TComponent* Owner);
    const char* ClassName() const override { return "TfrmToolSharpen"; }
    TRadioGroup* rgLevel = nullptr;

protected:
    void ResetValues() override;
    void SendValues() override;

private:
    void rgLevelClick(TObject* Sender);
};

// Level and colour choice travel in one Noise request, so a click on the box sends the current
// level again. The dialog opens on level 80 with colour on.
class TfrmToolAddNoise : public TfrmTool {
public:
    explicit TfrmToolAddNoise(TComponent* Owner);
    const char* ClassName() const override { return "TfrmToolAddNoise"; }
    TScrollBar* sbLevel = nullptr;
    TLabel* lbLevel = nullptr;
    TCheckBox* cboxColor = nullptr;

protected:
    void ResetValues() override;
    void SendValues() override;

private:
    void cboxColorClick(TObject* Sender);
};

// One bar sets both sides of the square window: 7 means a 7 x 7 maximum.
class TfrmToolMax : public TfrmTool {
public:
    explicit TfrmToolMax(TComponent* Owner);
    const char* ClassName() const override { return "TfrmToolMax"; }
    TScrollBar* sbMaximum = nullptr;
    TLabel* lbMaximum = nullptr;

protected:
    void SendValues() override;
};

// Goes to the target's Median request. Even sizes are allowed too, so 6 gives a 6 x 6 window.
class TfrmToolMid : public TfrmTool {
public:
    explicit TfrmToolMid(TComponent* Owner);
    const char* ClassName() const override { return "TfrmToolMid"; }
    TScrollBar* sbMiddle = nullptr;
    TLabel* lbMiddle = nullptr;

protected:
    void SendValues() override;
};

class TfrmToolMin : public TfrmTool {
public:
    explicit TfrmToolMin(TComponent* Owner);
    const char* ClassName() const override { return "TfrmToolMin"; }
    TScrollBar* sbMinimum = nullptr;
    TLabel* lbMinimum = nullptr;

protected:
    void SendValues() override;
};

// ---- blocks: mosaic, 3D grid

class TfrmToolMosaic : public TfrmTool {
public:
    explicit TfrmToolMosaic(TComponent* Owner);
    const char* ClassName() const override { return "TfrmToolMosaic"; }
    // Either bar sends both sizes. Dragging the width to 9 while the height is still 5 asks for 9
    // x 5 blocks.
    TScrollBar *sbBlockWidth = nullptr, *sbBlockHeight = nullptr;
    TLabel *lbBlockWidth = nullptr, *lbBlockHeight = nullptr;

protected:
    void SendValues() override;
};

class TfrmTool3DGrid : public TfrmTool {
public:
    explicit TfrmTool3DGrid(TComponent* Owner);
    const char* ClassName() const override { return "TfrmTool3DGrid"; }
    TScrollBar *sbBlockWidth = nullptr, *sbBlockHeight = nullptr;
    TLabel *lbBlockWidth = nullptr, *lbBlockHeight = nullptr;

protected:
    void SendValues() override;
};

// ---- a level and a direction: emboss, motion blur

// The eight direction buttons, in the order their index counts.
struct TDirectionButtons {
    // The index runs from 0 to 7 in this order, while the emboss and motion blur routines count
    // directions from 1: sbtnRight has index 3 and gives direction 4. Reordering the buttons would
    // change the direction sent.
    TSpeedButton *sbtnLeftup = nullptr, *sbtnUp = nullptr, *sbtnRightup = nullptr, *sbtnRight = nullptr;
    TSpeedButton *sbtnRightdown = nullptr, *sbtnDown = nullptr, *sbtnLeftdown = nullptr, *sbtnLeft = nullptr;
    // Has to run before the layout is loaded, as with every other bound field.
    void Bind(TLayoutBinding& B);
    // The index of the first button down, in the order above.
    int32_t Index() const;
    // Returns to the start direction, which is up-left: index 0, direction 1 in the routine.
    void Reset();
};

// Depth and direction go out together, so changing one repeats the other's current value. The
// buttons are no scroll bars, hence the ResetValues override.
class TfrmToolEmboss : public TfrmTool {
public:
    explicit TfrmToolEmboss(TComponent* Owner);
    const char* ClassName() const override { return "TfrmToolEmboss"; }
    TScrollBar* sbDeep = nullptr;
    TLabel* lbDeep = nullptr;
    TDirectionButtons Directions;

protected:
    void ResetValues() override;
    void SendValues() override;

private:
    void sbtnDirectionClick(TObject* Sender);
    int32_t FLastDirection = 0; // the direction index sent last
};

class TfrmToolMotionBlur : public TfrmTool {
public:
    explicit TfrmToolMotionBlur(TComponent* Owner);
    const char* ClassName() const override { return "TfrmToolMotionBlur"; }
    TScrollBar* sbLevel = nullptr;
    TLabel* lbLevel = nullptr;
    TDirectionButtons Directions;

protected:
    void ResetValues() override;
    void SendValues() override;

private:
    void sbtnDirectionClick(TObject* Sender);
    int32_t FLastDirection = 0; // the direction index sent last
};

// ---- one level: film grain, splash, fisheye, twist

class TfrmToolFilmGrain : public TfrmTool {
public:
    explicit TfrmToolFilmGrain(TComponent* Owner);
    const char* ClassName() const override { return "TfrmToolFilmGrain"; }
    TScrollBar* sbLevel = nullptr;
    TLabel* lbLevel = nullptr;

protected:
    // The target halves the level and adds grey noise, so 15 on the bar becomes noise of level 7.
    void SendValues() override;
};

class TfrmToolSplash : public TfrmTool {
public:
    explicit TfrmToolSplash(TComponent* Owner);
    const char* ClassName() const override { return "TfrmToolSplash"; }
    TScrollBar* sbLevel = nullptr;
    TLabel* lbLevel = nullptr;

protected:
    void SendValues() override;
};

class TfrmToolFisheye : public TfrmTool {
public:
    explicit TfrmToolFisheye(TComponent* Owner);
    const char* ClassName() const override { return "TfrmToolFisheye"; }
    TScrollBar* sbLevel = nullptr;
    TLabel* lbLevel = nullptr;

protected:
    void SendValues() override;
    // Sends kFisheyeStartAmount in place of an amount worked out from the bar, so the opening
    // preview does not depend on rounding or on the layout's start level.
    void SendStart() override;
};

class TfrmToolTwist : public TfrmTool {
public:
    explicit TfrmToolTwist(TComponent* Owner);
    const char* ClassName() const override { return "TfrmToolTwist"; }
    TScrollBar* sbLevel = nullptr;
    TLabel* lbLevel = nullptr;

protected:
    void SendValues() override;
};

// ---- the program-wide references, set by CreateEffectDialogs

extern TfrmToolBrightness* frmToolBrightness;
extern TfrmToolColor* frmToolColor;
extern TfrmToolThreshold* frmToolThreshold;
extern TfrmToolSmooth* frmToolSmooth;
extern TfrmToolSharpen* frmToolSharpen;
extern TfrmToolAddNoise* frmToolAddNoise;
extern TfrmToolMax* frmToolMax;
extern TfrmToolMid* frmToolMid;
extern TfrmToolMin* frmToolMin;
extern TfrmToolMosaic* frmToolMosaic;
extern TfrmTool3DGrid* frmTool3DGrid;
extern TfrmToolEmboss* frmToolEmboss;
extern TfrmToolMotionBlur* frmToolMotionBlur;
extern TfrmToolFilmGrain* frmToolFilmGrain;
extern TfrmToolSplash* frmToolSplash;
extern TfrmToolFisheye* frmToolFisheye;
extern TfrmToolTwist* frmToolTwist;
extern TfrmToolSaturation* frmToolSaturation;
extern TfrmToolSketch* frmToolSketch;
extern TfrmToolCrayon* frmToolCrayon;
extern TfrmToolSolarize* frmToolSolarize;

// Creates the twenty-one dialogs through the application, in the start order.
void CreateEffectDialogs();
// Frees them in the reverse order and clears their references.
void FreeEffectDialogs();
