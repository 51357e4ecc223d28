// Names of the frame files.
#include "movie/movie_frames.h"

#include <cstdio>

namespace {

std::string Numbered(const char* stem, int number, const char* extension)
{
    char digits[16];
    // Three digits are a minimum width: 7 gives "007" and 1000 keeps all four. Up to 999 the names
    // therefore sort in frame order.
    std::snprintf(digits, sizeof digits, "%03d", number);
    return std::string(stem) + digits + extension;
}

} // namespace

std::string TemporaryFrameName(int number, const char* extension)
{
    return Numbered("temp", number, extension);
}

std::string SequenceFramePath(const std::string& folder, int number, const char* extension)
{
    return folder + "\\" + Numbered("render", number, extension);
}
