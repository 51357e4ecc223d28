// File-name and text helpers.
#include "forms/exceptions.h"
#include "forms/streams.h"
#include "forms/sysutils.h"
#include "testsupport/scratch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

// Checks the text, number, date and file helpers of forms/sysutils.h, mostly through tables that
// pair an input with its expected result. Each loop names its row with SCOPED_TRACE before
// checking it, so a failure says which input broke, and since EXPECT does not stop a test, the
// later rows still run. The file and folder tests work on real scratch files and close each stream
// before asking about its file.
TEST(SysUtils, FileNameParts)
{
    struct Case {
        const char* Name;
        const char* Ext;
        const char* File;
        const char* Changed; // to ".pal"
    };
    // The extension starts at the last dot of the last path part: the dot in "dir.v2/photo"
    // belongs to the folder, so ".pal" is appended there. A name that is all extension, ".hidden",
    // is replaced whole.
    const Case cases[] = {
        {"dir/photo.CUT", ".CUT", "photo.CUT", "dir/photo.pal"},
        {"dir.v2/photo", "", "photo", "dir.v2/photo.pal"},
        {"archive.tif.bak", ".bak", "archive.tif.bak", "archive.tif.pal"},
        {"noext", "", "noext", "noext.pal"},
        {".hidden", ".hidden", ".hidden", ".pal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ExtractFileExt(c.Name), c.Ext);
        EXPECT_EQ(ExtractFileName(c.Name), c.File);
        EXPECT_EQ(ChangeFileExt(c.Name, ".pal"), c.Changed);
    }
    EXPECT_EQ(ExtractFilePath("dir/sub/x.bmp"), "dir/sub/");
    // An empty new extension takes the dot away too.
    EXPECT_EQ(ChangeFileExt("a/b.jpg", ""), "a/b");
}

TEST(SysUtils, CaseAndNumbers)
{
    EXPECT_EQ(UpperCase("gif89a"), "GIF89A");
    EXPECT_EQ(LowerCase("IMG.JPEG"), "img.jpeg");
    EXPECT_TRUE(SameText("Photo.Jpg", "PHOTO.JPG"));
    // A common start is not enough: the lengths have to agree as well.
    EXPECT_FALSE(SameText("a", "ab"));
    EXPECT_EQ(IntToStr(-42), "-42");
}

TEST(SysUtils, StrToIntTakesDecimalIntegersAndNamesTheBadText)
{
    struct Good {
        const char* Text;
        int32_t Value;
    };
    // Leading spaces, a plus sign and leading zeros are accepted, "007" is read as decimal, and
    // both ends of the 32-bit range must pass.
    const Good good[] = {{"0", 0},           {"2000", 2000},         {"  17", 17},
                         {"-5", -5},         {"+5", 5},              {"007", 7},
                         {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN}};
    for (const auto& c : good) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(StrToInt(c.Text), c.Value);
    }
    // Trailing spaces are refused although leading ones are accepted. 2147483648 is one above
    // INT32_MAX, and the last text does not fit 64 bits either, so parsing into a wider type does
    // not replace the overflow check.
    for (const char* bad : {"", " ", "-", "12a", "1 2", "12 ", "0x10", "1.5", "2147483648", "-2147483649",
                            "99999999999999999999"}) {
        SCOPED_TRACE(bad);
        try {
            StrToInt(bad);
            // Reached only when StrToInt returns; the failure is recorded and the loop goes on.
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), std::string("'") + bad + "' is not a valid integer value");
        }
    }
}

