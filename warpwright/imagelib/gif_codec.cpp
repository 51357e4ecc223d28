// GIF decoding (LZW, interlacing, transparency, frames) and encoding (a
// run-length coder producing LZW codes without a string table).
#include "gif_codec.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "imagelib_private.h"

#include "decodebounds/densest.h"

namespace {

const char kNoStream[] = "Can't open GIF for writing";
const char kInvalidFile[] = "invalid file pointer";
const char kNoImages[] = "multipage GIF, no images!";
const char kBadImage[] = "Bad image pointer";
const char kWriteFailed[] = "Error writing GIF file";
const char kCorrupted[] = "Corrupted GIF file";
const char kCreateFailed[] = "Can't create GIF image";
const char kDeepFrame[] = "multipage GIF: images must have at most 8 bits";
const char kEmptyImage[] = "Image is empty";

// LZW codes in GIF have at most 12 bits, so the decoder's tables need one slot for each code from
// 0 to 4095.
const int kMaxCodes = 4096;

} // namespace

// The decoder takes the file through a buffer of this size.
const size_t kReadAheadBytes = 16384;

// Skips data sub-blocks up to and including the zero-length terminator;
// counts the data bytes skipped into dataBytes when given.
bool SkipSubBlocks(StreamReader& in, unsigned long long* dataBytes = nullptr)
{
    // A sub-block is a length byte followed by that many data bytes. Returns false when the file
    // ends before the zero length is seen, which callers take as the end of usable input.
    for (;;) {
        const long n = in.GetC();
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        for (long i = 0; i < n; ++i) {
            if (in.GetC() < 0)
                return false;
            if (dataBytes)
                ++*dataBytes;
        }
    }
}

namespace {

// A table as stored in the file, three bytes per entry. An entry count of 0 is how the decoder
// tells that a global or local table is absent.
struct ColourTable {
    BYTE rgb[256 * 3];
    int entries = 0; // 0: none
};

bool ReadTable(StreamReader& in, int sizeBits, ColourTable& table)
{
    // The three size bits give 2 to 256 entries: 0 means 2, 3 means 16, 7 means 256. The largest
    // exactly fills the array.
    table.entries = 1 << (sizeBits + 1);
    return in.Bytes(table.rgb, static_cast<size_t>(table.entries) * 3);
}

// Settings of a graphic control extension. A transIndex of -1 means no transparency; the defaults
// apply to an image that has no such extension before it.
struct Control {
    long transIndex = -1;
    DWORD delay = 0;
    long disposal = 0;
};

// An image descriptor, measured from the screen's top left corner. Bit 0x80 of packed announces a
// local table, 0x40 interlacing, and the low three bits give the table size; packed is negative
// when the file ended there.
struct Descriptor {
    long left, top, width, height;
    int packed;
};

// What an image's data can give: its LZW bytes at their densest. A code
// size outside 2..9 ends the image before any pixel.
struct ImageData {
    long minCodeSize = 0;
    unsigned long long bytes = 0;
    unsigned long long MostPixels() const
    {
        // The first codes are one bit wider than the minimum code size, so 8 is passed on as 9.
        // Decode compares the result with a frame's area before it allocates the frame.
        return minCodeSize >= 2 && minCodeSize <= 9
                   ? decode_bounds::LZW(bytes, static_cast<unsigned>(minCodeSize) + 1)
                   : 0;
    }
};

// Pixel depth for a table of n entries.
long DepthFor(int n)
{
    // There is no 2-bit depth here: a table of 4 or 8 entries is widened to 4 bits, and one of 32
    // or more to 8 bits.
    return n <= 2 ? 1 : n <= 16 ? 4 : 8;
}

void SetFramePalette(CRasterImage& image, const ColourTable& table, long transIndex)
{
    const DWORD capacity = image.GetNumColors();
    // The table and the image's palette can differ in length, for example 8 entries in a 4-bit
    // image, so only the part that both have is copied.
    const DWORD n = static_cast<DWORD>(table.entries) < capacity ? static_cast<DWORD>(table.entries) : capacity;
    for (DWORD i = 0; i < n; ++i)
        image.SetPaletteIndex(static_cast<BYTE>(i), table.rgb[i * 3], table.rgb[i * 3 + 1], table.rgb[i * 3 + 2]);
    // With transparency, the unused entries are white; used ones are kept.
    if (transIndex >= 0)
        for (DWORD i = n; i < capacity; ++i)
            image.SetPaletteIndex(static_cast<BYTE>(i), 255, 255, 255);
}

// Whether two images have palettes of the same colours in the same order.
bool SamePalette(const CRasterImage& a, const CRasterImage& b)
{
    // Different lengths count as different palettes even if the shared part agrees; otherwise
    // indices from one image could have no entry in the other.
    if (a.GetNumColors() != b.GetNumColors())
        return false;
    for (DWORD i = 0; i < a.GetNumColors(); ++i) {
        const RGBQUAD x = a.GetPaletteColor(static_cast<BYTE>(i)), y = b.GetPaletteColor(static_cast<BYTE>(i));
        if (x.rgbRed != y.rgbRed || x.rgbGreen != y.rgbGreen || x.rgbBlue != y.rgbBlue)
            return false;
    }
    return true;
}

// The picture so far as 24 bits, when a frame with other colours is laid
// over it; its transparent index becomes its transparent colour.
bool ToColour(CRasterImage& result)
{
    // A picture that is already in colour stays as it is, so this can be called for each overlaid
    // frame.
    if (!result.IsIndexed())
        return true;
    const long w = static_cast<long>(result.GetWidth());
    const long h = static_cast<long>(result.GetHeight());
    CRasterImage colour(RASTER_FORMAT_GIF);
    if (!colour.Create(static_cast<DWORD>(w), static_cast<DWORD>(h), 24, RASTER_FORMAT_GIF))
        return false;
    for (long y = 0; y < h; ++y)
        for (long x = 0; x < w; ++x)
            colour.SetPixelColor(x, y, result.GetPixelColor(x, y));
    // Transfer below replaces the whole result, so the offset and the transparent colour have to
    // be carried over to the new image first.
    long left = 0, top = 0;
    result.GetOffset(&left, &top);
    colour.SetOffset(left, top);
    if (result.IsTransparent()) {
        colour.SetTransColor(result.GetTransColor());
        // A 24-bit image has no palette to index; the value 0 only marks it as transparent, and
        // the colour set just before says which pixels are meant.
        colour.SetTransIndex(0);
    }
    result.Transfer(colour);
    return true;
}

} // namespace

