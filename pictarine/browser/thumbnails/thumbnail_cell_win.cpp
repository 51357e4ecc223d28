// One cell of the thumbnail grid.
#include "thumbnails/thumbnail_cell_win.h"

#include "thumbnails/thumb_texts.h"

#include "imageio/image_texts.h"

#include "browser/definition.h"

#include "forms/bitmap.h"

#include <string>

namespace {

// Paints one grid cell in layers: name band, body, then either a placeholder icon or the thumbnail
// with its caption, frame, badges and copy tags. Places are reckoned from the cell's corner and
// the grid metrics, and later layers cover earlier ones, so the order matters. The small helpers
// leave their colours set on the canvas, so each step sets what it needs.
constexpr TColor kGrey = 0x808080;
constexpr TColor kBadgeOutline = 0x404040;

// A 24-bit bitmap at its own size, straight from its rows.
void DrawPixels(HDC DC, const TBitmap& Bitmap, int32_t X, int32_t Y)
{
    // The header below describes 24-bit rows, and ScanLine(0) is handed over as the start of the
    // whole block, so a bitmap in another format is not drawn.
    if (Bitmap.GetEmpty() || Bitmap.PixelFormat() != pf24bit)
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = Bitmap.Width();
    info.bmiHeader.biHeight = -Bitmap.Height(); // the rows lie top-down from row 0
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    // StretchDIBits at one to one: SetDIBitsToDevice counts the source
    // rows of a top-down picture from its bottom.
    StretchDIBits(DC, X, Y, Bitmap.Width(), Bitmap.Height(), 0, 0, Bitmap.Width(), Bitmap.Height(),
                  Bitmap.ScanLine(0), &info, DIB_RGB_COLORS, SRCCOPY);
}

void Line(TCanvas& Canvas, TColor Color, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    Canvas.Pen()->SetColor(Color);
    Canvas.MoveTo(X1, Y1);
    Canvas.LineTo(X2, Y2);
}

// Left edge of something Width wide centred in the cell's inner box.
int32_t CentredLeft(const TGridMetrics& G, int32_t X, int32_t Width)
{
    // Keeps one pixel free inside each margin. CellWidth 120, Margin 4 and Width 80 leave 110 - 80
    // = 30, half of it 15, so the left edge is X + 20.
    return (G.CellWidth - 2 * G.Margin - 2 - Width) / 2 + G.Margin + X + 1;
}

int32_t CentredTop(const TGridMetrics& G, int32_t Y, int32_t Height)
{
    // The caption's height comes off the free space, which centres the picture above the caption
    // rather than in the whole cell.
    return (G.CellHeight - 2 * G.Margin - 2 - Height - G.CaptionHeight) / 2 + G.Margin + Y + 1;
}

void Text(TCanvas& Canvas, int32_t X, int32_t Y, const std::string& S, TColor Ink, TColor Back)
{
    Canvas.Font()->SetColor(Ink);
    Canvas.Brush()->SetColor(Back);
    Canvas.TextOut(X, Y, S);
}

} // namespace

