// The user's folders as the shell reports them, and the start-up folder rule.
#include "browser/definition.h"

#include "forms/command_line_win.h"
#include "forms/sysutils.h"
#include "utf8names/utf8_names.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <vector>

namespace Definition {

// Asks the system for the Pictures, Documents and temporary folders and derives the program's
// start-up folders from them. A folder that cannot be had comes back as "". FindStartFolders sets
// AppDir, TempDir, MyPicturesDir and CapturesDir, creates Captures when it is missing and answers
// whether it exists.
std::string MyPicturesFolder()
{
    LPITEMIDLIST pidl = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_MYPICTURES, &pidl)) || !pidl)
        return "";
    // SHGetPathFromIDListW writes up to MAX_PATH characters: a shorter buffer
    // could overflow.
    wchar_t path[MAX_PATH] = {};
    BOOL ok = SHGetPathFromIDListW(pidl, path);
    // The shell allocated the list and the caller owns it, so it is freed whether or not the path
    // was found.
    CoTaskMemFree(pidl);
    return ok ? IncludeTrailingBackslash(WideToUtf8(path)) : std::string();
}

std::string MyDocumentsFolder()
{
    wchar_t path[MAX_PATH + 1] = {};
    if (!SHGetSpecialFolderPathW(nullptr, path, CSIDL_PERSONAL, TRUE))
        return "";
    return IncludeTrailingBackslash(WideToUtf8(path));
}

std::string TempFolder()
{
    std::vector<wchar_t> path(MAX_PATH + 1);
    DWORD n = GetTempPathW(static_cast<DWORD>(path.size()), path.data());
    // On success GetTempPathW returns the length without the terminator, but the size needed with
    // it when the buffer is too small.
    if (n >= path.size()) {
        path.resize(n + 1);
        n = GetTempPathW(static_cast<DWORD>(path.size()), path.data());
    }
    return n > 0 && n < path.size() ? WideToUtf8(std::wstring(path.data(), n)) : std::string();
}

namespace {

bool ForceDirectories(std::string Path)
{
    while (!Path.empty() && (Path.back() == '\\' || Path.back() == '/'))
        Path.pop_back();
    if (Path.empty() || DirectoryExists(Path))
        return !Path.empty();
    size_t slash = Path.find_last_of("\\/");
    // The parent's answer is ignored: if it could not be made, CreateDirectoryW below fails too.
    if (slash != std::string::npos && slash > 0 && Path[slash - 1] != ':')
        ForceDirectories(Path.substr(0, slash));
    else if (slash != std::string::npos && slash > 0)
        ForceDirectories(Path.substr(0, slash + 1));
    return CreateDirectoryW(Utf8ToWide(Path).c_str(), nullptr) || DirectoryExists(Path);
}

} // namespace

bool FindStartFolders()
{
    return FindStartFolders(MyDocumentsFolder());
}

// DocumentsFolder must end in a backslash, as "Captures" is joined on directly: "C:\Docs" would
// give "C:\DocsCaptures".
bool FindStartFolders(const std::string& DocumentsFolder)
{
    const std::string exePath = ParamStr(0);
    // The + 1 keeps the backslash; without one in the path, npos + 1 wraps to 0 and AppDir is
    // empty.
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
