// Painting a contact sheet on a bitmap's canvas.
#include "contactsheet/contact_sheet_paint_win.h"

#include "imageio/image_loaders.h"
#include "imageio/image_texts.h"

#include "forms/bitmap.h"
#include "forms/canvas_win.h"
#include "forms/sysutils.h"

namespace {

// Text cut to Box's width and centred in it, from Top.
void CentredText(TCanvas& Canvas, const TRect& Box, int32_t Top, const std::string& Text)
{
    std::string cut;
    EllipsisText(Canvas, Text, Box.Width(), cut);
    // The width is taken from the cut text, as centring by the full text would shift a shortened
    // one to the left.
    Canvas.TextOut(CentredTextLeft(Box, Canvas.TextWidth(cut)), Top, cut);
}

// The brush texts are drawn with.
void TextBrush(TCanvas& Canvas, const TContactSheetPage& Page)
{
    if (Page.TextBackColorUse) {
        Canvas.Brush()->SetColor(Page.TextBackColor);
        Canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
    } else {
        Canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    }
}

// Leaves the brush solid in Color, so TextBrush has to be called again before any text is drawn.
void Fill(TCanvas& Canvas, const TRect& R, TColor Color)
{
    Canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
    Canvas.Brush()->SetColor(Color);
    Canvas.FillRect(R);
}

} // namespace

int32_t ContactSheetLineHeight(const TFont& Font)
{
    // A bitmap of one pixel is enough to measure with. The same "H" is measured in
    // PaintContactSheet, so numbers checked with this height are laid out with the same one.
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(1, 1);
    b.Canvas()->Font()->Assign(&Font);
    return b.Canvas()->TextHeight("H");
}

void PaintContactSheet(TBitmap& Bitmap, const TContactSheetPage& Page, const TFont& Font,
                       const std::vector<TContactSheetEntry>& Entries)
{
    // Returns before the bitmap is resized, so it keeps its earlier picture.
    if (Entries.empty())
        return;
    // The numbers must have passed ContactSheetProblem, because the layout divides by Columns and
    // Rows.
    const TContactSheetNumbers& n = Page.Numbers;
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(n.PageWidth, n.PageHeight);
    TCanvas& c = *Bitmap.Canvas();
    Fill(c, Rect(0, 0, n.PageWidth, n.PageHeight), Page.BackColor);
    // The font has to be set before the line height is measured, or the layout would not match the
    // text drawn.
    c.Font()->Assign(&Font);
    const TContactSheetLayout l = ContactSheetLayout(n, Page.Texts, c.TextHeight("H"), Entries.size());
    TextBrush(c, Page);
    if (Page.Texts.HeaderUse)
        CentredText(c, l.Header, l.Header.Top, Page.Header);
    if (Page.Texts.FooterUse)
        CentredText(c, l.Footer, l.Footer.Top, Page.Footer);

    for (const TContactSheetCell& cell : l.Cells) {
        // The layout makes no more cells than there are entries, so this index is always in range.
        const TContactSheetEntry& e = Entries[cell.Entry];
        Fill(c, cell.Picture, Page.ThumbBackColor);
        // The fill has just changed the brush to the thumbnail background.
        TextBrush(c, Page);
        // The order here is the order on the sheet. A line that is off takes no space: with only
        // the name and date on, the date comes directly below the name, which agrees with the
        // count in CaptionLines.
        const std::pair<bool, std::string> lines[] = {{Page.Texts.FilenameUse, ExtractFileName(e.FileName)},
                                                      {Page.Texts.FilesizeUse, e.SizeText},
                                                      {Page.Texts.FiledateUse, e.TimeText}};
        int32_t y = cell.CaptionTop;
        for (const auto& line : lines) {
            if (!line.first)
                continue;
            CentredText(c, cell.Cell, y, line.second);
            y += l.LineHeight + kCaptionGap;
        }
        TBitmap thumb;
        int32_t w = 0, h = 0;
        uint8_t bits = 0;
        // A file that cannot be loaded keeps its filled background and its captions, and the sheet
        // goes on with the next one.
        if (LoadThumbnailImage(e.FileName, thumb, cell.Picture.Width(), cell.Picture.Height(), w, h, bits, nullptr,
                               nullptr)) {
            // Centred by the size the thumbnail really has: one of 120 x 90 in an area of 120 x
            // 112 is drawn 11 pixels down.
            const TRect at = CentredPicture(cell.Picture, thumb.Width(), thumb.Height());
            c.Draw(at.Left, at.Top, &thumb);
        }
    }
}
