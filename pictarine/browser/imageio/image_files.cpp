// The extension table, the format groups and the pre-shrink factor.
#include "imageio/image_files.h"

#include "image_formats.h"

#include <cctype>
#include <cstring>

namespace {

// In the order the extensions are recognised; no two can match one name.
// The readers join through their registration (image_readers.h).
const TImageFileFormat kFormats[] = {
    {"JPG", 5, TLoaderKind::Jpeg},      {"JPE", 5, TLoaderKind::Jpeg},      {"JPEG", 5, TLoaderKind::Jpeg},
    {"BMP", 14, TLoaderKind::Bitmap},   {"DIB", 14, TLoaderKind::Bitmap},   {"RLE", 14, TLoaderKind::Bitmap},
    {"ICO", 4, TLoaderKind::Icon},      {"WMF", 1, TLoaderKind::Metafile},  {"EMF", 1, TLoaderKind::Metafile},
    {"TGA", 12, TLoaderKind::Reader},   {"WIN", 12, TLoaderKind::Reader},   {"VST", 12, TLoaderKind::Reader},
    {"VDA", 12, TLoaderKind::Reader},   {"ICB", 12, TLoaderKind::Reader},   {"TIF", 13, TLoaderKind::Reader},
    {"TIFF", 13, TLoaderKind::Reader},  {"PCX", 7, TLoaderKind::Reader},    {"PCC", 7, TLoaderKind::Reader},
    {"PSD", 10, TLoaderKind::Reader},   {"PDD", 10, TLoaderKind::Reader},   {"RPF", 11, TLoaderKind::Reader},
    {"RLA", 11, TLoaderKind::Reader},   {"PPM", 9, TLoaderKind::Reader},    {"PGM", 9, TLoaderKind::Reader},
    {"PBM", 9, TLoaderKind::Reader},    {"PIC", 8, TLoaderKind::Reader},    {"CEL", 8, TLoaderKind::Reader},
    {"PCD", 6, TLoaderKind::Reader},    {"GIF", 3, TLoaderKind::Gif},       {"CUT", 2, TLoaderKind::Reader},
};

} // namespace

// The match is exact and case-sensitive, so "jpg" or ".JPG" finds nothing. The result points into
// the constant table: it stays valid for the whole run and must not be freed.
const TImageFileFormat* FindImageFileFormat(const std::string& Ext)
{
    for (const auto& f : kFormats)
        if (Ext == f.Ext)
            return &f;
    return nullptr;
}

// Compares the end of the name with each extension plus its dot, ignoring case, and returns the
// table's upper-case spelling. For "photo.jpeg", "JPG" and "JPE" look at "JPEG", which has no
// leading dot; "JPEG" looks at ".JPEG" and matches.
std::string ExtractImageExt(const std::string& FileName)
{
    for (const auto& f : kFormats) {
        const size_t n = std::strlen(f.Ext) + 1; // with the dot
        if (FileName.size() < n)
            continue;
        std::string tail = FileName.substr(FileName.size() - n);
        for (char& ch : tail)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (tail[0] == '.' && tail.compare(1, std::string::npos, f.Ext) == 0)
            return f.Ext;
    }
    return "";
}

bool IsSupportedImageFile(const std::string& FileName)
{
    return !ExtractImageExt(FileName).empty();
}

uint8_t ImageFormatIndex(const std::string& Ext)
{
    const TImageFileFormat* f = FindImageFileFormat(Ext);
    return f ? f->FormatIndex : 0;
}

// Picks a whole-number reduction that leaves at least one side no smaller than the box, so the
// final resampling does the rest. For 1000 x 700 in 160 x 120, four times the box is 640 x 480,
// too small, and eight times is 1280 x 960, enough, so the factor is 4.
uint8_t PreShrinkFactor(int32_t Width, int32_t Height, int32_t BoxWidth, int32_t BoxHeight)
{
    // Widened to 64 bits so that eight times a large box cannot overflow.
    const int64_t w = Width, h = Height, bw = BoxWidth, bh = BoxHeight;
    if (w <= 2 * bw && h <= 2 * bh)
        return 1;
    if (w <= 4 * bw && h <= 4 * bh)
        return 2;
    if (w > 8 * bw || h > 8 * bh)
        return 8;
    return 4;
}
