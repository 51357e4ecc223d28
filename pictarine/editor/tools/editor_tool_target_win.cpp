// The effect dialogs' target when they run in the program: the editor window.
#include "tools/editor_tool_target.h"

#include "window/frm_editor_win.h"
#include "tools/frm_tools_win.h"

namespace {

// Passes the effect calls of the dialogs on to one editor window and keeps nothing but the pointer
// to it. ConnectEffectDialogs makes the single instance, publishes it as TfrmTool::Target, through
// which the dialogs' SendValues methods reach the editor, and then gives the window a dialog for
// each menu item. DisconnectEffectDialogs undoes this in reverse. The dialogs must be created
// before connecting, because the menu table reads their global pointers at that moment.
class TEditorToolTarget : public TToolTarget {
public:
    explicit TEditorToolTarget(TfrmEditor* Editor) : FEditor(Editor) {}

    void BrightnessContrast(int32_t B, int32_t C, uint8_t Channel) override { FEditor->BrightnessContrast(B, C, Channel); }
    void Fisheye(long double Amount) override { FEditor->Fisheye(Amount); }
    void Sharpen(uint8_t Mode) override { FEditor->Sharpen(Mode); }
    void Smooth(uint8_t Level) override { FEditor->Smooth(Level); }
    void Saturation(int32_t Amount) override { FEditor->Saturation(Amount); }
    void Threshold(int32_t Level) override { FEditor->Threshold(Level); }
    void Solarize() override { FEditor->Solarize(); }
    void Noise(int32_t Level, bool Color) override { FEditor->Noise(Level, Color); }
    void Mosaic(int32_t W, int32_t H) override { FEditor->Mosaic(W, H); }
    void Grid3D(int32_t W, int32_t H) override { FEditor->Grid3D(W, H); }
    void Emboss(uint8_t Depth, uint8_t Direction) override { FEditor->Emboss(Depth, Direction); }
    void Sketch() override { FEditor->Sketch(); }
    void Splash(int32_t Radius) override { FEditor->Splash(Radius); }
    void MotionBlur(uint8_t Level, uint8_t Direction) override { FEditor->MotionBlur(Level, Direction); }
    void Twist(int32_t Level) override { FEditor->Twist(Level); }
    void Minimum(int32_t Size) override { FEditor->Minimum(Size); }
    void Median(int32_t Size) override { FEditor->Median(Size); }
    void Maximum(int32_t Size) override { FEditor->Maximum(Size); }
    void ColorNegative(int32_t R, int32_t G, int32_t B, bool Negative) override { FEditor->ColorNegative(R, G, B, Negative); }
    void Crayon() override { FEditor->Crayon(); }
    void FilmGrain(int32_t Level) override { FEditor->FilmGrain(Level); }
    void ApplyEffect() override { FEditor->ApplyEffect(); }
    void CancelEffect() override { FEditor->CancelEffect(); }
    // The handler comes in by value and is moved on, replacing the one the window had before.
    void SetOnToolProcessed(TNotifyEvent Handler) override { FEditor->OnToolProcessed = std::move(Handler); }
    // DisconnectEffectDialogs takes no argument, so it finds the window to clear through this.
    TfrmEditor* Editor() const { return FEditor; }

private:
    // The window must outlive the connection, since disconnecting still calls it.
    TfrmEditor* FEditor; // not owned
};

// Null while nothing is connected; otherwise the same object that TfrmTool::Target points to.
TEditorToolTarget* gTarget = nullptr; // owned

// Dialog is a function, not a stored pointer, so it yields the global's value when called. A
// stored pointer would keep the null the globals start with.
struct TMenuDialog {
    const char* Item;
    TForm* (*Dialog)();
};

// The Effect menu's items and the dialog each shows.
const TMenuDialog kMenuDialogs[] = {
    {"muEffectBC", [] () -> TForm* { return frmToolBrightness; }},
    {"muEffectCN", [] () -> TForm* { return frmToolColor; }},
    {"muEffectSaturation", [] () -> TForm* { return frmToolSaturation; }},
    {"muEffectSketch", [] () -> TForm* { return frmToolSketch; }},
    {"muEffectCrayon", [] () -> TForm* { return frmToolCrayon; }},
    {"muEffectSolarize", [] () -> TForm* { return frmToolSolarize; }},
    {"muEffectThreshold", [] () -> TForm* { return frmToolThreshold; }},
    {"muEffectSmooth", [] () -> TForm* { return frmToolSmooth; }},
    {"muEffectSharpen", [] () -> TForm* { return frmToolSharpen; }},
    {"muEffectNoise", [] () -> TForm* { return frmToolAddNoise; }},
    {"muEffectMax", [] () -> TForm* { return frmToolMax; }},
    {"muEffectMid", [] () -> TForm* { return frmToolMid; }},
    {"muEffectMin", [] () -> TForm* { return frmToolMin; }},
    {"muEffectMosaic", [] () -> TForm* { return frmToolMosaic; }},
    {"muEffect3DGrid", [] () -> TForm* { return frmTool3DGrid; }},
    {"muEffectEmboss", [] () -> TForm* { return frmToolEmboss; }},
    {"muEffectMotionBlur", [] () -> TForm* { return frmToolMotionBlur; }},
    {"muEffectFilmGrain", [] () -> TForm* { return frmToolFilmGrain; }},
    {"muEffectSplash", [] () -> TForm* { return frmToolSplash; }},
    {"muEffectFisheye", [] () -> TForm* { return frmToolFisheye; }},
    {"muEffectTwist", [] () -> TForm* { return frmToolTwist; }},
};

} // namespace

void ConnectEffectDialogs(TfrmEditor* Editor)
{
    // Connecting again first drops the old target, which would otherwise leak, and clears the
    // previous window's menu entries.
    DisconnectEffectDialogs();
    gTarget = new TEditorToolTarget(Editor);
    TfrmTool::Target = gTarget;
    for (const TMenuDialog& m : kMenuDialogs)
        Editor->SetEffectDialog(m.Item, m.Dialog());
}

void DisconnectEffectDialogs()
{
    // Has to come before the delete, as the window is known only through gTarget. Without a
    // connection the loop is skipped and the rest has no effect.
    if (gTarget)
        for (const TMenuDialog& m : kMenuDialogs)
            gTarget->Editor()->SetEffectDialog(m.Item, nullptr);
    // Cleared before the delete so that the dialogs' shared pointer never refers to a freed
    // object.
    TfrmTool::Target = nullptr;
    delete gTarget;
    gTarget = nullptr;
}