// The LZW code stream of one image, read from its data sub-blocks.
class GifCodeReader {
public:
    GifCodeReader(StreamReader& in, int codeSize) : in_(in), size_(codeSize) {}
    // Changes the width of the codes that follow; bits already buffered are kept and are cut at
    // the new width.
    void SetSize(int size) { size_ = size; }
    // The next code, or -1 when the data ends.
    long Next()
    {
        // Codes are packed least significant bit first and may cross bytes and sub-blocks. For a
        // 9-bit code two bytes are gathered, the low 9 bits are returned and 7 stay for the next
        // call.
        while (bits_ < size_) {
            if (left_ == 0) {
                if (ended_)
                    return -1;
                const long n = in_.GetC();
                if (n <= 0) {
                    ended_ = true; // the terminator (or the end of the file)
                    // Remembers whether a zero length or the end of the file stopped the data:
                    // Finish must not look for a terminator that has already been read.
                    terminated_ = n == 0;
                    return -1;
                }
                left_ = n;
            }
            const long c = in_.GetC();
            if (c < 0) {
                ended_ = true;
                return -1;
            }
            --left_;
            acc_ |= static_cast<unsigned long>(c) << bits_;
            bits_ += 8;
        }
        const long code = static_cast<long>(acc_ & ((1ul << size_) - 1));
        acc_ >>= size_;
        bits_ -= size_;
        return code;
    }
    // Moves past what is left of the image's data, up to its terminator.
    void Finish()
    {
        // With the terminator already consumed, skipping further would swallow the blocks that
        // follow the image.
        if (terminated_)
            return;
        if (ended_ && !terminated_ && left_ == 0)
            return; // the file ended
        // The rest of the current sub-block must go first, because SkipSubBlocks expects to start
        // on a length byte.
        while (left_ > 0) {
            if (in_.GetC() < 0)
                return;
            --left_;
        }
        SkipSubBlocks(in_);
    }

private:
    StreamReader& in_;
    int size_;
    long left_ = 0;
    unsigned long acc_ = 0;
    int bits_ = 0;
    bool ended_ = false;
    bool terminated_ = false;
};

// Decodes one image's LZW data into an image already created with the frame's size and depth.
// Damaged codes merely end the frame early and still return true; false means a bad code size or a
// cancelled run, and Decode tells the two apart with EscapeRequested.
bool GifCodec::DecodeFrameData(StreamReader& in, CRasterImage& image, bool interlaced)
{
    const long minSize = in.GetC();
    if (minSize < 2 || minSize > 9) {
        // The data is passed over all the same, so that the caller continues at the next block.
        SkipSubBlocks(in);
        return false; // a bad code size ends the frame
    }
    const long width = static_cast<long>(image.GetWidth());
    const long height = static_cast<long>(image.GetHeight());
    const int bpp = image.GetBpp();
    // Keeps only the bits that the depth can hold. A 4-bit image has the mask 0x0F, so an index of
    // 0x13 is stored as 3.
    const BYTE mask = static_cast<BYTE>((1 << bpp) - 1);
    // A minimum size of 8 makes 256 the clear code, 257 the end code and 258 the first free slot;
    // codes start with 9 bits and widen when slot 512 is reached.
    const long clear = 1L << minSize;
    const long endCode = clear + 1;
    const long firstFree = clear + 2;
    int codeSize = static_cast<int>(minSize) + 1;
    long topSlot = 1L << codeSize;
    long slot = firstFree;

    // Each string is stored as the code of its beginning (prefix) plus its last byte (suffix).
    // Unwinding a code therefore yields its bytes last to first, which is why they go through a
    // stack. The stack has one extra place for the literal that is pushed after the loop has
    // reached its limit.
    std::vector<short> prefix(kMaxCodes);
    std::vector<BYTE> suffix(kMaxCodes);
    std::vector<BYTE> stack(kMaxCodes + 1);
    std::vector<BYTE> line(static_cast<size_t>(width));
    long column = 0;
    long row = 0; // from the top
    int pass = 0;
    // Interlaced rows arrive in four passes: every 8th row from 0, every 8th from 4, every 4th
    // from 2, and every 2nd from 1.
    static const int kPassStart[4] = {0, 4, 2, 1};
    static const int kPassStep[4] = {8, 8, 4, 2};
    bool rowsLeft = true;

    auto storeLine = [&]() {
        // Pixels past the last row are dropped here, so surplus data can't write outside the
        // image.
        if (!rowsLeft)
            return;
        // Rows are counted from the top, but the image keeps its bottom row first, so row 0 goes
        // to the highest row in memory.
        BYTE* dst = image.GetBits() + static_cast<size_t>(height - 1 - row) * image.GetEffWidth();
        if (bpp == 8) {
            memcpy(dst, line.data(), static_cast<size_t>(width));
        } else {
            // The packed pixels are ORed in below, so the row has to start at zero. The leftmost
            // pixel takes the highest bits of its byte.
            memset(dst, 0, (static_cast<size_t>(width) * bpp + 7) / 8);
            for (long x = 0; x < width; ++x) {
                const BYTE v = static_cast<BYTE>(line[static_cast<size_t>(x)] & mask);
                if (bpp == 4)
                    dst[x / 2] = static_cast<BYTE>(dst[x / 2] | (v << ((x & 1) ? 0 : 4)));
                else
                    dst[x / 8] = static_cast<BYTE>(dst[x / 8] | (v << (7 - (x & 7))));
            }
        }
        if (interlaced) {
            row += kPassStep[pass];
            // A new pass starts once the rows of this one are used up.
            while (row >= height) {
                // Low images can have passes without any row, hence a loop and not a single test.
                // With a height of 3, row 0 is followed by 8 and then by 4, both outside; pass 2
                // gives row 2, pass 3 gives row 1, and the next step ends the image.
                if (++pass >= 4) {
                    rowsLeft = false;
                    return;
                }
                row = kPassStart[pass];
            }
        } else if (++row >= height) {
            rowsLeft = false;
        }
    };
    auto emit = [&](BYTE pixel) {
        line[static_cast<size_t>(column++)] = pixel;
        if (column == width) {
            storeLine();
            column = 0;
        }
    };

    GifCodeReader codes(in, codeSize);
    // -1 means that no string precedes the next code, as at the start and after a clear.
    long oldCode = -1;
    BYTE firstByte = 0;
    bool ok = true;
    for (;;) {
        if (EscapeRequested()) {
            ok = false;
            break;
        }
        long code = codes.Next();
        if (code < 0 || code == endCode)
            break;
        if (code == clear) {
            // A clear empties the table by moving the next free slot back; old entries can stay
            // because codes above slot are refused. The code width must return to its start value
            // at the same moment.
            codeSize = static_cast<int>(minSize) + 1;
            codes.SetSize(codeSize);
            topSlot = 1L << codeSize;
            slot = firstFree;
            oldCode = -1;
            continue;
        }
        // The first code after a clear must be a literal. It adds no table entry, since an entry
        // needs a preceding string.
        if (oldCode < 0) {
            if (code >= clear)
                break; // a string before any was defined
            firstByte = static_cast<BYTE>(code);
            emit(firstByte);
            oldCode = code;
            continue;
        }
        if (code > slot)
            break; // a code the decoder cannot know: the frame ends here
        const long in_code = code;
        long top = 0;
        // The code names the very entry that is about to be defined: the previous string followed
        // by its own first byte. That byte is pushed first so that it comes out last, and the
        // previous string is unwound after it.
        if (code == slot) {
            stack[static_cast<size_t>(top++)] = firstByte;
            code = oldCode;
        }
        // An entry's prefix is a lower code than the entry itself, so the walk comes down to a
        // literal; the bound keeps it within the stack.
        while (code >= firstFree && top < kMaxCodes) {
            stack[static_cast<size_t>(top++)] = suffix[static_cast<size_t>(code)];
            code = prefix[static_cast<size_t>(code)];
        }
        if (code >= clear)
            break;
        firstByte = static_cast<BYTE>(code);
        stack[static_cast<size_t>(top++)] = firstByte;
        // The new entry is the previous string plus the first byte of this one. Once all 4096
        // slots are taken, nothing is added and decoding goes on with 12-bit codes until a clear
        // arrives.
        if (slot < kMaxCodes) {
            prefix[static_cast<size_t>(slot)] = static_cast<short>(oldCode);
            suffix[static_cast<size_t>(slot)] = firstByte;
            ++slot;
            // The width grows as soon as the next free slot no longer fits. The encoder counts its
            // codes to switch at the same point, so a change here must be matched in RunCoder.
            if (slot >= topSlot && codeSize < 12) {
                ++codeSize;
                codes.SetSize(codeSize);
                topSlot <<= 1;
            }
        }
        while (top > 0)
            emit(stack[static_cast<size_t>(--top)]);
        oldCode = in_code;
    }
    // A partly filled last line is kept.
    if (column > 0 && rowsLeft) {
        // The rest of the last line is filled with index 0, as the buffer still holds pixels of
        // the line before.
        for (long x = column; x < width; ++x)
            line[static_cast<size_t>(x)] = 0;
        storeLine();
    }
    // Also needed after an early break: the reader must stand behind this image's terminator
    // before the next block is read.
    codes.Finish();
    return ok;
}

