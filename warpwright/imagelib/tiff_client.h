// Private to the TIFF codec: libtiff opened over a byte stream, with client
// procedures and message handlers that put errors into the image.
#pragma once

#include <tiffio.h>

class CByteStream;
class CRasterImage;

namespace tiff_io {

// What the client procedures work on: the caller's stream (null once the
// file is abandoned, so that libtiff's last flush goes nowhere), and whether
// the stream refused bytes. libtiff misses a short write in places (its own
// flush on close among them), so the procedures keep count themselves.
struct TiffClient {
    CByteStream* stream;
    bool writeFailed;
};

// The stream a client handle reads or writes; null once abandoned.
CByteStream* StreamOf(thandle_t handle);

// Opens libtiff over client, whose stream the caller keeps; client must
// outlive the handle. Errors go into image.
TIFF* OpenStream(TiffClient* client, const char* mode, CRasterImage* image);

// Frees a handle opened for writing without letting it write any more.
void Abandon(TIFF* handle);

} // namespace tiff_io