TEST(SysUtils, FormatFloatPlacesDigitsAsTheFormatSays)
{
    struct Case {
        const char* Format;
        double Value;
        const char* Text;
    };
    // Halves round away from zero: 2.5 gives 3, where rounding to even would give 2. A negative
    // value that rounds to zero loses its sign. A # place drops a digit that is not needed, yet
    // "#" still shows 0 for zero.
    const Case cases[] = {
        {"0.00", 25.4, "25.40"},   {"0.00", 1.0, "1.00"},      {"0.00", 0.0, "0.00"},
        {"0.00", 0.005, "0.01"},   {"0.00", 2.675, "2.67"},    // 2.675 is 2.67499... in binary
        {"0.00", -1.234, "-1.23"}, {"0.00", -0.001, "0.00"},   {"0.00", 1e6 / 3, "333333.33"},
        {"0", 2.5, "3"},           {"0", 3.5, "4"},            {"0.00", 0.125, "0.13"},
        {"0.00", -0.125, "-0.13"},           {"000", 7, "007"},
        {"#.##", 25.4, "25.4"},    {"#.##", 0.5, ".5"},        {"0.0#", 1.25, "1.25"},
        {"0.0#", 1.2, "1.2"},      {"#", 0.0, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Format) + " " + std::to_string(c.Value));
        EXPECT_EQ(FormatFloat(c.Format, c.Value), c.Text);
    }
    // A comma, literal text or a second decimal point makes the format itself an error.
    EXPECT_THROW(FormatFloat("0,00 mm", 1), EConvertError);
    EXPECT_THROW(FormatFloat("0.0.0", 1), EConvertError);
}

TEST(SysUtils, FileExistsSeesFilesNotFolders)
{
    const std::string folder = testsupport::ScratchFolder().string();
    const std::string name = testsupport::ScratchPath("exists.tmp");
    {
        // The inner scope closes the stream, so the file is no longer held open when it is looked
        // for and removed.
        TFileStream f(name, fmCreate);
    }
    EXPECT_TRUE(FileExists(name));
    EXPECT_FALSE(FileExists(folder));
    std::remove(name.c_str());
    EXPECT_FALSE(FileExists(name));
}

TEST(SysUtils, DirectoryExistsSeesFoldersNotFiles)
{
    testsupport::TempFolder album("\xC3\x89t\xC3\xA9 \xE5\x9B\xBE"); // "Été 图"
    const std::string folder = album.Path().u8string();
    const std::string file = (album.Path() / "a.txt").u8string();
    {
        TFileStream f(file, fmCreate);
    }
#ifdef _WIN32
    const char sep = '\\';
#else
    const char sep = '/';
#endif
    // A trailing separator still names the folder, while a file, a missing entry and the empty
    // name all give false.
    const struct {
        std::string name;
        bool exists;
    } cases[] = {
        {folder, true}, {folder + sep, true}, {file, false}, {folder + sep + "missing", false}, {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DirectoryExists(c.name), c.exists);
    }
}

TEST(SysUtils, DecodeDosDateTime)
{
    struct Case {
        const char* Label;
        uint32_t Packed;
        // Seconds are stored halved, so 15 unpacks to 30 and the highest second is 29 * 2 = 58.
        // The seven year bits end at 1980 + 127 = 2107.
        TDosDateTime Want;
    };
    // Date: (year - 1980) << 9 | month << 5 | day; time: hour << 11 |
    // minute << 5 | second / 2.
    const Case cases[] = {
        {"14:05:30 on 7 March 2004", (24u << 9 | 3u << 5 | 7u) << 16 | (14u << 11 | 5u << 5 | 15u),
         {2004, 3, 7, 14, 5, 30}},
        {"the first day of 1980, midnight", (0u << 9 | 1u << 5 | 1u) << 16, {1980, 1, 1, 0, 0, 0}},
        {"the last slot: 31 Dec 2107 23:59:58", (127u << 9 | 12u << 5 | 31u) << 16 | (23u << 11 | 59u << 5 | 29u),
         {2107, 12, 31, 23, 59, 58}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        const TDosDateTime t = DecodeDosDateTime(c.Packed);
        EXPECT_EQ(t.Year, c.Want.Year);
        EXPECT_EQ(t.Month, c.Want.Month);
        EXPECT_EQ(t.Day, c.Want.Day);
        EXPECT_EQ(t.Hour, c.Want.Hour);
        EXPECT_EQ(t.Minute, c.Want.Minute);
        EXPECT_EQ(t.Second, c.Want.Second);
    }
}
