// The extension table, format groups, pre-shrink factor and caption texts.
#include "imageio/image_files.h"
#include "imageio/image_texts.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

struct ExtGroup {
    const char* Ext;
    uint8_t Index;
};

// The thirty extensions in their table order, with their format group.
const ExtGroup kExtensions[] = {
    {"JPG", 5}, {"JPE", 5}, {"JPEG", 5}, {"BMP", 14}, {"DIB", 14}, {"RLE", 14}, {"ICO", 4},  {"WMF", 1},
    {"EMF", 1}, {"TGA", 12}, {"WIN", 12}, {"VST", 12}, {"VDA", 12}, {"ICB", 12}, {"TIF", 13}, {"TIFF", 13},
    {"PCX", 7}, {"PCC", 7}, {"PSD", 10}, {"PDD", 10}, {"RPF", 11}, {"RLA", 11}, {"PPM", 9},  {"PGM", 9},
    {"PBM", 9}, {"PIC", 8}, {"CEL", 8},  {"PCD", 6},  {"GIF", 3},  {"CUT", 2},
};

TEST(ImageFiles, EveryExtensionInAnyCaseMapsToItsGroup)
{
    for (const auto& e : kExtensions) {
        SCOPED_TRACE(e.Ext);
        std::string lower = e.Ext;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string mixed = lower;
        mixed[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(mixed[0])));
        for (const std::string& name : {"a." + std::string(e.Ext), "photo." + lower, "C:\\dir.x\\P." + mixed}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(ExtractImageExt(name), e.Ext);
            EXPECT_TRUE(IsSupportedImageFile(name));
        }
        EXPECT_EQ(ImageFormatIndex(e.Ext), e.Index);
    }
}

TEST(ImageFiles, OnlyTheEndOfTheNameCounts)
{
    const struct {
        const char* Name;
        const char* Ext;
    } cases[] = {
        {"IMG.JPEG", "JPEG"},   {"img.jpeg", "JPEG"},   {"photo.xjpg", ""},  {"archive.tif.bak", ""},
        {"JPG", ""},            {".jpg", "JPG"},        {".jpeg", "JPEG"},   {"a.tiff", "TIFF"},
        {"a.xtiff", ""},        {"a.sgi", ""},          {"a.bw", ""},        {"a.rgb", ""},
        {"a.rgba", ""},         {"a.png", ""},          {"", ""},            {"a.jp", ""},
        {"a_jpg", ""},          {"dir.jpg\\file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ExtractImageExt(c.Name), c.Ext);
        EXPECT_EQ(IsSupportedImageFile(c.Name), *c.Ext != 0);
    }
    EXPECT_EQ(ImageFormatIndex(""), 0);
    EXPECT_EQ(ImageFormatIndex("SGI"), 0);
    EXPECT_EQ(ImageFormatIndex("jpg"), 0); // only the upper-case form is a table entry
}

TEST(ImageFiles, PreShrinkFactorAtTheBoundaries)
{
    const struct {
        int32_t W, H;
        uint8_t Factor;
    } cases[] = {
        {100, 80, 1},  {240, 200, 1}, {241, 200, 2}, {240, 201, 2}, {480, 400, 2}, {481, 100, 4},
        {480, 401, 4}, {600, 400, 4}, {960, 800, 4}, {961, 10, 8},  {10, 801, 8},  {1, 1000, 8},
        {4000, 3000, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H));
        EXPECT_EQ(PreShrinkFactor(c.W, c.H, 120, 100), c.Factor);
    }
}

TEST(ImageTexts, ColorCount)
{
    const struct {
        uint8_t Bits;
        const char* Text;
    } cases[] = {{0, "2"}, {1, "2"}, {4, "16"}, {8, "256"}, {15, "15b"}, {16, "16b"}, {24, "24b"}, {32, "32b"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Bits));
        EXPECT_EQ(ColorCountText(c.Bits), c.Text);
    }
}

