// TIFF decoding and encoding through libtiff, with client procedures over a
// byte stream and message handlers that put errors into the image.
#include "tiff_codec.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "imagelib_private.h"

#include "decodebounds/tiff_fill.h"

#include <tiffio.h>

namespace {

// Reads and writes TIFF by letting libtiff work on the caller's byte stream through a small set of
// client procedures. Decode opens the stream, selects the wanted frame and lets DecodePage fill
// the picture, either as indices (ReadIndexed) or through libtiff's RGBA reader (ReadRgba), before
// Orient turns it. Encode writes a whole list at once, or one page per call, keeping the handle in
// tiff between calls until one comes without append. A TiffClient goes with each handle, must
// outlive it, and remembers refused writes; failures while saving end in Abandon, so that nothing
// more reaches the stream.
const char kOpenFailed[] = "Error encountered while opening TIFF file";
const char kNoPage[] = "Error: page not present in TIFF file";
const char kCancelled[] = "Cancelled";
const char kNoRaster[] = "No space for raster buffer";
const char kCorrupted[] = "Corrupted TIFF file!";
const char kInvalidFile[] = "invalid file pointer";
const char kInitFailed[] = "initialization fail";
const char kSaveFailed[] = "Error saving TIFF file";
const char kDirectoryFailed[] = "Error saving TIFF directory";
const char kNoImages[] = "multipage TIFF, no images!";
const char kBadImage[] = "Bad image pointer";
const char kNoMemory[] = "Can't allocate memory";

// What the client procedures work on: the caller's stream (null once the
// file is abandoned, so that libtiff's last flush goes nowhere), and whether
// the stream refused bytes. libtiff misses a short write in places (its own
// flush on close among them), so the procedures keep count themselves.
struct TiffClient {
    CByteStream* stream;
    // Only goes from false to true, so one refused write marks the whole file as failed, however
    // many later ones succeed.
    bool writeFailed;
};

// The cast holds because OpenStream passes a TiffClient pointer as the client data of the handles
// it opens.
CByteStream* StreamOf(thandle_t handle)
{
    return static_cast<TiffClient*>(handle)->stream;
}

tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t n)
{
    CByteStream* stream = StreamOf(handle);
    return stream ? static_cast<tmsize_t>(stream->Read(buffer, 1, static_cast<size_t>(n))) : 0;
}

// Passes the real count back and also records a shortfall: 60 bytes taken out of 100 return 60 and
// set the flag. After Abandon there is no stream, so 0 bytes are taken and libtiff's data is
// dropped.
tmsize_t WriteProc(thandle_t handle, void* buffer, tmsize_t n)
{
    TiffClient* client = static_cast<TiffClient*>(handle);
    const size_t written = client->stream ? client->stream->Write(buffer, 1, static_cast<size_t>(n)) : 0;
    if (written != static_cast<size_t>(n))
        client->writeFailed = true;
    return static_cast<tmsize_t>(written);
}

toff_t SeekProc(thandle_t handle, toff_t offset, int origin)
{
    CByteStream* stream = StreamOf(handle);
    // Seek takes a long, which has 32 bits on Windows, so offsets past 2 GB less one byte are
    // refused before the cast could change them. A negative offset arrives as a huge unsigned
    // value and is refused too.
    if (!stream || offset > 0x7FFFFFFF || !stream->Seek(static_cast<long>(offset), origin))
        return static_cast<toff_t>(-1); // libtiff's failure value; 0 would be a valid offset
    // libtiff expects the new position from the start of the file, also when it moved relative to
    // the end.
    return static_cast<toff_t>(stream->Tell());
}

int CloseProc(thandle_t)
{
    return 0; // the stream belongs to the caller
}

toff_t SizeProc(thandle_t handle)
{
    CByteStream* stream = StreamOf(handle);
    return stream ? static_cast<toff_t>(stream->Size()) : 0;
}

int MapProc(thandle_t, void**, toff_t*)
{
    // Tells libtiff that the file cannot be mapped into memory, so it reads through ReadProc.
    return 0;
}

