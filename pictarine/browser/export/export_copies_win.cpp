// The export's folders and copies, through the wide calls.
#include "export/export_copies_win.h"

#include "forms/exceptions.h"
#include "utf8names/utf8_names.h"

#include <windows.h>

namespace {

// Makes an export's folders and copies on disk, turning UTF-8 names into wide ones at each system
// call. ForceExportFolder climbs to the nearest folder that exists and creates the missing ones on
// its way back; RunExport calls it for the base and again before each copy, so CopyFileW finds its
// target folder in place.
bool IsFolder(const std::wstring& Path)
{
    const DWORD a = GetFileAttributesW(Path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

bool ForceExportFolder(const std::string& Folder)
{
    std::wstring path = Utf8ToWide(Folder);
    // With a trailing separator left on, the cut below would fall at the end of the path and not
    // before its last name.
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/'))
        path.pop_back();
    if (path.empty())
        return false;
    if (IsFolder(path))
        return true;
    // The parent first; a drive ("C:") or a share's root that is not there
    // ends the walk.
    const size_t cut = path.find_last_of(L"\\/");
    if (cut != std::wstring::npos && cut > 0 && path[cut - 1] != L':' && path[cut - 1] != L'\\' &&
        !ForceExportFolder(WideToUtf8(path.substr(0, cut))))
        return false;
    return CreateDirectoryW(path.c_str(), nullptr) || IsFolder(path);
}

std::vector<std::string> RunExport(const std::string& Base, const std::vector<TExportCopy>& Plan)
{
    if (!ForceExportFolder(Base))
        throw Exception(kExportBadPath);
    std::vector<std::string> failed;
    for (const TExportCopy& c : Plan) {
        if (!ForceExportFolder(c.Folder))
            throw Exception(kExportBadPath);
        if (!CopyFileW(Utf8ToWide(c.Source).c_str(), Utf8ToWide(c.Target).c_str(), FALSE))
            failed.push_back(c.Source);
    }
    return failed;
}
