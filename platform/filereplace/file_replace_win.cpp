// Saving over a file on Windows: the name is followed to the file it leads
// to, and ReplaceFile gives the new file the old one's attributes, security
// and creation time. Narrow names are UTF-8, handed on in their wide form.
#include "filereplace/file_replace.h"

#include "utf8names/utf8_names.h"

#include <windows.h>

#include <vector>

namespace {

DWORD FinalPathOf(HANDLE file, wchar_t* buffer, DWORD size)
{
    return GetFinalPathNameByHandleW(file, buffer, size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
}
HANDLE OpenForQuery(const wchar_t* path)
{
    return CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

SaveTarget<wchar_t> Resolve(const wchar_t* path)
{
    SaveTarget<wchar_t> target = {path, false};
    HANDLE file = OpenForQuery(path);
    if (file == INVALID_HANDLE_VALUE)
        return target; // no file yet: it is made here
    if (GetFileType(file) != FILE_TYPE_DISK) {
        target.inPlace = true; // a device or a pipe
    } else {
        std::vector<wchar_t> final(MAX_PATH);
        DWORD n = FinalPathOf(file, final.data(), static_cast<DWORD>(final.size()));
        if (n >= final.size()) {
            final.resize(n + 1);
            n = FinalPathOf(file, final.data(), static_cast<DWORD>(final.size()));
        }
        if (n > 0 && n < final.size()) {
            // "\\?\C:\..." names the same file; callers keep and show the plain form.
            const wchar_t* name = final.data();
            if (n > 4 && name[0] == '\\' && name[1] == '\\' && name[2] == '?' && name[3] == '\\' && name[5] == ':')
                name += 4;
            target.path = name;
        }
    }
    CloseHandle(file);
    return target;
}

bool ReplaceWith(const wchar_t* temp, const wchar_t* target)
{
    const DWORD old = GetFileAttributesW(target);
    if (old == INVALID_FILE_ATTRIBUTES)
        return MoveFileExW(temp, target, MOVEFILE_REPLACE_EXISTING) != 0; // nothing to keep
    if (old & FILE_ATTRIBUTE_DIRECTORY)
        return false; // a folder of that name is never replaced (Wine's ReplaceFile would move it aside)
    if (!ReplaceFileW(target, temp, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return false;
    // ReplaceFile keeps the attributes; implementations that do not (Wine)
    // are helped with the ones a program may set.
    const DWORD kept = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED |
                       FILE_ATTRIBUTE_SYSTEM;
    const DWORD now = GetFileAttributesW(target);
    if (now != INVALID_FILE_ATTRIBUTES && (now & kept) != (old & kept)) {
        const DWORD wanted = (now & ~kept & ~FILE_ATTRIBUTE_NORMAL) | (old & kept);
        SetFileAttributesW(target, wanted ? wanted : FILE_ATTRIBUTE_NORMAL);
    }
    return true;
}

} // namespace

SaveTarget<char> ResolveSaveTarget(const char* path)
{
    const SaveTarget<wchar_t> wide = Resolve(Utf8ToWide(path).c_str());
    return {WideToUtf8(wide.path), wide.inPlace};
}

SaveTarget<wchar_t> ResolveSaveTarget(const wchar_t* path)
{
    return Resolve(path);
}

bool ReplaceWithFinished(const char* temp, const char* target)
{
    return ReplaceWith(Utf8ToWide(temp).c_str(), Utf8ToWide(target).c_str());
}

bool ReplaceWithFinished(const wchar_t* temp, const wchar_t* target)
{
    return ReplaceWith(temp, target);
}