// MapProc maps nothing, so there is nothing to release.
void UnmapProc(thandle_t, void*, toff_t) {}

// Errors go into the image (the first one counts); warnings are dropped. No
// message ever reaches libtiff's own handlers, which would open message boxes.
int ErrorHandler(TIFF*, void* user, const char* module, const char* format, va_list args)
{
    // The image that OpenStream registered with the handler, which for a list of pages is the
    // object that encodes and not the page being written.
    CRasterImage* image = static_cast<CRasterImage*>(user);
    if (image->GetLastError()[0] == 0) {
        char text[256];
        // Longer messages are cut to 255 characters and the terminator.
        vsnprintf(text, sizeof(text), format, args);
        (void)module;
        RasterCodecAccess::Fail(*image, text);
    }
    // Nonzero marks the message as handled, so libtiff does not go on to its global handler.
    return 1;
}

int WarningHandler(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

// Opens libtiff over client, whose stream the caller keeps; client must
// outlive the handle.
TIFF* OpenStream(TiffClient* client, const char* mode, CRasterImage* image)
{
    // The global handlers belong to the whole process; a static initializer switches them off
    // once, at the first open, even if several threads arrive together.
    static const bool quiet = [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
        return true;
    }();
    (void)quiet;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, ErrorHandler, image);
    TIFFOpenOptionsSetWarningHandlerExtR(options, WarningHandler, nullptr);
    TIFF* tiff = TIFFClientOpenExt("TIFF IMAGE", mode, client, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc,
                                   MapProc, UnmapProc, options);
    // libtiff copies what it needs from the options while opening, so they can go whether or not
    // the open succeeded.
    TIFFOpenOptionsFree(options);
    return tiff;
}

// Frees a handle opened for writing without letting it write any more.
void Abandon(TIFF* handle)
{
    // Has to come before TIFFCleanup, which flushes a handle opened for writing: with the stream
    // gone, WriteProc drops those bytes. TIFFCleanup then frees the handle but not the client,
    // which stays with the caller.
    static_cast<TiffClient*>(TIFFClientdata(handle))->stream = nullptr;
    TIFFCleanup(handle);
}

} // namespace

bool TiffCodec::Decode(CByteStream* file)
{
    if (!file)
        return Fail(kOpenFailed);
    // May live on the stack because the handle is closed before this method returns.
    TiffClient client = {file, false};
    TIFF* tiff = OpenStream(&client, "r", this);
    if (!tiff)
        return Fail(kOpenFailed);
    // Stored even when the wanted frame turns out not to exist, so a caller can learn the number
    // of pages from a failed call.
    info.numFrames = TIFFNumberOfDirectories(tiff);
    bool ok;
    // Frames count from 0. The range is checked first, so the cast to libtiff's directory type
    // gets a number that exists in the file.
    if (info.frame < 0 || info.frame >= info.numFrames || !TIFFSetDirectory(tiff, static_cast<tdir_t>(info.frame))) {
        ok = Fail(kNoPage);
    } else {
        // ErrorHandler keeps only the first message. Clearing what opening and counting the pages
        // may have left lets an error of this page be recorded.
        info.lastError[0] = 0;
        ok = DecodePage(tiff);
    }
    TIFFClose(tiff);
    return ok;
}

