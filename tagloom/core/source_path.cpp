// Path classification for ReadImage.
#include "tagloom/source_path.h"

#include <cctype>

namespace tagloom {

namespace {

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Turns the rest of a "file:" URL into a Windows path. Only "%20" is decoded:
// that is all the browser ever produced.
std::string FileUrlToPath(const std::string& url)
{
    size_t i = 5; // after "file:"
    while (i < url.size() && url[i] == '/')
        ++i;
    std::string path;
    for (; i < url.size(); ++i) {
        if (url[i] == '/')
            path += '\\';
        else if (url.compare(i, 3, "%20") == 0) {
            path += ' ';
            i += 2;
        } else
            path += url[i];
    }
    return path;
}

} // namespace

SourcePath ClassifySourcePath(const std::string& ansiPath)
{
    if (ansiPath.size() <= 3)
        return {SourceKind::TooShort, ansiPath};
    std::string head = ansiPath.substr(0, 8);
    for (char& c : head)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* scheme : {"http:", "ftp:", "gopher:", "https:"}) {
        if (StartsWith(head, scheme))
            return {SourceKind::Internet, ansiPath};
    }
    if (StartsWith(head, "file:"))
        return {SourceKind::LocalFile, FileUrlToPath(ansiPath)};
    return {SourceKind::LocalFile, ansiPath};
}

} // namespace tagloom