// Reads the file twice: the first pass counts the images and measures their data, the second
// decodes up to the requested frame and combines frames where needed. The object's own image is
// replaced only at the very end, so a failure before that leaves its pixels alone.
bool GifCodec::Decode(CByteStream* file)
{
    if (!file)
        return false;
    // The GIF may begin anywhere in the stream; the restart position is computed from here.
    const long start = file->Tell();
    StreamReader in(file, kReadAheadBytes);
    BYTE signature[6];
    in.Bytes(signature, sizeof(signature));
    const long screenWidth = in.u16le();
    const long screenHeight = in.u16le();
    const BYTE screenPacked = in.u8();
    in.Skip(2); // background colour and aspect ratio
    // Four bytes are compared, so both GIF87a and GIF89a are accepted.
    if (in.Short() || memcmp(signature, "GIF8", 4) != 0)
        return false;
    ColourTable global;
    if ((screenPacked & 0x80) && !ReadTable(in, screenPacked & 7, global))
        return false;
    // The signature and screen descriptor take 13 bytes and each table entry 3, so a 256-entry
    // table puts the first block 781 bytes after the start.
    const long bodyStart = start + 13 + global.entries * 3;

    // Count the images, then start again after the screen and global table.
    long count = 0;
    std::vector<ImageData> images;
    unsigned long long allPixels = 0; // what all images' data can give
    Descriptor first = {0, 0, 0, 0, 0};
    for (bool more = true; more;) {
        const long block = in.GetC();
        if (block == 0x21) {
            if (in.GetC() < 0 || !SkipSubBlocks(in))
                more = false;
        } else if (block == 0x2C) {
            Descriptor d;
            d.left = in.u16le();
            d.top = in.u16le();
            d.width = in.u16le();
            d.height = in.u16le();
            d.packed = static_cast<int>(in.GetC());
            ColourTable local;
            // An image whose descriptor or table is cut off is not counted, while one whose data
            // breaks off below still is, as the last.
            if (in.Short() || d.packed < 0 || ((d.packed & 0x80) && !ReadTable(in, d.packed & 7, local)))
                break;
            if (count == 0)
                first = d;
            ++count;
            ImageData data;
            data.minCodeSize = in.GetC();
            if (data.minCodeSize < 0 || !SkipSubBlocks(in, &data.bytes))
                more = false;
            // Stored in file order, so that the second pass can look up the measure of an image by
            // its index.
            images.push_back(data);
            allPixels += data.MostPixels();
        } else {
            more = false; // the trailer, the end of the file, or garbage
        }
    }
    // Set before the requested frame is checked: even when decoding fails, DecodeWith hands this
    // count to the caller's image.
    info.numFrames = count;
    const long wanted = info.frame;
    if (wanted < 0 || wanted >= count)
        return false;
    if (!in.Restart(bodyStart))
        return false;

    // Frames smaller than a screen that has no global table are composed on it.
    const bool compose = global.entries == 0 && first.width != screenWidth && first.height != screenHeight;
    // The size limits are tested before the canvas is created, as the screen size is merely a
    // claim in the file.
    if (compose && !SizeAllowed(static_cast<DWORD>(screenWidth), static_cast<DWORD>(screenHeight), 24)) {
        return Fail(kCreateFailed);
    }
    // The canvas is painted by the frames: no larger than all their data can fill.
    if (compose && allPixels < static_cast<unsigned long long>(screenWidth) * static_cast<unsigned long long>(screenHeight)) {
        return Fail(kCorrupted);
    }
    CRasterImage canvas;
    if (compose && !canvas.Create(static_cast<DWORD>(screenWidth), static_cast<DWORD>(screenHeight), 24,
                                  RASTER_FORMAT_GIF)) {
        return Fail(kCreateFailed);
    }

    CRasterImage result(RASTER_FORMAT_GIF);
    Control control;       // applies to the next image only
    Control lastControl;   // of the image decoded last
    RGBQUAD lastTransColour = {0, 0, 0, 0};
    long index = 0;
    bool done = false;
    while (!done) {
        // Cancelling leaves the object's picture untouched, because the result is still held in
        // local images.
        if (EscapeRequested())
            return false;
        const long block = in.GetC();
        if (block == 0x21) {
            const long label = in.GetC();
            if (label == 0xF9) {
                const long n = in.GetC();
                BYTE gce[255];
                if (n < 0 || !in.Bytes(gce, static_cast<size_t>(n)))
                    break;
                // The first four bytes are the flags, the delay (low byte first) and the
                // transparent index. Flag bit 0 says whether that index counts, and bits 2 to 4
                // hold the disposal.
                if (n >= 4) {
                    control.transIndex = (gce[0] & 1) ? gce[3] : -1;
                    control.delay = static_cast<DWORD>(gce[1] | (gce[2] << 8));
                    control.disposal = (gce[0] >> 2) & 7;
                }
                // A length of 0 was itself the terminator; skipping after it would eat into the
                // next block.
                if (n > 0 && !SkipSubBlocks(in))
                    break;
            } else if (label == 0xFE) {
                const long n = in.GetC();
                if (n > 0) {
                    BYTE text[256];
                    if (!in.Bytes(text, static_cast<size_t>(n)))
                        break;
                    // Only the first sub-block is kept, at most 255 bytes and a closing zero; a
                    // later comment extension overwrites an earlier one.
                    memcpy(comment, text, static_cast<size_t>(n));
                    comment[n] = 0;
                }
                if (n > 0 && !SkipSubBlocks(in))
                    break;
            } else if (label == 0xFF) {
                // Only a looping block is read; other applications' blocks are skipped.
                const long n = in.GetC();
                BYTE id[255];
                if (n < 0 || !in.Bytes(id, static_cast<size_t>(n)))
                    break;
                const long sub = n > 0 ? in.GetC() : 0;
                // The looping block is recognised by an 11-byte identifier and a 3-byte sub-block
                // that starts with 1; the repeat count follows, low byte first.
                if (sub == 3) {
                    BYTE loop[3];
                    if (!in.Bytes(loop, 3))
                        break;
                    if (n == 11 && loop[0] == 1)
                        loopCount = loop[1] | (loop[2] << 8);
                } else if (sub > 0) {
                    for (long i = 0; i < sub; ++i)
                        in.GetC();
                }
                if (sub != 0 && !SkipSubBlocks(in))
                    break;
            } else if (label < 0 || !SkipSubBlocks(in)) {
                break;
            }
        } else if (block == 0x2C) {
            Descriptor d;
            d.left = in.u16le();
            d.top = in.u16le();
            d.width = in.u16le();
            d.height = in.u16le();
            d.packed = static_cast<int>(in.GetC());
            if (in.Short() || d.packed < 0)
                break;
            ColourTable local;
            if ((d.packed & 0x80) && !ReadTable(in, d.packed & 7, local))
                break;
            // A local table replaces the global one for this image. With neither, the frame gets 8
            // bits and a grey palette.
            const ColourTable& table = local.entries ? local : global;
            const long bpp = DepthFor(table.entries ? table.entries : 256);
            if (!SizeAllowed(static_cast<DWORD>(d.width), static_cast<DWORD>(d.height), bpp)) {
                return Fail(kCreateFailed);
            }
            // Measured in the first pass and checked before the frame is allocated: a 1000 by 1000
            // frame needs data that could give at least 1,000,000 pixels.
            const unsigned long long mostPixels =
                static_cast<size_t>(index) < images.size() ? images[static_cast<size_t>(index)].MostPixels() : 0;
            if (mostPixels < static_cast<unsigned long long>(d.width) * static_cast<unsigned long long>(d.height)) {
                Fail(kCorrupted); // its data cannot fill the frame
                return false;
            }
            CRasterImage frameImage(RASTER_FORMAT_GIF);
            if (!frameImage.Create(static_cast<DWORD>(d.width), static_cast<DWORD>(d.height), bpp, RASTER_FORMAT_GIF)) {
                return Fail(kCreateFailed);
            }
            if (table.entries)
                SetFramePalette(frameImage, table, control.transIndex);
            else
                frameImage.SetGrayPalette();
            frameImage.SetTransIndex(control.transIndex);
            frameImage.SetFrameDelay(control.delay);
            frameImage.SetOffset(d.left, d.top);
            // A bad code size alone does not stop decoding; the frame is then used as far as it
            // was filled. Only a cancelled run returns here.
            if (!DecodeFrameData(in, frameImage, (d.packed & 0x40) != 0) && EscapeRequested())
                return false;

            if (compose) {
                // Paint the frame's colours; its transparent pixels leave the canvas alone.
                for (long fy = 0; fy < d.height; ++fy) {
                    // Descriptor positions count from the top and image rows from the bottom, so
                    // both the canvas row and the frame row are flipped. On a screen 100 high,
                    // frame row 0 at top 10 lands in canvas row 89.
                    const long cy = screenHeight - 1 - (d.top + fy);
                    if (cy < 0 || cy >= screenHeight)
                        continue;
                    const long sy = d.height - 1 - fy;
                    for (long fx = 0; fx < d.width; ++fx) {
                        const long cx = d.left + fx;
                        if (cx >= screenWidth)
                            break;
                        if (control.transIndex >= 0 && frameImage.GetPixelIndex(fx, sy) == control.transIndex)
                            continue;
                        canvas.SetPixelColor(cx, cy, frameImage.GetPixelColor(fx, sy));
                    }
                }
                // The canvas has no palette, so the transparent index is kept as the colour it
                // stands for.
                if (control.transIndex >= 0)
                    lastTransColour = frameImage.GetPaletteColor(static_cast<BYTE>(control.transIndex));
            } else if (index > 0 && control.disposal == 1 && result.IsValid()) {
                // Laid over the previous result, inside the new frame's rectangle
                // only: by index where both use one palette, else in colour.
                const bool byIndex = result.IsIndexed() && SamePalette(result, frameImage);
                // Indices can be copied only while they mean the same colours in both images.
                // Otherwise the result becomes 24-bit, and stays so for later overlays.
                if (!byIndex && !ToColour(result)) {
                    return Fail(kCreateFailed);
                }
                const long rw = static_cast<long>(result.GetWidth());
                const long rh = static_cast<long>(result.GetHeight());
                for (long fy = 0; fy < d.height; ++fy) {
                    const long ty = d.top + fy;
                    // Rows run downwards, so once one is below the picture the rest are as well;
                    // the same holds for columns to the right.
                    if (ty >= rh)
                        break;
                    for (long fx = 0; fx < d.width; ++fx) {
                        const long tx = d.left + fx;
                        if (tx >= rw)
                            break;
                        const BYTE v = frameImage.GetPixelIndex(fx, d.height - 1 - fy);
                        if (control.transIndex >= 0 && v == control.transIndex)
                            continue;
                        if (byIndex)
                            result.SetPixelIndex(tx, rh - 1 - ty, v);
                        else
                            result.SetPixelColor(tx, rh - 1 - ty, frameImage.GetPaletteColor(v));
                    }
                }
                // The overlaid picture keeps its own offset and transparency; only the delay is
                // taken from the new frame.
                result.SetFrameDelay(control.delay);
            } else {
                // The first image, and each later one whose own disposal is not 1, replaces the
                // result completely.
                result.Transfer(frameImage);
            }
            lastControl = control;
            // A control extension applies to one image; without this reset its transparency would
            // leak into the next.
            control = Control();
            // Stops at the requested frame, with the earlier ones already laid beneath it where
            // their settings ask for it. When composing, the requested index does not end the loop
            // and the images that follow are painted too.
            if (index == wanted && !compose)
                done = true;
            ++index;
        } else {
            break; // the trailer, the end of the file, or garbage
        }
    }

    if (compose) {
        if (lastControl.transIndex >= 0) {
            canvas.SetTransColor(lastTransColour);
            // As in ToColour, the index merely switches transparency on for a 24-bit image.
            canvas.SetTransIndex(0);
        }
        canvas.SetFrameDelay(lastControl.delay);
        result.Transfer(canvas);
    } else if (!done) {
        return Fail(kCorrupted);
    }
    // Transfer brings the local result's info with it, so the frame count, the requested frame and
    // the cancel flag are saved and put back.
    const long frames = info.numFrames;
    const long frame = info.frame;
    const LONG escape = info.escape;
    Transfer(result);
    info.numFrames = frames;
    info.frame = frame;
    info.escape = escape;
    info.type = RASTER_FORMAT_GIF;
    // Kept for encoding, where it is written into the control extension.
    disposal = lastControl.disposal;
    return true;
}

