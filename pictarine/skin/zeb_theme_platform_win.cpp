// What a theme component asks of the platform: the folder of the program's
// file (UTF-8, with its "\"), and whether a component is a form.
#include "skin/zeb_file_theme.h"

#include "forms/form_win.h"
#include "forms/sysutils.h"

#include <windows.h>

#include <vector>

std::string ProgramFolderOfProcess()
{
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return std::string();
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2); // a long path cut short: ask again
    }
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0,
                                          nullptr, nullptr);
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), utf8.data(), bytes, nullptr, nullptr);
    return ExtractFilePath(utf8);
}

bool IsFormComponent(const TComponent* C)
{
    return dynamic_cast<const TForm*>(C) != nullptr;
}
