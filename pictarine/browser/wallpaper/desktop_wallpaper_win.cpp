// The registry values, the system's reload and the Active Desktop.
#include "wallpaper/desktop_wallpaper_win.h"

#include "forms/exceptions.h"

#include <windows.h>
#include <wininet.h> // before shlobj.h, which then declares IActiveDesktop
#include <shlobj.h>

namespace {

const CLSID kActiveDesktop = {0x75048700, 0xEF1F, 0x11D0, {0x98, 0x88, 0x00, 0x60, 0x97, 0xDE, 0xAC, 0xF9}};
const IID kIActiveDesktop = {0xF490EB00, 0x1240, 0x11D1, {0x98, 0x88, 0x00, 0x60, 0x97, 0xDE, 0xAC, 0xF9}};

class TDesktopKey {
public:
    TDesktopKey()
    {
        if (RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\desktop", 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_SET_VALUE, nullptr, &FKey, nullptr) != ERROR_SUCCESS)
            throw Exception("Failed to create key Control Panel\\desktop");
    }
    ~TDesktopKey() { RegCloseKey(FKey); }
    TDesktopKey(const TDesktopKey&) = delete;
    TDesktopKey& operator=(const TDesktopKey&) = delete;

    void Write(const char* Name, const std::string& Value)
    {
        if (RegSetValueExA(FKey, Name, 0, REG_SZ, reinterpret_cast<const BYTE*>(Value.c_str()),
                           static_cast<DWORD>(Value.size() + 1)) != ERROR_SUCCESS)
            throw Exception(std::string("Failed to set data for '") + Name + "'");
    }

private:
    HKEY FKey = nullptr; // owned
};

std::wstring Wide(const std::string& Text)
{
    const int n = MultiByteToWideChar(CP_ACP, 0, Text.c_str(), -1, nullptr, 0);
    std::wstring out(n > 0 ? n : 1, L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, Text.c_str(), -1, &out[0], n);
    return out;
}

} // namespace

void SetDesktopWallpaper(bool Tile, bool Stretch, const std::string& FileName)
{
    {
        TDesktopKey key;
        key.Write("Wallpaper", FileName);
        if (Tile) {
            key.Write("TileWallpaper", "1");
        } else {
            key.Write("TileWallpaper", "0");
            key.Write("WallpaperStyle", Stretch ? "2" : "0");
        }
    }
    // The flags are those of the setting's old callers, not a combination of
    // the SPIF_ constants.
    SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, nullptr, 20);

    // Where the shell has no Active Desktop (or COM is not set up) the
    // registry and the system call above have already set the wallpaper.
    IActiveDesktop* desktop = nullptr;
    if (FAILED(CoCreateInstance(kActiveDesktop, nullptr, CLSCTX_INPROC_SERVER, kIActiveDesktop,
                                reinterpret_cast<void**>(&desktop))) ||
        !desktop)
        return;
    const std::wstring file = Wide(FileName);
    desktop->SetWallpaper(file.c_str(), 0);
    desktop->ApplyChanges(AD_APPLY_ALL);
    desktop->Release();
}

std::string WallpaperPath(const std::string& FileName)
{
    char folder[MAX_PATH + 1] = {};
    DWORD n = GetEnvironmentVariableA("windir", folder, sizeof folder);
    if (n == 0 || n >= sizeof folder)
        n = GetWindowsDirectoryA(folder, sizeof folder);
    if (n == 0 || n >= sizeof folder)
        throw Exception("The Windows folder is not known");
    std::string path(folder, n);
    if (path.back() != '\\')
        path += '\\';
    return path + FileName;
}
