// TIFF encoding through libtiff: one page, a file of pages given at once, or
// pages appended to a file that stays open between saves.
#include "tiff_codec.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "imagelib_private.h"
#include "tiff_client.h"

#include <tiffio.h>

using namespace tiff_io;

namespace {

// Writes rasters as TIFF pages, either from an array in one call or one at a time through a handle
// kept in appendFile. Both Encode overloads check their input, open the stream, hand each page to
// EncodeBody for its tags and rows, and leave libtiff to write the directory that ends the page.
// appendFile, multiPage and pageCount carry an append sequence from call to call, and CloseFile
// resets them. A call with append false finishes the sequence, its image becoming the last page; a
// page that fails gives up the whole file.
const char kInvalidFile[] = "invalid file pointer";
const char kInitFailed[] = "initialization fail";
const char kSaveFailed[] = "Error saving TIFF file";
const char kDirectoryFailed[] = "Error saving TIFF directory";
const char kNoImages[] = "multipage TIFF, no images!";
const char kBadImage[] = "Bad image pointer";

} // namespace

// A sequence still open here is abandoned, not finished, so the closing Encode call has to come
// before the object goes away.
TiffCodec::~TiffCodec()
{
    if (appendFile)
        CloseFile(false);
}

// Ends the open file, by finishing it or giving it up, and clears the append state so that the
// next Encode starts a new file. appendFile must not be null. The client is fetched first because
// it is reached through the handle, and deleted last because libtiff can still write through it
// while closing.
bool TiffCodec::CloseFile(bool finish)
{
    TIFF* handle = static_cast<TIFF*>(appendFile);
    TiffClient* client = static_cast<TiffClient*>(TIFFClientdata(handle));
    bool ok = true;
    if (finish) {
        // TIFFClose returns nothing, so write errors are collected from an explicit flush before
        // it.
        ok = TIFFFlush(handle) != 0 && !client->writeFailed;
        TIFFClose(handle);
        ok = ok && client->stream->Flush() && client->stream->Error() == 0;
    } else {
        Abandon(handle);
    }
    delete client;
    appendFile = nullptr;
    multiPage = false;
    pageCount = 0;
    return ok;
}

bool TiffCodec::Encode(CByteStream* file, bool append)
{
    info.lastError[0] = 0;
    if (!file)
        return Fail(kInvalidFile);
    if (appendFile && StreamOf(TIFFClientdata(static_cast<TIFF*>(appendFile))) != file)
        return Fail(kInvalidFile); // the open file's pages go to its own stream
    if (!IsValid()) {
        // An empty image in the middle of a sequence ends the sequence too; its earlier pages are
        // not kept open for another try.
        if (appendFile)
            CloseFile(false);
        return Fail("Image is empty");
    }
    if (!appendFile) {
        // On the heap because an append sequence outlives this call. CloseFile deletes it later,
        // or the branch below does when opening fails.
        TiffClient* client = new TiffClient{file, false};
        appendFile = OpenStream(client, "w+b", this);
        if (!appendFile) {
            delete client;
            return Fail(kInitFailed);
        }
    }
    // The closing call of a sequence passes append false, so a pageCount above zero is what keeps
    // its page tagged as one of several. The total handed to EncodeBody is the count so far: the
    // third call writes page 3 of 3.
    multiPage = multiPage || append || pageCount > 0;
    ++pageCount;
    TIFF* handle = static_cast<TIFF*>(appendFile);
    const TiffClient* client = static_cast<const TiffClient*>(TIFFClientdata(handle));
    if (!EncodeBody(handle, multiPage, pageCount, pageCount) || client->writeFailed) {
        CloseFile(false);
        return Fail(kSaveFailed);
    }
    // Writing the directory ends this page and readies the handle for the next. Without append,
    // the directory goes out with the flush in CloseFile.
    if (append) {
        if (!TIFFWriteDirectory(handle) || client->writeFailed) {
            CloseFile(false);
            return Fail(kDirectoryFailed);
        }
        return true;
    }
    if (!CloseFile(true))
        return Fail(kSaveFailed);
    return true;
}

bool TiffCodec::Encode(CByteStream* file, CRasterImage** images, int count)
{
    info.lastError[0] = 0;
    if (!file)
        return Fail(kInvalidFile);
    if (!images || count <= 0)
        return Fail(kNoImages);
    // Every image is checked before the stream is opened, so a bad entry is refused with nothing
    // written.
    for (int i = 0; i < count; ++i)
        if (!images[i] || !images[i]->IsValid())
            return Fail(kBadImage);
    TiffClient client = {file, false};
    TIFF* handle = OpenStream(&client, "w+b", this);
    if (!handle)
        return Fail(kInitFailed);
    bool ok = true;
    for (int i = 1; i <= count && ok; ++i) {
        // EncodeBody saves the image of the object it is called on, so each entry goes through a
        // temporary codec while the handle and client stay shared.
        TiffCodec page;
        RasterCodecAccess::Ghost(page, images[i - 1]);
        if (!page.EncodeBody(handle, true, i, count) || client.writeFailed)
            ok = Fail(kSaveFailed);
        else if (!TIFFWriteDirectory(handle) || client.writeFailed)
            ok = Fail(kDirectoryFailed);
    }
    if (!ok) {
        Abandon(handle);
        return false;
    }
    ok = TIFFFlush(handle) != 0 && !client.writeFailed;
    TIFFClose(handle);
    if (!ok || !file->Flush() || file->Error() != 0)
        return Fail(kSaveFailed);
    return true;
}

