// The shown picture as the desktop wallpaper, on a 1024 x 768 display in a
// prefix of the tests' own: the bitmap written into the Windows folder
// against ImageMagick's decode of the picture, the registry values as
// reg.exe reads them, what happens without a picture, and calendar
// wallpapers that check_calendar_wallpaper.py compares with its own
// composition.
#include "viewer_fixture_win.h"

#include "testsupport/registry_query_win.h"

#include "forms/exceptions.h"

#include <cstdio>
#include <fstream>

namespace viewer_test {
namespace {

const char* const kDesktopKey = "HKCU\\Control Panel\\Desktop";

std::string PictureFile(const std::string& Name)
{
    return std::string(WALLPAPER_PICTURES) + "/" + Name;
}

std::string WindowsFolder()
{
    char folder[MAX_PATH] = {};
    GetWindowsDirectoryA(folder, sizeof folder);
    return folder;
}

bool Exists(const std::string& Path)
{
    return GetFileAttributesA(Path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void SetDesktopValue(const char* Name, const char* Value)
{
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, Name, 0, REG_SZ, reinterpret_cast<const BYTE*>(Value), static_cast<DWORD>(strlen(Value) + 1));
    RegCloseKey(key);
}

class ViewerWallpaper : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        ASSERT_EQ(Screen->Width(), 1024);
        ASSERT_EQ(Screen->Height(), 768);
        wallpaper = WindowsFolder() + "\\Pictarine Wallpaper.bmp";
        DeleteFileA(wallpaper.c_str());
        // What the desktop held before: a test that expects no change finds it.
        SetDesktopValue("Wallpaper", "C:\\before.bmp");
        SetDesktopValue("TileWallpaper", "7");
        SetDesktopValue("WallpaperStyle", "7");
    }

    void Show(const std::string& Name)
    {
        viewer->LoadFile(PictureFile(Name));
        ASSERT_TRUE(WaitIdle());
        ASSERT_EQ(viewer->CurrentFile(), PictureFile(Name));
    }

    void ExpectDesktop(const std::string& File, const char* Tile, const char* Style)
    {
        auto values = testsupport::RegistryStrings(kDesktopKey);
        EXPECT_EQ(values["Wallpaper"], File);
        EXPECT_EQ(values["TileWallpaper"], Tile);
        EXPECT_EQ(values["WallpaperStyle"], Style);
    }

    void ExpectUnchanged()
    {
        EXPECT_FALSE(Exists(wallpaper));
        ExpectDesktop("C:\\before.bmp", "7", "7");
    }

    TCalendarColors defaults() const
    {
        // The settings' defaults, in the painter's order.
        TCalendarColors c;
        c.Weekday = 0x008000;
        c.Weekend = 0x0000FF;
        c.Reserved = 0xFFFFFF;
        c.Today = 0xFF0000;
        c.TodayBack = 0xCCDDCC;
        c.DayBack = 0xCCCCCC;
        c.TitleBack = 0xCCCCCC;
        return c;
    }

    std::string wallpaper;
};

TEST_F(ViewerWallpaper, EachModeWritesThePictureAndSetsTheDesktop)
{
    // A 300 x 200 TIFF in a 300 x 200 box, and again in a smaller box, where
    // the view holds it reduced and the wallpaper loads it at its own size.
    for (const int box : {300, 120}) {
        SCOPED_TRACE("box " + std::to_string(box));
        SetBoxSize(box, box * 2 / 3);
        Show("photo.tif");
        const struct {
            int32_t mode;
            const char *tile, *style;
        } modes[] = {{2, "0", "2"}, {0, "1", "2"}, {1, "0", "0"}, {0, "1", "0"}};
        for (const auto& m : modes) {
            SCOPED_TRACE("mode " + std::to_string(m.mode));
            DeleteFileA(wallpaper.c_str());
            viewer->SetAsWallpaper(m.mode);
            ExpectDesktop(wallpaper, m.tile, m.style);
            TBitmap written;
            written.LoadFromFile(wallpaper);
            EXPECT_EQ(FirstDifference(written, ReadPnm(PictureFile("photo.decoded.ppm"))), "");
        }
    }
}

TEST_F(ViewerWallpaper, AnotherModeOnlySaves)
{
    Show("photo.tif");
    viewer->SetAsWallpaper(3);
    EXPECT_TRUE(Exists(wallpaper));
    ExpectDesktop("C:\\before.bmp", "7", "7");
}

TEST_F(ViewerWallpaper, NothingWithoutAShownFile)
{
    viewer->SetAsWallpaper(2);
    viewer->SetCalendarWallpaper(2, 3, 1, defaults(), 20, 50);
    ExpectUnchanged();
}

TEST_F(ViewerWallpaper, APictureThatFailedToLoadIsReportedAndChangesNothing)
{
    Show("not an image.bmp");
    for (const bool calendar : {false, true}) {
        SCOPED_TRACE(calendar ? "with the calendar" : "plain");
        try {
            if (calendar)
                viewer->SetCalendarWallpaper(2, 3, 1, defaults(), 20, 50);
            else
                viewer->SetAsWallpaper(2);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(),
                      "The wallpaper was not changed: \"" + PictureFile("not an image.bmp") + "\" could not be loaded");
        }
        ExpectUnchanged();
    }
}

