// GIF encoding: one image (tiled when it has more than 8 bits) or an
// animation, its pixels written by a run-length coder that makes valid LZW
// codes without a string table.
#include "gif_codec.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gif_codec_private.h"
#include "imagelib_private.h"

// Packs codes least significant bit first into data sub-blocks of 255 bytes.
class GifBitWriter {
public:
    explicit GifBitWriter(CByteStream* stream) : out_(stream) {}
    void Byte(BYTE b) { out_.u8(b); }
    void Word(WORD w) { out_.u16le(w); }
    void Bytes(const void* p, size_t n) { out_.Bytes(p, n); }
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
    void FlushCodes()
    {
        if (accBits_ > 0)
            Data(static_cast<BYTE>(acc_));
        acc_ = 0;
        accBits_ = 0;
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
    const unsigned perRep = nrepcodes * (nrepcodes + 1) / 2;
    while (count >= perRep) {
        cost += nrepcodes;
        count -= perRep;
    }
    if (count > 0) {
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
    RunCoder(GifBitWriter& out, int initBits) : out_(out)
    {
        initBits_ = initBits;
        clear_ = 1u << (initBits - 1);
        end_ = clear_ + 1;
        base_ = clear_ + 2;
        bumpInit_ = clear_ - 1;
        clearInit_ = initBits <= 3 ? 9 : bumpInit_ - 1;
        maxCodes_ = (1u << 12) - (clear_ + 3);
        bits_ = initBits;
    }
    void Start()
    {
        Output(clear_);
        DidClear();
        count_ = 0;
    }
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
        if (outCount_ >= bump_) {
            ++bits_;
            bump_ += 1u << (bits_ - 1);
        }
        if (outCount_ >= clearAt_) {
            Output(clear_);
            DidClear();
        }
    }
    void MaxOutClear() { clearAt_ = maxCodes_; }
    void ResetOutClear()
    {
        clearAt_ = clearInit_;
        if (outCount_ >= clearAt_) {
            Output(clear_);
            DidClear();
        }
    }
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
                ++tableMax_;
                Plain(base_ + count - 2);
                count = 0;
            }
            n = outCount_ == 0 ? 1 : n + 1;
        }
        ResetOutClear();
    }
    void FlushClearOrRepeat(unsigned count)
    {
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
        unsigned repMax = count / tableMax_;
        unsigned leftover = count % tableMax_;
        unsigned repLeft = leftover ? 1 : 0;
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
            if (justCleared_)
                FlushFromClear(leftover);
            else if (leftover == 1)
                Plain(pixel_);
            else
                Plain(base_ + leftover - 2);
        }
        ResetOutClear();
    }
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
    unsigned clear_, end_, base_, bumpInit_, clearInit_, maxCodes_;
    int bits_ = 0;
    unsigned bump_ = 0, clearAt_ = 0, outCount_ = 0, tableMax_ = 0;
    bool justCleared_ = true;
    unsigned pixel_ = 0, tablePixel_ = 0, count_ = 0;
};

BYTE PackedSize(int bpp)
{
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
        out.Byte(static_cast<BYTE>(0x80 | (((bpp + 7) * 32) & 0xFF) | PackedSize(bpp)));
    } else {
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
    out.Byte(localTable ? static_cast<BYTE>(0x80 | PackedSize(bpp)) : 0);
    if (localTable)
        WriteTable(out, image);
    const int minSize = bpp < 2 ? 2 : bpp;
    out.Byte(static_cast<BYTE>(minSize));
    RunCoder coder(out, minSize + 1);
    coder.Start();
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

bool GifCodec::EncodeTiled(CByteStream* file)
{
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
                const long srcY = height - 1 - (top + h - 1 - i); // i from the tile's bottom row
                for (long j = 0; j < w; ++j) {
                    RGBQUAD c = GetPixelColor(left + j, srcY);
                    c.rgbReserved = 0;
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
    WriteScreen(out, first, first.GetWidth(), first.GetHeight(), true);
    const BYTE loop[19] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0',
                           0x03, 0x01, static_cast<BYTE>(loopCount), static_cast<BYTE>(loopCount >> 8), 0};
    out.Bytes(loop, sizeof(loop));
    for (int i = 0; i < count; ++i) {
        const CRasterImage& image = *images[i];
        WriteControl(out, image, disposal);
        long x, y;
        image.GetOffset(&x, &y);
        WriteImage(out, image, x > 0 ? x : 0, y > 0 ? y : 0, i > 0 && !SamePalette(image, first));
    }
    out.Byte(0x3B);
    if (out.Failed()) {
        return Fail(kWriteFailed);
    }
    return true;
}
