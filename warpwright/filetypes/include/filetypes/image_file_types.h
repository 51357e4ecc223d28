// The image file types that Warpwright opens and saves: one table drives the
// file dialog's filters, its default extensions and the documents' choice of
// format by extension.
#pragma once

#include <string>

// A row of the table; `format` is the raster library's format identifier.
struct ImageFileType {
    int format;
    bool canOpen;
    bool canSave;
    const char* description;
    const char* patterns;  // "*.ext" entries joined by ';'
};

// The "Supported files" row: the format follows the file's extension.
constexpr int kFormatByExtension = -1;
// Returned by the lookups for a format or row that does not exist.
constexpr int kNoImageFormat = -2;

// The whole table, in the order the dialogs list it.
const ImageFileType* ImageFileTypes();
int ImageFileTypeCount();

// Number of rows usable in one direction (11 for open, 10 for save).
int UsableImageFileTypeCount(bool forOpen);
// Position of a format among the rows usable in that direction, or -1.
int ImageFileTypeIndex(int format, bool forOpen);
// Format of the n-th usable row, or kNoImageFormat.
int ImageFileTypeFormat(int index, bool forOpen);
// The patterns of a format's row; "" for a format without a row.
const char* ImageFileTypePatterns(int format);
bool ImageFileTypeCanSave(int format);
// "description|patterns|...||" over the usable rows, the framework's form of
// a file dialog filter.
std::string ImageFileFilter(bool forOpen);
// The first extension of a format's patterns ("*.wbmp" gives "wbmp", "*.jpg;
// *.jpeg" gives "jpg"); "" for a format without a row.
std::string ImageFileDefaultExtension(int format);

// The text after the last '.' of a path's file name, lower-cased; "" when the
// name has no dot.
std::string FileExtensionOf(const std::string& path);
// The format whose patterns list this extension (any case), among the rows
// usable in that direction; kNoImageFormat when none does. The "Supported
// files" row is never the answer.
int ImageFormatFromExtension(const std::string& extension, bool forOpen);
// A dialog's chosen format made concrete: the "Supported files" row means the
// format of the path's extension.
int ResolveChosenImageFormat(int chosen, const std::string& path, bool forOpen);
