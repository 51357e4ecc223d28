// The file-type table: its rows per direction, lookups, filters, default
// extensions and the choice of format by extension.
#include "filetypes/image_file_types.h"

#include <gtest/gtest.h>

namespace {

// Holds the file-type table and its lookups to literal expected values, so a change in row order,
// patterns or usable directions shows up here. The larger tests loop over small tables of inputs
// and results, with SCOPED_TRACE naming the row that failed. A new table row shifts counts,
// positions and filter texts together, so those expectations have to change with it.
TEST(ImageFileTypes, RowsPerDirection)
{
    EXPECT_EQ(ImageFileTypeCount(), 11);
    EXPECT_EQ(UsableImageFileTypeCount(true), 11);
    EXPECT_EQ(UsableImageFileTypeCount(false), 10);
}

TEST(ImageFileTypes, Lookups)
{
    struct Row {
        int format;
        int openIndex;
        int saveIndex;
        const char* patterns;
        bool canSave;
    };
    // Format -1 is a real row at position 0, while -1 as a position means the format is not
    // listed. Format 9 shows the difference between directions: position 10 for opening, none for
    // saving. Formats 10 and -2 have no row at all.
    const Row rows[] = {
        {-1, 0, 0, "*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.ico;*.tif;*.tiff;*.tga;*.pcx;*.wbmp;*.wmf;*.emf",
         true},
        {0, 1, 1, "*.bmp", true},        {1, 2, 2, "*.gif", true},   {2, 3, 3, "*.jpg;*.jpeg", true},
        {3, 4, 4, "*.png", true},        {4, 5, 5, "*.ico", true},   {5, 6, 6, "*.tif;*.tiff", true},
        {6, 7, 7, "*.tga", true},        {7, 8, 8, "*.pcx", true},   {8, 9, 9, "*.wbmp", true},
        {9, 10, -1, "*.wmf;*.emf", false}, {10, -1, -1, "", false}, {-2, -1, -1, "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.format);
        EXPECT_EQ(ImageFileTypeIndex(row.format, true), row.openIndex);
        EXPECT_EQ(ImageFileTypeIndex(row.format, false), row.saveIndex);
        EXPECT_STREQ(ImageFileTypePatterns(row.format), row.patterns);
        EXPECT_EQ(ImageFileTypeCanSave(row.format), row.canSave);
        // Position and format must lead back to each other, which can be checked only where a
        // position exists.
        if (row.openIndex >= 0) {
            EXPECT_EQ(ImageFileTypeFormat(row.openIndex, true), row.format);
        }
        if (row.saveIndex >= 0) {
            EXPECT_EQ(ImageFileTypeFormat(row.saveIndex, false), row.format);
        }
    }
    // One step outside the ranges: positions run from 0 to 10 for opening and from 0 to 9 for
    // saving.
    EXPECT_EQ(ImageFileTypeFormat(-1, true), kNoImageFormat);
    EXPECT_EQ(ImageFileTypeFormat(11, true), kNoImageFormat);
    EXPECT_EQ(ImageFileTypeFormat(10, false), kNoImageFormat);
}

TEST(ImageFileTypes, Filters)
{
    // Both filters share the rows up to WBMP. Saving then needs just the closing bar, while
    // opening adds its eleventh row first.
    const std::string common =
        "Supported files|*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.ico;*.tif;*.tiff;*.tga;*.pcx;*.wbmp;*.wmf;*.emf"
        "|BMP files|*.bmp|GIF files|*.gif|JPG files|*.jpg;*.jpeg|PNG files|*.png|ICO files|*.ico|TIF files|"
        "*.tif;*.tiff|TGA files|*.tga|PCX files|*.pcx|WBMP files|*.wbmp|";
    EXPECT_EQ(ImageFileFilter(false), common + "|");
    EXPECT_EQ(ImageFileFilter(true), common + "WMF EMF files|*.wmf;*.emf||");
}

TEST(ImageFileTypes, DefaultExtensions)
{
    // Format 42 has no row, so its empty patterns must give an empty extension; -1 gives the first
    // entry of its long list.
    const struct {
        int format;
        const char* extension;
    } rows[] = {
        {-1, "bmp"}, {0, "bmp"}, {1, "gif"}, {2, "jpg"}, {3, "png"}, {4, "ico"}, {5, "tif"},
        {6, "tga"}, {7, "pcx"}, {8, "wbmp"}, {9, "wmf"}, {42, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.format);
        EXPECT_EQ(ImageFileDefaultExtension(row.format), row.extension);
    }
}

TEST(ImageFileTypes, ExtensionOfPath)
{
    // Covers a missing dot, a trailing dot, a dot only in a folder name, and two dots, where the
    // last one counts.
    const struct {
        const char* path;
        const char* extension;
    } rows[] = {
        {"C:\\pics\\face.BMP", "bmp"},
        {"C:\\pics\\face.jpeg", "jpeg"},
        {"face", ""},
        {"face.", ""},
        {"C:\\my.pics\\face", ""},
        {"/tmp/a.b/face.Tiff", "tiff"},
        {"C:\\pics\\face.tar.gz", "gz"},
        {"", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(FileExtensionOf(row.path), row.extension);
    }
}

TEST(ImageFileTypes, FormatFromExtension)
{
    // Here -2 is kNoImageFormat. "wbm" and "jp" are mere beginnings of listed extensions, and
    // "bmp;" and "*.bmp" carry pattern characters; none of them may match.
    const struct {
        const char* extension;
        int open;
        int save;
    } rows[] = {
        {"bmp", 0, 0},   {"gif", 1, 1},   {"jpg", 2, 2},  {"jpeg", 2, 2},  {"JPEG", 2, 2},
        {"png", 3, 3},   {"ico", 4, 4},   {"tif", 5, 5},  {"tiff", 5, 5},  {"tga", 6, 6},
        {"pcx", 7, 7},   {"wbmp", 8, 8},  {"wmf", 9, -2}, {"emf", 9, -2},  {"wbm", -2, -2},
        {"j2k", -2, -2}, {"", -2, -2},    {"jp", -2, -2}, {"bmp;", -2, -2}, {"*.bmp", -2, -2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.extension);
        EXPECT_EQ(ImageFormatFromExtension(row.extension, true), row.open);
        EXPECT_EQ(ImageFormatFromExtension(row.extension, false), row.save);
    }
}

TEST(ImageFileTypes, SupportedFilesMeansByExtension)
{
    EXPECT_EQ(ResolveChosenImageFormat(kFormatByExtension, "C:\\a\\b.png", true), 3);
    EXPECT_EQ(ResolveChosenImageFormat(kFormatByExtension, "C:\\a\\b.emf", false), kNoImageFormat);
    EXPECT_EQ(ResolveChosenImageFormat(kFormatByExtension, "C:\\a\\b", true), kNoImageFormat);
    // An explicit 5 stays 5, though ".png" alone would give 3.
    EXPECT_EQ(ResolveChosenImageFormat(5, "C:\\a\\b.png", true), 5);
}

} // namespace
