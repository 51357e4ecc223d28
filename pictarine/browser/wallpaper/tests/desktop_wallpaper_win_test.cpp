// The desktop wallpaper's registry values as Wine's reg.exe reads them back
// after each mode, with and without the shell's Active Desktop, and the
// Windows folder the wallpaper bitmap goes to.
#include "wallpaper/desktop_wallpaper_win.h"

#include "testsupport/registry_query_win.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <map>
#include <string>

namespace {

std::map<std::string, std::string> DesktopValues()
{
    return testsupport::RegistryStrings("HKCU\\Control Panel\\Desktop");
}

void DeleteStyle()
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        RegDeleteValueA(key, "WallpaperStyle");
        RegCloseKey(key);
    }
}

struct Step {
    const char* label;
    bool tile, stretch;
    const char* file;
    const char* tileValue;
    const char* styleValue; // nullptr: not there
};

// One after the other, so that a mode that leaves a value alone shows the
// value of the step before.
const Step kSteps[] = {
    {"tiled in a fresh key leaves no style", true, false, "C:\\walls\\first.bmp", "1", nullptr},
    {"stretched", false, true, "C:\\walls\\two words.bmp", "0", "2"},
    {"tiled keeps the style", true, false, "C:\\walls\\tiled.bmp", "1", "2"},
    {"centred", false, false, "C:\\walls\\centred.bmp", "0", "0"},
    {"tiled again", true, false, "C:\\walls\\again.bmp", "1", "0"},
};

void RunSteps()
{
    DeleteStyle();
    for (const Step& s : kSteps) {
        SCOPED_TRACE(s.label);
        SetDesktopWallpaper(s.tile, s.stretch, s.file);
        auto values = DesktopValues();
        EXPECT_EQ(values["Wallpaper"], s.file);
        EXPECT_EQ(values["TileWallpaper"], s.tileValue);
        if (s.styleValue) {
            EXPECT_EQ(values["WallpaperStyle"], s.styleValue);
        } else {
            EXPECT_EQ(values.count("WallpaperStyle"), 0u);
        }
    }
}

// Wine creates the Active Desktop object but answers "not implemented" to
// its calls: the registry and the system call have set the wallpaper all
// the same, and nothing is raised.
TEST(DesktopWallpaper, EveryModeWithTheActiveDesktop)
{
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    RunSteps();
    CoUninitialize();
}

// Without COM there is no Active Desktop to hand the file to; that is no
// error either.
TEST(DesktopWallpaper, EveryModeWithoutTheActiveDesktop)
{
    RunSteps();
}

TEST(DesktopWallpaper, TheSystemSeesTheNewWallpaper)
{
    SetDesktopWallpaper(false, true, "C:\\walls\\seen.bmp");
    char seen[MAX_PATH] = {};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETDESKWALLPAPER, sizeof seen, seen, 0));
    EXPECT_STREQ(seen, "C:\\walls\\seen.bmp");
}

TEST(DesktopWallpaper, PathInTheWindowsFolder)
{
    char windows[MAX_PATH] = {};
    ASSERT_GT(GetWindowsDirectoryA(windows, sizeof windows), 0u);
    const std::string expected = std::string(windows) + "\\Pictarine Wallpaper.bmp";

    // From the environment's windir when it is set.
    char saved[MAX_PATH] = {};
    ASSERT_GT(GetEnvironmentVariableA("windir", saved, sizeof saved), 0u);
    ASSERT_TRUE(SetEnvironmentVariableA("windir", "D:\\Elsewhere"));
    EXPECT_EQ(WallpaperPath("Pictarine Wallpaper.bmp"), "D:\\Elsewhere\\Pictarine Wallpaper.bmp");
    // Unset, the system's Windows folder, not the drive's root.
    ASSERT_TRUE(SetEnvironmentVariableA("windir", nullptr));
    EXPECT_EQ(WallpaperPath("Pictarine Wallpaper.bmp"), expected);
    ASSERT_TRUE(SetEnvironmentVariableA("windir", saved));
    EXPECT_EQ(WallpaperPath("Pictarine Wallpaper.bmp"), std::string(saved) + "\\Pictarine Wallpaper.bmp");
}

} // namespace
