// A rendered frame in the forms the movie writers take: the packed 24-bit
// DIB of the AVI stream and the colour reduction, and the 8-bit image of a
// GIF frame.
#pragma once

#include <cstdint>
#include <vector>

#include "imagelib/raster_image.h"

// The header of a 24-bit packed DIB of width x height: size 40, 1 plane,
// no compression, image size ((width x 3 + 3) / 4) x 4 x height.
BITMAPINFOHEADER MovieDibHeader(long width, long height);

// The image as a packed DIB: that header and 24-bit rows, bottom-up, blue,
// green, red, each padded to a multiple of 4 bytes. Empty for an invalid image.
std::vector<uint8_t> BuildPackedDib(const CRasterImage& image);

// The image reduced to at most 256 colours for a GIF frame: an octree of 256
// colours and 8 colour bits (so an image of at most 256 colours keeps them
// exactly), its palette set in RGBQUAD form with the entries beyond the count
// black, and every pixel the nearest entry's index. False when the image is
// invalid or the 8-bit image cannot be made.
bool MakeGifFrame(const CRasterImage& frame, CRasterImage& indexed);
