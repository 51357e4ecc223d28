// The command line from GetCommandLineW, split by the shell's rules.
#include "forms/command_line_win.h"

#include "utf8names/utf8_names.h"

#include <windows.h>
#include <shellapi.h>

#include <vector>

namespace {

std::vector<std::string> Arguments()
{
    std::vector<std::string> args;
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!argv)
        return args;
    for (int i = 0; i < count; ++i)
        args.push_back(WideToUtf8(argv[i]));
    LocalFree(argv);
    return args;
}

std::string ModulePath()
{
    // The path may be longer than MAX_PATH; the call cuts it to the buffer.
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return std::string();
        if (n < path.size())
            return WideToUtf8(std::wstring(path.data(), n));
        path.resize(path.size() * 2);
    }
}

} // namespace

int ParamCount()
{
    const size_t n = Arguments().size();
    return n > 1 ? static_cast<int>(n - 1) : 0;
}

std::string ParamStr(int Index)
{
    if (Index == 0)
        return ModulePath();
    const std::vector<std::string> args = Arguments();
    return Index > 0 && static_cast<size_t>(Index) < args.size() ? args[static_cast<size_t>(Index)] : std::string();
}
