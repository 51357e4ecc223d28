// The export's folder-name checks, base folder, subfolder names and copies.
#include "export/export_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the text side of an export, from the folder name a user types to the plan of copies and
// the message about failures. Tables pair each input with the exact text expected, and no disk is
// touched, so the paths need not exist. Base and subfolder each end in a backslash, which lets the
// plan build a target by plain joining.
const std::string kCharsMessage = "The following characters can not be contained in file or directory name:\r\r"
                                  "  \\  /  :  *  ?  \"  <  >  |";

TEST(ExportNames, AFolderNameIsTakenOrRefusedInWords)
{
    // Illegal characters are looked for first, so "C:" gets the message that lists them. A leading
    // blank passes while a trailing one is refused, and the bytes of non-ASCII letters match none
    // of the nine characters.
    const struct {
        const char* name;
        std::string problem;
    } cases[] = {
        {"For PhotoStudio", ""},
        {"x", ""},
        {"Lab order 2004", ""},
        {"caf\xC3\xA9 \xE7\x85\xA7\xE7\x89\x87", ""}, // Latin-1 and Chinese letters
        {".hidden", ""},
        {"a.b", ""},
        {" leading blank", ""},
        {"", kExportBlankName},
        {"a\\b", kCharsMessage},
        {"a/b", kCharsMessage},
        {"C:", kCharsMessage},
        {"*", kCharsMessage},
        {"what?", kCharsMessage},
        {"say \"cheese\"", kCharsMessage},
        {"<lab>", kCharsMessage},
        {"a>b", kCharsMessage},
        {"a|b", kCharsMessage},
        // Names that would send the export to another folder than the one named.
        {".", kExportBadPath},
        {"..", kExportBadPath},
        {" ", kExportBadPath},
        {"   ", kExportBadPath},
        {"prints.", kExportBadPath},
        {"prints ", kExportBadPath},
        {"prints...", kExportBadPath},
    };
    for (const auto& c : cases) {
        // The quotes make blanks visible in a failure report, where " " and "   " would otherwise
        // look alike.
        SCOPED_TRACE(std::string("'") + c.name + "'");
        EXPECT_EQ(ExportFolderNameProblem(c.name), c.problem);
    }
}

TEST(ExportNames, TheBaseLiesUnderTheChosenFolderAndNeedsOne)
{
    // One trailing backslash is dropped before the name is joined on, so both spellings of
    // C:\photos give the same base, and "C:\" becomes "C:" and then "C:\x\".
    const struct {
        const char *tree, *name, *base;
    } cases[] = {
        {"C:\\photos", "For PhotoStudio", "C:\\photos\\For PhotoStudio\\"},
        {"C:\\photos\\", "For PhotoStudio", "C:\\photos\\For PhotoStudio\\"},
        {"C:\\", "x", "C:\\x\\"},
        {"Z:\\tmp\\.hidden\\caf\xC3\xA9", "\xE7\x85\xA7", "Z:\\tmp\\.hidden\\caf\xC3\xA9\\\xE7\x85\xA7\\"},
        // No folder chosen, or one with no path (My Computer): no base, not
        // the drive's root.
        {"", "For PhotoStudio", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tree);
        EXPECT_EQ(ExportBase(c.tree, c.name), c.base);
    }
}