// Packs codes least significant bit first into data sub-blocks of 255 bytes.
class GifBitWriter {
public:
    explicit GifBitWriter(CByteStream* stream) : out_(stream) {}
    void Byte(BYTE b) { out_.u8(b); }
    void Word(WORD w) { out_.u16le(w); }
    void Bytes(const void* p, size_t n) { out_.Bytes(p, n); }
    // Codes go in above the bits still waiting. At most 7 bits are left over between calls, so
    // with a 12-bit code the accumulator never holds more than 19.
    void Code(unsigned code, int bits)
    {
        acc_ |= static_cast<unsigned long>(code) << accBits_;
        accBits_ += bits;
        while (accBits_ >= 8) {
            Data(static_cast<BYTE>(acc_));
            acc_ >>= 8;
            accBits_ -= 8;
        }
    }
    // Pads the last byte with zero bits and writes the unfinished sub-block. It must run before
    // further direct output, which bypasses the block buffer; the zero-length terminator is left
    // to the caller.
    void FlushCodes()
    {
        if (accBits_ > 0)
            Data(static_cast<BYTE>(acc_));
        acc_ = 0;
        accBits_ = 0;
        // If the last byte just completed a block of 255, that block is already out. Writing an
        // empty one here would act as the terminator.
        if (blockLen_ > 0) {
            out_.u8(static_cast<BYTE>(blockLen_));
            out_.Bytes(block_, blockLen_);
            blockLen_ = 0;
        }
    }
    bool Failed() const { return out_.Failed(); }

private:
    void Data(BYTE b)
    {
        block_[blockLen_++] = b;
        if (blockLen_ == 255) {
            out_.u8(255);
            out_.Bytes(block_, 255);
            blockLen_ = 0;
        }
    }
    StreamWriter out_;
    unsigned long acc_ = 0;
    int accBits_ = 0;
    BYTE block_[255];
    size_t blockLen_ = 0;
};

