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
    std::fputs(::GetCommandLineA(), file);
    std::fclose(file);
    // Appears whole: the test waits for this name.
    return ::MoveFileExA(partial.c_str(), out.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
