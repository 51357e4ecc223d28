// Theme files written byte by byte by the test script (make_theme_files.py),
// their bitmaps by ImageMagick: what each reads as, which faults each is
// refused for, and a valid file cut at every byte.
#include "skin/zeb_file_theme.h"
#include "skin/zeb_resolved_look.h"
#include "skin/zeb_skinned.h"
#include "skin/zeb_theme_file_reader.h"

#include "skinned_stub.h"

#include "testsupport/files.h"
#include "testsupport/paths.h"
#include "testsupport/scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::Utf8Path;

// Where the script wrote the files (the build machine's folder, seen from
// this program).
std::string ThemePath(const std::string& name)
{
    return std::string(SKIN_THEME_FILES_DIR) + "/" + name;
}

// Returns the pixels as red, green, blue triples, top row first and without row padding, so that
// two results, or a result and a .rgb file, compare with a plain ==. A 9 x 4 bitmap gives 9 * 4 *
// 3 = 108 bytes.
std::vector<uint8_t> Pixels(TBitmap& bmp)
{
    TBitmap copy;
    copy.Assign(&bmp);
    // The loop below steps three bytes per pixel, so the format has to be 24 bit before ScanLine
    // is asked. Converting the copy leaves the caller's bitmap in its own format.
    copy.SetPixelFormat(pf24bit);
    std::vector<uint8_t> rgb;
    for (int32_t y = 0; y < copy.Height(); ++y) {
        // A 24 bit row stores blue first, which is why the insert takes bytes 2, 1, 0 of each
        // pixel. Going row by row up to Width keeps any padding at a row's end out of the result.
        const auto* row = static_cast<const uint8_t*>(copy.ScanLine(y));
        for (int32_t x = 0; x < copy.Width(); ++x)
            rgb.insert(rgb.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
    }
    return rgb;
}

// The expected pixels, raw bytes in the order Pixels() gives. A change of order in one needs the
// same change in the other.
std::vector<uint8_t> Rgb(const std::string& name)
{
    return ReadFile(Utf8Path(ThemePath(name + ".rgb")));
}

TEST(ThemeFileReader, ReadsEveryKindFirstRecordOfANameWinsWithoutRegardToCase)
{
    TzebThemeFileReader reader(ThemePath("valid.theme"));
    // The two spellings must find one record. The value is that of the first record with this
    // name; a later one must not replace it.
    EXPECT_EQ(reader.GetInt("FormBorderColor"), 0x123456);
    EXPECT_EQ(reader.GetInt("formbordercolor"), 0x123456);
    EXPECT_EQ(reader.GetInt("FormBorderWidthInt"), 3);
    EXPECT_TRUE(reader.GetBool("ButtonTransparentBool"));
    EXPECT_FALSE(reader.GetBool("TitleBarButtonTransparentBool"));
    EXPECT_EQ(reader.GetString("Author"), "Pictarine test");
    // A name holding "=" and one filling all 64 bytes without a NUL.
    EXPECT_EQ(reader.GetInt("A=B"), 42);
    // The name has no terminator to stop at, so its length must be bounded by the field. A reader
    // that kept only 63 characters would miss this lookup.
    EXPECT_EQ(reader.GetInt(std::string(64, 'N')), 64);
    // Missing records, and the record of unknown kind.
    EXPECT_EQ(reader.GetInt("FormRoundCornerInt"), -1);
    // A missing number reads as -1, but asking for the same missing name as a bool must give
    // false: the -1 may not leak through as a nonzero value.
    EXPECT_FALSE(reader.GetBool("FormRoundCornerInt"));
    EXPECT_EQ(reader.GetString("Odd"), "");
    EXPECT_EQ(reader.GetBitmap("Odd"), nullptr);

    // The upper case name shows that bitmaps are looked up without regard to case too. The test
    // does not free the stream it gets.
    TMemoryStream* data = reader.GetBitmap("BUTTONIMAGE");
    ASSERT_NE(data, nullptr);
    TBitmap bmp;
    // Loading moves the stream's position past the bitmap, so the second load further down works
    // only if GetBitmap goes back to the start.
    bmp.LoadFromStream(*data);
    EXPECT_EQ(bmp.Width(), 9);
    EXPECT_EQ(bmp.Height(), 4);
    EXPECT_EQ(Pixels(bmp), Rgb("strip_9x4"));
    // Asked again, the stream starts at its beginning again.
    TBitmap again;
    again.LoadFromStream(*reader.GetBitmap("ButtonImage"));
    EXPECT_EQ(Pixels(again), Rgb("strip_9x4"));
}

TEST(ThemeFileReader, FilesTheFormatAllows)
{
    // One lookup in one file. An integer of -1 means that no record of that name may have been
    // loaded.
    struct Case {
        const char* file;
        const char* name;
        int32_t integer;
    } cases[] = {
        // Other sizes than 4 and 1 are skipped, the records around them read.
        {"odd_sizes.theme", "FormBorderWidthInt", -1},
        {"odd_sizes.theme", "FormRoundCornerInt", 7},
        {"long_header.theme", "FormRoundCornerInt", 9},
        // The record that ends the chain is not loaded.
        {"only_end.theme", "FormBorderColor", -1},
        // An unknown kind's data is never looked at.
        {"unknown_kind_far_data.theme", "FormRoundCornerInt", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.name);
        TzebThemeFileReader reader(ThemePath(c.file));
        EXPECT_EQ(reader.GetInt(c.name), c.integer);
    }
    // The same rule for a bool: a record whose data is not one byte long reads like a missing one,
    // as false.
    EXPECT_FALSE(TzebThemeFileReader(ThemePath("odd_sizes.theme")).GetBool("ButtonTransparentBool"));
}

// Offsets and sizes are checked before they are used, in arithmetic that cannot wrap. In
// data_sum_wraps.theme, 4294967280 + 32 is 16 more than 2^32, so a 32 bit sum would give 16 and
// seem to lie inside the 178 bytes. The two loop files must end with an error instead of being
// followed for ever.
TEST(ThemeFileReader, HostileFilesRaiseAnErrorNamingTheFileAndTheFault)
{
    // The fault is the message's whole text after the file's name, numbers included, so a change
    // of wording in the reader has to be made here as well.
    struct Case {
        const char* file;
        const char* fault;
    } cases[] = {
        {"short_header.theme", "the file ends after 15 bytes, inside its header"},
        {"header_too_small.theme", "the header length 16 lies outside 24..101"},
        {"header_past_end.theme", "the header length 10000 lies outside 24..101"},
        {"header_huge.theme", "the header length 4294967295 lies outside 24..101"},
        {"first_record_outside.theme", "the record at offset 4294967280 runs past the end of the file (101 bytes)"},
        {"record_cut.theme", "the record at offset 24 runs past the end of the file (74 bytes)"},
        {"next_outside.theme", "the record at offset 5000 runs past the end of the file (101 bytes)"},
        {"data_outside.theme",
         "the data of record \"ButtonImage\" (200 bytes at offset 90) runs past the end of the file (178 bytes)"},
        {"data_size_huge.theme",
         "the data of record \"ButtonImage\" (2147483647 bytes at offset 24) runs past the end of the file (178 bytes)"},
        {"data_sum_wraps.theme",
         "the data of record \"Author\" (32 bytes at offset 4294967280) runs past the end of the file (178 bytes)"},
        {"self_loop.theme", "the record chain returns to the record at offset 24"},
        {"two_cycle.theme", "the record chain returns to the record at offset 24"},
        {"too_many_records.theme", "the record chain holds more than the 3 records the file has room for"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = ThemePath(c.file);
        try {
            TzebThemeFileReader reader(path);
            // Reached only when the constructor did not throw. ADD_FAILURE records the failure and
            // lets the remaining cases run.
            ADD_FAILURE() << "read without an error";
        } catch (const EzebThemeFileError& e) {
            EXPECT_EQ(e.Message(), "Theme file \"" + path + "\": " + c.fault);
        }
    }
}

// This holds only while the last byte of valid.theme belongs to something the reader needs. Spare
// bytes added at the file's end would make the longest cuts valid and fail the test.
TEST(ThemeFileReader, AValidFileCutAtAnyByteIsRefused)
{
    const std::vector<uint8_t> bytes = ReadFile(Utf8Path(ThemePath("valid.theme")));
    // Starts at 0, where the vector is empty and data() may be null: the reader has to refuse by
    // the size before it touches the pointer.
    for (size_t size = 0; size < bytes.size(); ++size) {
        SCOPED_TRACE(size);
        // A copy of exactly that many bytes, so that a read past them shows.
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_THROW(TzebThemeFileReader(cut.data(), cut.size(), "cut"), EzebThemeFileError);
    }
    // The counterpart of the loop: with its last byte back, the same buffer is accepted, so the
    // refusals above come from the cut alone.
    EXPECT_NO_THROW(TzebThemeFileReader(bytes.data(), bytes.size(), "whole"));
}

// ---- the component

// A folder with an accent, Chinese, spaces, under a hidden folder.
class FileTheme : public ::testing::Test {
protected:
    // Makes two separate folders for each test: Folder, where the theme paths point, and Program,
    // which plays the program's own folder. create_directories makes the hidden parent as well.
    void SetUp() override
    {
        Dir = std::make_unique<testsupport::TempFolder>("skin-theme");
        Folder = Dir->Path() / ".hidden dir" / u8"thèmes 中文";
        fs::create_directories(Folder);
        Program = Dir->Path() / u8"prögram 程序";
        fs::create_directories(Program);
    }
    // Copies a test file into the folder under a new name and returns its full path in UTF-8, the
    // form SetThemeFile is given. copy_file throws when the target exists, so a test can use a
    // name only once per folder.
    std::string Place(const std::string& file, const fs::path& folder, const std::string& as)
    {
        fs::copy_file(Utf8Path(ThemePath(file)), folder / fs::u8path(as));
        return (folder / fs::u8path(as)).u8string();
    }
    // The path ends with a separator. The cast is needed because preferred_separator is a wchar_t
    // on Windows.
    std::string ProgramFolder() const { return Program.u8string() + static_cast<char>(fs::path::preferred_separator); }

    std::unique_ptr<testsupport::TempFolder> Dir;
    fs::path Folder, Program;
};

TEST_F(FileTheme, LoadsAFileByItsNameAndAnswersByElement)
{
    TzebFileTheme theme(nullptr);
    EXPECT_FALSE(theme.ThemeLoaded());
    // Without a theme the answer is 0, whereas a loaded theme answers -1 for an element its file
    // lacks. Callers can tell the two apart, so keep them different.
    EXPECT_EQ(theme.GetColor(zeFormBorderColor), 0);
    EXPECT_EQ(theme.GetInt(zeFormBorderWidthInt), 0);

    const std::string name = Place("valid.theme", Folder, u8"mon thème.theme");
    theme.SetThemeFile(name);
    EXPECT_TRUE(theme.ThemeLoaded());
    EXPECT_EQ(theme.ThemeFile(), name);
    EXPECT_EQ(theme.GetColor(zeFormBorderColor), 0x123456);
    EXPECT_EQ(theme.GetInt(zeFormBorderWidthInt), 3);
    EXPECT_TRUE(theme.GetBool(zeButtonTransparentBool));
    // What the file lacks.
    EXPECT_EQ(theme.GetColor(zeMenuBarColor), -1);
    EXPECT_EQ(theme.GetInt(zeFormRoundCornerInt), -1);
    EXPECT_FALSE(theme.GetBool(zeTitleBarButtonTransparentBool));

    TBitmap frame;
    // Three frames share the 9 pixel strip, so each is 3 wide and keeps the full height of 4.
    // Frames count from 1: number 2 covers columns 3 to 5.
    theme.GetFrame(zeButtonImage, frame, 3, 2);
    EXPECT_EQ(frame.Width(), 3);
    EXPECT_EQ(frame.Height(), 4);
    const std::vector<uint8_t> strip = Rgb("strip_9x4");
    std::vector<uint8_t> middle;
    // Cuts the middle frame out of the expected strip, three bytes per pixel. Row 0 gives bytes 9
    // up to 18, row 1 bytes 36 up to 45.
    for (int y = 0; y < 4; ++y)
        middle.insert(middle.end(), strip.begin() + (y * 9 + 3) * 3, strip.begin() + (y * 9 + 6) * 3);
    EXPECT_EQ(Pixels(frame), middle);

    // A bitmap the file lacks leaves the caller's as it is.
    TBitmap kept;
    kept.SetPixelFormat(pf24bit);
    kept.SetSize(2, 2);
    // Both calls must return without touching the bitmap, which the 2 pixel width shows
    // afterwards.
    theme.GetFrame(zeCheckBoxImage, kept, 4, 1);
    theme.GetBitmap(zeCheckBoxImage, kept);
    EXPECT_EQ(kept.Width(), 2);
}

TEST_F(FileTheme, TakesTheFileNamePartFromTheProgramFolderWhenThePathIsMissing)
{
    const std::string there = Place("valid.theme", Program, u8"thème 2.theme");
    TzebFileTheme theme(nullptr);
    // Has to be set before SetThemeFile, which looks in this folder while it runs.
    theme.ProgramFolder = ProgramFolder();
    theme.SetThemeFile((Folder / fs::u8path(u8"thème 2.theme")).u8string());
    EXPECT_TRUE(theme.ThemeLoaded());
    // ThemeFile gives the path that was really read, not the one asked for.
    EXPECT_EQ(theme.ThemeFile(), there);

    // Missing in both places: nothing changes.
    theme.SetThemeFile((Folder / "absent.theme").u8string());
    EXPECT_TRUE(theme.ThemeLoaded());
    EXPECT_EQ(theme.ThemeFile(), there);
}

TEST_F(FileTheme, AFailingFileRaisesAndLeavesNoThemeLoaded)
{
    TzebFileTheme theme(nullptr);
    // A good theme comes first, so that the failing load has something to drop.
    theme.SetThemeFile(Place("valid.theme", Folder, "good.theme"));
    ASSERT_TRUE(theme.ThemeLoaded());
    const std::string bad = Place("two_cycle.theme", Folder, u8"mauvais thème.theme");
    try {
        theme.SetThemeFile(bad);
        ADD_FAILURE() << "no error";
    } catch (const EzebThemeFileError& e) {
        EXPECT_NE(e.Message().find(bad), std::string::npos) << e.Message();
    }
    EXPECT_FALSE(theme.ThemeLoaded());
    // The failed path is kept as the theme file although nothing is loaded. This differs from a
    // missing file, which leaves the earlier theme and its path in place.
    EXPECT_EQ(theme.ThemeFile(), bad);
    // The reader read before stays whole; nothing answers from it now.
    EXPECT_EQ(theme.GetColor(zeFormBorderColor), 0);
    TBitmap none;
    theme.GetBitmap(zeButtonImage, none);
    EXPECT_TRUE(none.Empty());
    TzebUIStyle style;
    // With no theme loaded, the style that asks for one is answered with false and DeepBlue in the
    // last argument.
    EXPECT_FALSE(UsingFileTheme(&theme, TzebUIStyle::FromThemeFile, style));
    EXPECT_EQ(style, TzebUIStyle::DeepBlue);
    // A good file afterwards loads again.
    theme.SetThemeFile(Place("long_header.theme", Folder, "next.theme"));
    EXPECT_TRUE(theme.ThemeLoaded());
    EXPECT_EQ(theme.GetInt(zeFormRoundCornerInt), 9);
}

TEST(LookResolution, FromThemeFileReadsTheFileOnlyWhileOneIsLoaded)
{
    TzebFileTheme unloaded(nullptr);
    TzebFileTheme loaded(nullptr);
    loaded.SetThemeFile(ThemePath("valid.theme"));
    ASSERT_TRUE(loaded.ThemeLoaded());
    // Styles are given as numbers, so that one without a name, 200, can be tried: it comes back
    // unchanged. Only 0, FromThemeFile, depends on the theme; without a loaded one it turns into
    // 3, DeepBlue.
    struct Case {
        const TzebFileTheme* theme;
        int ui;
        bool fromFile;
        int style;
    } cases[] = {
        {nullptr, 0, false, 3},   {&unloaded, 0, false, 3}, {&loaded, 0, true, 0},
        {nullptr, 1, false, 1},   {&loaded, 1, false, 1},   {&loaded, 2, false, 2},
        {&loaded, 3, false, 3},   {&unloaded, 4, false, 4}, {&loaded, 5, false, 5},
        {nullptr, 6, false, 6},   {&loaded, 200, false, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.ui << " theme " << (c.theme == &loaded ? "loaded" : c.theme ? "unloaded" : "none"));
        // Set beforehand so that a call which forgot to write the style shows in the rows that
        // expect another one.
        TzebUIStyle style = TzebUIStyle::MacOS;
        EXPECT_EQ(UsingFileTheme(c.theme, static_cast<TzebUIStyle>(c.ui), style), c.fromFile);
        EXPECT_EQ(static_cast<int>(style), c.style);
    }
}

TEST(LookResolution, AColourTheFileLacksIsDrawnInDeepBluesColour)
{
    TzebFileTheme theme(nullptr);
    theme.SetThemeFile(ThemePath("valid.theme"));
    const TzebResolvedLook file = TzebResolvedLook::Resolve(&theme, TzebUIStyle::FromThemeFile);
    ASSERT_TRUE(file.FromFile());
    EXPECT_EQ(file.Color(zeFormBorderColor), 0x123456);
    // The theme itself still reports the gap as -1; it is the resolved look that puts DeepBlue's
    // colour in its place.
    EXPECT_EQ(theme.GetColor(zeMenuBarColor), -1);
    EXPECT_EQ(file.Color(zeMenuBarColor), 0xCED3D6);
    EXPECT_EQ(file.Int(zeFormBorderWidthInt), 3);
    EXPECT_TRUE(file.Bool(zeButtonTransparentBool));

    // A built-in style ignores the loaded theme: the border colour is WinXP's 0xC82C00, not the
    // file's 0x123456. The border width is 3 in both.
    const TzebResolvedLook builtIn = TzebResolvedLook::Resolve(&theme, TzebUIStyle::WinXP);
    EXPECT_FALSE(builtIn.FromFile());
    EXPECT_EQ(builtIn.Color(zeFormBorderColor), 0xC82C00);
    EXPECT_EQ(builtIn.Int(zeFormBorderWidthInt), 3);
}

// ---- the controls that use a theme

TEST(FileThemeUsers, DestroyingTheThemeTurnsItsControlsDeepBlue)
{
    TComponent owner(nullptr);
    auto* theme = new TzebFileTheme(&owner);
    auto* user = new TTestSkinned(&owner, "TzebButton");
    user->SetFileTheme(theme);
    user->SetUIStyle(TzebUIStyle::FromThemeFile);
    // The control holds a plain pointer to the theme, so it must let go of it during this delete.
    // It must also leave FromThemeFile, since there is no file left to draw from.
    delete theme;
    EXPECT_EQ(user->FileTheme(), nullptr);
    EXPECT_EQ(user->UIStyle(), TzebUIStyle::DeepBlue);
}

} // namespace
