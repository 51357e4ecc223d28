// The one table of the image files the browser reads (private to imageio):
// extension, format group and how the loaders read it.
#pragma once

#include <cstdint>
#include <string>

enum class TLoaderKind : uint8_t {
    Bitmap,   // the form library's bitmap
    Jpeg,     // TJpegPicture: scaled or fitted decode
    Icon,     // drawn onto white
    Metafile, // drawn onto white
    Reader,   // the reader registered for the extension (target or own-bitmap)
    Gif,      // the GIF picture class: first frame, or the whole animation
};

struct TImageFileFormat {
    const char* Ext; // upper case, no dot
    uint8_t FormatIndex;
    TLoaderKind Kind;
};

// The entry of an extension as ExtractImageExt returns it; none for others.
const TImageFileFormat* FindImageFileFormat(const std::string& Ext);