TEST_F(ViewerWallpaper, WithoutWindirTheSystemsWindowsFolder)
{
    Show("photo.tif");
    char saved[MAX_PATH] = {};
    ASSERT_GT(GetEnvironmentVariableA("windir", saved, sizeof saved), 0u);
    ASSERT_TRUE(SetEnvironmentVariableA("windir", nullptr));
    viewer->SetAsWallpaper(2);
    SetEnvironmentVariableA("windir", saved);
    EXPECT_TRUE(Exists(wallpaper));
    ExpectDesktop(wallpaper, "0", "2");
}

// Calendar wallpapers at position 3, size 1 and others, each kept in the
// results folder with a line of what made it; check_calendar_wallpaper.py
// composes each from the picture, the formulas and Python's calendar.
TEST_F(ViewerWallpaper, CalendarWallpapersForTheOracle)
{
    const struct {
        const char* source; // a picture's name, its ".decoded.ppm" beside it
        int32_t mode, position, size, titleLevel, dayLevel;
        TCalendarDate today;
    } cases[] = {
        {"tile", 0, 3, 1, 100, 100, {2015, 8, 17}},
        {"tile", 0, 3, 1, 0, 0, {2015, 8, 17}},
        {"tile", 0, 3, 1, 20, 50, {2024, 2, 29}},
        {"solid big", 2, 3, 1, 20, 50, {2015, 8, 31}},
        {"solid small", 2, 3, 1, 100, 100, {2023, 4, 30}},
        {"centre", 1, 3, 1, 0, 0, {2024, 12, 1}},
        {"tile", 0, 0, 0, 20, 50, {2021, 2, 28}},
        {"tile", 0, 4, 2, 60, 30, {2000, 2, 29}},
    };
    const std::string results = WALLPAPER_RESULTS;
    CreateDirectoryA(results.c_str(), nullptr);
    std::ofstream list(results + "/cases.txt", std::ios::trunc);
    ASSERT_TRUE(list);
    const TCalendarColors colors = defaults();
    const auto desktopColor = static_cast<TColor>(GetSysColor(COLOR_BACKGROUND));
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "case" + std::to_string(++n) + ".bmp";
        SCOPED_TRACE(name);
        Show(std::string(c.source) + ".bmp");
        viewer->SetToday([&c] { return c.today; });
        DeleteFileA(wallpaper.c_str());
        viewer->SetCalendarWallpaper(c.mode, c.position, c.size, colors, c.titleLevel, c.dayLevel);
        ExpectDesktop(wallpaper, "0", "0");
        ASSERT_TRUE(CopyFileA(wallpaper.c_str(), (results + "/" + name).c_str(), FALSE));
        list << name << '|' << c.source << '|' << c.mode << ' ' << c.position << ' ' << c.size << ' ' << c.today.Year
             << ' ' << c.today.Month << ' ' << c.today.Day << ' ' << c.titleLevel << ' ' << c.dayLevel << ' '
             << desktopColor << ' ' << colors.Weekday << ' ' << colors.Weekend << ' ' << colors.Reserved << ' '
             << colors.Today << ' ' << colors.TodayBack << ' ' << colors.DayBack << ' ' << colors.TitleBack << '\n';
    }
    ASSERT_TRUE(list.flush());
}

} // namespace
} // namespace viewer_test
