// The TIFF codec over libtiff: one page of a file read, one or several pages written.
#pragma once

#include <cstdint>

#include "imagelib/raster_image.h"

class IMAGELIB_EXPORT TiffCodec : public CRasterImage {
public:
    explicit TiffCodec(DWORD imagetype = RASTER_FORMAT_TIFF) : CRasterImage(imagetype) {}
    // An appending save that was never finished keeps the pages written so far.
    ~TiffCodec() override;
    // The open file of an appending save cannot be shared.
    TiffCodec(const TiffCodec&) = delete;
    TiffCodec& operator=(const TiffCodec&) = delete;

    bool Decode(CByteStream* file);
    // Writes this image as a page. With append the file stays open on the
    // stream for further pages; the first save without it writes the last
    // page and closes the file.
    bool Encode(CByteStream* file, bool append = false);
    bool Encode(CByteStream* file, CRasterImage** images, int count);

protected:
    // Writes this image as the current directory of the open file; page and
    // pagecount count from 1, and a multipage file numbers its pages.
    bool EncodeBody(void* handle, bool multipage, int page, int pagecount);

private:
    bool DecodePage(void* handle);
    bool ReadRgba(void* handle, long orientation);
    bool ReadIndexed(void* handle, long bitsPerSample, long samples, long photometric, DWORD rowsPerStrip);
    bool Orient(long orientation);
    // Closes the open file: with finish, writes what libtiff still holds and
    // says whether the whole file reached the stream; otherwise drops it.
    bool CloseFile(bool finish);

    void* appendFile = nullptr; // the libtiff handle of an appending save; owned, null between saves
    bool multiPage = false;   // pages were or are being appended
    int32_t pageCount = 0;    // pages written into the open file
};
