// The contact sheet's page: its arithmetic, its refusals and its file name.
#include "contactsheet/contact_sheet_layout.h"

#include "forms/bitmap.h"

namespace {

// The page's lengths in 64 bits, so that no sum of the user's numbers
// overflows before it is judged.
struct TPageSpans {
    // These can come out zero or negative when the page is too small; ContactSheetProblem relies
    // on that to refuse the numbers.
    int64_t CellWidth = 0, CellHeight = 0, PictureHeight = 0;
    int64_t HeaderHeight = 0, FooterHeight = 0;
};

TPageSpans Spans(const TContactSheetNumbers& N, const TContactSheetTexts& T, int32_t LineHeight)
{
    TPageSpans s;
    // Widened first, so that adding it to a spacing is done in 64 bits.
    const int64_t line = LineHeight;
    s.HeaderHeight = T.HeaderUse ? N.SpacingV + line : 0;
    s.FooterHeight = T.FooterUse ? N.SpacingV + line : 0;
    // Rows and Columns must not be 0 here. With the default numbers and a line height of 13,
    // header and footer take 23 each, leaving 500 - 23 - 23 - 40 - 20 = 394, and 394 / 3 gives
    // cells 131 high.
    s.CellHeight = (int64_t{N.PageHeight} - s.HeaderHeight - s.FooterHeight - 2 * int64_t{N.MarginsV} -
                    (int64_t{N.Rows} - 1) * N.SpacingV) /
                   N.Rows;
    s.CellWidth = (int64_t{N.PageWidth} - 2 * int64_t{N.MarginsH} - (int64_t{N.Columns} - 1) * N.SpacingH) / N.Columns;
    // The last gap is taken off even without captions. With one caption line of 13, a cell of 131
    // leaves 131 - 16 - 3 = 112 for the picture.
    s.PictureHeight = s.CellHeight - (line + kCaptionGap) * T.CaptionLines() - kCaptionGap;
    return s;
}

// The bytes of a 24-bit page, its rows padded to four bytes.
uint64_t PageBytes(int32_t Width, int32_t Height)
{
    // Both sizes must be positive, as a negative one would turn into a huge unsigned number. A
    // width of 401 needs 1203 bytes and is padded to 1204.
    const uint64_t stride = (uint64_t(Width) * 3 + 3) / 4 * 4;
    return stride * uint64_t(Height);
}

} // namespace

const char* const kContactSheetNoFolder = "The chosen folder tree has no current folder to save the contact sheet in.";

int32_t TContactSheetTexts::CaptionLines() const
{
    return int32_t{FilenameUse} + int32_t{FilesizeUse} + int32_t{FiledateUse};
}

