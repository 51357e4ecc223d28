// The browser's tables, and the folder rules at start.
#include "browser/definition.h"
#include "testsupport/files.h"
#include "testsupport/scratch.h"

#include "forms/exceptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using namespace Definition;

// Pins the browser's fixed tables to literal values, then exercises the path helper, the help file
// lookup and the start folders. The folder strings are globals shared by the whole process: the
// help test points AppDir at a scratch folder and puts it back, while the Windows tests have
// FindStartFolders fill them and then read them. Those Windows tests create and remove real
// directories.
TEST(Definition, HotkeyTables)
{
    // Index 28 is the default key "R"; index 0 of the modifiers is Ctrl alone.
    EXPECT_EQ(HotkeyKeyCodes[kDefaultHotkeyKeyIndex], 'R');
    EXPECT_EQ(HotkeyModifierPairs[0].First, 17);
    EXPECT_EQ(HotkeyModifierPairs[0].Second, 0);
    // The key list by the names the capture dialog shows.
    EXPECT_EQ(HotkeyKeyCodes[0], 192);
    for (int d = 0; d <= 9; ++d)
        EXPECT_EQ(HotkeyKeyCodes[1 + d], '0' + d);
    // Letters follow the backquote slot and ten digits, so 'R', 17 places after 'A', lands at 11 +
    // 17 = 28, the default index.
    for (int l = 0; l < 26; ++l)
        EXPECT_EQ(HotkeyKeyCodes[11 + l], 'A' + l);
    // These 22 codes start right after 'Z' at index 36 and fill 37 to 58. Position matters as much
    // as value, since a hotkey is chosen by index.
    const int tail[] = {45, 46, 36, 35, 33, 34, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123,
                        107, 109, 106, 111};
    for (size_t i = 0; i < sizeof(tail) / sizeof(tail[0]); ++i)
        EXPECT_EQ(HotkeyKeyCodes[37 + i], tail[i]) << "index " << 37 + i;
}

TEST(Definition, PhotoSizesAndDefaults)
{
    const char* names[] = {"3R", "4R", "5R", "6R", "8R", "8R+", "10R", "10R+"};
    // The bound is the program's own count, so a new photo size needs its name added to the list
    // above.
    for (int i = 0; i < kPhotoSizeCount; ++i)
        EXPECT_STREQ(PhotoSizeNames[i], names[i]);
    EXPECT_EQ(CopyTagColors[0], 0xD9D8FF);
    EXPECT_EQ(CopyTagColors[7], 0xFFC7CA);
    EXPECT_EQ(ThumbCellColor, 0xD8ECEC);
    EXPECT_EQ(ThumbCellWidth, 130);
    EXPECT_EQ(CapturesDir.substr(CapturesDir.size() - 8), "Captures");
    EXPECT_EQ(FormatIcons[1].Large, nullptr);
}

TEST(Definition, TrailingBackslash)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"", ""}, {"C:\\a", "C:\\a\\"}, {"C:\\a\\", "C:\\a\\"}, {"C:\\", "C:\\"}};
    // An empty path stays empty rather than turning into the root "\", and a path already ending
    // in a backslash gains no second one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(IncludeTrailingBackslash(c.in), c.out);
    }
}

TEST(Definition, TheHelpFileIsLookedForBesideTheProgram)
{
    // A program folder with a space and names outside ASCII.
    namespace fs = std::filesystem;
    const fs::path folder =
        testsupport::ScratchFolder() / fs::u8path("Programme \xC3\xA9t\xC3\xA9 \xE5\x9B\xBE\xE7\x89\x87");
    fs::create_directories(folder);
    const std::string saved = AppDir;
    // AppDir ends in a separator, because file names are appended to it directly.
    AppDir = folder.u8string() + static_cast<char>(fs::path::preferred_separator);
    const std::string help = AppDir + "PictarineHelp.chm";
    struct Case {
        const char* label;
        bool present;
    } cases[] = {{"missing", false}, {"beside the program", true}};
    // The missing case must run first: the file written for the second case stays on disk.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.present)
            testsupport::WriteFile(fs::u8path(help), {'I', 'T', 'S', 'F'});
        // Either outcome is checked against the case: returning fails when the file is absent,
        // throwing fails when it is present.
        try {
            EXPECT_EQ(HelpFile(), help);
            EXPECT_TRUE(c.present);
        } catch (const Exception& e) {
            EXPECT_FALSE(c.present);
            EXPECT_EQ(std::string(e.what()), "Help is not available: the help file \"" + help + "\" was not found");
        }
    }
    AppDir = saved;
}

#ifdef _WIN32
TEST(Definition, StartFoldersUnderWine)
{
    std::string pictures = MyPicturesFolder();
    // Stops here on an empty string, on which back() would be undefined.
    ASSERT_FALSE(pictures.empty());
    EXPECT_EQ(pictures.back(), '\\');
    EXPECT_NE(pictures.substr(pictures.size() - 2), "\\\\");
    std::string documents = MyDocumentsFolder();
    ASSERT_FALSE(documents.empty());
    EXPECT_EQ(documents.back(), '\\');

    // Captures is missing at first start, with parents made as needed.
    std::string captures = documents + "Captures";
    // Removes the folder only if it is empty; a Captures folder holding files stays, and the
    // checks below still hold.
    RemoveDirectoryA(captures.c_str());
    EXPECT_TRUE(FindStartFolders());
    EXPECT_EQ(CapturesDir, captures);
    DWORD a = GetFileAttributesA(captures.c_str());
    // The invalid value has every bit set, so the directory bit alone would also pass for a
    // missing path.
    EXPECT_TRUE(a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(MyPicturesDir, pictures);
    EXPECT_EQ(TempDir, TempFolder());
    ASSERT_FALSE(AppDir.empty());
    EXPECT_EQ(AppDir.back(), '\\');
    char tmp[1024];
    GetTempPathA(sizeof(tmp), tmp);
    EXPECT_EQ(TempDir, tmp);
}

TEST(Definition, WithoutDocumentsCapturesGoesBesideTheProgram)
{
    // An empty documents folder selects the fallback to AppDir.
    EXPECT_TRUE(FindStartFolders(""));
    EXPECT_EQ(CapturesDir, AppDir + "Captures");
    RemoveDirectoryA(CapturesDir.c_str());

    // Parents that are missing are made too.
    const std::string tmp = testsupport::ScratchFolder().string() + "\\";
    std::string deep = tmp + "pictarine_docs\\a\\b\\";
    EXPECT_TRUE(FindStartFolders(deep));
    EXPECT_EQ(CapturesDir, deep + "Captures");
    DWORD a = GetFileAttributesA(CapturesDir.c_str());
    EXPECT_TRUE(a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY));
    // Deepest first, since RemoveDirectoryA refuses a folder that still has contents.
    for (const char* p : {"pictarine_docs\\a\\b\\Captures", "pictarine_docs\\a\\b", "pictarine_docs\\a", "pictarine_docs"})
        RemoveDirectoryA((tmp + p).c_str());
}
#endif

} // namespace
