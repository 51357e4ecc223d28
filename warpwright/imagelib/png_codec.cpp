// PNG decoding and encoding through libpng, with read, write, flush and error
// callbacks over a byte stream.
#include "png_codec.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "imagelib_private.h"

#include "decodebounds/densest.h"

#include <png.h>

namespace {

// Decodes a PNG stream into the image's bottom-up rows and encodes the image back to PNG, with
// libpng doing the compression. Decode and Encode own the libpng structures, the row memory and
// the setjmp point, while DecodeBody and EncodeBody do the work and may be left by a jump at
// almost any libpng call. An Io on the caller's stack carries the stream and the image to the
// callbacks. On an error ErrorFn reports the text to the image and jumps back, so success and
// failure share one cleanup path. While decoding, size and remaining data are checked before pixel
// memory is made.
const char kNoStruct[] = "Failed to create PNG structure";
const char kNoInfo[] = "Failed to initialize PNG info structure";
const char kSaveFailed[] = "Error saving PNG file";
const char kNoMemory[] = "Can't allocate memory";
const char kNotEnoughData[] = "Not enough image data"; // libpng's own text for data that end early

// Handed to libpng both as its error pointer and as its I/O pointer. It must outlive the png
// structure, which Decode and Encode ensure by destroying that structure before they return.
struct Io {
    CByteStream* stream;
    CRasterImage* image;
};

// Called by libpng for its input. libpng has no notion of a partial read, so a short one is raised
// as an error; png_error does not return.
void ReadData(png_structp png, png_bytep data, png_size_t n)
{
    Io* io = static_cast<Io*>(png_get_io_ptr(png));
    if (io->stream->Read(data, 1, n) != n)
        png_error(png, "Read Error");
}

void WriteData(png_structp png, png_bytep data, png_size_t n)
{
    Io* io = static_cast<Io*>(png_get_io_ptr(png));
    if (io->stream->Write(data, 1, n) != n)
        png_error(png, "Write Error");
}

void FlushData(png_structp png)
{
    Io* io = static_cast<Io*>(png_get_io_ptr(png));
    if (!io->stream->Flush())
        png_error(png, "Flush Error");
}

// Uses the error pointer, which is set when the structure is created, so it works before the I/O
// functions are installed. libpng requires that an error handler does not return, hence the jump
// to the setjmp in Decode or Encode.
void ErrorFn(png_structp png, png_const_charp message)
{
    Io* io = static_cast<Io*>(png_get_error_ptr(png));
    RasterCodecAccess::Fail(*io->image, message);
    png_longjmp(png, 1);
}

// Warnings are dropped and work goes on. Passing a null function instead would select libpng's
// default, which prints them.
void WarningFn(png_structp, png_const_charp) {}

} // namespace

// A null stream gives false with no error text; the other failures found here go through Fail.
bool PngCodec::Decode(CByteStream* file)
{
    if (!file)
        return false;
    Io io = {file, this};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &io, ErrorFn, WarningFn);
    if (!png) {
        return Fail(kNoStruct);
    }
    png_infop pngInfo = png_create_info_struct(png);
    if (!pngInfo) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return Fail(kNoInfo);
    }
    // Buffers are plain pointers, released after a jump back as well.
    BYTE* rows = nullptr;
    BYTE* buffer = nullptr;
    // Stays false after a jump, because the assignment below is reached just when DecodeBody
    // returns normally.
    bool ok = false;
    // setjmp gives 0 on the first pass and a nonzero value when ErrorFn jumps back. The libpng
    // calls that can raise an error on the stream have to stay inside this branch.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &io, ReadData);
        ok = DecodeBody(png, pngInfo, &rows, &buffer);
    }
    // Reached after success, a plain false return and a jump alike. A buffer that was not yet made
    // is still null, which free accepts.
    png_destroy_read_struct(&png, &pngInfo, nullptr);
    free(rows);
    free(buffer);
    return ok;
}

