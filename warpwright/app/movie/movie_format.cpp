// The movie name rules and the per-format texts.
#include "movie/movie_format.h"

namespace {

struct FormatRow {
    const char* extension;        // recognised at the end of a name, upper-cased
    const char* appended;         // appended to a movie's name that lacks it
    const char* filter;           // the browse dialog's
    const char* defaultExtension; // the browse dialog's
    const char* frameExtension;   // the frame files written
};

const FormatRow kFormats[kMovieFormatCount] = {
    {".AVI", ".avi", "Avi Movie (*.Avi)|*.avi||", "avi", ""},
    {".GIF", ".gif", "Gif Movie (*.gif)|*.gif||", "gif", ".gif"},
    {".SWF", ".swf", "Swf File (*.swf)|*.swf||", "swf", ".jpg"},
    {".BMP", "", "Bmp File (*.bmp)|*.bmp||", "bmp", ".bmp"},
    {".JPG", "", "Jpg File (*.jpg)|*.jpg||", "jpg", ".jpg"},
    {".GIF", "", "Gif File (*.gif)|*.gif||", "gif", ".gif"},
};

bool KnownFormat(int format)
{
    return format >= 0 && format < kMovieFormatCount;
}

std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool EndsWith(const std::string& s, const std::string& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

} // namespace

std::string AviWritingName(const std::string& target)
{
    return target + ".saving.avi";
}

bool IsSequenceFormat(int format)
{
    return format == MOVIE_BMP_SEQUENCE || format == MOVIE_JPEG_SEQUENCE || format == MOVIE_GIF_SEQUENCE;
}

bool MovieNameForFormat(const std::string& entered, int format, std::string& stored)
{
    if (!KnownFormat(format) || entered.empty() || entered.size() > kMaxMovieNameChars)
        return false;
    const std::string upper = Upper(entered);
    const std::string extension = kFormats[format].extension;
    if (IsSequenceFormat(format)) {
        stored = EndsWith(upper, extension) ? upper.substr(0, upper.size() - extension.size()) : upper;
        return !stored.empty();
    }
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