void PaintThumbnailCell(TCanvas& Canvas, int32_t X, int32_t Y, const ThumbRecord& Record, const TGridMetrics& G)
{
    const int32_t CW = G.CellWidth, CH = G.CellHeight;
    Canvas.Pen()->SetStyle(TPenStyle::psSolid);
    Canvas.Pen()->SetWidth(1);
    Canvas.Brush()->SetStyle(TBrushStyle::bsSolid);

    // Name band.
    std::string name;
    EllipsisText(Canvas, Record.FileName, CW - 2 * G.Margin - 2, name);
    // An empty name is measured as a space, so the band keeps its height.
    const int32_t TH = Canvas.TextHeight(name.empty() ? std::string(" ") : name);
    Canvas.Brush()->SetColor(Definition::ThumbCaptionColor);
    Canvas.FillRect(Rect(X + 1, Y + CH - TH - 1, X + CW, Y + CH - 1));
    Text(Canvas, CentredLeft(G, X, Canvas.TextWidth(name)), Y + CH - TH - 1, name, Definition::ThumbTextColor,
         Definition::ThumbCaptionColor);

    // Body with its raised edge.
    const TColor body = Record.Selected ? Definition::ThumbSelectedColor : Definition::ThumbCellColor;
    // One row above the name band, for the dark bottom edge. With CH 130 and TH 13 the band starts
    // at Y + 116 and the edge lies at Y + 115.
    const int32_t bodyBottom = Y + CH - TH - 2;
    Canvas.Brush()->SetColor(body);
    Canvas.FillRect(Rect(X, Y, X + CW, bodyBottom));
    // Light above and left, dark below and right looks raised; the thumbnail's frame swaps the two
    // to look sunken.
    Line(Canvas, clWhite, X, Y, X + CW, Y);
    Line(Canvas, clWhite, X, Y, X, bodyBottom);
    Line(Canvas, kGrey, X + CW, bodyBottom, X, bodyBottom);
    Line(Canvas, kGrey, X + CW, bodyBottom, X + CW, Y);

    const auto& icons = Definition::FormatIcons;
    // Icon indexes start at 1. Any other value outside the range means no icon, and the test also
    // guards the array access.
    const bool hasIcons = Record.FormatIndex >= 1 && Record.FormatIndex <= Definition::kFormatIconCount;
    // The flag is tested besides the bitmap because MergeListing clears ThumbMade for a changed
    // file but keeps the old Bitmap, which must not be shown.
    if (!Record.ThumbMade || !Record.Bitmap || Record.Bitmap->GetEmpty()) {
        TBitmap* placeholder = hasIcons ? icons[Record.FormatIndex].Large : nullptr;
        if (placeholder && !placeholder->GetEmpty())
            Canvas.Draw(CentredLeft(G, X, placeholder->Width()), CentredTop(G, Y, placeholder->Height()),
                        placeholder);
        // Caption, badges and copy tags therefore appear only on cells whose thumbnail is made.
        return;
    }

    // The thumbnail, its size caption and its sunken frame.
    const TBitmap& thumb = *Record.Bitmap;
    const int32_t PX = CentredLeft(G, X, thumb.Width()), PY = CentredTop(G, Y, thumb.Height());
    const int32_t PW = thumb.Width(), PH = thumb.Height();
    DrawPixels(Canvas.Handle(), thumb, PX, PY);
    const std::string size = ThumbSizeCaption(Record.Width, Record.Height, Record.BitsPerPixel);
    // The background must be the body colour, or the text would stand in a box of its own on a
    // selected cell.
    Text(Canvas, CentredLeft(G, X, Canvas.TextWidth(size)), Y + CH - G.CaptionHeight, size,
         Record.Selected ? Definition::ThumbSelectedTextColor : Definition::ThumbTextColor, body);
    // Drawn after the picture because the top and left lines lie on its first row and column; the
    // other two lie just outside it.
    Line(Canvas, kGrey, PX, PY, PX + PW, PY);
    Line(Canvas, kGrey, PX, PY, PX, PY + PH);
    Line(Canvas, clWhite, PX + PW, PY + PH, PX, PY + PH);
    Line(Canvas, clWhite, PX + PW, PY + PH, PX + PW, PY);

    // The format badge, outlined, reaching 4 pixels into the spacing.
    TBitmap* badge = hasIcons ? icons[Record.FormatIndex].Small : nullptr;
    if (badge && !badge->GetEmpty()) {
        const int32_t BW = badge->Width(), BH = badge->Height();
        // The outline runs one pixel outside the badge. With CW 120 and a badge 16 wide, the badge
        // covers X + 108 to X + 123 and the outline stands at X + 107 and X + 124, so a repaint
        // must reach past the cell.
        Line(Canvas, kBadgeOutline, X + CW - BW + 4, Y + CH - 27, X + CW + 4, Y + CH - 27);
        Canvas.Pen()->SetColor(kBadgeOutline);
        Canvas.MoveTo(X + CW - BW + 3, Y + CH - 27);
        Canvas.LineTo(X + CW - BW + 3, Y + CH - 27 + BH + 1);
        Canvas.LineTo(X + CW + 4, Y + CH - 27 + BH + 1);
        Canvas.LineTo(X + CW + 4, Y + CH - 28);
        Canvas.Draw(X + CW - BW + 4, Y + CH - 26, badge);
    }

    // The EXIF badge.
    TBitmap* exif = Record.Selected ? Definition::ExifBadgeSelected : Definition::ExifBadgeNormal;
    // The badge's lower edge stays 16 pixels above the cell's bottom, whatever its height.
    if (Record.HasExif && exif && !exif->GetEmpty())
        Canvas.Draw(X + 4, Y + CH - exif->Height() - 16, exif);

    // Print-copy tags, stacked 14 pixels apart at the left edge.
    int32_t t = 0;
    // t counts the tags drawn, not the sizes, so unused sizes leave no gap: counts 0, 2, 0, 1 put
    // tags at Y + 3 and Y + 17. The colour goes by k, so a size keeps its colour wherever its tag
    // lands.
    for (size_t k = 0; k < Record.Copies.size(); ++k) {
        if (Record.Copies[k] <= 0)
            continue;
        Text(Canvas, X - 4, Y + 3 + 14 * t, " " + std::to_string(Record.Copies[k]) + " ", clBlack,
             Definition::CopyTagColors[k]);
        ++t;
    }
}