// The void pointers let the header declare this without including png.h. A jump out of here runs
// no destructors, so locals must be plain values, and heap memory must be handed to the caller
// through rowsOut and bufferOut as soon as it exists.
bool PngCodec::DecodeBody(void* pngPtr, void* infoPtr, BYTE** rowsOut, BYTE** bufferOut)
{
    png_structp png = static_cast<png_structp>(pngPtr);
    png_infop pngInfo = static_cast<png_infop>(infoPtr);
    png_read_info(png, pngInfo);
    png_uint_32 width, height;
    int bitDepth, colorType, interlace;
    png_get_IHDR(png, pngInfo, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);

    const bool withAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0;
    const bool palette = colorType == PNG_COLOR_TYPE_PALETTE;
    const bool hasTrns = png_get_valid(png, pngInfo, PNG_INFO_tRNS) != 0;
    // Grey or RGB with a tRNS chunk, which names one transparent colour. Palette files use tRNS as
    // a list of alphas and are handled with the palette below.
    const bool keyed = hasTrns && !palette && !(colorType & PNG_COLOR_MASK_ALPHA);
    BYTE keyBackground[3] = {192, 192, 192}; // blue, green, red
    int depth; // of the image made
    if (withAlpha || colorType == PNG_COLOR_TYPE_RGB || (hasTrns && !palette && colorType != PNG_COLOR_TYPE_GRAY))
        depth = 24;
    else if (hasTrns && !palette)
        depth = 8; // grey composited on the background stays grey
    else
        depth = bitDepth >= 8 ? 8 : (bitDepth == 2 ? 4 : bitDepth);
    // Checked with the depth the image will have, not the file's: a 2-bit palette file is stored
    // with 4 bits, a 16-bit grey one with 8.
    if (!SizeAllowed(width, height, depth)) {
        return Fail(kNoMemory);
    }
    // The rest of the file must be able to fill the rows (each with its filter
    // byte) at deflate's densest, before anything of their size is made.
    const unsigned long long fileRow =
        (static_cast<unsigned long long>(width) * bitDepth * png_get_channels(png, pngInfo) + 7) / 8 + 1;
    // For an 8-bit RGB file 100 wide, a row is (100 * 8 * 3 + 7) / 8 + 1 = 301 bytes, so 50 rows
    // need 15050 bytes after inflating.
    if (decode_bounds::Deflate(BytesLeft(static_cast<Io*>(png_get_io_ptr(png))->stream)) < fileRow * height) {
        return Fail(kNotEnoughData);
    }

    // Keeps the high byte of each sample. Like the other transformations here, it has to be set
    // before png_read_update_info.
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (withAlpha) {
        // Any alpha channel (also 16-bit and grey) becomes the alpha plane.
        if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png);
        // libpng delivers red first; the image stores blue first.
        png_set_bgr(png);
    } else if (hasTrns && !palette) {
        // A colour key: the keyed pixels come as alpha 0 and are replaced by
        // the file's background colour, else grey 192.
        png_set_expand(png);
        if (depth == 24)
            png_set_bgr(png);
        png_color_16p fileBackground;
        // The background samples use the file's own bit depth, so scale brings them to 8 bits:
        // 16-bit 0x8000 becomes 128, and 2-bit 2 becomes 2 * 255 / 3 = 170.
        if (png_get_bKGD(png, pngInfo, &fileBackground)) {
            auto scale = [&](unsigned v) {
                return static_cast<BYTE>(bitDepth == 16 ? v >> 8 : bitDepth < 8 ? v * 255 / ((1u << bitDepth) - 1) : v);
            };
            if (colorType == PNG_COLOR_TYPE_GRAY)
                keyBackground[0] = keyBackground[1] = keyBackground[2] = scale(fileBackground->gray);
            else {
                keyBackground[0] = scale(fileBackground->blue);
                keyBackground[1] = scale(fileBackground->green);
                keyBackground[2] = scale(fileBackground->red);
            }
        }
    } else if (colorType == PNG_COLOR_TYPE_RGB) {
        png_set_bgr(png);
    }
    // With an alpha channel nothing is composited. The file's background is just kept as
    // transColor beside the alpha plane.
    if (withAlpha) {
        png_color_16p fileBackground;
        if (png_get_bKGD(png, pngInfo, &fileBackground)) {
            RGBQUAD c = {static_cast<BYTE>(fileBackground->blue), static_cast<BYTE>(fileBackground->green),
                         static_cast<BYTE>(fileBackground->red), 0};
            if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
                c.rgbBlue = c.rgbGreen = c.rgbRed = static_cast<BYTE>(fileBackground->gray);
            info.transColor = c;
        }
    }
    // Gives 7 for an interlaced file and 1 otherwise, and has to be called before the row
    // information is updated.
    const int passes = png_set_interlace_handling(png);
    // From here on, row size, channels and bit depth describe the transformed rows and no longer
    // the file's.
    png_read_update_info(png, pngInfo);
    const size_t rowBytes = png_get_rowbytes(png, pngInfo);
    const int channels = png_get_channels(png, pngInfo);
    const int outDepth = png_get_bit_depth(png, pngInfo);

    const RGBQUAD keepTrans = info.transColor;
    if (!Create(width, height, depth, RASTER_FORMAT_PNG)) {
        return Fail(kNoMemory);
    }
    info.transColor = keepTrans;
    // The rows as libpng delivers them must fit what was made.
    const int expectChannels = withAlpha ? 4 : keyed ? (depth == 24 ? 4 : 2) : (depth == 24 ? 3 : 1);
    // A 2-bit grey file with a colour key is expanded to grey plus alpha: 2 channels of 8 bits. A
    // 4-bit palette file stays at 1 channel of 4 bits. Any other layout would make the copy loops
    // below step wrongly through the rows.
    const int expectDepth = depth == 24 || (hasTrns && !palette) ? 8 : bitDepth > 8 ? 8 : bitDepth;
    if (channels != expectChannels || outDepth != expectDepth) {
        return Fail("PNG layout not supported");
    }

    if (palette) {
        png_colorp entries;
        int count = 0;
        png_get_PLTE(png, pngInfo, &entries, &count);
        // The smaller count wins, so a long PLTE cannot run past the image's palette. After a
        // short one the remaining entries keep the zeros that Create put there.
        const DWORD n = static_cast<DWORD>(count) < GetNumColors() ? static_cast<DWORD>(count) : GetNumColors();
        RGBQUAD* pal = GetPalette();
        for (DWORD i = 0; i < n; ++i) {
            pal[i].rgbRed = entries[i].red;
            pal[i].rgbGreen = entries[i].green;
            pal[i].rgbBlue = entries[i].blue;
        }
        png_bytep trans;
        int transCount = 0;
        if (hasTrns && png_get_tRNS(png, pngInfo, &trans, &transCount, nullptr) && transCount > 0) {
            // A lone alpha of 0 means that entry 0 is fully transparent, which is kept as a
            // transparent index. EncodeBody writes a transparent index in this same form.
            if (transCount == 1 && trans[0] == 0) {
                info.transIndex = 0;
            } else {
                // tRNS may be shorter than the palette, and entries past its end are opaque. With
                // 3 alphas and 16 entries, entries 3 to 15 get 255.
                for (DWORD i = 0; i < GetNumColors(); ++i)
                    pal[i].rgbReserved = i < static_cast<DWORD>(transCount) ? trans[i] : 255;
                info.alphaPaletteEnabled = true;
            }
        }
    } else if (bitDepth == 2 && depth == 4) {
        // Values 0 to 3 land in a 16-entry palette. SetGrayPalette would step by 17 and make them
        // 0, 17, 34 and 51, far too dark, so the four greys are set by hand.
        static const BYTE greys[4] = {0, 85, 170, 255};
        for (BYTE i = 0; i < 4; ++i)
            SetPaletteIndex(i, greys[i], greys[i], greys[i]);
    } else if (depth <= 8) {
        SetGrayPalette();
    }
    if (withAlpha)
        AlphaCreate();
    if (EscapeRequested())
        return false;

    // Rows go straight into the image when their layout matches it; otherwise
    // into a buffer of the whole image, which also gathers interlaced passes.
    const bool direct = !withAlpha && !keyed && !(bitDepth == 2 && depth == 4) && rowBytes <= info.effWidth;
    // Stored in rowsOut at once, so that Decode can free it even if a later libpng call jumps.
    BYTE** rows = reinterpret_cast<BYTE**>(malloc(sizeof(BYTE*) * height));
    *rowsOut = reinterpret_cast<BYTE*>(rows);
    if (!rows) {
        return Fail(kNoMemory);
    }
    BYTE* buffer = nullptr;
    if (!direct) {
        buffer = static_cast<BYTE*>(calloc(height, rowBytes));
        *bufferOut = buffer;
        if (!buffer) {
            return Fail(kNoMemory);
        }
    }
    // PNG rows run from the top, the image's from the bottom: with a height of 10, file row 0 goes
    // to y = 9.
    for (png_uint_32 j = 0; j < height; ++j)
        rows[j] = direct ? RowOf(static_cast<long>(height - 1 - j)) : buffer + j * rowBytes;
    // For an interlaced file libpng merges a pass's pixels into what the row already holds, so the
    // same row pointers must serve all passes.
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 j = 0; j < height; ++j) {
            // Leaves by a plain return, not a jump; Decode still releases everything.
            if (EscapeRequested())
                return false;
            png_read_row(png, rows[j], nullptr);
        }
    }
    if (!direct) {
        for (png_uint_32 j = 0; j < height; ++j) {
            const long y = static_cast<long>(height - 1 - j);
            const BYTE* src = rows[j];
            BYTE* dst = RowOf(y);
            // Source pixels are n colour bytes plus one alpha byte. Alpha 0 marks a keyed pixel,
            // which takes the background; for grey just keyBackground[0] is used.
            if (keyed) {
                const int n = depth == 24 ? 3 : 1;
                for (png_uint_32 x = 0; x < width; ++x, src += n + 1, dst += n)
                    for (int c = 0; c < n; ++c)
                        dst[c] = src[n] ? src[c] : keyBackground[n == 3 ? c : 0];
            } else if (withAlpha) {
                // The alpha plane has one byte per pixel, no row padding, and the same bottom-up
                // order as the image.
                BYTE* a = alpha + static_cast<size_t>(y) * width;
                for (png_uint_32 x = 0; x < width; ++x, src += 4, dst += 3) {
                    dst[0] = src[0];
                    dst[1] = src[1];
                    dst[2] = src[2];
                    a[x] = src[3];
                }
            } else {
                // 2-bit pixels become 4-bit ones.
                for (png_uint_32 x = 0; x < width; ++x) {
                    // For x = 5 this reads byte 1 with shift 4, and the value goes to the low half
                    // of dst[2]. The even pixel comes first and writes the whole byte, so the odd
                    // one can simply be OR-ed in.
                    const BYTE v = static_cast<BYTE>((src[x / 4] >> (6 - 2 * (x % 4))) & 3);
                    if (x & 1)
                        dst[x / 2] = static_cast<BYTE>(dst[x / 2] | v);
                    else
                        dst[x / 2] = static_cast<BYTE>(v << 4);
                }
            }
        }
    }
    // Reads on to the end of the file. An error in the trailing chunks still makes Decode fail,
    // although the pixels are already in place.
    png_read_end(png, nullptr);
    return true;
}

