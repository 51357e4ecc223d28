// TBaseImageEditor shows a bitmap one to one in a panel, centres a small one
// and pans a large one by dragging, and copies and pastes it through the
// clipboard. TImageEditor adds the editing model (TEffectSession): twenty
// effect requests previewed live on an effect thread, apply, cancel and a
// one-level undo.
//
//     TImageEditor* ed = new TImageEditor(Form, &picture);
//     ed->SetParent(Form);
//     ed->SetAlign(TAlign::alClient);
//     ed->OnProcessed = [](TObject*) { ... };   // the preview is complete
//     ed->Threshold(128);                        // runs on the effect thread
//     ...
//     ed->ApplyEffect();
#pragma once

#include "engine/effect_dispatch.h"
#include "engine/effect_session.h"

#include "forms/bitmap.h"
#include "forms/std_controls_win.h"

#include "imageview/view_geometry.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>

using TEditorProgressEvent = std::function<void(TObject* Sender, int32_t Percent)>;

class TBaseImageEditor : public TPanel {
public:
    // The panel's colour, also around a picture smaller than the view.
    static constexpr TColor kBackColor = 0xC0C0C0;

    // The display becomes a copy of Bitmap (empty without one).
    TBaseImageEditor(TComponent* AOwner, const TBitmap* Bitmap);
    ~TBaseImageEditor() override;
    const char* ClassName() const override { return "TBaseImageEditor"; }

    // ---- operations
    // The display becomes a 24-bit copy of Bitmap; the view starts again.
    void SetBitmap(const TBitmap& Bitmap);
    // The view at the top-left corner, dragging off; no repaint.
    void ResetView();
    // Keeps the view inside the image, or centres an image smaller than it.
    void CenterView();
    // ResetView, CenterView and an immediate repaint.
    void RefreshView();
    // Puts the displayed bitmap on the clipboard as CF_BITMAP, no palette.
    void CopyToClipboard();
    // With CF_BITMAP on the clipboard the display shows it (as 24 bits) and
    // the result is true; otherwise nothing changes.
    bool PasteFromClipboard();

    // ---- state
    const TBitmap& Display() const { return FDisplay; }
    const TViewRect& View() const { return FView; }
    TPaintBox* PaintBox() const { return FPaintBox; }

protected:
    void Resize() override;
    // The bitmap that paints may read: the display, or while a run writes
    // it, a bitmap that no other thread touches.
    virtual const TBitmap& PaintSource() const { return FDisplay; }
    // Whether the display may change now (not while a run writes it).
    virtual bool DisplayWritable() const { return true; }
    // The display after a paste; TImageEditor routes it through its session.
    virtual void ReplaceDisplay(const TBitmap& Bitmap);

private:
    void PaintView(TObject* Sender);
    void BoxMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void BoxMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void BoxMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // Draws the box rectangle Area from PaintSource, the panel colour where
    // the image does not reach.
    void DrawViewArea(HDC DC, const TRect& Area);

protected:
    TBitmap FDisplay; // the image on screen; an effect run writes it

private:
    TPaintBox* FPaintBox = nullptr; // owned as a component
    int32_t FImageWidth = 0;
    int32_t FImageHeight = 0;
    TPoint FLastPoint{};
    bool FDragging = false;
    TViewRect FView;
};

class TImageEditor : public TBaseImageEditor {
public:
    // Source and undo start as copies of the display. Starter and Routines
    // replace the effect thread and the pixel routines (tests); by default
    // each run is a TProcessThread calling the real routines.
    TImageEditor(TComponent* AOwner, const TBitmap* Bitmap, TEffectRoutines Routines = DefaultEffectRoutines());
    // Stops a run in progress and waits until it has ended and its end has
    // been handled; nothing restarts then.
    ~TImageEditor() override;
    const char* ClassName() const override { return "TImageEditor"; }

    // Display, source and undo all become copies of Bitmap.
    void SetImage(const TBitmap& Bitmap);

    // ---- the twenty requests; each runs its effect from the source with
    // these values, restarting a run in progress
    void BrightnessContrast(int32_t Brightness, int32_t Contrast, uint8_t Channel);
    void Fisheye(long double Amount);
    void Sharpen(uint8_t Mode);
    void Smooth(uint8_t Level);
    void Saturation(int32_t Amount);
    void Threshold(int32_t Level);
    void Solarize();
    void Noise(int32_t Level, bool Color);
    void Mosaic(int32_t BlockWidth, int32_t BlockHeight);
    void Grid3D(int32_t CellWidth, int32_t CellHeight);
    void Emboss(uint8_t Depth, uint8_t Direction);
    void Sketch();
    void Splash(int32_t Radius);
    void MotionBlur(uint8_t Level, uint8_t Direction);
    void Twist(int32_t Level);
    void Minimum(int32_t Size);
    void Median(int32_t Size);
    void Maximum(int32_t Size);
    void ColorNegative(int32_t Red, int32_t Green, int32_t Blue, bool Negative);
    void Crayon();

    // ---- apply, cancel, undo (see TEffectSession)
    void ApplyEffect();
    void CancelEffect();
    void UndoEffect();
    bool Running() const { return FSession.Running(); }
    // Waits, serving messages, until no run is in progress and the end of
    // the last one has been handled.
    void WaitForRun();

    const TBitmap& Source() const { return FSession.Source(); }
    const TBitmap& Undo() const { return FSession.Undo(); }

    // ---- events
    TEditorProgressEvent OnProgress; // on the effect thread
    TNotifyEvent OnProcessed;        // on the user-interface thread, when a run has ended for good

protected:
    const TBitmap& PaintSource() const override;
    bool DisplayWritable() const override { return !FSession.Running(); }
    void ReplaceDisplay(const TBitmap& Bitmap) override;

private:
    TEffectRun* StartRun(const TEffectJob& Job, TBitmap& Display);
    void ProcessTerminate(); // the run's end, on the user-interface thread

    TEffectRoutines FRoutines;
    std::unique_ptr<TEffectRun> FRun; // owned: the session's view of the newest thread
    HANDLE FRunHandle = nullptr;      // owned: a copy of the newest thread's handle, to wait for it
    TEffectSession FSession;
};
