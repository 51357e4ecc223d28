// The contact sheet's page: header, footer, cells, picture areas and caption
// lines for the dialog's numbers and a measured line height; the numbers it
// refuses; the file name it is saved under. Expected values are worked out
// by hand from the page's rules.
#include "contactsheet/contact_sheet_layout.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Builds the five switches in one call, so that a table row can spell out which texts are on.
// Header and footer take height from the page; the other three each add a caption line inside the
// cells.
TContactSheetTexts Texts(bool Header, bool Footer, bool Name, bool Size, bool Date)
{
    TContactSheetTexts t;
    t.HeaderUse = Header;
    t.FooterUse = Footer;
    t.FilenameUse = Name;
    t.FilesizeUse = Size;
    t.FiledateUse = Date;
    return t;
}

// Page width and height, side and top margins, columns and rows, then the spacing across and down.
TContactSheetNumbers Numbers(int32_t W, int32_t H, int32_t MH, int32_t MV, int32_t Cols, int32_t Rows, int32_t SH,
                             int32_t SV)
{
    // The initialiser goes by position, so this order has to stay that of the fields in
    // TContactSheetNumbers; a swap of two fields there would still compile, all being numbers.
    return TContactSheetNumbers{W, H, MH, MV, Cols, Rows, SH, SV};
}

// Rectangles are compared as text, so a failed check prints all four sides of both at once, as in
// "(10,43,130,174)".
std::string Text(const TRect& R)
{
    return "(" + std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
           std::to_string(R.Bottom) + ")";
}