namespace {

// The root rounded down, by Newton steps from above until the value stops falling: for 10 it goes
// 10, 5, 3 and returns 3. Small values return early, as 0 would be divided by itself.
unsigned IntSqrt(unsigned x)
{
    if (x < 2)
        return x;
    unsigned r = x, next = (r + x / r) / 2;
    while (next < r) {
        r = next;
        next = (r + x / r) / 2;
    }
    return r;
}

// Codes that cover count pixels with runs of 1, 2, 3, ... after a clear,
// in groups of at most nrepcodes codes.
unsigned TriangleCount(unsigned count, unsigned nrepcodes)
{
    unsigned cost = 0;
    // A full group of runs 1 to n covers n(n+1)/2 pixels; afterwards the table is full and the
    // series starts again.
    const unsigned perRep = nrepcodes * (nrepcodes + 1) / 2;
    while (count >= perRep) {
        cost += nrepcodes;
        count -= perRep;
    }
    if (count > 0) {
        // Looks for the smallest n whose runs reach count, starting near the root. For 10 pixels
        // it starts at 3, which covers only 6, and goes up to 4, which covers exactly 10.
        unsigned n = IntSqrt(count);
        while (n * (n + 1) >= 2 * count)
            --n;
        while (n * (n + 1) < 2 * count)
            ++n;
        cost += n;
    }
    return cost;
}

// Writes runs of pixels as LZW codes that the decoder's table happens to hold:
// after a clear, code base + k - 2 stands for a run of k pixels once runs of
// 1 .. k-1 were sent.
class RunCoder {
public:
    // For 9-bit codes: clear is 256, end 257, the first table code 258. Ordinary output clears
    // after 254 codes, one before the width would grow at 255, so codes stay 9 bits wide. At 3
    // bits that rule would clear after every 2 codes, so 9 is used and widening accepted.
    RunCoder(GifBitWriter& out, int initBits) : out_(out)
    {
        initBits_ = initBits;
        clear_ = 1u << (initBits - 1);
        end_ = clear_ + 1;
        base_ = clear_ + 2;
        bumpInit_ = clear_ - 1;
        clearInit_ = initBits <= 3 ? 9 : bumpInit_ - 1;
        // The most codes sent between clears, chosen so that the decoder's 4096 slots don't fill
        // up: 3837 for 9-bit codes.
        maxCodes_ = (1u << 12) - (clear_ + 3);
        bits_ = initBits;
    }
    // Must come before the first Pixel: it sends the opening clear code and sets the counters that
    // Output depends on.
    void Start()
    {
        Output(clear_);
        DidClear();
        count_ = 0;
    }
    // Only counts while the colour stays the same; the codes are chosen in Flush, when the length
    // of the run is known.
    void Pixel(unsigned c)
    {
        if (count_ > 0 && c != pixel_)
            Flush();
        if (count_ > 0 && pixel_ == c) {
            ++count_;
        } else {
            pixel_ = c;
            count_ = 1;
        }
    }
    void Finish()
    {
        if (count_ > 0)
            Flush();
        // The end code must follow the last run at the current width, and FlushCodes then empties
        // the partly filled byte.
        Output(end_);
        out_.FlushCodes();
    }

private:
    void Output(unsigned code) { out_.Code(code, bits_); }
    void DidClear()
    {
        bits_ = initBits_;
        bump_ = bumpInit_;
        clearAt_ = clearInit_;
        outCount_ = 0;
        tableMax_ = 0;
        justCleared_ = true;
    }
    void Plain(unsigned code)
    {
        justCleared_ = false;
        Output(code);
        ++outCount_;
        // Follows the decoder's table, which gains one entry per code except the first after a
        // clear. With 9-bit codes, after 255 codes its next slot is 258 + 254 = 512, so both sides
        // change to 10 bits here.
        if (outCount_ >= bump_) {
            ++bits_;
            bump_ += 1u << (bits_ - 1);
        }
        // Tested after the widening, because the clear code itself must be sent in the width that
        // the decoder now expects.
        if (outCount_ >= clearAt_) {
            Output(clear_);
            DidClear();
        }
    }
    // Long runs profit from a growing table, so clearing is put off to the table's limit while one
    // is written; ResetOutClear returns to the early limit and clears at once if that has been
    // passed.
    void MaxOutClear() { clearAt_ = maxCodes_; }
    void ResetOutClear()
    {
        clearAt_ = clearInit_;
        if (outCount_ >= clearAt_) {
            Output(clear_);
            DidClear();
        }
    }
    // Builds the run codes while using them: 10 pixels go out as runs of 1, 2, 3 and 4. With 8
    // pixels, after 1, 2 and 3 the remaining 2 reuse an existing code.
    void FlushFromClear(unsigned count)
    {
        MaxOutClear();
        tablePixel_ = pixel_;
        unsigned n = 1;
        while (count > 0) {
            if (n == 1) {
                tableMax_ = 1;
                Plain(pixel_);
                --count;
            } else if (count >= n) {
                tableMax_ = n;
                Plain(base_ + n - 2);
                count -= n;
            } else if (count == 1) {
                ++tableMax_;
                Plain(pixel_);
                count = 0;
            } else {
                // Any code sent also makes the decoder add the previous run plus one pixel, so the
                // longest known run grows although a shorter one was written.
                ++tableMax_;
                Plain(base_ + count - 2);
                count = 0;
            }
            // A count of 0 means that Plain has just sent a clear, so the series must begin again
            // with a single pixel.
            n = outCount_ == 0 ? 1 : n + 1;
        }
        ResetOutClear();
    }
    void FlushClearOrRepeat(unsigned count)
    {
        // Compares a clear plus growing runs with one code per pixel. For 10 pixels that is 5
        // codes against 10, so it clears; for 3 it is 3 against 3, and plain pixels are sent.
        const unsigned withClear = 1 + TriangleCount(count, maxCodes_);
        if (withClear < count) {
            Output(clear_);
            DidClear();
            FlushFromClear(count);
        } else {
            for (; count > 0; --count)
                Plain(pixel_);
        }
    }
    void FlushWithTable(unsigned count)
    {
        // Covers the run with the longest known code and one code for the remainder: 23 pixels
        // with runs up to 5 take four codes of 5 and one of 3. That is 5 codes, against 8 with a
        // clear first.
        unsigned repMax = count / tableMax_;
        unsigned leftover = count % tableMax_;
        unsigned repLeft = leftover ? 1 : 0;
        // When the codes would exceed the limit, only as many as fit are counted and the rest is
        // costed as a fresh start after a clear.
        if (outCount_ + repMax + repLeft > maxCodes_) {
            repMax = maxCodes_ - outCount_;
            leftover = count - repMax * tableMax_;
            repLeft = 1 + TriangleCount(leftover, maxCodes_);
        }
        if (1 + TriangleCount(count, maxCodes_) < repMax + repLeft) {
            Output(clear_);
            DidClear();
            FlushFromClear(count);
            return;
        }
        MaxOutClear();
        for (; repMax > 0; --repMax)
            Plain(base_ + tableMax_ - 2);
        if (leftover) {
            // The last repeat may have reached the limit and caused a clear; the run codes are
            // then gone and the remainder must build them anew.
            if (justCleared_)
                FlushFromClear(leftover);
            else if (leftover == 1)
                Plain(pixel_);
            else
                Plain(base_ + leftover - 2);
        }
        ResetOutClear();
    }
    // Picks the way to send the finished run: a single pixel directly, a growing series on an
    // empty table, or, on a used table, the existing run codes if they belong to this colour.
    void Flush()
    {
        if (count_ == 1) {
            Plain(pixel_);
        } else if (justCleared_) {
            FlushFromClear(count_);
        } else if (tableMax_ < 2 || tablePixel_ != pixel_) {
            FlushClearOrRepeat(count_);
        } else {
            FlushWithTable(count_);
        }
        count_ = 0;
    }

