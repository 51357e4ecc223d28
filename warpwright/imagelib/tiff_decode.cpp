// TIFF decoding through libtiff: one page of a file, read in bands of strips
// or tiles, or through libtiff's RGBA reader.
#include "tiff_codec.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "imagelib_private.h"
#include "tiff_client.h"

#include "decodebounds/tiff_fill.h"

#include <tiffio.h>

using namespace tiff_io;

namespace {

const char kOpenFailed[] = "Error encountered while opening TIFF file";
const char kNoPage[] = "Error: page not present in TIFF file";
const char kCancelled[] = "Cancelled";
const char kNoRaster[] = "No space for raster buffer";
const char kCorrupted[] = "Corrupted TIFF file!";
const char kNoMemory[] = "Can't allocate memory";

} // namespace

// Opens the stream through libtiff, moves to page info.frame and hands it to DecodePage. Once the
// file is open, every path leads to the single TIFFClose, so DecodePage may return early without
// closing the handle.
bool TiffCodec::Decode(CByteStream* file)
{
    if (!file)
        return Fail(kOpenFailed);
    // The client lives on this stack frame and libtiff holds a pointer to it, so the file must be
    // closed before the function returns.
    TiffClient client = {file, false};
    TIFF* tiff = OpenStream(&client, "r", this);
    if (!tiff)
        return Fail(kOpenFailed);
    // The page count is stored before the page is checked, so a caller that asked for a missing
    // page still learns how many there are.
    info.numFrames = TIFFNumberOfDirectories(tiff);
    bool ok;
    // Pages count from 0: with 3 pages, frames 0 to 2 are valid. The range is tested before the
    // cast, since tdir_t could turn a negative or large number into another page's.
    if (info.frame < 0 || info.frame >= info.numFrames || !TIFFSetDirectory(tiff, static_cast<tdir_t>(info.frame))) {
        ok = Fail(kNoPage);
    } else {
        info.lastError[0] = 0;
        ok = DecodePage(tiff);
    }
    TIFFClose(tiff);
    return ok;
}

// Reads the page's tags, picks the indexed or the RGBA route and the depth that goes with it,
// creates the image, and lets ReadIndexed or ReadRgba fill it before Orient turns it. The size and
// fill checks must stay ahead of Create, which allocates from numbers the file supplies.
bool TiffCodec::DecodePage(void* handle)
{
    TIFF* tiff = static_cast<TIFF*>(handle);
    // TIFFGetField leaves a variable untouched when the tag is absent, so these initial values act
    // as the defaults. The widths of the types matter too: libtiff writes through the pointers as
    // 32-bit, 16-bit or float according to the tag.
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
    // A file may give a huge value, or none, to mean one strip for the whole picture; clamping
    // makes that strip exactly height rows.
    if (rowsPerStrip > height)
        rowsPerStrip = height;

    // Grey and palette layouts are read into indices strip by strip, or a
    // row of tiles at a time; everything else goes through libtiff's RGBA reader.
    const bool banded = TIFFIsTiled(tiff) || rowsPerStrip > 0;
    const bool interleaved = planar == PLANARCONFIG_CONTIG;
    const bool greyOrPalette = photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK ||
                               photometric == PHOTOMETRIC_PALETTE;
    const bool indexed = banded && interleaved && greyOrPalette &&
                         ((samples == 1 && (bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16)) ||
                          (samples == 2 && photometric != PHOTOMETRIC_PALETTE && (bits == 8 || bits == 16)));
    long depth = 24;
    // For example, 1-bit grey stays at 1 bit, 2-bit grey and 1-bit palette widen to 8, and 16-bit
    // grey is cut to 8.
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
    const long fileSize = stream ? stream->Size() : -1;
    // Without a stream, or with a negative size, there is nothing to measure against and the check
    // is passed over.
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
    // Two samples are grey with an extra one. Both readers test the alpha pointer before writing,
    // so the picture is still read if no plane was made.
    if (samples == 4 || samples == 2)
        AlphaCreate();
    const bool ok = indexed ? ReadIndexed(tiff, bits, samples, photometric, rowsPerStrip) : ReadRgba(tiff, orientation);
    return ok && Orient(orientation);
}

