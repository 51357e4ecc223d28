// The contact sheet's page apart from any window: where the header, the
// footer, each cell with its picture area and its caption lines lie for the
// dialog's numbers and the height of a line of text; which numbers make no
// sheet; and the name the sheet is saved under.
//
//     TContactSheetNumbers n;                   // 400 x 500, 3 x 3, ...
//     TContactSheetTexts t;                     // header, footer, file name
//     if (ContactSheetProblem(n, t, h, files).empty())
//         for (const TContactSheetCell& c : ContactSheetLayout(n, t, h, files).Cells)
//             ...  // fill c.Picture, write the captions from c.CaptionTop
#pragma once

#include "forms/types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One selected file as the sheet shows it.
struct TContactSheetEntry {
    std::string FileName; // full path; its name part is the caption
    std::string SizeText; // "1.5 KB"
    std::string TimeText; // "14:5 7-3-2004"
};

// The dialog's numbers: pixels, but for Columns and Rows.
struct TContactSheetNumbers {
    int32_t PageWidth = 400, PageHeight = 500;
    int32_t MarginsH = 10, MarginsV = 20;
    int32_t Columns = 3, Rows = 3;
    int32_t SpacingH = 10, SpacingV = 10;
};

// Which lines of text the sheet carries.
struct TContactSheetTexts {
    bool HeaderUse = true, FooterUse = true;
    bool FilenameUse = true, FilesizeUse = false, FiledateUse = false;
    // The caption lines under each thumbnail: 0 to 3.
    int32_t CaptionLines() const;
};

// The space between two caption lines, and below the picture area.
constexpr int32_t kCaptionGap = 3;

struct TContactSheetCell {
    size_t Entry = 0; // the file it shows, counted from 0
    TRect Cell;
    // The thumbnail's background: the cell above its caption lines and a
    // gap of kCaptionGap.
    TRect Picture;
    // The first caption line's top; each further line LineHeight +
    // kCaptionGap lower.
    int32_t CaptionTop = 0;
};

struct TContactSheetLayout {
    int32_t LineHeight = 0;
    int32_t CaptionLines = 0;
    // SpacingV + LineHeight when the line is on, else 0.
    int32_t HeaderHeight = 0, FooterHeight = 0;
    // The boxes the header's and the footer's text is cut to and centred in:
    // between the side margins, one line high; empty when the line is off.
    TRect Header, Footer;
    int32_t CellWidth = 0, CellHeight = 0;
    // Row by row, each left to right; as many as there are files, up to
    // Columns x Rows.
    std::vector<TContactSheetCell> Cells;
};

// The page for FileCount files. The numbers must have passed
// ContactSheetProblem; divisions truncate toward zero.
TContactSheetLayout ContactSheetLayout(const TContactSheetNumbers& Numbers, const TContactSheetTexts& Texts,
                                       int32_t LineHeight, size_t FileCount);

// The left of a text TextWidth wide centred in Box: Box.Left + (Box width -
// TextWidth) div 2, left of Box when the text is wider.
int32_t CentredTextLeft(const TRect& Box, int32_t TextWidth);
// A picture Width x Height centred in Area, by the same rule on both axes.
TRect CentredPicture(const TRect& Area, int32_t Width, int32_t Height);

// Why the numbers make no sheet for FileCount files, as the user is told;
// "" when they make one. Refused: columns or rows below 1, margins or
// spacings below 0, a page larger than a bitmap may be, numbers that leave a
// cell or its picture area no pixel, and no files.
std::string ContactSheetProblem(const TContactSheetNumbers& Numbers, const TContactSheetTexts& Texts,
                                int32_t LineHeight, size_t FileCount);

// Folder, with a backslash added when it has none, + "Contact" + Ticks in
// decimal + ".jpg" or ".bmp"; "" when Folder is empty, which names no folder.
std::string ContactSheetFileName(const std::string& Folder, uint32_t Ticks, bool Jpeg);
// What the user is told when the chosen folder tree has no current folder.
extern const char* const kContactSheetNoFolder;
