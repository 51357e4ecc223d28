// Shared set-up of the main window's Wine tests.
#include "main_window_test_support_win.h"

#include "testsupport/scratch.h"

#include "forms/bitmap.h"
#include "utf8names/utf8_names.h"

#include <cstdio>
#include <filesystem>

namespace mainwindow_test {

std::string ProgramFolder()
{
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    const std::string path = WideToUtf8(exe);
    return path.substr(0, path.find_last_of('\\') + 1);
}

std::string IniPath()
{
    return ProgramFolder() + "Pictarine.ini";
}

void RemoveIni()
{
    DeleteFileW(Utf8ToWide(IniPath()).c_str());
    RemoveDirectoryW(Utf8ToWide(IniPath()).c_str());
}

void WriteIni(const std::string& Text)
{
    RemoveIni();
    FILE* f = OpenUtf8File(IniPath(), "wb");
    std::fwrite(Text.data(), 1, Text.size(), f);
    std::fclose(f);
}

std::string MakePictureFolder(const std::string& Name, int Count)
{
    const std::filesystem::path folder = testsupport::ScratchFolder() / std::filesystem::u8path(Name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (int i = 0; i < Count; ++i) {
        TBitmap b;
        b.SetPixelFormat(pf24bit);
        b.SetSize(40, 30);
        char name[32];
        std::snprintf(name, sizeof(name), "pic%02d.bmp", i);
        b.SaveToFile((folder / name).u8string());
    }
    return folder.u8string();
}

void Pump()
{
    Application->ProcessMessages();
}

} // namespace mainwindow_test