    GifBitWriter& out_;
    int initBits_;
    // The first six are fixed by the starting width; those below change with each code and return
    // to their start values at a clear.
    unsigned clear_, end_, base_, bumpInit_, clearInit_, maxCodes_;
    int bits_ = 0;
    unsigned bump_ = 0, clearAt_ = 0, outCount_ = 0, tableMax_ = 0;
    bool justCleared_ = true;
    unsigned pixel_ = 0, tablePixel_ = 0, count_ = 0;
};

BYTE PackedSize(int bpp)
{
    // The size field means 2 to the power of field + 1, so 8 bits give 7 for 256 entries and 1 bit
    // gives 0 for 2. WriteTable must then write exactly that many.
    return static_cast<BYTE>(bpp - 1);
}

void WriteTable(GifBitWriter& out, const CRasterImage& image)
{
    for (DWORD i = 0; i < image.GetNumColors(); ++i) {
        const RGBQUAD c = image.GetPaletteColor(static_cast<BYTE>(i));
        const BYTE rgb[3] = {c.rgbRed, c.rgbGreen, c.rgbBlue};
        out.Bytes(rgb, 3);
    }
}

} // namespace

void GifCodec::WriteScreen(GifBitWriter& out, const CRasterImage& image, DWORD width, DWORD height, bool globalTable)
{
    out.Bytes("GIF89a", 6);
    out.Word(static_cast<WORD>(width));
    out.Word(static_cast<WORD>(height));
    if (globalTable) {
        const int bpp = image.GetBpp();
        // Table flag, colour resolution and table size in one byte: 0xF7 for 8 bits, 0xE3 for 4
        // and 0x80 for 1.
        out.Byte(static_cast<BYTE>(0x80 | (((bpp + 7) * 32) & 0xFF) | PackedSize(bpp)));
    } else {
        // The table flag is clear, so each image has to bring its own table, as the tiles do.
        out.Byte(0x11);
    }
    out.Byte(0); // background
    out.Byte(0); // aspect
    if (globalTable)
        WriteTable(out, image);
}