// Each row is run through ContactSheetProblem first and then laid out, and every part of the
// result is compared with numbers worked out by hand. The rows vary which texts are on, the line
// height, and whether there are fewer or more files than cells.
TEST(ContactSheetLayout, TextsCellsPictureAreasAndCaptionLines)
{
    struct Cell {
        TRect cell, picture;
        // Where the first caption line starts: 3 pixels below the picture area, as in 155 + 3 =
        // 158. Without captions this is the cell's bottom edge.
        int32_t captionTop;
    };
    const struct {
        const char* label;
        TContactSheetNumbers numbers;
        TContactSheetTexts texts;
        int32_t lineHeight;
        size_t files;
        // A header or footer that is on takes a line and the spacing down: 13 + 10 = 23 for the
        // defaults, and 0 when it is off. The cells share what is left, so the default width is
        // (400 - 2 x 10 - 2 x 10) div 3 = 120.
        int32_t headerHeight, footerHeight, cellWidth, cellHeight;
        TRect header, footer;
        // The smaller of the files and columns x rows: twelve files on 3 x 3 give 9, two files
        // give 2.
        size_t cellCount;
        // The first cells, and the last when there are more.
        std::vector<Cell> cells;
        // Compared with the layout's last cell, which shows that the steps across and down hold to
        // the end: the third default row starts at 43 + 2 x (131 + 10) = 325. With a single cell
        // it repeats the first.
        Cell last;
    } cases[] = {
        // (500 - 2 x 23 - 40 - 20) div 3 = 131 high; 120 wide.
        {"the defaults, line 13, nine files", TContactSheetNumbers{}, TContactSheetTexts{}, 13, 9, 23, 23, 120, 131,
         Rect(10, 20, 390, 33), Rect(10, 467, 390, 480), 9,
         {{Rect(10, 43, 130, 174), Rect(10, 43, 130, 155), 158},
          {Rect(140, 43, 260, 174), Rect(140, 43, 260, 155), 158},
          {Rect(270, 43, 390, 174), Rect(270, 43, 390, 155), 158},
          {Rect(10, 184, 130, 315), Rect(10, 184, 130, 296), 299}},
         {Rect(270, 325, 390, 456), Rect(270, 325, 390, 437), 440}},
        // (500 - 2 x 26 - 60) div 3 = 129 (129.33).
        {"the defaults, line 16, twelve files: nine painted", TContactSheetNumbers{}, TContactSheetTexts{}, 16, 12,
         26, 26, 120, 129, Rect(10, 20, 390, 36), Rect(10, 464, 390, 480), 9,
         {{Rect(10, 46, 130, 175), Rect(10, 46, 130, 153), 156}},
         {Rect(270, 324, 390, 453), Rect(270, 324, 390, 431), 434}},
        {"two files on 3 x 3: one row of two", TContactSheetNumbers{}, TContactSheetTexts{}, 13, 2, 23, 23, 120, 131,
         Rect(10, 20, 390, 33), Rect(10, 467, 390, 480), 2,
         {{Rect(10, 43, 130, 174), Rect(10, 43, 130, 155), 158},
          {Rect(140, 43, 260, 174), Rect(140, 43, 260, 155), 158}},
         {Rect(140, 43, 260, 174), Rect(140, 43, 260, 155), 158}},
        // (500 - 40 - 20) div 3 = 146 (146.67); the picture area is the
        // cell but for 3 pixels at its foot.
        {"no texts at all", TContactSheetNumbers{}, Texts(false, false, false, false, false), 13, 9, 0, 0, 120, 146,
         TRect{}, TRect{}, 9, {{Rect(10, 20, 130, 166), Rect(10, 20, 130, 163), 166}},
         {Rect(270, 332, 390, 478), Rect(270, 332, 390, 475), 478}},
        {"no captions, header and footer on", TContactSheetNumbers{}, Texts(true, true, false, false, false), 13, 1,
         23, 23, 120, 131, Rect(10, 20, 390, 33), Rect(10, 467, 390, 480), 1,
         {{Rect(10, 43, 130, 174), Rect(10, 43, 130, 171), 174}},
         {Rect(10, 43, 130, 174), Rect(10, 43, 130, 171), 174}},
        // Header only; (480 - 21 - 15) div 4 = 111, (640 - 5) div 2 = 317;
        // three caption lines of 16 + 3.
        {"2 x 4 on 640 x 480, no margins, three captions", Numbers(640, 480, 0, 0, 2, 4, 5, 5),
         Texts(true, false, true, true, true), 16, 8, 21, 0, 317, 111, Rect(0, 0, 640, 16), TRect{}, 8,
         {{Rect(0, 21, 317, 132), Rect(0, 21, 317, 72), 75}, {Rect(322, 21, 639, 132), Rect(322, 21, 639, 72), 75}},
         {Rect(322, 369, 639, 480), Rect(322, 369, 639, 420), 423}},
        // Footer only, one caption line: the date.
        {"one cell, footer and date", Numbers(300, 200, 7, 9, 1, 1, 4, 6), Texts(false, true, false, false, true), 10,
         5, 0, 16, 286, 166, TRect{}, Rect(7, 181, 293, 191), 1,
         {{Rect(7, 9, 293, 175), Rect(7, 9, 293, 159), 162}}, {Rect(7, 9, 293, 175), Rect(7, 9, 293, 159), 162}},
    };
    // The picture area's height follows from the cell's: each caption line takes the line height
    // and 3 pixels, and 3 more stay free. For the defaults that is 131 - 16 - 3 = 112, so 43 to
    // 155; with three lines of 16 it is 111 - 57 - 3 = 51, so 21 to 72.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The layout is only checked for numbers that pass this test. An assertion that fails here
        // ends the whole test, so the rows after it are not run.
        ASSERT_EQ(ContactSheetProblem(c.numbers, c.texts, c.lineHeight, c.files), "");
        const TContactSheetLayout l = ContactSheetLayout(c.numbers, c.texts, c.lineHeight, c.files);
        EXPECT_EQ(l.LineHeight, c.lineHeight);
        EXPECT_EQ(l.HeaderHeight, c.headerHeight);
        EXPECT_EQ(l.FooterHeight, c.footerHeight);
        EXPECT_EQ(l.CellWidth, c.cellWidth);
        EXPECT_EQ(l.CellHeight, c.cellHeight);
        EXPECT_EQ(Text(l.Header), Text(c.header));
        EXPECT_EQ(Text(l.Footer), Text(c.footer));
        // This has to stop the test when it fails, since the loop below indexes the cells and
        // back() needs at least one. A row must therefore not list more cells than its cellCount.
        ASSERT_EQ(l.Cells.size(), c.cellCount);
        for (size_t i = 0; i < c.cells.size(); ++i) {
            SCOPED_TRACE("cell " + std::to_string(i));
            // Files fill the cells in their order, along a row before going down: in the 2 x 4
            // case entry 1 lies to the right of entry 0, at 322.
            EXPECT_EQ(l.Cells[i].Entry, i);
            EXPECT_EQ(Text(l.Cells[i].Cell), Text(c.cells[i].cell));
            EXPECT_EQ(Text(l.Cells[i].Picture), Text(c.cells[i].picture));
            EXPECT_EQ(l.Cells[i].CaptionTop, c.cells[i].captionTop);
        }
        EXPECT_EQ(Text(l.Cells.back().Cell), Text(c.last.cell));
        EXPECT_EQ(Text(l.Cells.back().Picture), Text(c.last.picture));
        EXPECT_EQ(l.Cells.back().CaptionTop, c.last.captionTop);
        EXPECT_EQ(l.Cells.back().Entry, c.cellCount - 1);
    }
}