TEST(ImageTexts, FileSize)
{
    const struct {
        int64_t Size;
        const char* Text;
    } cases[] = {
        {0, "0 Bytes"},
        {1023, "1,023 Bytes"},
        {1024, "1,024 Bytes"},
        {1025, "1 KB"},
        {1536, "1.5 KB"},
        {1048576, "1,024 KB"},
        {1048577, "1 MB"},
        {5 * 1048576, "5 MB"},
        {1234567890, "1,177.3 MB"},
        {int64_t(1) << 40, "1,048,576 MB"},
        {INT64_MAX, "8,796,093,022,207.9 MB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Size);
        EXPECT_EQ(FileSizeText(c.Size), c.Text);
    }
}

TEST(ImageTexts, IconBitsFromTheFirstEntry)
{
    // ICONDIR: reserved, type 1, count 1; then width 16, height 16, colours.
    auto icon = [](uint8_t colours) {
        return std::vector<uint8_t>{0, 0, 1, 0, 1, 0, 16, 16, colours, 0, 1, 0, 4, 0};
    };
    EXPECT_EQ(IconBitsPerPixel(icon(2)), 1);
    EXPECT_EQ(IconBitsPerPixel(icon(16)), 4);
    EXPECT_EQ(IconBitsPerPixel(icon(0)), 8);
    EXPECT_EQ(IconBitsPerPixel(icon(255)), 8);
    EXPECT_EQ(IconBitsPerPixel({}), 8);
    EXPECT_EQ(IconBitsPerPixel({0, 0, 1, 0, 1, 0, 16, 16}), 8); // cut before the count
}

// A fixed-width font: every byte 10 pixels, except that a two-byte
// character (lead byte 0x81..0x9F) measures 10 for both bytes together.
int32_t FixedWidth(const std::string& Text)
{
    int32_t w = 0;
    for (size_t i = 0; i < Text.size(); ++i) {
        const auto b = static_cast<uint8_t>(Text[i]);
        if (b >= 0x81 && b <= 0x9F && i + 1 < Text.size())
            ++i;
        w += 10;
    }
    return w;
}

bool ShiftJisLead(uint8_t b)
{
    return b >= 0x81 && b <= 0x9F;
}

bool SingleByte(uint8_t)
{
    return false;
}

TEST(ImageTexts, EllipsisCutsWholeCharacters)
{
    const std::string dbcs = "ab\x88\x40" "cdef"; // a, b, one two-byte character, c to f
    const struct {
        const char* Label;
        std::string Text;
        int32_t MaxWidth;
        bool Dbcs;
        std::string Result;
    } cases[] = {
        {"fits exactly", "abcde", 50, false, "abcde"},
        {"one short", "abcde", 49, false, "a..."},       // "ab..." is 50: at the limit, not taken
        {"room for two", "abcdef", 51, false, "ab..."},
        {"nothing fits", "abcdef", 20, false, "..."},
        // Code page 1252: an accented letter is one character, not a lead
        // byte that would take the next letter with it.
        {"single-byte high", "\xe9" "abcde", 50, false, "\xe9..."},
        {"pair taken whole", dbcs, 61, true, "ab\x88\x40..."},
        // A pair may fill the width exactly, where a single byte may not.
        {"pair fits exactly", dbcs, 60, true, "ab\x88\x40..."},
        {"single byte at the limit", "abcdefg", 60, true, "ab..."}, // "abc..." is 60
        // The trail byte of a pair that does not fit is never taken alone.
        {"pair not split", dbcs, 59, true, "ab..."},
        {"lead byte last", "abcd\x88", 49, true, "a..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        EXPECT_EQ(EllipsisText(c.Text, c.MaxWidth, FixedWidth, c.Dbcs ? ShiftJisLead : SingleByte), c.Result);
    }
}

// A font that draws every character of a UTF-8 text 10 pixels wide.
int32_t CharacterWidth(const std::string& Text)
{
    int32_t w = 0;
    for (const char c : Text)
        if ((static_cast<uint8_t>(c) & 0xC0) != 0x80)
            w += 10;
    return w;
}

TEST(ImageTexts, EllipsisOfUtf8CutsWholeCharacters)
{
    const std::string chinese = "ab\xE5\x9B\xBE\xE7\x89\x87" "cdef"; // a, b, two Chinese characters, c to f
    const std::string latin = "a\xC3\xA9\xC3\xA9" "cde";            // a, two e acute, c to e
    const std::string emoji = "a\xF0\x9F\x98\x80" "bcde";           // a, a four-byte character, b to e
    const struct {
        const char* Label;
        std::string Text;
        int32_t MaxWidth;
        std::string Result;
    } cases[] = {
        {"fits exactly", chinese, 80, chinese},
        // A three-byte character may fill the width exactly.
        {"Chinese fills exactly", chinese, 60, "ab\xE5\x9B\xBE..."},
        {"Chinese one short", chinese, 59, "ab..."},
        {"Chinese taken whole", chinese, 75, "ab\xE5\x9B\xBE\xE7\x89\x87..."},
        // A two-byte character must leave room to spare, as a single byte.
        {"Latin-1 with room", latin, 51, "a\xC3\xA9..."},
        {"Latin-1 at the limit", latin, 50, "a..."},
        {"four bytes fill exactly", emoji, 50, "a\xF0\x9F\x98\x80..."},
        {"four bytes one short", emoji, 49, "a..."},
        {"nothing fits", chinese, 20, "..."},
        // A lead byte without its continuation stands alone.
        {"a cut-off sequence", std::string("abcd\xE5\x9B"), 45, "a..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        EXPECT_EQ(EllipsisTextUtf8(c.Text, c.MaxWidth, CharacterWidth), c.Result);
    }
}

} // namespace
