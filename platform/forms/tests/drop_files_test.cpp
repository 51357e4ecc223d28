// The dropped-files block, byte for byte.
#include "forms/drop_files.h"

#include <gtest/gtest.h>

namespace {

// The header every block starts with: list at offset 20, drop point (0, 0),
// not in the non-client area, wide paths.
const std::vector<uint8_t> kHeader = {20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};

std::vector<uint8_t> Block(const std::vector<std::vector<uint8_t>>& Paths)
{
    std::vector<uint8_t> b = kHeader;
    for (const auto& p : Paths)
        b.insert(b.end(), p.begin(), p.end());
    b.push_back(0); // end of the list
    b.push_back(0);
    return b;
}

} // namespace

TEST(DropFiles, BlockLayout)
{
    struct Case {
        const char* label;
        std::vector<std::string> paths;
        std::vector<std::vector<uint8_t>> utf16le; // each path with its zero character
    };
    const Case cases[] = {
        {"ascii, one with a space",
         {"C:\\a.jpg", "D:\\b c.png"},
         {{'C', 0, ':', 0, '\\', 0, 'a', 0, '.', 0, 'j', 0, 'p', 0, 'g', 0, 0, 0},
          {'D', 0, ':', 0, '\\', 0, 'b', 0, ' ', 0, 'c', 0, '.', 0, 'p', 0, 'n', 0, 'g', 0, 0, 0}}},
        // "é" U+00E9; "图" U+56FE.
        {"latin-1 and chinese",
         {"C:\\caf\xC3\xA9", "C:\\\xE5\x9B\xBE"},
         {{'C', 0, ':', 0, '\\', 0, 'c', 0, 'a', 0, 'f', 0, 0xE9, 0x00, 0, 0},
          {'C', 0, ':', 0, '\\', 0, 0xFE, 0x56, 0, 0}}},
        // U+1F4F7 takes a surrogate pair: D83D DCF7.
        {"outside the basic plane", {"\xF0\x9F\x93\xB7"}, {{0x3D, 0xD8, 0xF7, 0xDC, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(DropFilesBlock(c.paths), Block(c.utf16le));
    }
}

TEST(DropFiles, NoPathsNoBlock)
{
    EXPECT_TRUE(DropFilesBlock({}).empty());
}
