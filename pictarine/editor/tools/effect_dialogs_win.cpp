// The effect dialogs' program-wide references and their start order.
#include "tools/frm_tools_win.h"

#include "forms/application_win.h"

// Holds one global pointer per effect dialog and creates and frees the dialogs as a set. The
// pointers are null until CreateEffectDialogs fills them through Application->CreateForm, and null
// again after FreeEffectDialogs. ConnectEffectDialogs hands their values to the editor window, so
// the order is create, connect, disconnect, free.
TfrmToolBrightness* frmToolBrightness = nullptr;
TfrmToolColor* frmToolColor = nullptr;
TfrmToolThreshold* frmToolThreshold = nullptr;
TfrmToolSmooth* frmToolSmooth = nullptr;
TfrmToolSharpen* frmToolSharpen = nullptr;
TfrmToolAddNoise* frmToolAddNoise = nullptr;
TfrmToolMax* frmToolMax = nullptr;
TfrmToolMid* frmToolMid = nullptr;
TfrmToolMin* frmToolMin = nullptr;
TfrmToolMosaic* frmToolMosaic = nullptr;
TfrmTool3DGrid* frmTool3DGrid = nullptr;
TfrmToolEmboss* frmToolEmboss = nullptr;
TfrmToolMotionBlur* frmToolMotionBlur = nullptr;
TfrmToolFilmGrain* frmToolFilmGrain = nullptr;
TfrmToolSplash* frmToolSplash = nullptr;
TfrmToolFisheye* frmToolFisheye = nullptr;
TfrmToolTwist* frmToolTwist = nullptr;
TfrmToolSaturation* frmToolSaturation = nullptr;
TfrmToolSketch* frmToolSketch = nullptr;
TfrmToolCrayon* frmToolCrayon = nullptr;
TfrmToolSolarize* frmToolSolarize = nullptr;

namespace {

// Takes the pointer by reference so that the global itself becomes null. Freeing twice is then
// harmless, because deleting null does nothing.
template <class T>
void FreeDialog(T*& Ref)
{
    delete Ref;
    Ref = nullptr;
}

} // namespace

void CreateEffectDialogs()
{
    // A new dialog needs a line here, its counterpart in FreeEffectDialogs and an entry in
    // kMenuDialogs to be reachable from the menu.
    Application->CreateForm(frmToolBrightness);
    Application->CreateForm(frmToolColor);
    Application->CreateForm(frmToolThreshold);
    Application->CreateForm(frmToolSmooth);
    Application->CreateForm(frmToolSharpen);
    Application->CreateForm(frmToolAddNoise);
    Application->CreateForm(frmToolMax);
    Application->CreateForm(frmToolMid);
    Application->CreateForm(frmToolMin);
    Application->CreateForm(frmToolMosaic);
    Application->CreateForm(frmTool3DGrid);
    Application->CreateForm(frmToolEmboss);
    Application->CreateForm(frmToolMotionBlur);
    Application->CreateForm(frmToolFilmGrain);
    Application->CreateForm(frmToolSplash);
    Application->CreateForm(frmToolFisheye);
    Application->CreateForm(frmToolTwist);
    Application->CreateForm(frmToolSaturation);
    Application->CreateForm(frmToolSketch);
    Application->CreateForm(frmToolCrayon);
    Application->CreateForm(frmToolSolarize);
}

// Goes through the dialogs in exactly the reverse of their creation, from solarize back to
// brightness. The editor window was given these same pointers, so DisconnectEffectDialogs belongs
// before this call.
void FreeEffectDialogs()
{
    FreeDialog(frmToolSolarize);
    FreeDialog(frmToolCrayon);
    FreeDialog(frmToolSketch);
    FreeDialog(frmToolSaturation);
    FreeDialog(frmToolTwist);
    FreeDialog(frmToolFisheye);
    FreeDialog(frmToolSplash);
    FreeDialog(frmToolFilmGrain);
    FreeDialog(frmToolMotionBlur);
    FreeDialog(frmToolEmboss);
    FreeDialog(frmTool3DGrid);
    FreeDialog(frmToolMosaic);
    FreeDialog(frmToolMin);
    FreeDialog(frmToolMid);
    FreeDialog(frmToolMax);
    FreeDialog(frmToolAddNoise);
    FreeDialog(frmToolSharpen);
    FreeDialog(frmToolSmooth);
    FreeDialog(frmToolThreshold);
    FreeDialog(frmToolColor);
    FreeDialog(frmToolBrightness);
}
