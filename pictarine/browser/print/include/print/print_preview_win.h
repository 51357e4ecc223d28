// TPrintPreview: the page preview of the print dialog. It shows the printer's
// sheet with the printable area marked in red, the image where it will print
// and the title as a miniature; the image is placed by code or dragged with
// the mouse, and Print sends both to the printer.
#pragma once

#include "print/print_layout.h"

#include "forms/bitmap.h"
#include "forms/std_controls_win.h"

#include <functional>
#include <string>

// Fired with the image's place on the sheet after every placement and drag
// step.
using TPositionChangeEvent = std::function<void(TObject* Sender, int32_t X, int32_t Y)>;

class TPrintPreview : public TPanel {
public:
    explicit TPrintPreview(TComponent* AOwner);
    ~TPrintPreview() override;
    const char* ClassName() const override { return "TPrintPreview"; }

    // Reads the printer's metrics, keeps Bitmap (the caller's) and centres
    // it. Raises the printer's error when there is no printer.
    void SetImage(TBitmap* Bitmap);
    // Lets go of the caller's bitmap: the preview shows nothing until the
    // next SetImage.
    void ReleaseImage();
    // The title (empty: none) in FontName ("MS Sans Serif" when empty);
    // Option is kept for the callers that give one.
    void SetTitle(const std::string& Text, const std::string& FontName, int32_t Option);
    void SetBestFit(bool Fit);
    void SetPosition(int32_t Code);
    void SetLockX(bool Lock) { FLayout.LockX = Lock; }
    void SetLockY(bool Lock) { FLayout.LockY = Lock; }
    // Prints the image and the title as one job; an image of no pixels is
    // refused, and a job that fails midway is dropped.
    void Print();

    TPositionChangeEvent OnPositionChange;

    // What the preview shows, for its dialog and the tests.
    const TPrintLayout& Layout() const { return FLayout; }
    bool LaidOut() const { return FLaidOut; }
    TBitmap* Image() const { return FImage; }
    const std::string& Title() const { return FTitle; }
    const TBitmap& TitleBitmap() const { return FTitleBitmap; }
    TPaintBox* PaintBox() const { return FPaintBox; }

protected:
    void Resize() override;

private:
    void Arrange();
    void RenderTitle();
    void PositionChanged();
    void PaintBoxPaint(TObject* Sender);
    void PaintBoxMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PaintBoxMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void PaintBoxMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    TPaintBox* FPaintBox = nullptr; // owned through this component
    TPrintLayout FLayout;
    TBitmap* FImage = nullptr;       // the caller's
    std::string FTitle;
    std::string FTitleFontName = "MS Sans Serif";
    int32_t FTitleOption = 0;
    TBitmap FTitleBitmap;
    double FTitleScale = 0;          // the scale the title bitmap was made for
    bool FLaidOut = false;
};