TContactSheetLayout ContactSheetLayout(const TContactSheetNumbers& N, const TContactSheetTexts& T, int32_t LineHeight,
                                       size_t FileCount)
{
    const TPageSpans s = Spans(N, T, LineHeight);
    TContactSheetLayout l;
    l.LineHeight = LineHeight;
    l.CaptionLines = T.CaptionLines();
    // The narrowing relies on numbers that ContactSheetProblem accepted: with no negative margin
    // or spacing and at least one pixel for each cell, none of these lengths exceeds the page.
    l.HeaderHeight = static_cast<int32_t>(s.HeaderHeight);
    l.FooterHeight = static_cast<int32_t>(s.FooterHeight);
    l.CellWidth = static_cast<int32_t>(s.CellWidth);
    l.CellHeight = static_cast<int32_t>(s.CellHeight);
    if (T.HeaderUse)
        l.Header = Rect(N.MarginsH, N.MarginsV, N.PageWidth - N.MarginsH, N.MarginsV + LineHeight);
    if (T.FooterUse) {
        // Measured up from the bottom edge: 500 - 20 - 13 = 467 with the default numbers and a
        // line of 13. The footer's spacing is already part of FooterHeight, which keeps the last
        // row clear of it.
        const int32_t top = N.PageHeight - N.MarginsV - LineHeight;
        l.Footer = Rect(N.MarginsH, top, N.PageWidth - N.MarginsH, top + LineHeight);
    }
    const size_t cells = static_cast<size_t>(N.Columns) * static_cast<size_t>(N.Rows);
    // Files beyond Columns x Rows get no cell and are left off the sheet.
    const size_t count = FileCount < cells ? FileCount : cells;
    const int32_t captions = (LineHeight + kCaptionGap) * l.CaptionLines;
    for (size_t i = 0; i < count; ++i) {
        // Entry 4 with 3 columns falls in row 1, column 1, both counted from 0.
        const int32_t row = static_cast<int32_t>(i / static_cast<size_t>(N.Columns));
        const int32_t column = static_cast<int32_t>(i % static_cast<size_t>(N.Columns));
        TContactSheetCell c;
        c.Entry = i;
        // Continuing with a line of 13, entry 4 starts at 10 + 130 = 140 across and 20 + 23 + 141
        // = 184 down, and its cell ends at 315. The picture area then ends at 296 and the captions
        // start at 299.
        c.Cell = Bounds(N.MarginsH + column * (l.CellWidth + N.SpacingH),
                        N.MarginsV + l.HeaderHeight + row * (l.CellHeight + N.SpacingV), l.CellWidth, l.CellHeight);
        c.Picture = Rect(c.Cell.Left, c.Cell.Top, c.Cell.Right, c.Cell.Bottom - captions - kCaptionGap);
        c.CaptionTop = c.Cell.Bottom - captions;
        l.Cells.push_back(c);
    }
    return l;
}

int32_t CentredTextLeft(const TRect& Box, int32_t TextWidth)
{
    // The division truncates toward zero: a text of 13 in a box of 10 starts 1 pixel left of it.
    return Box.Left + (Box.Width() - TextWidth) / 2;
}

TRect CentredPicture(const TRect& Area, int32_t Width, int32_t Height)
{
    return Bounds(Area.Left + (Area.Width() - Width) / 2, Area.Top + (Area.Height() - Height) / 2, Width, Height);
}

std::string ContactSheetProblem(const TContactSheetNumbers& N, const TContactSheetTexts& T, int32_t LineHeight,
                                size_t FileCount)
{
    // Has to come first, since Spans divides by both numbers.
    if (N.Columns < 1 || N.Rows < 1)
        return "The sheet needs at least one column and one row of thumbnails.";
    if (N.MarginsH < 0 || N.MarginsV < 0 || N.SpacingH < 0 || N.SpacingV < 0)
        return "Margins and spacings cannot be less than 0.";
    // Sizes of 0 or less skip this test, because PageBytes cannot take them; they are refused
    // below for leaving no room.
    if (N.PageWidth > 0 && N.PageHeight > 0 && PageBytes(N.PageWidth, N.PageHeight) > TBitmap::MaxImageBytes)
        return "A page of " + std::to_string(N.PageWidth) + " x " + std::to_string(N.PageHeight) +
               " pixels is larger than a picture can be.";
    const TPageSpans s = Spans(N, T, LineHeight);
    // The picture is judged apart from the cell: a cell 18 high with one caption line of 13 has 18
    // - 16 - 3 = -1 left.
    if (s.CellWidth < 1 || s.CellHeight < 1 || s.PictureHeight < 1)
        return "The page size, margins, spacings and texts leave no room for the thumbnails.";
    if (FileCount == 0)
        return "No images are selected for the contact sheet.";
    return "";
}

std::string ContactSheetFileName(const std::string& Folder, uint32_t Ticks, bool Jpeg)
{
    // Also keeps back() below from being called on an empty string.
    if (Folder.empty())
        return "";
    std::string name = Folder;
    if (name.back() != '\\')
        name += '\\';
    return name + "Contact" + std::to_string(Ticks) + (Jpeg ? ".jpg" : ".bmp");
}
