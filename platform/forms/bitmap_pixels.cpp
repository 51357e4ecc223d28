// Row conversions between pixel formats.
#include "bitmap_pixels.h"

#include "forms/bitmap_rows.h"

#include <cstring>

namespace bitmap_pixels {

namespace {

// The 16 colours of the VGA palette, as Windows orders its 4-bit default.
const uint8_t kVga16[16][3] = {
    {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
    {0, 128, 128},   {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
};

// Takes red first, while RGBQUAD lies blue, green, red in memory. Mind the order when adding
// calls.
RGBQUAD Quad(uint8_t r, uint8_t g, uint8_t b)
{
    RGBQUAD q;
    q.rgbBlue = b;
    q.rgbGreen = g;
    q.rgbRed = r;
    q.rgbReserved = 0;
    return q;
}

} // namespace

// An entry's position is the pixel value that stands for it, so reordering a table recolours
// pictures that rely on it. Formats other than the three indexed ones get an empty table.
std::vector<RGBQUAD> DefaultColorTable(TPixelFormat Format)
{
    std::vector<RGBQUAD> colors;
    switch (Format) {
    case pf1bit:
        colors.push_back(Quad(0, 0, 0));
        colors.push_back(Quad(255, 255, 255));
        break;
    case pf4bit:
        for (const auto& c : kVga16)
            colors.push_back(Quad(c[0], c[1], c[2]));
        break;
    case pf8bit:
        // Blue runs fastest, so steps r, g, b land at 36 * r + 6 * g + b: red 255, green 0, blue
        // 51 has steps 5, 0, 1 and becomes entry 181. The cube takes entries 0 to 215.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    colors.push_back(Quad(static_cast<uint8_t>(r * 51), static_cast<uint8_t>(g * 51),
                                          static_cast<uint8_t>(b * 51)));
        // Forty greys fill entries 216 to 255. Dividing by 41 leaves out black and white, which
        // the cube already has: i = 0 gives 255 / 41 = 6 and i = 39 gives 10200 / 41 = 248.
        for (int i = 0; i < 40; ++i) {
            const uint8_t v = static_cast<uint8_t>((i + 1) * 255 / 41);
            colors.push_back(Quad(v, v, v));
        }
        break;
    default: break;
    }
    return colors;
}

// Compares squared distances in table order, so the lowest index wins a tie. An empty table gives
// 0, and entries past 255 are ignored because the result is one byte.
uint8_t NearestIndex(const std::vector<RGBQUAD>& Colors, uint8_t Red, uint8_t Green, uint8_t Blue)
{
    int best = 0;
    // Larger than the greatest possible distance, 3 * 255 * 255 = 195075, so the first entry is
    // always accepted.
    int bestDistance = 1 << 30;
    for (size_t i = 0; i < Colors.size() && i < 256; ++i) {
        const int dr = Colors[i].rgbRed - Red;
        const int dg = Colors[i].rgbGreen - Green;
        const int db = Colors[i].rgbBlue - Blue;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
            if (d == 0)
                break;
        }
    }
    return static_cast<uint8_t>(best);
}

void RowToBGR24(const uint8_t* Src, TPixelFormat Format, const std::vector<RGBQUAD>& Colors, int32_t Width,
                uint8_t* Dst)
{
    switch (Format) {
    case pf1bit:
    case pf4bit:
    case pf8bit: {
        const int bits = TBitmap::BitsPerPixel(Format);
        for (int32_t x = 0; x < Width; ++x) {
            const uint8_t i = GetIndex(Src, bits, x);
            // The table may be shorter than the pixel values reach: with 10 entries, a 4-bit value
            // of 12 would read past its end.
            if (i < Colors.size()) {
                Dst[3 * x] = Colors[i].rgbBlue;
                Dst[3 * x + 1] = Colors[i].rgbGreen;
                Dst[3 * x + 2] = Colors[i].rgbRed;
            } else {
                Dst[3 * x] = Dst[3 * x + 1] = Dst[3 * x + 2] = 0;
            }
        }
        break;
    }
    case pf15bit:
        for (int32_t x = 0; x < Width; ++x) {
            // Joined byte by byte, low byte first, so Src needs no alignment. The word 0x7C00
            // splits into red 31, green 0, blue 0, and Expand5(31) gives 248 | 7 = 255: full
            // strength stays full.
            const uint32_t w = Src[2 * x] | (Src[2 * x + 1] << 8);
            Dst[3 * x] = Expand5(w & 0x1F);
            Dst[3 * x + 1] = Expand5((w >> 5) & 0x1F);
            Dst[3 * x + 2] = Expand5((w >> 10) & 0x1F);
        }
        break;
    case pf16bit:
        for (int32_t x = 0; x < Width; ++x) {
            const uint32_t w = Src[2 * x] | (Src[2 * x + 1] << 8);
            Dst[3 * x] = Expand5(w & 0x1F);
            // Green has six bits in this format, which moves red up to bit 11.
            Dst[3 * x + 1] = Expand6((w >> 5) & 0x3F);
            Dst[3 * x + 2] = Expand5((w >> 11) & 0x1F);
        }
        break;
    case pf32bit:
        for (int32_t x = 0; x < Width; ++x) {
            Dst[3 * x] = Src[4 * x];
            Dst[3 * x + 1] = Src[4 * x + 1];
            Dst[3 * x + 2] = Src[4 * x + 2];
        }
        break;
    default: // pf24bit and pfDevice
        std::memcpy(Dst, Src, static_cast<size_t>(Width) * 3);
        break;
    }
}

