// Where the print preview puts the sheet, the printable area, the image and
// its title, in printer pixels and in pixels of the preview control; the nine
// placements, dragging with axis locks, and the position texts in the three
// units. Free of windows and printers: the metrics come in as numbers.
#pragma once

#include <cstdint>
#include <string>

// What the printer reports, in its pixels unless said otherwise.
struct TPrinterMetrics {
    int32_t DpiX = 0, DpiY = 0;                       // LOGPIXELSX, LOGPIXELSY
    int32_t PrintableWidth = 0, PrintableHeight = 0;   // HORZRES, VERTRES
    int32_t PrintableWidthMm = 0, PrintableHeightMm = 0; // HORZSIZE, VERTSIZE
    int32_t OffsetX = 0, OffsetY = 0;                 // PHYSICALOFFSETX, PHYSICALOFFSETY
    int32_t SheetWidth = 0, SheetHeight = 0;          // PHYSICALWIDTH, PHYSICALHEIGHT
};

struct TLayoutRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    bool operator==(const TLayoutRect& O) const
    {
        return Left == O.Left && Top == O.Top && Right == O.Right && Bottom == O.Bottom;
    }
};

// Enlarges or reduces W x H until it touches the box BoxW x BoxH, keeping its
// proportions; each side rounds to the nearest integer, ties to even. A
// picture larger than the box keeps at least 1 pixel a side (the other side
// then takes the box's). False, and NewW, NewH untouched, when any of the
// four is 0 or less.
bool ScaleIntoBox(int32_t W, int32_t H, int32_t BoxW, int32_t BoxH, int32_t& NewW, int32_t& NewH);

// Placement codes as the preview takes them; the dialog's radio items map to
// them in the order Center, Top, Bottom, Left, Right, LeftTop, RightTop,
// LeftBottom, RightBottom.
enum TPrintPosition : int32_t {
    ppTop = 0, ppBottom = 1, ppLeft = 2, ppRight = 3, ppCenter = 4,
    ppTopLeft = 5, ppTopRight = 6, ppBottomLeft = 7, ppBottomRight = 8
};
int32_t PositionOfRadioItem(int32_t ItemIndex);

enum class TPrintUnit { Pixel, Millimetre, Inch };
// Value printer pixels at Dpi as the position boxes show it: the integer, or
// millimetres or inches formatted "0.00".
std::string PrintPositionText(int32_t Value, int32_t Dpi, TPrintUnit Unit);

class TPrintLayout {
public:
    // Takes new metrics and an image of its own size ImageW x ImageH, centred
    // in the printable area.
    void SetImage(const TPrinterMetrics& Metrics, int32_t ImageW, int32_t ImageH);
    // The printed size: fitted into the printable area, or the image's own.
    void SetBestFit(bool Fit);
    // Places the image by code 0..8 (others are ignored), the right and
    // bottom placements one printer pixel past the area's end minus its size.
    void SetPosition(int32_t Code);
    // The title's text extent at its printing size: centred across the
    // printable area, 20 printer pixels below its top. 0 x 0: no title.
    void SetTitleExtent(int32_t TextW, int32_t TextH);

    // The preview for a control of ControlW x ControlH: the sheet fitted into
    // it less 50 pixels each way and centred. A control too small for that
    // shows no sheet and has scale 0.
    void Layout(int32_t ControlW, int32_t ControlH);

    // Dragging in preview pixels: a press strictly inside the image starts
    // it; each move shifts the image along the unlocked axes and answers
    // whether it moved.
    bool MouseDown(int32_t X, int32_t Y);
    bool MouseMove(int32_t X, int32_t Y);
    void MouseUp() { FDragging = false; }
    bool Dragging() const { return FDragging; }
    bool OverImage(int32_t X, int32_t Y) const;
    bool LockX = false, LockY = false;

    const TPrinterMetrics& Metrics() const { return FMetrics; }
    int32_t ImageX() const { return FImageX; }
    int32_t ImageY() const { return FImageY; }
    int32_t ImageWidth() const { return FImageW; }
    int32_t ImageHeight() const { return FImageH; }
    int32_t PositionCode() const { return FPosition; }
    bool BestFit() const { return FFit; }
    int32_t TitleWidth() const { return FTitleW; }
    int32_t TitleHeight() const { return FTitleH; }
    int32_t TitleX() const { return FTitleX; }
    int32_t TitleY() const { return FTitleY; }

    // Preview pixels.
    double Scale() const { return FScale; }
    const TLayoutRect& PageRect() const { return FPage; }
    const TLayoutRect& ImageRect() const { return FImageRect; }
    int32_t TitlePreviewX() const { return FTitlePreviewX; }
    int32_t TitlePreviewY() const { return FTitlePreviewY; }
    // The title's size in the preview: its extent times the scale.
    int32_t TitlePreviewWidth() const;
    int32_t TitlePreviewHeight() const;
    // The red lines around the printable area: the x of the left and right
    // ones and the y of the top and bottom ones.
    int32_t PrintableLeftLine() const { return FPage.Left + FOffsetXPreview; }
    int32_t PrintableRightLine() const { return PrintableLeftLine() + FPrintableWPreview; }
    int32_t PrintableTopLine() const { return FPage.Top + FOffsetYPreview; }
    int32_t PrintableBottomLine() const { return PrintableTopLine() + FPrintableHPreview; }

    // Printer pixels from the printable area's top-left corner, where the
    // printer's origin is.
    TLayoutRect PrintImageRect() const;
    int32_t PrintTitleX() const { return FTitleX - FMetrics.OffsetX; }
    int32_t PrintTitleY() const { return FTitleY; }

private:
    void PlaceImageRect();
    TPrinterMetrics FMetrics;
    int32_t FOwnW = 0, FOwnH = 0;
    int32_t FImageX = 0, FImageY = 0, FImageW = 0, FImageH = 0;
    int32_t FPosition = ppCenter;
    bool FFit = false;
    int32_t FTitleW = 0, FTitleH = 0, FTitleX = 0, FTitleY = 0;
    int32_t FControlW = 0, FControlH = 0;
    double FScale = 0;
    TLayoutRect FPage, FImageRect;
    int32_t FTitlePreviewX = 0, FTitlePreviewY = 0;
    int32_t FPrintableWPreview = 0, FPrintableHPreview = 0, FOffsetXPreview = 0, FOffsetYPreview = 0;
    bool FDragging = false;
    int32_t FLastX = 0, FLastY = 0;
};