void GifCodec::WriteControl(GifBitWriter& out, const CRasterImage& image, long disposalMethod)
{
    const long trans = image.GetTransIndex();
    // Has to directly precede the image it describes. Disposal 1 with a transparent index gives
    // the flags 0x05; without one, bit 0 is clear and the index byte, then 0xFF, has no meaning.
    const BYTE gce[8] = {0x21, 0xF9, 0x04, static_cast<BYTE>(((disposalMethod << 2) & 0x1C) | (trans != -1 ? 1 : 0)),
                         static_cast<BYTE>(image.GetFrameDelay()), static_cast<BYTE>(image.GetFrameDelay() >> 8),
                         static_cast<BYTE>(trans), 0};
    out.Bytes(gce, sizeof(gce));
}

void GifCodec::WriteImage(GifBitWriter& out, const CRasterImage& image, long left, long top, bool localTable)
{
    const int bpp = image.GetBpp();
    const long width = static_cast<long>(image.GetWidth());
    const long height = static_cast<long>(image.GetHeight());
    out.Byte(0x2C);
    out.Word(static_cast<WORD>(left));
    out.Word(static_cast<WORD>(top));
    out.Word(static_cast<WORD>(width));
    out.Word(static_cast<WORD>(height));
    // Without the flag the image uses the screen's table. The interlace bit is never set, as rows
    // are written from top to bottom.
    out.Byte(localTable ? static_cast<BYTE>(0x80 | PackedSize(bpp)) : 0);
    if (localTable)
        WriteTable(out, image);
    // GIF allows no minimum code size below 2, so 1-bit images use 2 as well and start with 3-bit
    // codes.
    const int minSize = bpp < 2 ? 2 : bpp;
    out.Byte(static_cast<BYTE>(minSize));
    RunCoder coder(out, minSize + 1);
    coder.Start();
    // The top row is the last in memory, so the rows are walked backwards; the pixels are unpacked
    // from the highest bits down.
    for (long y = height - 1; y >= 0; --y) {
        const BYTE* row = image.GetBits() + static_cast<size_t>(y) * image.GetEffWidth();
        for (long x = 0; x < width; ++x) {
            if (bpp == 8)
                coder.Pixel(row[x]);
            else if (bpp == 4)
                coder.Pixel((row[x / 2] >> ((x & 1) ? 0 : 4)) & 0x0F);
            else
                coder.Pixel((row[x / 8] >> (7 - (x & 7))) & 1);
        }
    }
    coder.Finish();
    out.Byte(0);
}