// Lets libtiff convert the page into a 32-bit raster, then copies it row by row into the 24-bit
// image and, where there is one, the alpha plane. The reader must be ended and the raster freed on
// each way out.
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
    // Only the first extra sample is looked at. This has to come before TIFFRGBAImageBegin, which
    // reads the tag to decide how alpha is treated.
    if (TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes) && extraCount > 0) {
        if (extraTypes[0] == EXTRASAMPLE_UNASSALPHA) {
            // The array belongs to libtiff and is replaced by TIFFSetField, so a copy is altered
            // and passed in.
            std::vector<uint16_t> types(extraTypes, extraTypes + extraCount);
            types[0] = EXTRASAMPLE_ASSOCALPHA;
            TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, extraCount, types.data());
        } else {
            associated = extraTypes[0] == EXTRASAMPLE_ASSOCALPHA;
        }
    }
    char message[1024];
    TIFFRGBAImage reader;
    // The argument 1 makes the reader stop at the first read error instead of carrying on with a
    // damaged picture.
    if (!TIFFRGBAImageOK(tiff, message) || !TIFFRGBAImageBegin(&reader, tiff, 1, message))
        return Fail(kCorrupted);
    // Rows come in the file's order; the orientation is applied afterwards,
    // the same way for every layout.
    static const uint16_t kStoredAs[9] = {ORIENTATION_TOPLEFT,  ORIENTATION_TOPLEFT,  ORIENTATION_TOPRIGHT,
                                          ORIENTATION_BOTRIGHT, ORIENTATION_BOTLEFT,  ORIENTATION_TOPLEFT,
                                          ORIENTATION_TOPRIGHT, ORIENTATION_BOTRIGHT, ORIENTATION_BOTLEFT};
    // Asking for the corner the file already starts from keeps libtiff from flipping anything.
    // Orientations 5 to 8 share their corners with 1 to 4, so 6 asks for top right just as 2 does;
    // a value outside 1 to 8 is treated as 1.
    reader.req_orientation = kStoredAs[orientation >= 1 && orientation <= 8 ? orientation : 1];
    const size_t width = GetWidth();
    const size_t height = GetHeight();
    // The product is formed in 64 bits, so it cannot wrap where size_t is 32 bits wide; the malloc
    // below relies on this test.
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
        // Image rows count from the bottom: with 100 rows, raster row 0 goes to y = 99.
        const long y = static_cast<long>(height - 1 - r);
        const uint32_t* src = raster + r * width;
        BYTE* dst = RowOf(y);
        for (size_t x = 0; x < width; ++x, dst += 3) {
            // Pixels are stored blue, green, red.
            dst[0] = static_cast<BYTE>(TIFFGetB(src[x]));
            dst[1] = static_cast<BYTE>(TIFFGetG(src[x]));
            dst[2] = static_cast<BYTE>(TIFFGetR(src[x]));
            const unsigned a = TIFFGetA(src[x]);
            // Alpha 0 would divide by zero and 255 would change nothing, so both are left out. A
            // stored 64 with alpha 128 becomes 64 * 255 / 128 = 127; a colour larger than its
            // alpha, such as 200 with 100, would give 510 and is held at 255.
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

// Builds the palette, then reads the page band by band and places each line by the cheapest way
// that fits: a straight copy, a lookup into 24-bit colour, or pixel by pixel. It relies on
// DecodePage having admitted only the sample and bit combinations handled here.
bool TiffCodec::ReadIndexed(void* handle, long bits, long samples, long photometric, DWORD rowsPerStrip)
{
    TIFF* tiff = static_cast<TIFF*>(handle);
    RGBQUAD* pal = GetPalette();
    const DWORD colours = GetNumColors();
    // The colour map of every index the samples can hold: 2^bits entries (so
    // 65536 for 16-bit indices, looked up into a 24-bit image).
    std::vector<RGBQUAD> map;
    if (photometric == PHOTOMETRIC_PALETTE) {
        uint16_t *red, *green, *blue;
        if (!TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue))
            return Fail(kCorrupted);
        const DWORD entries = 1u << bits;
        // Colour maps normally use the full 16-bit range, but some hold 8-bit values. If no entry
        // exceeds 255 the map is taken as 8-bit and copied as it is; otherwise it is scaled, so
        // 32896 becomes 128.
        bool wide = false;
        for (DWORD i = 0; i < entries; ++i)
            wide = wide || red[i] > 255 || green[i] > 255 || blue[i] > 255;
        map.resize(entries);
        for (DWORD i = 0; i < entries; ++i) {
            map[i].rgbRed = static_cast<BYTE>(wide ? red[i] * 255u / 65535u : red[i]);
            map[i].rgbGreen = static_cast<BYTE>(wide ? green[i] * 255u / 65535u : green[i]);
            map[i].rgbBlue = static_cast<BYTE>(wide ? blue[i] * 255u / 65535u : blue[i]);
            map[i].rgbReserved = 0;
        }
        for (DWORD i = 0; i < entries && i < colours; ++i)
            pal[i] = map[i];
    } else {
        // A grey ramp from 0 to 255: 2 bits give 4 entries in steps of 85, 4 bits give 16 in steps
        // of 17. Samples of 16 bits need only 256 entries because just their high byte is kept.
        const DWORD entries = bits >= 8 ? 256 : 1u << bits;
        for (DWORD i = 0; i < entries && i < colours; ++i) {
            BYTE v = static_cast<BYTE>(i * (255 / (entries - 1)));
            if (photometric == PHOTOMETRIC_MINISWHITE)
                v = static_cast<BYTE>(255 - v);
            pal[i].rgbRed = pal[i].rgbGreen = pal[i].rgbBlue = v;
        }
    }

    const size_t width = GetWidth();
    const size_t height = GetHeight();
    // Rounded up to whole bytes: 10 pixels of 1 bit take 2 bytes.
    const size_t lineBytes = (static_cast<size_t>(samples) * bits * width + 7) / 8;
    // A band is a strip, or a row of tiles put together into whole lines.
    const bool tiled = TIFFIsTiled(tiff) != 0;
    uint32_t tileWidth = 0, tileLength = 0;
    // A tile row must fill whole bytes, because tiles are joined below with memcpy at byte
    // offsets.
    if (tiled && (!TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth) ||
                  !TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileLength) || tileWidth == 0 || tileLength == 0 ||
                  (static_cast<size_t>(tileWidth) * samples * bits) % 8 != 0))
        return Fail(kCorrupted);
    // A tile taller than the picture makes a single band, so h still lands on tile boundaries.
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
        // The last band may be shorter than the others.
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
                // The last tile can reach past the right edge, and only the part inside the line
                // is copied. With 8-bit samples, 16-pixel tiles and a width of 40, the third tile
                // starts at byte 32 and gives 8 bytes.
                const size_t bytes = tileRowBytes < lineBytes - offset ? tileRowBytes : lineBytes - offset;
                for (size_t r = 0; r < rows; ++r)
                    memcpy(&band[r * lineBytes + offset], strip + r * tileRowBytes, bytes);
            }
            got = static_cast<tmsize_t>(lineBytes * rows);
            lines = band.data();
        } else {
            const tmsize_t want = static_cast<tmsize_t>(lineBytes * rows) < stripBytes
                                      ? static_cast<tmsize_t>(lineBytes * rows)
                                      : stripBytes;
            got = TIFFReadEncodedStrip(tiff, TIFFComputeStrip(tiff, static_cast<uint32_t>(h), 0), strip, want);
            if (got < 0) {
                _TIFFfree(strip);
                return Fail(kCorrupted);
            }
        }
        // A strip can decode to fewer bytes than asked for. Only its complete lines are used, and
        // the rows after them are left as Create made them.
        const size_t fullRows = static_cast<size_t>(got) / lineBytes < rows ? static_cast<size_t>(got) / lineBytes
                                                                           : rows;
        for (size_t i = 0; i < fullRows; ++i) {
            const BYTE* line = lines + i * lineBytes;
            const long y = static_cast<long>(height - 1 - (h + i));
            BYTE* dst = RowOf(y);
            // When the file's samples are packed as the image's are, the line is copied whole.
            if (samples == 1 && bits == bpp) {
                memcpy(dst, line, lineBytes);
                continue;
            }
            // Only 16-bit palette pages get here; the map has 65536 entries, so no 16-bit index
            // can fall outside it.
            if (bpp == 24) {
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
                    // The high byte is enough for 8-bit grey: 0x80FF becomes 0x80.
                    value = s[0] >> 8;
                    if (samples == 2)
                        extra = s[1] >> 8;
                } else if (bits == 8) {
                    value = line[x * samples];
                    if (samples == 2)
                        extra = line[x * samples + 1];
                } else {
                    // Samples are packed from the high bit down. For 2 bits and x = 5, bit is 10,
                    // so byte 1 is shifted right by 8 - 2 - 2 = 4 and masked with 3.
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
    // Where two steps are needed, the second runs only if the first succeeded. Orientation 1 and
    // unknown values leave the picture as read.
    switch (orientation) {
    case 2:
        return Mirror();
    case 3:
        // Both flips together make a half turn.
        return Flip() && Mirror();
    case 4:
        return Flip();
    case 5: // rows are the picture's columns, left to right
        // The clockwise turn puts the first row at the right edge, and the mirror brings it to the
        // left.
        return RotateRight() && Mirror();
    case 6: // the first row is the picture's right side: turn clockwise
        return RotateRight();
    case 7:
        // The counter-clockwise turn puts the first row at the left edge with its start at the
        // bottom; the mirror moves it to the right.
        return RotateLeft() && Mirror();
    case 8: // the first row is the picture's left side: turn counter-clockwise
        return RotateLeft();
    default:
        return true;
    }
}