// Half the free space goes before the text or picture, and an odd pixel is left after it: (120 -
// 81) div 2 = 19, so the left edge is 10 + 19 = 29.
TEST(ContactSheetLayout, TextsAndPicturesAreCentredWithTheRemainderCutTowardZero)
{
    const struct {
        TRect box;
        int32_t width;
        int32_t left;
    } texts[] = {
        {Rect(10, 20, 390, 33), 80, 160},  {Rect(10, 0, 130, 0), 81, 29}, {Rect(10, 0, 130, 0), 120, 10},
        {Rect(10, 0, 130, 0), 121, 10},    {Rect(10, 0, 130, 0), 124, 8}, {Rect(0, 0, 0, 0), 5, -2},
    };
    // A text wider than its box gives a negative remainder, and this is where the rounding shows:
    // 120 - 121 = -1 halves to 0 and the text stays at 10, where rounding down would give 9. With
    // 124 it starts 2 pixels outside the box, at 8.
    for (const auto& t : texts) {
        SCOPED_TRACE(Text(t.box) + " " + std::to_string(t.width));
        EXPECT_EQ(CentredTextLeft(t.box, t.width), t.left);
    }
    // The box is 120 x 112. A picture of full width moves down by (112 - 90) div 2 = 11, one of
    // full height moves right by (120 - 83) div 2 = 18, and a single pixel moves both ways, by 59
    // and 55.
    EXPECT_EQ(Text(CentredPicture(Rect(10, 43, 130, 155), 120, 90)), Text(Rect(10, 54, 130, 144)));
    EXPECT_EQ(Text(CentredPicture(Rect(10, 43, 130, 155), 83, 112)), Text(Rect(28, 43, 111, 155)));
    EXPECT_EQ(Text(CentredPicture(Rect(140, 43, 260, 155), 1, 1)), Text(Rect(199, 98, 200, 99)));
}