bool GifCodec::Encode(CByteStream* file)
{
    if (!file) {
        return Fail(kNoStream);
    }
    if (!IsValid()) {
        return Fail(kEmptyImage);
    }
    if (GetBpp() > 8)
        return EncodeTiled(file);
    // The screen holds the image at its offset.
    const long left = info.xOffset > 0 ? info.xOffset : 0;
    const long top = info.yOffset > 0 ? info.yOffset : 0;
    // The screen grows by the offset so that the image lies inside it. The field has 16 bits: a
    // width of 65530 with an offset of 10 would exceed 65535, so the plain width is kept.
    const DWORD screenWidth = GetWidth() + static_cast<DWORD>(left) > 0xFFFF ? GetWidth() : GetWidth() + left;
    const DWORD screenHeight = GetHeight() + static_cast<DWORD>(top) > 0xFFFF ? GetHeight() : GetHeight() + top;
    const bool offset = screenWidth != GetWidth() || screenHeight != GetHeight();
    GifBitWriter out(file);
    WriteScreen(out, *this, offset ? screenWidth : GetWidth(), offset ? screenHeight : GetHeight(), true);
    WriteControl(out, *this, disposal);
    WriteImage(out, *this, offset ? left : 0, offset ? top : 0, false);
    out.Byte(0x3B);
    if (out.Failed()) {
        return Fail(kWriteFailed);
    }
    return true;
}

// Writes an image of more than 8 bits without losing colours, as a mosaic of small images that
// each have a table of their own.
bool GifCodec::EncodeTiled(CByteStream* file)
{
    // A tile has at most 17 * 15 = 255 pixels, so even if all differ, their colours fit into 256
    // entries with entry 0 left for transparency.
    const long tileWidth = 17, tileHeight = 15;
    const long width = static_cast<long>(GetWidth());
    const long height = static_cast<long>(GetHeight());
    GifBitWriter out(file);
    WriteScreen(out, *this, GetWidth(), GetHeight(), false);
    const bool transparent = info.transIndex >= 0;
    const RGBQUAD key = GetTransColor();
    CRasterImage tile;
    for (long top = 0; top < height; top += tileHeight) {
        for (long left = 0; left < width; left += tileWidth) {
            if (EscapeRequested()) {
                return Fail("Cancelled");
            }
            const long w = width - left < tileWidth ? width - left : tileWidth;
            const long h = height - top < tileHeight ? height - top : tileHeight;
            if (!tile.Create(static_cast<DWORD>(w), static_cast<DWORD>(h), 8, RASTER_FORMAT_GIF)) {
                return Fail(kCreateFailed);
            }
            RGBQUAD* pal = tile.GetPalette();
            memset(pal, 0, 256 * sizeof(RGBQUAD));
            if (transparent) {
                pal[0] = key;
                pal[0].rgbReserved = 0;
            }
            tile.SetTransIndex(transparent ? 0 : -1);
            for (long i = 0; i < h; ++i) {
                // Both images count rows from the bottom. In an image 20 high, the tile at top 15
                // has 5 rows, and its row 0 is source row 0.
                const long srcY = height - 1 - (top + h - 1 - i); // i from the tile's bottom row
                for (long j = 0; j < w; ++j) {
                    RGBQUAD c = GetPixelColor(left + j, srcY);
                    c.rgbReserved = 0;
                    // Each pixel has its own entry, from 1 for the first to 14 * 17 + 1 + 16 = 255
                    // for the last, so no entry in use is overwritten.
                    const long slot = i * tileWidth + 1 + j;
                    pal[slot] = c;
                    // The lowest entry of the same colour, so the transparent colour maps to 0.
                    long found = slot;
                    for (long k = 0; k < slot; ++k) {
                        if (pal[k].rgbRed == c.rgbRed && pal[k].rgbGreen == c.rgbGreen &&
                            pal[k].rgbBlue == c.rgbBlue) {
                            found = k;
                            break;
                        }
                    }
                    tile.SetPixelIndex(j, i, static_cast<BYTE>(found));
                }
            }
            WriteControl(out, tile, 0);
            out.Byte(0x2C);
            out.Word(static_cast<WORD>(left));
            out.Word(static_cast<WORD>(top));
            out.Word(static_cast<WORD>(w));
            out.Word(static_cast<WORD>(h));
            // A local table of 256 entries, matching the 8-bit tile; the code size of 8 and the 9
            // starting bits below belong to the same depth.
            out.Byte(0x87);
            WriteTable(out, tile);
            out.Byte(8);
            RunCoder coder(out, 9);
            coder.Start();
            for (long y = h - 1; y >= 0; --y)
                for (long x = 0; x < w; ++x)
                    coder.Pixel(tile.GetPixelIndex(x, y));
            coder.Finish();
            out.Byte(0);
        }
    }
    out.Byte(0x3B);
    if (out.Failed()) {
        return Fail(kWriteFailed);
    }
    return true;
}

bool GifCodec::Encode(CByteStream* file, CRasterImage** images, int count)
{
    if (!file) {
        return Fail(kInvalidFile);
    }
    if (!images || count <= 0 || !images[0]) {
        return Fail(kNoImages);
    }
    // All images are checked before anything is written, so a bad one in the list leaves no
    // partial file.
    for (int i = 0; i < count; ++i) {
        if (!images[i] || !images[i]->IsValid()) {
            return Fail(kBadImage);
        }
        if (images[i]->GetBpp() > 8) {
            return Fail(kDeepFrame);
        }
    }
    const CRasterImage& first = *images[0];
    GifBitWriter out(file);
    // The first image gives the screen its size and the file its global palette.
    WriteScreen(out, first, first.GetWidth(), first.GetHeight(), true);
    const BYTE loop[19] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0',
                           0x03, 0x01, static_cast<BYTE>(loopCount), static_cast<BYTE>(loopCount >> 8), 0};
    // Asks viewers to repeat the animation. This is the block that Decode reads back: an 11-byte
    // identifier, then 3 bytes with 1 and the count, low byte first.
    out.Bytes(loop, sizeof(loop));
    for (int i = 0; i < count; ++i) {
        const CRasterImage& image = *images[i];
        WriteControl(out, image, disposal);
        long x, y;
        image.GetOffset(&x, &y);
        // An image gets a local table only if its palette differs from the first one's; negative
        // offsets are written as 0, since the fields are unsigned.
        WriteImage(out, image, x > 0 ? x : 0, y > 0 ? y : 0, i > 0 && !SamePalette(image, first));
    }
    out.Byte(0x3B);
    if (out.Failed()) {
        return Fail(kWriteFailed);
    }
    return true;
}
