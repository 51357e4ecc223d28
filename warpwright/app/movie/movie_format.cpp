// The movie name rules and the per-format texts.
#include "movie/movie_format.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

// The extension is held in upper case because it is compared with an already upper-cased name.
struct FormatRow {
    const char* extension;        // recognised at the end of a name, upper-cased
    const char* appended;         // appended to a movie's name that lacks it
    const char* filter;           // the browse dialog's
    const char* defaultExtension; // the browse dialog's
    const char* frameExtension;   // the frame files written
};

// Indexed directly by the MovieFormat value, so the rows must stay in the enum's order. The
// sequences append nothing, since their stored name is a folder.
const FormatRow kFormats[kMovieFormatCount] = {
    {".AVI", ".avi", "Avi Movie (*.Avi)|*.avi||", "avi", ""},
    {".GIF", ".gif", "Gif Movie (*.gif)|*.gif||", "gif", ".gif"},
    {".SWF", ".swf", "Swf File (*.swf)|*.swf||", "swf", ".jpg"},
    {".BMP", "", "Bmp File (*.bmp)|*.bmp||", "bmp", ".bmp"},
    {".JPG", "", "Jpg File (*.jpg)|*.jpg||", "jpg", ".jpg"},
    {".GIF", "", "Gif File (*.gif)|*.gif||", "gif", ".gif"},
};

// Characters of a UTF-8 name, not bytes.
size_t CharacterCount(const std::string& text)
{
    size_t n = 0;
    // Bytes of the form 10xxxxxx continue a character and are skipped, so a two-byte letter such
    // as C3 A9 counts once.
    for (char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Guards every index into kFormats, as the format arrives as a plain int.
bool KnownFormat(int format)
{
    return format >= 0 && format < kMovieFormatCount;
}

// Changes only ASCII letters. Bytes of multi-byte characters are 0x80 or above and pass through,
// so the length stays the same.
std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool EndsWith(const std::string& s, const std::string& end)
{
    // The size test comes first, because the unsigned subtraction would wrap for a name shorter
    // than the ending.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool HasDrive(const std::string& path)
{
    return path.size() >= 2 && IsLetter(path[0]) && path[1] == ':';
}

bool IsShare(const std::string& path)
{
    return path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
}

// "C:" of "C:\x", "\\server\share" of "\\server\share\x"; empty otherwise.
std::string RootOf(const std::string& folder)
{
    if (HasDrive(folder))
        return folder.substr(0, 2);
    if (!IsShare(folder))
        return std::string();
    size_t end = 2;
    // Walks over the server, its separator and then the share: "\\server\share\x" stops before
    // "\x". A folder that ends early is returned whole.
    for (int part = 0; part < 2 && end < folder.size(); ++part) {
        while (end < folder.size() && !IsSeparator(folder[end]))
            ++end;
        if (part == 0 && end < folder.size())
            ++end;
    }
    return folder.substr(0, end);
}

std::string Joined(std::string folder, const std::string& name)
{
    // Trailing separators go first, so "C:\" and "a.avi" give "C:\a.avi" with a single backslash.
    while (!folder.empty() && IsSeparator(folder.back()))
        folder.pop_back();
    return folder + "\\" + name;
}

} // namespace

std::string MovieFullPath(const std::string& stored, const std::string& folder)
{
    if (folder.empty() || stored.empty() || IsShare(stored))
        return stored;
    if (HasDrive(stored)) {
        if (stored.size() > 2 && IsSeparator(stored[2]))
            return stored;
        // "D:name" is relative to a current folder of drive D: the folder's,
        // when it is on that drive, else the drive's root.
        const std::string root = RootOf(folder);
        // Drive letters are compared without regard to case. With "D:a.avi", the folder "d:\work"
        // gives "d:\work\a.avi", while "C:\work" gives "D:\a.avi".
        const bool sameDrive = HasDrive(root) && Upper(root) == Upper(stored.substr(0, 2));
        return sameDrive ? Joined(folder, stored.substr(2)) : stored.substr(0, 2) + "\\" + stored.substr(2);
    }
    if (IsSeparator(stored[0])) {
        // "\a.avi" with the folder "C:\work" becomes "C:\a.avi"; a folder without drive or share
        // leaves the name unchanged.
        const std::string root = RootOf(folder);
        return root.empty() ? stored : root + stored;
    }
    return Joined(folder, stored);
}

std::string MovieFolderFor(const std::string& projectPath, const std::string& documentsFolder)
{
    const size_t slash = projectPath.find_last_of("\\/");
    if (slash == std::string::npos)
        return documentsFolder;
    // "C:\proj.mor" lies in "C:\", not in "C:".
    return projectPath.substr(0, slash == 2 && HasDrive(projectPath) ? 3 : slash);
}

std::string AviWritingName(const std::string& target)
{
    const size_t slash = target.find_last_of("\\/");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // Only the file part is tested and replaced; the folder part is kept as it is, even outside
    // ASCII.
    const bool asciiName = std::all_of(target.begin() + static_cast<std::ptrdiff_t>(nameStart), target.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (asciiName)
        return target + ".saving.avi";
    // FNV-1a over the whole name: two movies written side by side into one
    // folder get two names.
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : target) {
        // The cast keeps bytes of 0x80 and above from being sign-extended into the upper bits of
        // the hash. The multiplication wraps modulo 2^64.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char name[40];
    std::snprintf(name, sizeof name, "movie-%016llx", static_cast<unsigned long long>(hash));
    return target.substr(0, nameStart) + name + ".saving.avi";
}

bool IsSequenceFormat(int format)
{
    return format == MOVIE_BMP_SEQUENCE || format == MOVIE_JPEG_SEQUENCE || format == MOVIE_GIF_SEQUENCE;
}

bool MovieNameForFormat(const std::string& entered, int format, std::string& stored)
{
    // The length is checked on the name as entered, before an extension is added or removed.
    if (!KnownFormat(format) || entered.empty() || CharacterCount(entered) > kMaxMovieNameChars)
        return false;
    const std::string upper = Upper(entered);
    const std::string extension = kFormats[format].extension;
    if (IsSequenceFormat(format)) {
        // "clip.bmp" gives the folder "CLIP". A bare ".bmp" leaves nothing and is refused, though
        // stored has been overwritten by then.
        stored = EndsWith(upper, extension) ? upper.substr(0, upper.size() - extension.size()) : upper;
        return !stored.empty();
    }
    // The appended extension stays in lower case: "clip" becomes "CLIP.avi", but "clip.avi"
    // becomes "CLIP.AVI".
    stored = EndsWith(upper, extension) ? upper : upper + kFormats[format].appended;
    return true;
}

const char* MovieBrowseFilter(int format)
{
    return KnownFormat(format) ? kFormats[format].filter : "";
}

const char* MovieBrowseDefaultExtension(int format)
{
    return KnownFormat(format) ? kFormats[format].defaultExtension : "";
}

const char* MovieFrameExtension(int format)
{
    return KnownFormat(format) ? kFormats[format].frameExtension : "";
}
