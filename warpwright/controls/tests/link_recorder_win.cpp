// Stands in for a browser in the link label's tests: writes the command line
// it was started with to a file beside itself (its own path plus ".txt").
#include <windows.h>

#include <cstdio>
#include <string>

int main()
{
    char path[MAX_PATH] = "";
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return 1;
    const std::string out = std::string(path) + ".txt";
    const std::string partial = out + ".part";
    FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file)
        return 1;
    // As UTF-8 of the wide command line: a link in any script is kept whole.
    const wchar_t* line = ::GetCommandLineW();
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(bytes > 0 ? size_t(bytes) : 1, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, line, -1, &utf8[0], bytes, nullptr, nullptr);
    std::fputs(utf8.c_str(), file);
    std::fclose(file);
    // Appears whole: the test waits for this name.
    return ::MoveFileExA(partial.c_str(), out.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