TEST(ExportNames, SubfoldersByNumberOfCopiesAndSize)
{
    // The size is a position in kExportSizeNames: 5 picks "8Rplus", and a count of 3 makes it
    // "8Rplus-3". The detailed wording does not change for a single copy.
    const struct {
        size_t size;
        int32_t count;
        bool detailed;
        const char* name;
    } cases[] = {
        {1, 2, false, "4R-2"},
        {1, 2, true, "2 copies each in 4R size"},
        {0, 1, false, "3R-1"},
        {3, 1, true, "1 copies each in 6R size"},
        {5, 3, false, "8Rplus-3"},
        {5, 3, true, "3 copies each in 8Rplus size"},
        {7, 12, false, "10Rplus-12"},
        {6, 100, true, "100 copies each in 10R size"},
        {2, 5, false, "5R-5"},
        {4, 7, false, "8R-7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportSubfolderName(c.size, c.count, c.detailed), c.name);
    // Pins the order as well as the names: the plan uses a list's index to look up its name, so a
    // moved entry would put prints under the wrong size.
    EXPECT_EQ(std::vector<std::string>(kExportSizeNames.begin(), kExportSizeNames.end()),
              (std::vector<std::string>{"3R", "4R", "5R", "6R", "8R", "8Rplus", "10R", "10Rplus"}));
}

TEST(ExportNames, EveryCopyInSizeOrderUnderItsSubfolder)
{
    TCopyLists lists;
    // The lists are filled in the order 3, 1, 7, but the plan walks them by index and yields 4R,
    // 6R, 10Rplus. The file a.jpg stands in two lists and so is copied twice.
    lists[3] = {{"C:\\p\\a.jpg", 1}};                         // 6R
    lists[1] = {{"C:\\p\\a.jpg", 2}, {"C:\\p\\b.bmp", 2}, {"C:\\p\\c.png", 3}}; // 4R
    lists[7] = {{"C:\\p\\\xE7\x85\xA7 1.jpg", 1}};            // 10R+
    const std::vector<TExportCopy> plan = ExportPlan(lists, "D:\\out\\For PhotoStudio\\", false);
    // Entries of equal size and count share a folder: a.jpg and b.bmp go to 4R-2, while c.png with
    // 3 copies goes to 4R-3.
    const struct {
        const char *folder, *source, *target;
    } expected[] = {
        {"D:\\out\\For PhotoStudio\\4R-2\\", "C:\\p\\a.jpg", "D:\\out\\For PhotoStudio\\4R-2\\a.jpg"},
        {"D:\\out\\For PhotoStudio\\4R-2\\", "C:\\p\\b.bmp", "D:\\out\\For PhotoStudio\\4R-2\\b.bmp"},
        {"D:\\out\\For PhotoStudio\\4R-3\\", "C:\\p\\c.png", "D:\\out\\For PhotoStudio\\4R-3\\c.png"},
        {"D:\\out\\For PhotoStudio\\6R-1\\", "C:\\p\\a.jpg", "D:\\out\\For PhotoStudio\\6R-1\\a.jpg"},
        {"D:\\out\\For PhotoStudio\\10Rplus-1\\", "C:\\p\\\xE7\x85\xA7 1.jpg",
         "D:\\out\\For PhotoStudio\\10Rplus-1\\\xE7\x85\xA7 1.jpg"},
    };
    // Must stop the test on a mismatch, since the loop runs to the plan's size and would read past
    // the end of expected.
    ASSERT_EQ(plan.size(), std::size(expected));
    for (size_t i = 0; i < plan.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plan[i].Folder, expected[i].folder);
        EXPECT_EQ(plan[i].Source, expected[i].source);
        EXPECT_EQ(plan[i].Target, expected[i].target);
    }
    const std::vector<TExportCopy> detailed = ExportPlan(lists, "B\\", true);
    ASSERT_EQ(detailed.size(), 5u);
    EXPECT_EQ(detailed[0].Target, "B\\2 copies each in 4R size\\a.jpg");
    // The three 4R entries take places 0 to 2, so the 6R copy comes at 3.
    EXPECT_EQ(detailed[3].Target, "B\\1 copies each in 6R size\\a.jpg");
    EXPECT_TRUE(ExportPlan(TCopyLists{}, "B\\", false).empty());
}

TEST(ExportNames, TheFailedCopiesAreNamedInOneMessage)
{
    // The blank line after the heading comes from two returns, one ending the heading and one
    // starting the first name. Later names have one each, and nothing follows the last.
    EXPECT_EQ(ExportFailureMessage({"C:\\p\\gone.jpg", "C:\\p\\\xE7\x85\xA7.bmp"}),
              "The following files could not be copied:\r\r  C:\\p\\gone.jpg\r  C:\\p\\\xE7\x85\xA7.bmp");
}

} // namespace
