// The user's folders as the shell reports them, and the start-up folder rule.
#include "browser/definition.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

namespace Definition {

std::string MyPicturesFolder()
{
    LPITEMIDLIST pidl = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_MYPICTURES, &pidl)) || !pidl)
        return "";
    // SHGetPathFromIDListA writes up to MAX_PATH characters: a shorter buffer
    // could overflow.
    char path[MAX_PATH] = {};
    BOOL ok = SHGetPathFromIDListA(pidl, path);
    CoTaskMemFree(pidl);
    return ok ? IncludeTrailingBackslash(path) : std::string();
}

std::string MyDocumentsFolder()
{
    char path[MAX_PATH + 1] = {};
    if (!SHGetSpecialFolderPathA(nullptr, path, CSIDL_PERSONAL, TRUE))
        return "";
    return IncludeTrailingBackslash(path);
}

std::string TempFolder()
{
    char path[1024] = {};
    DWORD n = GetTempPathA(sizeof(path), path);
    return n > 0 && n < sizeof(path) ? std::string(path, n) : std::string();
}

namespace {

bool DirectoryExists(const std::string& Path)
{
    DWORD a = GetFileAttributesA(Path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool ForceDirectories(std::string Path)
{
    while (!Path.empty() && (Path.back() == '\\' || Path.back() == '/'))
        Path.pop_back();
    if (Path.empty() || DirectoryExists(Path))
        return !Path.empty();
    size_t slash = Path.find_last_of("\\/");
    if (slash != std::string::npos && slash > 0 && Path[slash - 1] != ':')
        ForceDirectories(Path.substr(0, slash));
    else if (slash != std::string::npos && slash > 0)
        ForceDirectories(Path.substr(0, slash + 1));
    return CreateDirectoryA(Path.c_str(), nullptr) || DirectoryExists(Path);
}

} // namespace

bool FindStartFolders()
{
    return FindStartFolders(MyDocumentsFolder());
}

bool FindStartFolders(const std::string& DocumentsFolder)
{
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string exePath = exe;
    AppDir = exePath.substr(0, exePath.find_last_of('\\') + 1);
    TempDir = TempFolder();
    MyPicturesDir = MyPicturesFolder();
    // Without a Documents folder, Captures goes beside the program rather
    // than wherever the program happened to be started from.
    CapturesDir = (DocumentsFolder.empty() ? AppDir : DocumentsFolder) + "Captures";
    if (!DirectoryExists(CapturesDir))
        ForceDirectories(CapturesDir);
    return DirectoryExists(CapturesDir);
}

} // namespace Definition
