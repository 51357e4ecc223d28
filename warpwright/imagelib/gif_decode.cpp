// GIF decoding: the screen, a walk that lists every image, then the blocks
// up to the requested frame (LZW, interlacing, transparency), laid over the
// previous frame or composed on a canvas as the file asks.
#include "gif_codec.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "gif_codec_private.h"
#include "imagelib_private.h"

#include "decodebounds/densest.h"

namespace {

const int kMaxCodes = 4096;

// The decoder takes the file through a buffer of this size.
const size_t kReadAheadBytes = 16384;

// Skips data sub-blocks up to and including the zero-length terminator;
// counts the data bytes skipped into dataBytes when given.
bool SkipSubBlocks(StreamReader& in, unsigned long long* dataBytes = nullptr)
{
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

struct ColourTable {
    BYTE rgb[256 * 3];
    int entries = 0; // 0: none
};

bool ReadTable(StreamReader& in, int sizeBits, ColourTable& table)
{
    table.entries = 1 << (sizeBits + 1);
    return in.Bytes(table.rgb, static_cast<size_t>(table.entries) * 3);
}

struct Control {
    long transIndex = -1;
    DWORD delay = 0;
    long disposal = 0;
};

// An image descriptor after its 0x2C: position, size and the packed byte
// (local table, interlacing, table size).
struct Descriptor {
    long left, top, width, height;
    int packed;
};
const size_t kDescriptorBytes = 9;

// What an image's data can give: its LZW bytes at their densest. A code
// size outside 2..9 ends the image before any pixel.
struct ImageData {
    long minCodeSize = 0;
    unsigned long long bytes = 0;
    unsigned long long MostPixels() const
    {
        return minCodeSize >= 2 && minCodeSize <= 9
                   ? decode_bounds::LZW(bytes, static_cast<unsigned>(minCodeSize) + 1)
                   : 0;
    }
};

// Pixel depth for a table of n entries.
long DepthFor(int n)
{
    return n <= 2 ? 1 : n <= 16 ? 4 : 8;
}

void SetFramePalette(CRasterImage& image, const ColourTable& table, long transIndex)
{
    const DWORD capacity = image.GetNumColors();
    const DWORD n = static_cast<DWORD>(table.entries) < capacity ? static_cast<DWORD>(table.entries) : capacity;
    for (DWORD i = 0; i < n; ++i)
        image.SetPaletteIndex(static_cast<BYTE>(i), table.rgb[i * 3], table.rgb[i * 3 + 1], table.rgb[i * 3 + 2]);
    // With transparency, the unused entries are white; used ones are kept.
    if (transIndex >= 0)
        for (DWORD i = n; i < capacity; ++i)
            image.SetPaletteIndex(static_cast<BYTE>(i), 255, 255, 255);
}

// The logical screen: its size and the global colour table, when there is one.
struct Screen {
    long width = 0, height = 0;
    ColourTable global;
};

bool ReadScreen(StreamReader& in, Screen& screen)
{
    BYTE signature[6];
    in.Bytes(signature, sizeof(signature));
    screen.width = in.u16le();
    screen.height = in.u16le();
    const BYTE packed = in.u8();
    in.Skip(2); // background colour and aspect ratio
    if (in.Short() || memcmp(signature, "GIF8", 4) != 0)
        return false;
    return !(packed & 0x80) || ReadTable(in, packed & 7, screen.global);
}

// What the walk over the file learns of each image.
struct FrameEntry {
    Descriptor descriptor;
    ImageData data;
};

// Walks every block after the screen once: each image's descriptor and what
// its data can give. Extensions are passed over here; the decode reads them.
std::vector<FrameEntry> ListFrames(StreamReader& in)
{
    std::vector<FrameEntry> frames;
    for (bool more = true; more;) {
        const long block = in.GetC();
        if (block == 0x21) {
            if (in.GetC() < 0 || !SkipSubBlocks(in))
                more = false;
        } else if (block == 0x2C) {
            FrameEntry frame;
            Descriptor& d = frame.descriptor;
            d.left = in.u16le();
            d.top = in.u16le();
            d.width = in.u16le();
            d.height = in.u16le();
            d.packed = static_cast<int>(in.GetC());
            if (in.Short() || d.packed < 0 || ((d.packed & 0x80) && !in.Skip(size_t(3) << ((d.packed & 7) + 1))))
                break;
            frame.data.minCodeSize = in.GetC();
            if (frame.data.minCodeSize < 0 || !SkipSubBlocks(in, &frame.data.bytes))
                more = false;
            frames.push_back(frame);
        } else {
            more = false; // the trailer, the end of the file, or garbage
        }
    }
    return frames;
}

// Reads one extension after its 0x21: a graphic control sets control for
// the next image, a comment and a looping block are kept. False when the
// file ends inside it.
bool ReadExtension(StreamReader& in, Control& control, char (&comment)[256], long& loopCount)
{
    const long label = in.GetC();
    if (label == 0xF9) {
        const long n = in.GetC();
        BYTE gce[255];
        if (n < 0 || !in.Bytes(gce, static_cast<size_t>(n)))
            return false;
        if (n >= 4) {
            control.transIndex = (gce[0] & 1) ? gce[3] : -1;
            control.delay = static_cast<DWORD>(gce[1] | (gce[2] << 8));
            control.disposal = (gce[0] >> 2) & 7;
        }
        return n == 0 || SkipSubBlocks(in);
    }
    if (label == 0xFE) {
        const long n = in.GetC();
        if (n > 0) {
            BYTE text[256];
            if (!in.Bytes(text, static_cast<size_t>(n)))
                return false;
            memcpy(comment, text, static_cast<size_t>(n));
            comment[n] = 0;
        }
        return n <= 0 || SkipSubBlocks(in);
    }
    if (label == 0xFF) {
        // Only a looping block is read; other applications' blocks are skipped.
        const long n = in.GetC();
        BYTE id[255];
        if (n < 0 || !in.Bytes(id, static_cast<size_t>(n)))
            return false;
        const long sub = n > 0 ? in.GetC() : 0;
        if (sub == 3) {
            BYTE loop[3];
            if (!in.Bytes(loop, 3))
                return false;
            if (n == 11 && loop[0] == 1)
                loopCount = loop[1] | (loop[2] << 8);
        } else if (sub > 0) {
            for (long i = 0; i < sub; ++i)
                in.GetC();
        }
        return sub == 0 || SkipSubBlocks(in);
    }
    return label >= 0 && SkipSubBlocks(in);
}

// Frames smaller than a screen that has no global table are composed on a
// canvas of the screen's size, which the frames' data must be able to fill.
const char* CreateCanvas(CRasterImage& canvas, const Screen& screen, unsigned long long allPixels)
{
    if (!CRasterImage::SizeAllowed(static_cast<DWORD>(screen.width), static_cast<DWORD>(screen.height), 24))
        return kCreateFailed;
    if (allPixels < static_cast<unsigned long long>(screen.width) * static_cast<unsigned long long>(screen.height))
        return kCorrupted;
    if (!canvas.Create(static_cast<DWORD>(screen.width), static_cast<DWORD>(screen.height), 24, RASTER_FORMAT_GIF))
        return kCreateFailed;
    return nullptr;
}

// Makes the image of one frame with its palette and settings; its data must
// be able to fill it.
const char* CreateFrame(CRasterImage& frame, const Descriptor& d, const ColourTable& table, const Control& control,
                        unsigned long long mostPixels)
{
    const long bpp = DepthFor(table.entries ? table.entries : 256);
    if (!CRasterImage::SizeAllowed(static_cast<DWORD>(d.width), static_cast<DWORD>(d.height), bpp))
        return kCreateFailed;
    if (mostPixels < static_cast<unsigned long long>(d.width) * static_cast<unsigned long long>(d.height))
        return kCorrupted;
    if (!frame.Create(static_cast<DWORD>(d.width), static_cast<DWORD>(d.height), bpp, RASTER_FORMAT_GIF))
        return kCreateFailed;
    if (table.entries)
        SetFramePalette(frame, table, control.transIndex);
    else
        frame.SetGrayPalette();
    frame.SetTransIndex(control.transIndex);
    frame.SetFrameDelay(control.delay);
    frame.SetOffset(d.left, d.top);
    return nullptr;
}

// Paints a frame's colours on the canvas; its transparent pixels leave the
// canvas alone.
void PaintOnCanvas(CRasterImage& canvas, const CRasterImage& frame, const Descriptor& d, long transIndex)
{
    const long canvasWidth = static_cast<long>(canvas.GetWidth());
    const long canvasHeight = static_cast<long>(canvas.GetHeight());
    for (long fy = 0; fy < d.height; ++fy) {
        const long cy = canvasHeight - 1 - (d.top + fy);
        if (cy < 0 || cy >= canvasHeight)
            continue;
        const long sy = d.height - 1 - fy;
        for (long fx = 0; fx < d.width; ++fx) {
            const long cx = d.left + fx;
            if (cx >= canvasWidth)
                break;
            if (transIndex >= 0 && frame.GetPixelIndex(fx, sy) == transIndex)
                continue;
            canvas.SetPixelColor(cx, cy, frame.GetPixelColor(fx, sy));
        }
    }
}

// The picture so far as 24 bits, when a frame with other colours is laid
// over it; its transparent index becomes its transparent colour.
bool ToColour(CRasterImage& result)
{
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
    long left = 0, top = 0;
    result.GetOffset(&left, &top);
    colour.SetOffset(left, top);
    if (result.IsTransparent()) {
        colour.SetTransColor(result.GetTransColor());
        colour.SetTransIndex(0);
    }
    result.Transfer(colour);
    return true;
}

// Lays a frame over the previous result, inside the frame's rectangle only:
// by index where both use one palette, else in colour. False when the result
// cannot be made a colour image.
bool LayOver(CRasterImage& result, const CRasterImage& frame, const Descriptor& d, const Control& control)
{
    const bool byIndex = result.IsIndexed() && SamePalette(result, frame);
    if (!byIndex && !ToColour(result))
        return false;
    const long rw = static_cast<long>(result.GetWidth());
    const long rh = static_cast<long>(result.GetHeight());
    for (long fy = 0; fy < d.height; ++fy) {
        const long ty = d.top + fy;
        if (ty >= rh)
            break;
        for (long fx = 0; fx < d.width; ++fx) {
            const long tx = d.left + fx;
            if (tx >= rw)
                break;
            const BYTE v = frame.GetPixelIndex(fx, d.height - 1 - fy);
            if (control.transIndex >= 0 && v == control.transIndex)
                continue;
            if (byIndex)
                result.SetPixelIndex(tx, rh - 1 - ty, v);
            else
                result.SetPixelColor(tx, rh - 1 - ty, frame.GetPaletteColor(v));
        }
    }
    result.SetFrameDelay(control.delay);
    return true;
}

} // namespace

// The LZW code stream of one image, read from its data sub-blocks.
class GifCodeReader {
public:
    GifCodeReader(StreamReader& reader, int codeSize) : in(reader), size(codeSize) {}
    void SetSize(int codeSize) { size = codeSize; }
    // The next code, or -1 when the data ends.
    long Next()
    {
        while (bits < size) {
            if (left == 0) {
                if (ended)
                    return -1;
                const long n = in.GetC();
                if (n <= 0) {
                    ended = true; // the terminator (or the end of the file)
                    terminated = n == 0;
                    return -1;
                }
                left = n;
            }
            const long c = in.GetC();
            if (c < 0) {
                ended = true;
                return -1;
            }
            --left;
            acc |= static_cast<unsigned long>(c) << bits;
            bits += 8;
        }
        const long code = static_cast<long>(acc & ((1ul << size) - 1));
        acc >>= size;
        bits -= size;
        return code;
    }
    // Moves past what is left of the image's data, up to its terminator.
    void Finish()
    {
        if (terminated)
            return;
        if (ended && !terminated && left == 0)
            return; // the file ended
        while (left > 0) {
            if (in.GetC() < 0)
                return;
            --left;
        }
        SkipSubBlocks(in);
    }

private:
    StreamReader& in;
    int size;
    long left = 0;
    unsigned long acc = 0;
    int bits = 0;
    bool ended = false;
    bool terminated = false;
};

bool GifCodec::DecodeFrameData(StreamReader& in, CRasterImage& image, bool interlaced)
{
    const long minSize = in.GetC();
    if (minSize < 2 || minSize > 9) {
        SkipSubBlocks(in);
        return false; // a bad code size ends the frame
    }
    const long width = static_cast<long>(image.GetWidth());
    const long height = static_cast<long>(image.GetHeight());
    const int bpp = image.GetBpp();
    const BYTE mask = static_cast<BYTE>((1 << bpp) - 1);
    const long clear = 1L << minSize;
    const long endCode = clear + 1;
    const long firstFree = clear + 2;
    int codeSize = static_cast<int>(minSize) + 1;
    long topSlot = 1L << codeSize;
    long slot = firstFree;

    std::vector<short> prefix(kMaxCodes);
    std::vector<BYTE> suffix(kMaxCodes);
    std::vector<BYTE> stack(kMaxCodes + 1);
    std::vector<BYTE> line(static_cast<size_t>(width));
    long column = 0;
    long row = 0; // from the top
    int pass = 0;
    static const int kPassStart[4] = {0, 4, 2, 1};
    static const int kPassStep[4] = {8, 8, 4, 2};
    bool rowsLeft = true;

    auto storeLine = [&]() {
        if (!rowsLeft)
            return;
        BYTE* dst = image.GetBits() + static_cast<size_t>(height - 1 - row) * image.GetEffWidth();
        if (bpp == 8) {
            memcpy(dst, line.data(), static_cast<size_t>(width));
        } else {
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
            codeSize = static_cast<int>(minSize) + 1;
            codes.SetSize(codeSize);
            topSlot = 1L << codeSize;
            slot = firstFree;
            oldCode = -1;
            continue;
        }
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
        const long inCode = code;
        long top = 0;
        if (code == slot) {
            stack[static_cast<size_t>(top++)] = firstByte;
            code = oldCode;
        }
        while (code >= firstFree && top < kMaxCodes) {
            stack[static_cast<size_t>(top++)] = suffix[static_cast<size_t>(code)];
            code = prefix[static_cast<size_t>(code)];
        }
        if (code >= clear)
            break;
        firstByte = static_cast<BYTE>(code);
        stack[static_cast<size_t>(top++)] = firstByte;
        if (slot < kMaxCodes) {
            prefix[static_cast<size_t>(slot)] = static_cast<short>(oldCode);
            suffix[static_cast<size_t>(slot)] = firstByte;
            ++slot;
            if (slot >= topSlot && codeSize < 12) {
                ++codeSize;
                codes.SetSize(codeSize);
                topSlot <<= 1;
            }
        }
        while (top > 0)
            emit(stack[static_cast<size_t>(--top)]);
        oldCode = inCode;
    }
    // A partly filled last line is kept.
    if (column > 0 && rowsLeft) {
        for (long x = column; x < width; ++x)
            line[static_cast<size_t>(x)] = 0;
        storeLine();
    }
    codes.Finish();
    return ok;
}

bool GifCodec::Decode(CByteStream* file)
{
    if (!file)
        return false;
    const long start = file->Tell();
    StreamReader in(file, kReadAheadBytes);
    Screen screen;
    if (!ReadScreen(in, screen))
        return false;
    const long bodyStart = start + 13 + screen.global.entries * 3;

    const std::vector<FrameEntry> frames = ListFrames(in);
    unsigned long long allPixels = 0; // what all images' data can give
    for (const FrameEntry& frame : frames)
        allPixels += frame.data.MostPixels();
    info.numFrames = static_cast<long>(frames.size());
    const long wanted = info.frame;
    if (wanted < 0 || wanted >= info.numFrames)
        return false;
    if (!in.Restart(bodyStart))
        return false;

    const Descriptor& first = frames.front().descriptor;
    const bool compose =
        screen.global.entries == 0 && first.width != screen.width && first.height != screen.height;
    CRasterImage canvas;
    if (compose) {
        if (const char* error = CreateCanvas(canvas, screen, allPixels))
            return Fail(error);
    }

    CRasterImage result(RASTER_FORMAT_GIF);
    Control control;       // applies to the next image only
    Control lastControl;   // of the image decoded last
    RGBQUAD lastTransColour = {0, 0, 0, 0};
    size_t index = 0;
    bool done = false;
    while (!done) {
        if (EscapeRequested())
            return false;
        const long block = in.GetC();
        if (block == 0x21) {
            if (!ReadExtension(in, control, comment, loopCount))
                break;
            continue;
        }
        if (block != 0x2C || index >= frames.size())
            break; // the trailer, the end of the file, or garbage
        // The descriptor was read by the walk; its colour table is read here.
        const Descriptor& d = frames[index].descriptor;
        ColourTable local;
        if (!in.Skip(kDescriptorBytes) || ((d.packed & 0x80) && !ReadTable(in, d.packed & 7, local)))
            break;
        CRasterImage frameImage(RASTER_FORMAT_GIF);
        if (const char* error = CreateFrame(frameImage, d, local.entries ? local : screen.global, control,
                                            frames[index].data.MostPixels()))
            return Fail(error);
        if (!DecodeFrameData(in, frameImage, (d.packed & 0x40) != 0) && EscapeRequested())
            return false;

        if (compose) {
            PaintOnCanvas(canvas, frameImage, d, control.transIndex);
            if (control.transIndex >= 0)
                lastTransColour = frameImage.GetPaletteColor(static_cast<BYTE>(control.transIndex));
        } else if (index > 0 && control.disposal == 1 && result.IsValid()) {
            if (!LayOver(result, frameImage, d, control))
                return Fail(kCreateFailed);
        } else {
            result.Transfer(frameImage);
        }
        lastControl = control;
        control = Control();
        if (static_cast<long>(index) == wanted && !compose)
            done = true;
        ++index;
    }

    if (compose) {
        if (lastControl.transIndex >= 0) {
            canvas.SetTransColor(lastTransColour);
            canvas.SetTransIndex(0);
        }
        canvas.SetFrameDelay(lastControl.delay);
        result.Transfer(canvas);
    } else if (!done) {
        return Fail(kCorrupted);
    }
    const long numFrames = info.numFrames;
    const long frame = info.frame;
    const LONG escape = info.escape;
    Transfer(result);
    info.numFrames = numFrames;
    info.frame = frame;
    info.escape = escape;
    info.type = RASTER_FORMAT_GIF;
    disposal = lastControl.disposal;
    return true;
}