bool TiffCodec::DecodePage(void* handle)
{
    TIFF* tiff = static_cast<TIFF*>(handle);
    // These values stand for tags the file lacks, since TIFFGetField leaves the variable alone
    // then. A missing strip height means a single strip for the whole picture.
    uint32_t width = 0, height = 0, rowsPerStrip = 0xFFFFFFFF;
    uint16_t samples = 1, bits = 1, photometric = 0, orientation = 1, planar = PLANARCONFIG_CONTIG;
    float xres = 0, yres = 0, xpos = 0, ypos = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetField(tiff, TIFFTAG_ORIENTATION, &orientation);
    TIFFGetField(tiff, TIFFTAG_PLANARCONFIG, &planar);
    // Brings the missing-tag value down to something countable: 0xFFFFFFFF in a picture of 7 rows
    // becomes 7.
    if (rowsPerStrip > height)
        rowsPerStrip = height;

    // Grey and palette layouts are read into indices strip by strip, or a
    // row of tiles at a time; everything else goes through libtiff's RGBA reader.
    const bool banded = TIFFIsTiled(tiff) || rowsPerStrip > 0;
    const bool interleaved = planar == PLANARCONFIG_CONTIG;
    const bool greyOrPalette = photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK ||
                               photometric == PHOTOMETRIC_PALETTE;
    // One sample of 1, 2, 4, 8 or 16 bits, or grey with a second sample for alpha at 8 or 16 bits.
    // A palette with a second sample, separate planes and other depths such as 12 bits go to
    // ReadRgba.
    const bool indexed = banded && interleaved && greyOrPalette &&
                         ((samples == 1 && (bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16)) ||
                          (samples == 2 && photometric != PHOTOMETRIC_PALETTE && (bits == 8 || bits == 16)));
    long depth = 24;
    // Samples of 2 bits and 1-bit palette pictures are widened to 8 bits; 16-bit grey is reduced
    // to 8. Only 1-bit grey and 4-bit samples keep a smaller depth.
    if (indexed)
        depth = bits == 1 && photometric != PHOTOMETRIC_PALETTE ? 1
                : bits == 4                                     ? 4
                : bits == 16 && photometric == PHOTOMETRIC_PALETTE
                    ? 24 // more colours than a palette of 256 holds
                    : 8;
    if (EscapeRequested())
        return Fail(kCancelled);
    if (!SizeAllowed(width, height, depth))
        return Fail(kNoMemory);
    // The strips or tiles must be able to fill the picture from the bytes the
    // file holds for them, before anything of its size is made.
    CByteStream* stream = StreamOf(TIFFClientdata(tiff));
    // A negative size means that the length is not known, and the check below is left out.
    const long fileSize = stream ? stream->Size() : -1;
    if (fileSize >= 0 && !decode_bounds::TiffCanFill(tiff, static_cast<uint64_t>(fileSize)))
        return Fail(kCorrupted);
    if (!Create(width, height, depth, RASTER_FORMAT_TIFF))
        return Fail(kNoMemory);
    if (TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &xres))
        SetXDPI(static_cast<long>(xres));
    if (TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &yres))
        SetYDPI(static_cast<long>(yres));
    if (TIFFGetField(tiff, TIFFTAG_XPOSITION, &xpos))
        info.xOffset = static_cast<LONG>(xpos);
    if (TIFFGetField(tiff, TIFFTAG_YPOSITION, &ypos))
        info.yOffset = static_cast<LONG>(ypos);
    info.transIndex = -1;
    // Must come before the pixels are read: both readers store alpha only where the plane already
    // exists.
    if (samples == 4 || samples == 2)
        AlphaCreate();
    // Orient works on finished rows and may swap width and height, so it runs last and only if
    // reading succeeded.
    const bool ok = indexed ? ReadIndexed(tiff, bits, samples, photometric, rowsPerStrip) : ReadRgba(tiff, orientation);
    return ok && Orient(orientation);
}

