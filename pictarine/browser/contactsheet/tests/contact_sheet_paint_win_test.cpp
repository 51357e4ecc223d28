// Painting contact sheets of small pictures named in Latin-1, Chinese and
// with a space below a hidden folder, one of them cut off inside its header.
// The sheets are kept for check_contact_sheets.py, which samples them at
// points it works out from the page's rules and the line height written
// beside each, compares the thumbnails' places with ImageMagick's montage
// and reads the JPEG's size and quality with identify.
#include "contactsheet/contact_sheet_paint_win.h"

#include "formats/jpeg.h"
#include "imageio/image_loaders.h"

#include "forms/bitmap.h"
#include "forms/canvas_win.h"
#include "utf8names/utf8_names.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::string kFiles = CONTACT_SHEET_FILES;
const std::string kSheets = CONTACT_SHEETS;

std::vector<TContactSheetEntry> Entries()
{
    std::vector<TContactSheetEntry> entries;
    std::FILE* f = OpenUtf8File(kFiles + "\\files.txt", "rb");
    EXPECT_NE(f, nullptr);
    if (!f)
        return entries;
    std::string text;
    char buffer[512];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, got);
    std::fclose(f);
    size_t start = 0;
    int n = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        const std::string name = line.substr(0, line.find('\t'));
        entries.push_back({kFiles + "\\.hidden files\\\xC3\x89t\xC3\xA9 \xE5\x9B\xBE\xE7\x89\x87\\" + name,
                           std::to_string(++n) + " KB", "14:5 7-3-2004"});
    }
    return entries;
}

TFont SheetFont()
{
    TFont font;
    font.SetName("Tahoma");
    font.SetSize(8);
    return font;
}

void WriteText(const std::string& Name, const std::string& Text)
{
    std::FILE* f = OpenUtf8File(kSheets + "\\" + Name, "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(Text.data(), 1, Text.size(), f);
    std::fclose(f);
}

class ContactSheetPaint : public ::testing::Test {
protected:
    static void SetUpTestSuite() { CreateDirectoryW(Utf8ToWide(kSheets).c_str(), nullptr); }
};

TEST_F(ContactSheetPaint, TheFixturesLoadButTheCutOffOne)
{
    const std::vector<TContactSheetEntry> entries = Entries();
    ASSERT_EQ(entries.size(), 5u);
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].FileName);
        TBitmap thumb;
        int32_t w = 0, h = 0;
        uint8_t bits = 0;
        EXPECT_EQ(LoadThumbnailImage(entries[i].FileName, thumb, 120, 100, w, h, bits, nullptr, nullptr), i < 4);
    }
}

TEST_F(ContactSheetPaint, NoEntriesPaintNothing)
{
    TBitmap b;
    TContactSheetPage page;
    PaintContactSheet(b, page, SheetFont(), {});
    EXPECT_TRUE(b.Empty());
}

// The Part's defaults with a header and a footer; five files on 3 x 3.
TEST_F(ContactSheetPaint, TheDefaultSheetWithTexts)
{
    TContactSheetPage page;
    page.Header = "A header line of the sheet";
    page.Footer = "Footer \xC3\xA9t\xC3\xA9";
    page.Texts.FilesizeUse = true;
    const TFont font = SheetFont();
    TBitmap sheet;
    PaintContactSheet(sheet, page, font, Entries());
    ASSERT_EQ(sheet.Width(), 400);
    ASSERT_EQ(sheet.Height(), 500);
    sheet.SaveToFile(kSheets + "\\texts.bmp");
    WriteText("texts.txt", std::to_string(ContactSheetLineHeight(font)) + "\n");
    // The same sheet as a JPEG at the track bar's quality.
    TJpegPicture jpeg;
    jpeg.CompressionQuality = 37;
    jpeg.Assign(&sheet);
    jpeg.Compress();
    jpeg.SaveToFile(kSheets + "\\quality.jpg");
}

// No texts, one colour behind everything, margins half the spacing: the
// geometry montage makes with -geometry 120x117>+5+5 -tile 3x3.
TEST_F(ContactSheetPaint, ASheetWithoutTextsAsMontageLaysItOut)
{
    TContactSheetPage page;
    page.Numbers = TContactSheetNumbers{390, 390, 5, 5, 3, 3, 10, 10};
    page.Texts = TContactSheetTexts{false, false, false, false, false};
    page.BackColor = page.ThumbBackColor = 0xF0CAA6;
    TBitmap sheet;
    PaintContactSheet(sheet, page, SheetFont(), Entries());
    ASSERT_EQ(sheet.Width(), 390);
    sheet.SaveToFile(kSheets + "\\montage.bmp");
}

} // namespace
