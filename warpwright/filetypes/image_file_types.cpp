// The file-type table and its lookups.
#include "filetypes/image_file_types.h"

#include <cctype>
#include <cstring>
#include <iterator>

namespace {

// Answers questions about image file types by scanning one constant table in row order. Positions
// count just the rows usable in the asked direction, so an index has meaning only with the forOpen
// value it was made for. Row order sets those positions and decides which row wins when an
// extension is looked up. A dialog's choice becomes a format directly or, for the
// kFormatByExtension row, through the path's extension.
const ImageFileType kTypes[] = {
    // Only what a codec reads: JPEG 2000 and JBIG files would be offered
    // and then fail to open.
    {kFormatByExtension, true, true, "Supported files",
     "*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.ico;*.tif;*.tiff;*.tga;*.pcx;*.wbmp;*.wmf;*.emf"},
    {0, true, true, "BMP files", "*.bmp"},
    {1, true, true, "GIF files", "*.gif"},
    {2, true, true, "JPG files", "*.jpg;*.jpeg"},
    {3, true, true, "PNG files", "*.png"},
    {4, true, true, "ICO files", "*.ico"},
    {5, true, true, "TIF files", "*.tif;*.tiff"},
    {6, true, true, "TGA files", "*.tga"},
    {7, true, true, "PCX files", "*.pcx"},
    {8, true, true, "WBMP files", "*.wbmp"},
    {9, true, false, "WMF EMF files", "*.wmf;*.emf"},
};

bool Usable(const ImageFileType& type, bool forOpen) { return forOpen ? type.canOpen : type.canSave; }

const ImageFileType* RowOf(int format)
{
    for (const ImageFileType& type : kTypes) {
        if (type.format == format) {
            return &type;
        }
    }
    return nullptr;
}

std::string Lower(std::string text)
{
    for (char& c : text) {
        // std::tolower is undefined for negative values other than EOF, which a signed char gives
        // for bytes above 127, hence the cast.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Whether "*.ext" appears among the ';'-separated patterns.
bool PatternsList(const char* patterns, const std::string& extension)
{
    // Whole patterns are compared, so "jp" does not match "*.jpg"; the extension must come in
    // lower case, as only the pattern is lowered here.
    const std::string wanted = "*." + extension;
    const char* p = patterns;
    while (*p) {
        const char* end = std::strchr(p, ';');
        const size_t length = end ? static_cast<size_t>(end - p) : std::strlen(p);
        if (Lower(std::string(p, length)) == wanted) {
            return true;
        }
        // Steps over a ';' only if there is one; after the last pattern p lands on the terminating
        // zero.
        p += length + (end ? 1 : 0);
    }
    return false;
}

} // namespace

const ImageFileType* ImageFileTypes() { return kTypes; }

int ImageFileTypeCount() { return static_cast<int>(std::size(kTypes)); }

int UsableImageFileTypeCount(bool forOpen)
{
    int count = 0;
    for (const ImageFileType& type : kTypes) {
        count += Usable(type, forOpen) ? 1 : 0;
    }
    return count;
}

int ImageFileTypeIndex(int format, bool forOpen)
{
    int index = 0;
    for (const ImageFileType& type : kTypes) {
        if (!Usable(type, forOpen)) {
            continue;
        }
        if (type.format == format) {
            return index;
        }
        ++index;
    }
    return -1;
}

int ImageFileTypeFormat(int index, bool forOpen)
{
    if (index < 0) {
        return kNoImageFormat;
    }
    for (const ImageFileType& type : kTypes) {
        // The && keeps unusable rows from using up the index. For saving, index 10 outlasts the
        // ten usable rows and falls through to kNoImageFormat.
        if (Usable(type, forOpen) && index-- == 0) {
            return type.format;
        }
    }
    return kNoImageFormat;
}

const char* ImageFileTypePatterns(int format)
{
    const ImageFileType* row = RowOf(format);
    return row ? row->patterns : "";
}

bool ImageFileTypeCanSave(int format)
{
    const ImageFileType* row = RowOf(format);
    return row && row->canSave;
}

std::string ImageFileFilter(bool forOpen)
{
    std::string filter;
    for (const ImageFileType& type : kTypes) {
        if (Usable(type, forOpen)) {
            filter += type.description;
            filter += '|';
            filter += type.patterns;
            filter += '|';
        }
    }
    // Each row already ended in '|', so this one makes the closing double bar.
    return filter + '|';
}

std::string ImageFileDefaultExtension(int format)
{
    // The text from "*." to the first ';': taking a fixed three characters
    // would turn "*.wbmp" into "wbm", which no format accepts.
    const std::string patterns = ImageFileTypePatterns(format);
    if (patterns.compare(0, 2, "*.") != 0) {
        return "";
    }
    // In "*.jpg;*.jpeg" the ';' is at 5, so 5 - 2 = 3 characters from position 2 give "jpg".
    return patterns.substr(2, patterns.find(';') == std::string::npos ? std::string::npos : patterns.find(';') - 2);
}

std::string FileExtensionOf(const std::string& path)
{
    // Only the file name counts: a dot in a folder name is no extension.
    const size_t nameStart = path.find_last_of("\\/:");
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (nameStart != std::string::npos && dot < nameStart)) {
        return "";
    }
    return Lower(path.substr(dot + 1));
}

int ImageFormatFromExtension(const std::string& extension, bool forOpen)
{
    if (extension.empty()) {
        return kNoImageFormat;
    }
    const std::string lower = Lower(extension);
    for (const ImageFileType& type : kTypes) {
        // The first row must be passed over: it can save and lists "*.wmf", so it would answer for
        // a format that cannot be saved.
        if (type.format != kFormatByExtension && Usable(type, forOpen) && PatternsList(type.patterns, lower)) {
            return type.format;
        }
    }
    return kNoImageFormat;
}

int ResolveChosenImageFormat(int chosen, const std::string& path, bool forOpen)
{
    if (chosen == kFormatByExtension) {
        return ImageFormatFromExtension(FileExtensionOf(path), forOpen);
    }
    // A concrete choice is returned unchanged, whatever the path's extension says.
    return chosen;
}