bool TiffCodec::ReadRgba(void* handle, long orientation)
{
    TIFF* tiff = static_cast<TIFF*>(handle);
    // The alpha plane holds alpha apart from colour. libtiff's RGBA reader
    // multiplies colour by an unassociated alpha: it is told that the colour
    // is stored multiplied already, and so hands it over as stored. Colour
    // stored multiplied is divided back below.
    bool associated = false;
    uint16_t extraCount = 0;
    uint16_t* extraTypes = nullptr;
    // This must happen before TIFFRGBAImageBegin, which looks at the same tag to decide how to
    // treat alpha.
    if (TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes) && extraCount > 0) {
        if (extraTypes[0] == EXTRASAMPLE_UNASSALPHA) {
            // The array belongs to the handle and is replaced by TIFFSetField, so the new list is
            // built in a copy.
            std::vector<uint16_t> types(extraTypes, extraTypes + extraCount);
            types[0] = EXTRASAMPLE_ASSOCALPHA;
            TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, extraCount, types.data());
        } else {
            associated = extraTypes[0] == EXTRASAMPLE_ASSOCALPHA;
        }
    }
    char message[1024];
    TIFFRGBAImage reader;
    if (!TIFFRGBAImageOK(tiff, message) || !TIFFRGBAImageBegin(&reader, tiff, 1, message))
        return Fail(kCorrupted);
    // Rows come in the file's order; the orientation is applied afterwards,
    // the same way for every layout.
    static const uint16_t kStoredAs[9] = {ORIENTATION_TOPLEFT,  ORIENTATION_TOPLEFT,  ORIENTATION_TOPRIGHT,
                                          ORIENTATION_BOTRIGHT, ORIENTATION_BOTLEFT,  ORIENTATION_TOPLEFT,
                                          ORIENTATION_TOPRIGHT, ORIENTATION_BOTRIGHT, ORIENTATION_BOTLEFT};
    // Asking for the corner the file itself starts from makes libtiff turn nothing. For
    // orientation 3 that is bottom right, and Orient does the whole turn later; with another
    // corner the picture would be turned twice. Values outside 1 to 8 count as 1, as they do in
    // Orient.
    reader.req_orientation = kStoredAs[orientation >= 1 && orientation <= 8 ? orientation : 1];
    const size_t width = GetWidth();
    const size_t height = GetHeight();
    // The raster needs 4 bytes a pixel where the picture needs 3, so the earlier size check does
    // not cover it: 1000 by 1000 pixels take 4,000,000 bytes here. The product is formed in 64
    // bits before malloc gets it.
    if (static_cast<unsigned long long>(width) * height * sizeof(uint32_t) > kMaxPixelBytes) {
        TIFFRGBAImageEnd(&reader);
        return Fail(kNoRaster);
    }
    uint32_t* raster = static_cast<uint32_t*>(malloc(width * height * sizeof(uint32_t)));
    if (!raster) {
        TIFFRGBAImageEnd(&reader);
        return Fail(kNoRaster);
    }
    const int got = TIFFRGBAImageGet(&reader, raster, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    // Released before the result is looked at, so both outcomes are covered; the raster is
    // separate and still has to be freed.
    TIFFRGBAImageEnd(&reader);
    if (!got) {
        free(raster);
        return Fail(kCorrupted);
    }
    for (size_t r = 0; r < height; ++r) {
        if (EscapeRequested()) {
            free(raster);
            return Fail(kCancelled);
        }
        // The raster has the file's first row first, while row 0 of the picture is the bottom one.
        const long y = static_cast<long>(height - 1 - r);
        const uint32_t* src = raster + r * width;
        BYTE* dst = RowOf(y);
        for (size_t x = 0; x < width; ++x, dst += 3) {
            dst[0] = static_cast<BYTE>(TIFFGetB(src[x]));
            dst[1] = static_cast<BYTE>(TIFFGetG(src[x]));
            dst[2] = static_cast<BYTE>(TIFFGetR(src[x]));
            const unsigned a = TIFFGetA(src[x]);
            // Divides the alpha back out: a stored 100 with alpha 128 becomes 100 * 255 / 128 =
            // 199. A colour larger than its alpha would pass 255 and is held there. Alpha 0 cannot
            // be divided by, and 255 changes nothing.
            if (associated && alpha && a != 0 && a != 255)
                for (int k = 0; k < 3; ++k)
                    dst[k] = static_cast<BYTE>(dst[k] * 255u / a < 255u ? dst[k] * 255u / a : 255u);
        }
        if (alpha)
            for (size_t x = 0; x < width; ++x)
                alpha[static_cast<size_t>(y) * width + x] = static_cast<BYTE>(TIFFGetA(src[x]));
    }
    free(raster);
    return true;
}

