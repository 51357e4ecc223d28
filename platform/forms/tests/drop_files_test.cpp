// The dropped-files block, byte for byte.
#include "forms/drop_files.h"

#include <gtest/gtest.h>

TEST(DropFiles, BlockLayout)
{
    const std::vector<uint8_t> block = DropFilesBlock({"C:\\a.jpg", "D:\\pics\\b c.png"});
    // 20 + (8 + 2) + (15 + 2)
    const std::vector<uint8_t> want = {
        20, 0, 0, 0,                                      // offset of the list
        0, 0, 0, 0, 0, 0, 0, 0,                           // drop point (0, 0)
        0, 0, 0, 0,                                       // not in the non-client area
        0, 0, 0, 0,                                       // ANSI paths
        'C', ':', '\\', 'a', '.', 'j', 'p', 'g', 0,
        'D', ':', '\\', 'p', 'i', 'c', 's', '\\', 'b', ' ', 'c', '.', 'p', 'n', 'g', 0,
        0,                                                // end of the list
        0,                                                // the spare byte of the size rule
    };
    EXPECT_EQ(block, want);
}

TEST(DropFiles, NoPathsNoBlock)
{
    EXPECT_TRUE(DropFilesBlock({}).empty());
}