bool PngCodec::Encode(CByteStream* file)
{
    if (!file)
        return false;
    if (!IsValid()) {
        return Fail("Image is empty");
    }
    Io io = {file, this};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &io, ErrorFn, WarningFn);
    if (!png) {
        return Fail(kNoStruct);
    }
    png_infop pngInfo = png_create_info_struct(png);
    if (!pngInfo) {
        png_destroy_write_struct(&png, nullptr);
        return Fail(kNoInfo);
    }
    BYTE* rowBuffer = nullptr;
    bool ok = false;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &io, WriteData, FlushData);
        EncodeBody(png, pngInfo, &rowBuffer);
        ok = true;
    } else {
        // Set after the jump, so this general text is what the caller finds, whatever ErrorFn
        // reported.
        Fail(kSaveFailed);
    }
    png_destroy_write_struct(&png, &pngInfo);
    free(rowBuffer);
    return ok;
}

// Writes from the image without changing it: a transparent index is moved to
// entry 0 in the written palette and rows only.
void PngCodec::EncodeBody(void* pngPtr, void* infoPtr, BYTE** rowBufferOut)
{
    png_structp png = static_cast<png_structp>(pngPtr);
    png_infop pngInfo = static_cast<png_infop>(infoPtr);
    const png_uint_32 width = GetWidth();
    const png_uint_32 height = GetHeight();
    const int bpp = GetBpp();
    const bool indexed = IsIndexed();
    const long transIndex = info.transIndex;
    // RGBA rows for an alpha plane, and for a 24-bit image with a transparent colour.
    const bool rgba = alpha != nullptr || (!indexed && transIndex >= 0);
    const int colorType = rgba ? PNG_COLOR_TYPE_RGB_ALPHA : indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB;
    // An indexed image is written at its own depth of 1, 4 or 8 bits; RGB and RGBA use 8 bits per
    // sample.
    const int bitDepth = rgba || !indexed ? 8 : bpp;
    png_set_IHDR(png, pngInfo, width, height, bitDepth, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);

    const DWORD colours = GetNumColors();
    // tRNS lists alphas from entry 0 upwards, so a single transparent entry is written most
    // briefly when it is entry 0. Index 0 needs no swap, and one outside the palette is ignored.
    const bool swap = !rgba && indexed && transIndex > 0 && transIndex < static_cast<long>(colours);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_color entries[256];
        png_byte trans[256];
        const RGBQUAD* pal = GetPalette();
        // With transIndex 5, written entry 0 takes colour 5 and written entry 5 takes colour 0.
        // The rows below must make the same exchange or the colours would change.
        for (DWORD i = 0; i < colours; ++i) {
            DWORD from = i;
            if (swap && i == 0)
                from = static_cast<DWORD>(transIndex);
            else if (swap && i == static_cast<DWORD>(transIndex))
                from = 0;
            entries[i].red = pal[from].rgbRed;
            entries[i].green = pal[from].rgbGreen;
            entries[i].blue = pal[from].rgbBlue;
            trans[i] = pal[from].rgbReserved;
        }
        png_set_PLTE(png, pngInfo, entries, static_cast<int>(colours));
        // Palette alphas take precedence: the whole list is written, already in swapped order.
        // Otherwise one zero makes entry 0 transparent.
        if (info.alphaPaletteEnabled) {
            png_set_tRNS(png, pngInfo, trans, static_cast<int>(colours), nullptr);
        } else if (transIndex >= 0 && transIndex < static_cast<long>(colours)) {
            png_byte zero = 0;
            png_set_tRNS(png, pngInfo, &zero, 1, nullptr);
        }
    }
    png_write_info(png, pngInfo);
    // RGBA rows are put together in red, green, blue order below, so just the plain RGB rows,
    // copied as stored, need libpng to reorder them.
    if (colorType == PNG_COLOR_TYPE_RGB)
        png_set_bgr(png);

    // effWidth includes the padding of a stored row. Five 24-bit pixels take 15 bytes in a 16-byte
    // row, and libpng reads just the 15.
    const size_t rowBytes = rgba ? static_cast<size_t>(width) * 4 : info.effWidth;
    BYTE* row = static_cast<BYTE*>(malloc(rowBytes + 8));
    *rowBufferOut = row;
    if (!row)
        png_error(png, kNoMemory);
    const RGBQUAD key = GetTransColor();
    const BYTE swapFrom = static_cast<BYTE>(transIndex);
    // The top row is stored last, so writing starts at height - 1.
    for (long y = static_cast<long>(height) - 1; y >= 0; --y) {
        if (rgba) {
            BYTE* d = row;
            for (long x = 0; x < static_cast<long>(width); ++x, d += 4) {
                const RGBQUAD c = GetPixelColor(x, y);
                d[0] = c.rgbRed;
                d[1] = c.rgbGreen;
                d[2] = c.rgbBlue;
                // Without an alpha plane a pixel starts opaque. A match with the transparent index
                // or colour then forces 0, even where the plane says otherwise.
                unsigned a = alpha ? alpha[static_cast<size_t>(y) * width + x] : 255;
                if (transIndex >= 0 && (indexed ? GetPixelIndex(x, y) == swapFrom
                                                : (c.rgbRed == key.rgbRed && c.rgbGreen == key.rgbGreen &&
                                                   c.rgbBlue == key.rgbBlue)))
                    a = 0;
                // Scales by the image's overall opacity: a = 128 with alphaMax = 128 gives 128 *
                // 128 / 255 = 64, while alphaMax = 255 changes nothing.
                d[3] = static_cast<BYTE>(a * info.alphaMax / 255);
            }
        } else if (swap) {
            memcpy(row, RowOf(y), rowBytes);
            for (long x = 0; x < static_cast<long>(width); ++x) {
                // Read from the image, not from row, so pixels already patched in the copy do not
                // affect the result.
                const BYTE i = GetPixelIndex(x, y);
                const BYTE to = i == 0 ? swapFrom : i == swapFrom ? 0 : i;
                if (to != i) {
                    // Finds the pixel's bits within its byte. At 4 bits, x = 2 gives byte 1, shift
                    // 4 and mask 0xF0; at 1 bit, x = 10 gives byte 1, shift 5 and mask 0x20.
                    // Neighbouring pixels in the byte are kept.
                    const long shift = bpp == 8 ? 0 : (bpp == 4 ? (1 - (x & 1)) * 4 : 7 - (x & 7));
                    const long at = bpp == 8 ? x : (bpp == 4 ? x / 2 : x / 8);
                    const BYTE mask = static_cast<BYTE>(((1 << bpp) - 1) << shift);
                    row[at] = static_cast<BYTE>((row[at] & ~mask) | (to << shift));
                }
            }
        } else {
            memcpy(row, RowOf(y), rowBytes);
        }
        png_write_row(png, row);
    }
    png_write_end(png, pngInfo);
}