void RowFromBGR24(const uint8_t* Bgr, int32_t Width, TPixelFormat Format, const std::vector<RGBQUAD>& Colors,
                  uint8_t* Dst)
{
    switch (Format) {
    case pf1bit:
    case pf4bit:
    case pf8bit: {
        const int bits = TBitmap::BitsPerPixel(Format);
        // Pictures repeat colours along a row: remember the last match.
        int lastKey = -1;
        // A key has 24 bits and so never equals the starting -1: the first pixel is always looked
        // up.
        uint8_t lastIndex = 0;
        for (int32_t x = 0; x < Width; ++x) {
            const int key = Bgr[3 * x] | (Bgr[3 * x + 1] << 8) | (Bgr[3 * x + 2] << 16);
            if (key != lastKey) {
                lastIndex = NearestIndex(Colors, Bgr[3 * x + 2], Bgr[3 * x + 1], Bgr[3 * x]);
                lastKey = key;
            }
            SetIndex(Dst, bits, x, lastIndex);
        }
        break;
    }
    case pf15bit:
        for (int32_t x = 0; x < Width; ++x) {
            // Low bits are cut, not rounded: blue 255, green 128, red 7 become 31, 16, 0, which
            // makes the word 0x021F.
            const uint32_t w = (Bgr[3 * x] >> 3) | ((Bgr[3 * x + 1] >> 3) << 5) | ((Bgr[3 * x + 2] >> 3) << 10);
            Dst[2 * x] = static_cast<uint8_t>(w);
            Dst[2 * x + 1] = static_cast<uint8_t>(w >> 8);
        }
        break;
    case pf16bit:
        for (int32_t x = 0; x < Width; ++x) {
            const uint32_t w = (Bgr[3 * x] >> 3) | ((Bgr[3 * x + 1] >> 2) << 5) | ((Bgr[3 * x + 2] >> 3) << 11);
            Dst[2 * x] = static_cast<uint8_t>(w);
            Dst[2 * x + 1] = static_cast<uint8_t>(w >> 8);
        }
        break;
    case pf32bit:
        for (int32_t x = 0; x < Width; ++x) {
            Dst[4 * x] = Bgr[3 * x];
            Dst[4 * x + 1] = Bgr[3 * x + 1];
            Dst[4 * x + 2] = Bgr[3 * x + 2];
            // RowToBGR24 drops this byte, so a trip through 24 bits always leaves it zero.
            Dst[4 * x + 3] = 0;
        }
        break;
    default:
        std::memcpy(Dst, Bgr, static_cast<size_t>(Width) * 3);
        break;
    }
}

void FillRow(uint8_t* Row, int32_t FromX, int32_t Width, TPixelFormat Format, const std::vector<RGBQUAD>& Colors,
             uint32_t Rgb)
{
    if (FromX >= Width)
        return;
    // Rgb holds red in its low byte, so 0x0000FF is pure red and becomes the bytes 0, 0, 255 here.
    const uint8_t bgr[3] = {static_cast<uint8_t>(Rgb >> 16), static_cast<uint8_t>(Rgb >> 8),
                            static_cast<uint8_t>(Rgb)};
    uint8_t pixel[4] = {0, 0, 0, 0};
    const int bits = TBitmap::BitsPerPixel(Format);
    // Several indexed pixels can share a byte, so they are set through SetIndex, which keeps the
    // neighbours' bits; the colour is looked up just once.
    if (bits <= 8) {
        const uint8_t index = NearestIndex(Colors, bgr[2], bgr[1], bgr[0]);
        for (int32_t x = FromX; x < Width; ++x)
            SetIndex(Row, bits, x, index);
        return;
    }
    // Converts a row of one pixel and then repeats its bytes. Pure red in pf16bit becomes 0xF800,
    // stored as 00 F8.
    RowFromBGR24(bgr, 1, Format, Colors, pixel);
    const int bytes = bits / 8;
    for (int32_t x = FromX; x < Width; ++x)
        std::memcpy(Row + static_cast<size_t>(x) * bytes, pixel, static_cast<size_t>(bytes));
}

} // namespace bitmap_pixels

// Bgr must have room for 3 * Width() bytes; no row padding is written.
void BitmapRowToBgr(const TBitmap& Bitmap, int32_t Row, uint8_t* Bgr)
{
    bitmap_pixels::RowToBGR24(static_cast<const uint8_t*>(Bitmap.ScanLine(Row)), Bitmap.PixelFormat(),
                              Bitmap.ColorTable(), Bitmap.Width(), Bgr);
}
