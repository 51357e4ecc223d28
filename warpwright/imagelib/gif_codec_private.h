// Internals that the GIF decoder and encoder share: the codec's texts, in one
// list, and the palette comparison.
#pragma once

#include "imagelib/raster_image.h"

const char kNoStream[] = "Can't open GIF for writing";
const char kInvalidFile[] = "invalid file pointer";
const char kNoImages[] = "multipage GIF, no images!";
const char kBadImage[] = "Bad image pointer";
const char kWriteFailed[] = "Error writing GIF file";
const char kCorrupted[] = "Corrupted GIF file";
const char kCreateFailed[] = "Can't create GIF image";
const char kDeepFrame[] = "multipage GIF: images must have at most 8 bits";
const char kEmptyImage[] = "Image is empty";

// Whether two images have palettes of the same colours in the same order.
inline bool SamePalette(const CRasterImage& a, const CRasterImage& b)
{
    if (a.GetNumColors() != b.GetNumColors())
        return false;
    for (DWORD i = 0; i < a.GetNumColors(); ++i) {
        const RGBQUAD x = a.GetPaletteColor(static_cast<BYTE>(i)), y = b.GetPaletteColor(static_cast<BYTE>(i));
        if (x.rgbRed != y.rgbRed || x.rgbGreen != y.rgbGreen || x.rgbBlue != y.rgbBlue)
            return false;
    }
    return true;
}
