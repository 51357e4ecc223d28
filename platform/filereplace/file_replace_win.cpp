// Saving over a file on Windows: the name is followed to the file it leads
// to, and ReplaceFile gives the new file the old one's attributes, security
// and creation time.
#include "filereplace/file_replace.h"

#include <windows.h>

#include <vector>

namespace {

// Handle-based queries that have a narrow and a wide form.
DWORD FinalPathOf(HANDLE file, char* buffer, DWORD size)
{
    return GetFinalPathNameByHandleA(file, buffer, size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
}
DWORD FinalPathOf(HANDLE file, wchar_t* buffer, DWORD size)
{
    return GetFinalPathNameByHandleW(file, buffer, size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
}
HANDLE OpenForQuery(const char* path)
{
    return CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}
HANDLE OpenForQuery(const wchar_t* path)
{
    return CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}
BOOL Replace(const char* target, const char* temp)
{
    return ReplaceFileA(target, temp, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
}
BOOL Replace(const wchar_t* target, const wchar_t* temp)
{
    return ReplaceFileW(target, temp, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
}
BOOL Move(const char* temp, const char* target)
{
    return MoveFileExA(temp, target, MOVEFILE_REPLACE_EXISTING);
}
BOOL Move(const wchar_t* temp, const wchar_t* target)
{
    return MoveFileExW(temp, target, MOVEFILE_REPLACE_EXISTING);
}
DWORD AttributesOf(const char* path)
{
    return GetFileAttributesA(path);
}
DWORD AttributesOf(const wchar_t* path)
{
    return GetFileAttributesW(path);
}

template <class Char>
SaveTarget<Char> Resolve(const Char* path)
{
    SaveTarget<Char> target = {path, false};
    HANDLE file = OpenForQuery(path);
    if (file == INVALID_HANDLE_VALUE)
        return target; // no file yet: it is made here
    if (GetFileType(file) != FILE_TYPE_DISK) {
        target.inPlace = true; // a device or a pipe
    } else {
        std::vector<Char> final(MAX_PATH);
        DWORD n = FinalPathOf(file, final.data(), static_cast<DWORD>(final.size()));
        if (n >= final.size()) {
            final.resize(n + 1);
            n = FinalPathOf(file, final.data(), static_cast<DWORD>(final.size()));
        }
        if (n > 0 && n < final.size()) {
            // "\\?\C:\..." names the same file; the plain form suits both APIs.
            const Char* name = final.data();
            if (n > 4 && name[0] == '\\' && name[1] == '\\' && name[2] == '?' && name[3] == '\\' && name[5] == ':')
                name += 4;
            target.path = name;
        }
    }
    CloseHandle(file);
    return target;
}

BOOL SetAttributes(const char* path, DWORD attributes)
{
    return SetFileAttributesA(path, attributes);
}
BOOL SetAttributes(const wchar_t* path, DWORD attributes)
{
    return SetFileAttributesW(path, attributes);
}

template <class Char>
bool ReplaceWith(const Char* temp, const Char* target)
{
    const DWORD old = AttributesOf(target);
    if (old == INVALID_FILE_ATTRIBUTES)
        return Move(temp, target) != 0; // nothing to keep
    if (old & FILE_ATTRIBUTE_DIRECTORY)
        return false; // a folder of that name is never replaced (Wine's ReplaceFile would move it aside)
    if (!Replace(target, temp))
        return false;
    // ReplaceFile keeps the attributes; implementations that do not (Wine)
    // are helped with the ones a program may set.
    const DWORD kept = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED |
                       FILE_ATTRIBUTE_SYSTEM;
    const DWORD now = AttributesOf(target);
    if (now != INVALID_FILE_ATTRIBUTES && (now & kept) != (old & kept)) {
        const DWORD wanted = (now & ~kept & ~FILE_ATTRIBUTE_NORMAL) | (old & kept);
        SetAttributes(target, wanted ? wanted : FILE_ATTRIBUTE_NORMAL);
    }
    return true;
}

} // namespace

SaveTarget<char> ResolveSaveTarget(const char* path)
{
    return Resolve(path);
}

SaveTarget<wchar_t> ResolveSaveTarget(const wchar_t* path)
{
    return Resolve(path);
}

bool ReplaceWithFinished(const char* temp, const char* target)
{
    return ReplaceWith(temp, target);
}

bool ReplaceWithFinished(const wchar_t* temp, const wchar_t* target)
{
    return ReplaceWith(temp, target);
}
