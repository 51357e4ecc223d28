// Painting a contact sheet: the page in its colour, the header and footer,
// and for each file a cell with its picture area, caption lines and
// thumbnail, laid out by ContactSheetLayout.
#pragma once

#include "contactsheet/contact_sheet_layout.h"

#include "forms/colors.h"

#include <string>
#include <vector>

class TBitmap;
class TFont;

// Everything the sheet is painted from but the files and the font.
struct TContactSheetPage {
    TContactSheetNumbers Numbers;
    TContactSheetTexts Texts;
    std::string Header, Footer;
    TColor BackColor = 0xFFFFFF;
    TColor ThumbBackColor = 0xF0CAA6;
    // Behind every text when TextBackColorUse is on; else texts are drawn
    // on what lies under them.
    TColor TextBackColor = 0x0000FF;
    bool TextBackColorUse = true;
};

// The height of a line of text in Font: that of "H".
int32_t ContactSheetLineHeight(const TFont& Font);

// Paints the sheet of Entries into Bitmap, 24 bits per pixel: texts cut to
// their boxes with "..." and centred, thumbnails (LoadThumbnailImage) fitted
// into the picture areas and centred; a file that does not load leaves its
// area empty. Nothing is painted for no entries. The page must have passed
// ContactSheetProblem for Font's line height.
void PaintContactSheet(TBitmap& Bitmap, const TContactSheetPage& Page, const TFont& Font,
                       const std::vector<TContactSheetEntry>& Entries);