// Sets the tags of one page, then writes its rows; the directory is left to the caller. The tags
// come first because libtiff fixes the page layout at the first scanline. After a false return,
// from a cancel or a failed row, the page is incomplete and the callers abandon the file.
bool TiffCodec::EncodeBody(void* handle, bool multipage, int page, int pagecount)
{
    TIFF* tiff = static_cast<TIFF*>(handle);
    const int bpp = GetBpp();
    const long width = static_cast<long>(GetWidth());
    const long height = static_cast<long>(GetHeight());
    // Alpha adds a sample only at 8 and 24 bits, giving 2 or 4; at other depths it is not written.
    // The row loop picks its layout by this count.
    uint16_t samples = bpp == 24 ? 3 : 1;
    if (alpha && (bpp == 24 || bpp == 8))
        ++samples;
    const uint16_t bitsPerSample = bpp == 24 ? 8 : static_cast<uint16_t>(bpp);

    // Palettes: a grey ramp is written as min-is-black, a 1-bit image as
    // min-is-white (its bits inverted in the file when entry 0 is the darker).
    uint16_t photometric;
    bool invert = false;
    const DWORD colours = GetNumColors();
    if (bpp == 24) {
        photometric = PHOTOMETRIC_RGB;
    } else if (bpp == 1) {
        photometric = PHOTOMETRIC_MINISWHITE;
        RGBQUAD a = GetPaletteColor(0), b = GetPaletteColor(1);
        invert = CompareColors(&a, &b) < 0;
    } else {
        bool ramp = true;
        // The spacing of an even ramp: 16 colours give 255 / 15 = 17, so entry 3 must be 51, 51,
        // 51; 256 colours give 1. One entry off the ramp makes the page a palette image.
        const DWORD step = 255 / (colours - 1);
        for (DWORD i = 0; i < colours && ramp; ++i) {
            const RGBQUAD c = GetPaletteColor(static_cast<BYTE>(i));
            ramp = c.rgbRed == i * step && c.rgbGreen == i * step && c.rgbBlue == i * step;
        }
        photometric = ramp ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_PALETTE;
    }

    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bitsPerSample);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    if (samples == 2 || samples == 4) {
        const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(info.xDpi));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(info.yDpi));
    if (multipage) {
        char name[32];
        snprintf(name, sizeof(name), "Page %d", page);
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        // Page numbers count from 0 in the file.
        TIFFSetField(tiff, TIFFTAG_PAGENUMBER, static_cast<uint16_t>(page - 1), static_cast<uint16_t>(pagecount));
        TIFFSetField(tiff, TIFFTAG_PAGENAME, name);
    } else {
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, 0);
    }
    if (photometric == PHOTOMETRIC_PALETTE) {
        std::vector<uint16_t> r(256), g(256), b(256);
        for (DWORD i = 0; i < colours; ++i) {
            const RGBQUAD c = GetPaletteColor(static_cast<BYTE>(i));
            // TIFF colour maps hold 16-bit values, and 257 stretches a byte over the full range:
            // 255 becomes 65535 and 128 becomes 32896.
            r[i] = static_cast<uint16_t>(c.rgbRed * 257);
            g[i] = static_cast<uint16_t>(c.rgbGreen * 257);
            b[i] = static_cast<uint16_t>(c.rgbBlue * 257);
        }
        TIFFSetField(tiff, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
    }
    if (bpp == 1) {
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        // The default strip height depends on the scanline size and the codec, so size, depth,
        // samples and compression must be set before this call.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    } else if (bpp == 8) {
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    } else if (bpp == 24) {
        // The quality pseudo-tag exists only once JPEG compression is set.
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
        TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, static_cast<int>(info.jpegQuality));
        // JPEG codes blocks of 8 rows, so the strip height has to be a multiple of 8.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 8);
    } else {
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    }

    // Bits rounded up to whole bytes: 10 pixels take 2 bytes at 1 bit and 30 at 24 bits.
    const size_t lineBytes = (static_cast<size_t>(width) * samples * bitsPerSample + 7) / 8;
    std::vector<BYTE> line(lineBytes + 8);
    // Rows are stored bottom up and the file runs top down, so with height 3 row 2 is written as
    // scanline 0. Colour samples are also swapped from blue-green-red to red-green-blue.
    for (long y = height - 1; y >= 0; --y) {
        if (EscapeRequested())
            return false;
        const BYTE* row = RowOf(y);
        const BYTE* a = alpha ? alpha + static_cast<size_t>(y) * width : nullptr;
        if (samples == 4) {
            for (long x = 0; x < width; ++x) {
                line[x * 4] = row[x * 3 + 2];
                line[x * 4 + 1] = row[x * 3 + 1];
                line[x * 4 + 2] = row[x * 3];
                line[x * 4 + 3] = a[x];
            }
        } else if (samples == 3) {
            for (long x = 0; x < width; ++x) {
                line[x * 3] = row[x * 3 + 2];
                line[x * 3 + 1] = row[x * 3 + 1];
                line[x * 3 + 2] = row[x * 3];
            }
        } else if (samples == 2) {
            for (long x = 0; x < width; ++x) {
                line[x * 2] = row[x];
                line[x * 2 + 1] = a[x];
            }
        } else {
            memcpy(line.data(), row, lineBytes);
            if (invert)
                for (size_t i = 0; i < lineBytes; ++i)
                    line[i] = static_cast<BYTE>(~line[i]);
        }
        if (TIFFWriteScanline(tiff, line.data(), static_cast<uint32_t>(height - 1 - y), 0) < 0)
            return false;
    }
    return true;
}