// An empty string means that the numbers are accepted. Many rows come in pairs on either side of a
// limit, so that a limit moved by one pixel fails one of the two.
TEST(ContactSheetLayout, NumbersThatMakeNoSheetAreRefusedInWords)
{
    // The messages are compared whole, so a change of wording has to be made here too.
    const std::string columns = "The sheet needs at least one column and one row of thumbnails.";
    const std::string negative = "Margins and spacings cannot be less than 0.";
    const std::string room = "The page size, margins, spacings and texts leave no room for the thumbnails.";
    const std::string none = "No images are selected for the contact sheet.";
    const TContactSheetTexts defaults;
    // With every text off, only the page, margins, spacings and the 3 pixels at a cell's foot
    // decide: 44 - 40 = 4 leaves a picture one pixel high, 43 leaves none.
    const TContactSheetTexts bare = Texts(false, false, false, false, false);
    // Some rows also fix which message wins. The widest page is only 1 pixel high and has no room
    // for a picture either, yet the answer is the one about its size. The INT_MAX rows need sums
    // and products wider than 32 bits, as twice such a margin or three bytes for each such pixel
    // would overflow.
    const struct {
        const char* label;
        TContactSheetNumbers numbers;
        TContactSheetTexts texts;
        size_t files;
        std::string problem;
    } cases[] = {
        {"the defaults", TContactSheetNumbers{}, defaults, 9, ""},
        {"no columns", Numbers(400, 500, 10, 20, 0, 3, 10, 10), defaults, 9, columns},
        {"no rows", Numbers(400, 500, 10, 20, 3, 0, 10, 10), defaults, 9, columns},
        {"negative columns", Numbers(400, 500, 10, 20, -2, 3, 10, 10), defaults, 9, columns},
        {"negative rows", Numbers(400, 500, 10, 20, 3, INT_MIN, 10, 10), defaults, 9, columns},
        {"one column, one row", Numbers(400, 500, 10, 20, 1, 1, 10, 10), defaults, 9, ""},
        {"negative side margin", Numbers(400, 500, -1, 20, 3, 3, 10, 10), defaults, 9, negative},
        {"negative top margin", Numbers(400, 500, 10, -1, 3, 3, 10, 10), defaults, 9, negative},
        {"negative spacing across", Numbers(400, 500, 10, 20, 3, 3, -1, 10), defaults, 9, negative},
        {"negative spacing down", Numbers(400, 500, 10, 20, 3, 3, 10, -5), defaults, 9, negative},
        {"no margins, no spacing", Numbers(400, 500, 0, 0, 3, 3, 0, 0), defaults, 9, ""},
        // 20 pixels between the margins: 20 columns of 1, not 21.
        {"cells one pixel wide", Numbers(400, 500, 190, 20, 20, 3, 0, 10), defaults, 9, ""},
        {"cells no pixel wide", Numbers(400, 500, 190, 20, 21, 3, 0, 10), defaults, 9, room},
        {"margins wider than the page", Numbers(400, 500, 200, 20, 1, 1, 0, 10), bare, 9, room},
        {"spacing wider than the page", Numbers(400, 500, 10, 20, 3, 3, 200, 10), defaults, 9, room},
        // One row: the cell is 106 - 2 x 23 - 40 = 20 high, its picture
        // 20 - 16 - 3 = 1; a pixel less leaves none.
        {"picture area one pixel high", Numbers(400, 106, 10, 20, 3, 1, 10, 10), defaults, 9, ""},
        {"picture area no pixel high", Numbers(400, 105, 10, 20, 3, 1, 10, 10), defaults, 9, room},
        {"cell of 4 pixels, no captions", Numbers(400, 44, 10, 20, 3, 1, 10, 10), bare, 9, ""},
        {"cell of 3 pixels, no captions", Numbers(400, 43, 10, 20, 3, 1, 10, 10), bare, 9, room},
        {"spacing taller than the page", Numbers(400, 500, 10, 20, 3, 3, 10, 300), defaults, 9, room},
        {"an empty page", Numbers(0, 0, 0, 0, 1, 1, 0, 0), bare, 9, room},
        {"a negative page", Numbers(-400, 500, 0, 0, 1, 1, 0, 0), bare, 9, room},
        {"margins beyond every sum", Numbers(400, 500, INT_MAX, INT_MAX, 1, 1, INT_MAX, INT_MAX), defaults, 9, room},
        // 16384 x 3 bytes a row: 21845 rows fit in a gigabyte, 21846 not.
        {"the largest page", Numbers(16384, 21845, 10, 20, 3, 3, 10, 10), defaults, 9, ""},
        {"a row beyond the largest page", Numbers(16384, 21846, 10, 20, 3, 3, 10, 10), defaults, 9,
         "A page of 16384 x 21846 pixels is larger than a picture can be."},
        {"the widest page", Numbers(INT_MAX, 1, 0, 0, 1, 1, 0, 0), bare, 9,
         "A page of 2147483647 x 1 pixels is larger than a picture can be."},
        {"no files", TContactSheetNumbers{}, defaults, 0, none},
        {"more files than cells", TContactSheetNumbers{}, defaults, 1000, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Line height 13 throughout, so a header or footer takes 23 pixels where the spacing down
        // is 10.
        EXPECT_EQ(ContactSheetProblem(c.numbers, c.texts, 13, c.files), c.problem);
    }
}

// A backslash is added only where the folder does not end in one, the dot of a hidden folder is
// not taken for an extension, and UTF-8 bytes pass through unchanged. An empty folder gives an
// empty name.
TEST(ContactSheetLayout, TheSheetIsNamedContactAndTheTicksInTheChosenFolder)
{
    const struct {
        std::string folder;
        // Unsigned over its full range: the largest value has to come out as 4294967295, not as
        // -1.
        uint32_t ticks;
        bool jpeg;
        std::string name;
    } cases[] = {
        {"C:\\Pictures", 123, false, "C:\\Pictures\\Contact123.bmp"},
        {"C:\\Pictures\\", 123, true, "C:\\Pictures\\Contact123.jpg"},
        {"C:\\", 0, false, "C:\\Contact0.bmp"},
        {"Z:\\tmp\\.hidden dir\\\xC3\x89t\xC3\xA9 \xE5\x9B\xBE\xE7\x89\x87", 4294967295u, true,
         "Z:\\tmp\\.hidden dir\\\xC3\x89t\xC3\xA9 \xE5\x9B\xBE\xE7\x89\x87\\Contact4294967295.jpg"},
        {"", 123, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(ContactSheetFileName(c.folder, c.ticks, c.jpeg), c.name);
    }
}

// The header and footer switches must not count, since these lines take their height from each
// cell and not from the page.
TEST(ContactSheetLayout, CaptionLinesCountTheSwitchesThatAreOn)
{
    EXPECT_EQ(Texts(true, true, false, false, false).CaptionLines(), 0);
    EXPECT_EQ(Texts(false, false, true, false, false).CaptionLines(), 1);
    EXPECT_EQ(Texts(false, false, false, true, true).CaptionLines(), 2);
    EXPECT_EQ(Texts(false, false, true, true, true).CaptionLines(), 3);
}

} // namespace