bool TiffCodec::ReadIndexed(void* handle, long bits, long samples, long photometric, DWORD rowsPerStrip)
{
    TIFF* tiff = static_cast<TIFF*>(handle);
    RGBQUAD* pal = GetPalette();
    const DWORD colours = GetNumColors();
    // The colour map of every index the samples can hold: 2^bits entries (so
    // 65536 for 16-bit indices, looked up into a 24-bit image).
    std::vector<RGBQUAD> map;
    if (photometric == PHOTOMETRIC_PALETTE) {
        // Three arrays owned by the handle, each with 2^bits values; they are copied into map and
        // not freed here.
        uint16_t *red, *green, *blue;
        if (!TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue))
            return Fail(kCorrupted);
        const DWORD entries = 1u << bits;
        bool wide = false;
        // Colour maps should hold 16-bit values, but some hold 8-bit ones. If no value is above
        // 255 the map is taken as 8-bit; otherwise it is scaled, so that 51400 becomes 200.
        for (DWORD i = 0; i < entries; ++i)
            wide = wide || red[i] > 255 || green[i] > 255 || blue[i] > 255;
        map.resize(entries);
        for (DWORD i = 0; i < entries; ++i) {
            map[i].rgbRed = static_cast<BYTE>(wide ? red[i] * 255u / 65535u : red[i]);
            map[i].rgbGreen = static_cast<BYTE>(wide ? green[i] * 255u / 65535u : green[i]);
            map[i].rgbBlue = static_cast<BYTE>(wide ? blue[i] * 255u / 65535u : blue[i]);
            map[i].rgbReserved = 0;
        }
        // A picture of 24 bits looks its colours up in map; an indexed one gets as many entries as
        // both the map and the palette have.
        for (DWORD i = 0; i < entries && i < colours; ++i)
            pal[i] = map[i];
    } else {
        const DWORD entries = bits >= 8 ? 256 : 1u << bits;
        for (DWORD i = 0; i < entries && i < colours; ++i) {
            // Spreads the greys evenly up to 255: 2 bits give steps of 85 (0, 85, 170, 255) and 4
            // bits steps of 17. For min-is-white the palette is reversed and the indices stay as
            // stored.
            BYTE v = static_cast<BYTE>(i * (255 / (entries - 1)));
            if (photometric == PHOTOMETRIC_MINISWHITE)
                v = static_cast<BYTE>(255 - v);
            pal[i].rgbRed = pal[i].rgbGreen = pal[i].rgbBlue = v;
        }
    }

    const size_t width = GetWidth();
    const size_t height = GetHeight();
    // Rows start on a whole byte, so the bits are rounded up: 13 pixels of 4 bits are 52 bits and
    // take 7 bytes.
    const size_t lineBytes = (static_cast<size_t>(samples) * bits * width + 7) / 8;
    // A band is a strip, or a row of tiles put together into whole lines.
    const bool tiled = TIFFIsTiled(tiff) != 0;
    uint32_t tileWidth = 0, tileLength = 0;
    // A tile size of 0 would keep the loops below from moving on. A tile row must also fill whole
    // bytes, because tiles are joined with memcpy and not bit by bit.
    if (tiled && (!TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth) ||
                  !TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileLength) || tileWidth == 0 || tileLength == 0 ||
                  (static_cast<size_t>(tileWidth) * samples * bits) % 8 != 0))
        return Fail(kCorrupted);
    // Not 0 for strips either: DecodePage comes here without tiles only when rowsPerStrip is above
    // 0.
    const size_t bandRows = tiled ? (tileLength < height ? tileLength : height) : rowsPerStrip;
    const tmsize_t stripBytes = tiled ? TIFFTileSize(tiff) : TIFFStripSize(tiff);
    if (stripBytes <= 0)
        return Fail(kCorrupted);
    const size_t tileRowBytes = static_cast<size_t>(tileWidth) * samples * bits / 8;
    // As large as a whole strip or tile, whatever the image's own rows hold.
    BYTE* strip = static_cast<BYTE*>(_TIFFmalloc(stripBytes));
    std::vector<BYTE> band(tiled ? lineBytes * bandRows : 0);
    if (!strip)
        return Fail(kNoMemory);
    const int bpp = GetBpp();
    for (size_t h = 0; h < height; h += bandRows) {
        if (EscapeRequested()) {
            _TIFFfree(strip);
            return Fail(kCancelled);
        }
        // The last band may be shorter: 20 rows in bands of 8 are read as 8, 8 and 4.
        const size_t rows = bandRows < height - h ? bandRows : height - h;
        tmsize_t got;
        const BYTE* lines = strip;
        if (tiled) {
            for (size_t x = 0; x < width; x += tileWidth) {
                if (TIFFReadTile(tiff, strip, static_cast<uint32_t>(x), static_cast<uint32_t>(h), 0, 0) < 0) {
                    _TIFFfree(strip);
                    return Fail(kCorrupted);
                }
                const size_t offset = x * samples * bits / 8;
                // The last tile may reach past the right edge. With tiles 16 wide, 20 pixels and 4
                // bits, a line has 10 bytes; the second tile starts at byte 8 and gives 2 of its 8
                // bytes.
                const size_t bytes = tileRowBytes < lineBytes - offset ? tileRowBytes : lineBytes - offset;
                for (size_t r = 0; r < rows; ++r)
                    memcpy(&band[r * lineBytes + offset], strip + r * tileRowBytes, bytes);
            }
            // A tile that failed has already ended the method, so the band counts as complete.
            got = static_cast<tmsize_t>(lineBytes * rows);
            lines = band.data();
        } else {
            // Asks for the rows still wanted, but for no more than the buffer holds.
            const tmsize_t want = static_cast<tmsize_t>(lineBytes * rows) < stripBytes
                                      ? static_cast<tmsize_t>(lineBytes * rows)
                                      : stripBytes;
            got = TIFFReadEncodedStrip(tiff, TIFFComputeStrip(tiff, static_cast<uint32_t>(h), 0), strip, want);
            if (got < 0) {
                _TIFFfree(strip);
                return Fail(kCorrupted);
            }
        }
        // A strip may decode to less than was asked. Only whole lines are used: 25 bytes with
        // lines of 10 give 2 rows, and the rest of the band is not written.
        const size_t fullRows = static_cast<size_t>(got) / lineBytes < rows ? static_cast<size_t>(got) / lineBytes
                                                                           : rows;
        for (size_t i = 0; i < fullRows; ++i) {
            const BYTE* line = lines + i * lineBytes;
            const long y = static_cast<long>(height - 1 - (h + i));
            BYTE* dst = RowOf(y);
            // File and picture pack these pixels alike, so the line is copied whole. One sample
            // means that there is no alpha to store.
            if (samples == 1 && bits == bpp) {
                memcpy(dst, line, lineBytes);
                continue;
            }
            if (bpp == 24) {
                // libtiff has already put 16-bit samples into the machine's byte order. Any such
                // value is a valid index, as map has 65536 entries here.
                const uint16_t* index = reinterpret_cast<const uint16_t*>(line);
                for (size_t x = 0; x < width; ++x, dst += 3) {
                    const RGBQUAD c = map[index[x]];
                    dst[0] = c.rgbBlue;
                    dst[1] = c.rgbGreen;
                    dst[2] = c.rgbRed;
                }
                continue;
            }
            for (size_t x = 0; x < width; ++x) {
                unsigned value, extra = 255;
                if (bits == 16) {
                    const uint16_t* s = reinterpret_cast<const uint16_t*>(line) + x * samples;
                    // Keeps the upper byte of each 16-bit sample, so 0x80FF becomes 0x80.
                    value = s[0] >> 8;
                    if (samples == 2)
                        extra = s[1] >> 8;
                } else if (bits == 8) {
                    value = line[x * samples];
                    if (samples == 2)
                        extra = line[x * samples + 1];
                } else {
                    // Reached with 1 or 2 bits, the leftmost pixel in the highest bits. Pixel 5 at
                    // 2 bits starts at bit 10: byte 1, shifted right by 8 - 2 - 2 = 4 and masked
                    // with 3.
                    const size_t bit = x * bits;
                    value = (line[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                }
                SetPixelIndex(static_cast<long>(x), y, static_cast<BYTE>(value));
                if (alpha)
                    alpha[static_cast<size_t>(y) * width + x] = static_cast<BYTE>(extra);
            }
        }
    }
    _TIFFfree(strip);
    return true;
}

// The rows are in the file's order, top row first; turn them the way the
// orientation tag says they are to be seen.
bool TiffCodec::Orient(long orientation)
{
    switch (orientation) {
    case 2:
        return Mirror();
    case 3:
        // Half a turn, made of two reflections; as in the other pairs, the second step is left out
        // if the first fails.
        return Flip() && Mirror();
    case 4:
        return Flip();
    case 5: // rows are the picture's columns, left to right
        return RotateRight() && Mirror();
    case 6: // the first row is the picture's right side: turn clockwise
        return RotateRight();
    case 7:
        return RotateLeft() && Mirror();
    case 8: // the first row is the picture's left side: turn counter-clockwise
        return RotateLeft();
    // Orientation 1 is already upright, and unknown values are shown as they are stored.
    default:
        return true;
    }
}

TiffCodec::~TiffCodec()
{
    // A file still open here was never finished by a call without append. It is dropped without
    // touching the stream, which may be gone by now.
    if (tiff)
        CloseFile(false);
}

bool TiffCodec::CloseFile(bool finish)
{
    TIFF* handle = static_cast<TIFF*>(tiff);
    // Fetched while the handle still exists; the client itself is deleted only after the handle
    // has been closed, since closing still calls the client procedures.
    TiffClient* client = static_cast<TiffClient*>(TIFFClientdata(handle));
    bool ok = true;
    if (finish) {
        // TIFFClose returns nothing, so the pending data is written here, where a failure can
        // still be seen. A page without its own TIFFWriteDirectory call gets its directory from
        // this flush.
        ok = TIFFFlush(handle) != 0 && !client->writeFailed;
        TIFFClose(handle);
        ok = ok && client->stream->Flush() && client->stream->Error() == 0;
    } else {
        Abandon(handle);
    }
    delete client;
    // Back to the starting state, so the next Encode opens a new file and counts from page 1.
    tiff = nullptr;
    multiPage = false;
    pageCount = 0;
    return ok;
}

bool TiffCodec::Encode(CByteStream* file, bool append)
{
    info.lastError[0] = 0;
    if (!file)
        return Fail(kInvalidFile);
    if (tiff && StreamOf(TIFFClientdata(static_cast<TIFF*>(tiff))) != file)
        return Fail(kInvalidFile); // the open file's pages go to its own stream
    if (!IsValid()) {
        // An empty picture also ends a file that earlier calls had begun; its pages are given up.
        if (tiff)
            CloseFile(false);
        return Fail("Image is empty");
    }
    if (!tiff) {
        // On the heap because the handle can outlive this call when pages are appended. CloseFile
        // deletes it.
        TiffClient* client = new TiffClient{file, false};
        tiff = OpenStream(client, "w+b", this);
        if (!tiff) {
            delete client;
            return Fail(kInitFailed);
        }
    }
    // A lone picture saved without append stays a plain file. The closing page of a series comes
    // without append too, and is known by the pages before it.
    multiPage = multiPage || append || pageCount > 0;
    ++pageCount;
    TIFF* handle = static_cast<TIFF*>(tiff);
    const TiffClient* client = static_cast<const TiffClient*>(TIFFClientdata(handle));
    // The total is not known yet while pages are being appended, so each page gives its own number
    // as the count: the third is stored as index 2 of 3.
    if (!EncodeBody(handle, multiPage, pageCount, pageCount) || client->writeFailed) {
        CloseFile(false);
        return Fail(kSaveFailed);
    }
    // The page is finished, but the handle stays open for the next call. The file is complete only
    // after a call without append.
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
    // The whole list is checked before libtiff is opened, so a bad entry costs no output.
    for (int i = 0; i < count; ++i)
        if (!images[i] || !images[i]->IsValid())
            return Fail(kBadImage);
    TiffClient client = {file, false};
    TIFF* handle = OpenStream(&client, "w+b", this);
    if (!handle)
        return Fail(kInitFailed);
    bool ok = true;
    for (int i = 1; i <= count && ok; ++i) {
        // EncodeBody writes the object it is called on, so a temporary codec takes on each listed
        // picture in turn. Errors still go to this object, which opened the handle.
        TiffCodec page;
        RasterCodecAccess::Ghost(page, images[i - 1]);
        if (!page.EncodeBody(handle, true, i, count) || client.writeFailed)
            ok = Fail(kSaveFailed);
        else if (!TIFFWriteDirectory(handle) || client.writeFailed)
            ok = Fail(kDirectoryFailed);
    }
    if (!ok) {
        Abandon(handle);
        // The error text was set inside the loop.
        return false;
    }
    ok = TIFFFlush(handle) != 0 && !client.writeFailed;
    TIFFClose(handle);
    // The stream may hold bytes back itself, so success also needs its own flush and a clear error
    // state.
    if (!ok || !file->Flush() || file->Error() != 0)
        return Fail(kSaveFailed);
    return true;
}

bool TiffCodec::EncodeBody(void* handle, bool multipage, int page, int pagecount)
{
    TIFF* tiff = static_cast<TIFF*>(handle);
    const int bpp = GetBpp();
    const long width = static_cast<long>(GetWidth());
    const long height = static_cast<long>(GetHeight());
    uint16_t samples = bpp == 24 ? 3 : 1;
    // One sample more for alpha, at 8 and 24 bits only; pictures of 1 and 4 bits are saved without
    // it.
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
        // The same spacing that ReadIndexed rebuilds: 17 for 16 colours, 1 for 256. One entry off
        // the ramp is enough to store a colour map.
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
        // Declares alpha as kept apart from colour, which is how the rows below are written;
        // ReadRgba relies on this to leave the colours undivided.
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
            // Widens 8 bits to 16 so that 255 becomes 65535, the full range of the tag.
            // ReadIndexed scales 200 * 257 = 51400 back to 200.
            r[i] = static_cast<uint16_t>(c.rgbRed * 257);
            g[i] = static_cast<uint16_t>(c.rgbGreen * 257);
            b[i] = static_cast<uint16_t>(c.rgbBlue * 257);
        }
        TIFFSetField(tiff, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
    }
    if (bpp == 1) {
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        // The suggested strip height depends on the compression and the picture size, so both are
        // set before it is asked for.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    } else if (bpp == 8) {
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    } else if (bpp == 24) {
        // The quality pseudo-tag exists only once JPEG compression is set.
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
        TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, static_cast<int>(info.jpegQuality));
        // JPEG codes blocks of 8 rows, and strips have to hold a multiple of that, except for the
        // last.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 8);
    } else {
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    }

    const size_t lineBytes = (static_cast<size_t>(width) * samples * bitsPerSample + 7) / 8;
    std::vector<BYTE> line(lineBytes + 8);
    // Rows go out from the top of the picture, matching the orientation tag, and in rising order,
    // since compressed strips cannot be filled out of order.
    for (long y = height - 1; y >= 0; --y) {
        if (EscapeRequested())
            return false;
        const BYTE* row = RowOf(y);
        const BYTE* a = alpha ? alpha + static_cast<size_t>(y) * width : nullptr;
        if (samples == 4) {
            for (long x = 0; x < width; ++x) {
                // The picture keeps blue first and TIFF wants red first.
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
            // Inverted in the copy, so the picture itself stays unchanged.
            if (invert)
                for (size_t i = 0; i < lineBytes; ++i)
                    line[i] = static_cast<BYTE>(~line[i]);
        }
        if (TIFFWriteScanline(tiff, line.data(), static_cast<uint32_t>(height - 1 - y), 0) < 0)
            return false;
    }
    return true;
}
