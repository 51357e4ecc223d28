// The raster image object: construction, ownership, pixel and palette access.
#include "imagelib/raster_image.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "imagelib_private.h"

// ---- construction and life ----

CRasterImage::CRasterImage(DWORD imagetype)
{
    // Startup comes first in each constructor, because it nulls the pointers that Create, Copy and
    // Destroy test and free.
    Startup(imagetype);
}

// Create's result is not passed on: a refused size or failed allocation leaves an object without
// pixels, which the caller has to check for.
CRasterImage::CRasterImage(DWORD width, DWORD height, long bpp, long imagetype)
{
    Startup(static_cast<DWORD>(imagetype));
    Create(width, height, bpp, imagetype);
}

// Startup's defaults are replaced by the source's info in Copy; the flags choose which buffers are
// duplicated.
CRasterImage::CRasterImage(const CRasterImage& src, bool copypixels, bool copyselection, bool copyalpha)
{
    Startup(src.info.type);
    Copy(src, copypixels, copyselection, copyalpha);
}

CRasterImage::CRasterImage(const char* filename, DWORD imagetype)
{
    Startup(imagetype);
    Load(filename, imagetype);
}

CRasterImage::CRasterImage(FILE* stream, DWORD imagetype)
{
    Startup(imagetype);
    Decode(stream, imagetype);
}

CRasterImage::CRasterImage(CByteStream* stream, DWORD imagetype)
{
    Startup(imagetype);
    Decode(stream, imagetype);
}

CRasterImage::CRasterImage(BYTE* buffer, DWORD size, DWORD imagetype)
{
    Startup(imagetype);
    Decode(buffer, size, imagetype);
}

// A ghost frees nothing here, since Destroy leaves borrowed buffers to their owner.
CRasterImage::~CRasterImage()
{
    Destroy();
}

CRasterImage& CRasterImage::operator=(const CRasterImage& src)
{
    if (this != &src)
        Copy(src, true, true, true);
    return *this;
}

// Sets up a fresh object and frees nothing, so calling it on one that holds buffers would lose
// them. The defaults must follow the memset calls; a transIndex of -1 means no transparent index.
void CRasterImage::Startup(DWORD imagetype)
{
    dib = nullptr;
    selection = nullptr;
    alpha = nullptr;
    escapeFrom = nullptr;
    memset(&header, 0, sizeof(header));
    header.biSize = sizeof(BITMAPINFOHEADER);
    memset(&info, 0, sizeof(info));
    info.type = imagetype;
    info.jpegQuality = 75;
    info.alphaMax = 255;
    info.transIndex = -1;
    info.enabled = true;
    SetXDPI(72);
    SetYDPI(72);
}

// Drops borrowed pointers without freeing them and does nothing for an object that owns its
// buffers. Clearing ghostOwner makes later Destroy calls free memory again, so the pointers have
// to go with it.
void CRasterImage::DetachGhost()
{
    if (!info.ghostOwner)
        return;
    dib = nullptr;
    selection = nullptr;
    alpha = nullptr;
    info.bits = nullptr;
    info.ghostOwner = nullptr;
}

namespace {

// Rounds up to a depth the image can store: 2 becomes 4, and anything above 8, such as 16 or 32,
// becomes 24.
WORD NormalisedBits(long bpp)
{
    return bpp <= 1 ? 1 : bpp <= 4 ? 4 : bpp <= 8 ? 8 : 24;
}

// Rows are padded to a multiple of 4 bytes. Ten 24-bit pixels are 240 bits, and (240 + 31) / 32 *
// 4 = 32 bytes.
unsigned long long EffWidthBytes(DWORD width, WORD bits)
{
    return (static_cast<unsigned long long>(width) * bits + 31) / 32 * 4;
}

} // namespace

// The sides are tested before the product, so the multiplication is reached just for bounded
// sides. A zero side is refused too.
bool CRasterImage::SizeAllowed(DWORD width, DWORD height, long bpp)
{
    // Sizes in 64 bits, refused before allocating: a small file must not ask for gigabytes.
    return width != 0 && height != 0 && width <= kMaxSide && height <= kMaxSide &&
           EffWidthBytes(width, NormalisedBits(bpp)) * height <= kMaxPixelBytes;
}

// Returns the new block, or null on failure. The old image is released before the size is checked,
// so a refused call still loses it.
void* CRasterImage::Create(DWORD width, DWORD height, long bpp, long imagetype)
{
    Destroy();
    // A ghost's buffers belong to its owner: let go of them instead of freeing.
    DetachGhost();
    // Destroy returns early when there is no dib, so a selection or alpha plane held without
    // pixels is released here. After a full Destroy or a detach both are null and free does
    // nothing.
    free(selection);
    selection = nullptr;
    free(alpha);
    alpha = nullptr;

    const WORD bits = NormalisedBits(bpp);
    // Gives 2, 16 or 256 palette entries; 24-bit images have none.
    const DWORD colours = bits <= 8 ? 1u << bits : 0;
    if (!SizeAllowed(width, height, bpp))
        return nullptr;
    const unsigned long long effWidth = EffWidthBytes(width, bits);
    const unsigned long long imageBytes = effWidth * height;

    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = static_cast<LONG>(width);
    header.biHeight = static_cast<LONG>(height);
    header.biPlanes = 1;
    header.biBitCount = bits;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(imageBytes);
    header.biClrUsed = colours;
    header.biClrImportant = 0;
    info.effWidth = static_cast<DWORD>(effWidth);
    info.type = static_cast<DWORD>(imagetype);

    // Zeroed, so that pixels a decoder does not reach are never heap garbage.
    dib = calloc(1, GetSize());
    // By now header already describes the new size. It is dib, not header, that tells whether
    // pixels exist.
    if (!dib) {
        info.bits = nullptr;
        return nullptr;
    }
    // The block holds the header, then the palette, then the pixels. At 8 bits the pixels start at
    // 40 + 256 * 4 = 1064. The copy in the block is a snapshot: later changes to the header
    // member, such as by SetXDPI, do not reach it.
    memcpy(dib, &header, sizeof(header));
    info.bits = static_cast<BYTE*>(dib) + header.biSize + header.biClrUsed * sizeof(RGBQUAD);
    return dib;
}

// Leaves header as it was, and does nothing for a ghost or without a dib. Create and Copy
// therefore call DetachGhost afterwards.
void CRasterImage::Destroy()
{
    if (!dib || info.ghostOwner)
        return;
    free(selection);
    free(alpha);
    free(dib);
    selection = nullptr;
    alpha = nullptr;
    dib = nullptr;
    info.bits = nullptr;
}

// Computed from header alone, so it gives a size even when no block is allocated.
DWORD CRasterImage::GetSize() const
{
    return header.biSize + header.biClrUsed * sizeof(RGBQUAD) + header.biSizeImage;
}

// Replaces everything this object held. There is no return value: if Create fails, the object has
// the source's info but no pixels.
void CRasterImage::Copy(const CRasterImage& src, bool copypixels, bool copyselection, bool copyalpha)
{
    if (&src == this)
        return;
    Destroy();
    DetachGhost();
    info = src.info;
    // The copy owns what it makes, even when the source is a ghost.
    info.ghostOwner = nullptr;
    // The copied info still points at the source's pixels; Create sets a pointer of its own later.
    info.bits = nullptr;
    if (!src.dib) {
        // An empty source gives an empty copy.
        free(selection);
        free(alpha);
        selection = alpha = nullptr;
        const DWORD type = info.type;
        memset(&header, 0, sizeof(header));
        header.biSize = sizeof(BITMAPINFOHEADER);
        info.type = type;
        return;
    }
    // Set before Create, which leaves these two fields alone and copies header into the new block.
    header.biXPelsPerMeter = src.header.biXPelsPerMeter;
    header.biYPelsPerMeter = src.header.biYPelsPerMeter;
    if (!Create(src.GetWidth(), src.GetHeight(), src.GetBpp(), static_cast<long>(src.info.type)))
        return;
    // Both blocks have the same size and depth, so one memcpy carries header, palette and pixels.
    // Without pixels just the palette is copied, cut to the entries that exist, and the image
    // stays zeroed.
    if (copypixels)
        memcpy(dib, src.dib, GetSize());
    else
        SetPalette(src.GetPalette(), 256);
    // If the allocation fails the plane is simply absent, and the rest of the copy stands. The
    // same holds for alpha below.
    if (copyselection && src.selection) {
        const size_t n = RasterPlaneBytes(*this);
        selection = static_cast<BYTE*>(malloc(n));
        if (selection)
            memcpy(selection, src.selection, n);
    }
    if (copyalpha && src.alpha) {
        const size_t n = RasterPlaneBytes(*this);
        alpha = static_cast<BYTE*>(malloc(n));
        if (alpha)
            memcpy(alpha, src.alpha, n);
    }
}

// Refused while pixels exist, because the copied effWidth and other layout values would not match
// them.
void CRasterImage::CopyInfo(const CRasterImage& src)
{
    if (dib)
        return;
    info = src.info;
    info.ghostOwner = nullptr;
    info.bits = nullptr;
}

// Moves the buffers without copying pixels. A ghost may not receive them, as its current buffers
// are not its own to free. When from is a ghost, its ghostOwner moves along and this object
// becomes the ghost.
void CRasterImage::Transfer(CRasterImage& from)
{
    if (&from == this || info.ghostOwner)
        return;
    free(selection);
    free(alpha);
    free(dib);
    header = from.header;
    info = from.info;
    dib = from.dib;
    selection = from.selection;
    alpha = from.alpha;
    // Both are filled with zeros and not with Startup's defaults, so from is blank until it is set
    // up again.
    memset(&from.header, 0, sizeof(from.header));
    memset(&from.info, 0, sizeof(from.info));
    // All three pointers move, so from keeps nothing that would dangle.
    from.dib = nullptr;
    from.selection = nullptr;
    from.alpha = nullptr;
}

// Shares the buffers of from without copying. Writing pixels through the ghost changes the owner's
// image, and the pointers hold just as long as from keeps those buffers. A null or self argument
// is ignored.
void CRasterImage::Ghost(CRasterImage* from)
{
    if (!from || from == this)
        return;
    Destroy();
    DetachGhost();
    header = from->header;
    info = from->info;
    dib = from->dib;
    selection = from->selection;
    alpha = from->alpha;
    info.ghostOwner = from;
    escapeFrom = from;
}

// Works on bytes, row padding included, not on pixels: at 4 bits a value of 0x11 sets every pixel
// to index 1, while 0x01 would alternate 0 and 1.
void CRasterImage::Clear(BYTE value)
{
    if (dib)
        memset(info.bits, value, header.biSizeImage);
}

namespace {

// A file's resolution can be anything: held to what the header field can store.
LONG PelsPerMeter(long dpi)
{
    // There are about 39.37 inches in a metre, so 72 dpi gives floor(2834.65 + 0.5) = 2835.
    const double ppm = floor(dpi * 39.37007874015748 + 0.5);
    // The limits are tested while the value is still a double, since converting one that does not
    // fit an integer is undefined.
    if (ppm > 2147483647.0)
        return 2147483647;
    // Written as a subtraction because 2147483648 does not fit in an int, so the minimum cannot be
    // spelled as one negated int literal.
    if (ppm < -2147483648.0)
        return -2147483647 - 1;
    return static_cast<LONG>(ppm);
}

} // namespace

void CRasterImage::SetXDPI(long dpi)
{
    info.xDpi = static_cast<LONG>(dpi);
    header.biXPelsPerMeter = PelsPerMeter(dpi);
}

void CRasterImage::SetYDPI(long dpi)
{
    info.yDpi = static_cast<LONG>(dpi);
    header.biYPelsPerMeter = PelsPerMeter(dpi);
}

// Returns false so that callers can report and leave in one statement. A null text clears the
// message.
bool CRasterImage::Fail(const char* text)
{
    strncpy(info.lastError, text ? text : "", sizeof(info.lastError) - 1);
    // strncpy adds no terminator when the text fills the space, so the last byte is set by hand
    // and long messages are cut.
    info.lastError[sizeof(info.lastError) - 1] = 0;
    return false;
}

// ---- pixels ----

BYTE CRasterImage::GetPixelIndex(long x, long y) const
{
    // Outside an indexed image, or with no pixels at all, the answer is the transparent index, or
    // 0 if there is none. A 24-bit image has no indices and gives 0.
    if (!IsInside(x, y) || !IsIndexed()) {
        if (dib && !IsIndexed())
            return 0;
        return info.transIndex != -1 ? static_cast<BYTE>(info.transIndex) : 0;
    }
    const BYTE* row = RowOf(y);
    switch (header.biBitCount) {
    case 8: return row[x];
    // The left pixel of a pair sits in the high half: x = 5 reads the low half of byte 2. At 1 bit
    // the leftmost pixel is the top bit, so x = 10 reads byte 1 shifted by 5.
    case 4: return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    default: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
}

// Outside the image this gives the transparent palette colour if there is one, else transColor, so
// callers need no bounds check of their own.
RGBQUAD CRasterImage::GetPixelColor(long x, long y) const
{
    if (!IsInside(x, y)) {
        if (info.transIndex != -1 && dib && header.biBitCount < 24)
            return GetPaletteColor(static_cast<BYTE>(info.transIndex));
        return info.transColor;
    }
    if (IsIndexed())
        return GetPaletteColor(GetPixelIndex(x, y));
    const BYTE* p = RowOf(y) + x * 3;
    RGBQUAD c;
    c.rgbBlue = p[0];
    c.rgbGreen = p[1];
    c.rgbRed = p[2];
    // The fourth byte comes from transColor; the alpha plane is not consulted.
    c.rgbReserved = info.transColor.rgbReserved;
    return c;
}

// Positions outside the image and 24-bit images are ignored. Excess bits of i are cut off: 0x1F
// stores 0x0F at 4 bits and 1 at 1 bit.
void CRasterImage::SetPixelIndex(long x, long y, BYTE i)
{
    if (!IsInside(x, y) || !IsIndexed())
        return;
    BYTE* row = RowOf(y);
    switch (header.biBitCount) {
    case 8: row[x] = i; break;
    case 4: {
        // Two pixels share this byte, so the other half is masked and put back.
        BYTE& b = row[x >> 1];
        if (x & 1)
            b = static_cast<BYTE>((b & 0xF0) | (i & 0x0F));
        else
            b = static_cast<BYTE>((b & 0x0F) | ((i & 0x0F) << 4));
        break;
    }
    default: {
        BYTE& b = row[x >> 3];
        const BYTE mask = static_cast<BYTE>(0x80 >> (x & 7));
        b = (i & 1) ? static_cast<BYTE>(b | mask) : static_cast<BYTE>(b & ~mask);
        break;
    }
    }
}

// An indexed image gets the closest existing palette entry; the palette itself is not changed. The
// colour's fourth byte is not stored in a 24-bit pixel.
void CRasterImage::SetPixelColor(long x, long y, RGBQUAD c)
{
    if (!IsInside(x, y))
        return;
    if (IsIndexed()) {
        SetPixelIndex(x, y, GetNearestIndex(c));
        return;
    }
    BYTE* p = RowOf(y) + x * 3;
    p[0] = c.rgbBlue;
    p[1] = c.rgbGreen;
    p[2] = c.rgbRed;
}

void CRasterImage::SetPixelColor(long x, long y, COLORREF c)
{
    SetPixelColor(x, y, RGBtoRGBQUAD(c));
}

BYTE CRasterImage::GetNearestIndex(RGBQUAD c) const
{
    if (!dib || !IsIndexed())
        return 0;
    const RGBQUAD* pal = GetPalette();
    // Above the largest possible squared distance, 3 * 255 * 255 = 195075, so the first entry
    // always replaces it.
    long best = 200000;
    BYTE bestIndex = 0;
    for (DWORD i = 0; i < header.biClrUsed; ++i) {
        const long db = static_cast<long>(pal[i].rgbBlue) - c.rgbBlue;
        const long dg = static_cast<long>(pal[i].rgbGreen) - c.rgbGreen;
        const long dr = static_cast<long>(pal[i].rgbRed) - c.rgbRed;
        const long d = db * db + dg * dg + dr * dr;
        if (d == 0)
            return static_cast<BYTE>(i);
        // Strictly less, so among equally close entries the lowest index wins.
        if (d < best) {
            best = d;
            bestIndex = static_cast<BYTE>(i);
        }
    }
    return bestIndex;
}

// ---- palette ----

RGBQUAD* CRasterImage::GetPalette() const
{
    // A 24-bit image has no palette and gives null, which callers must test. The pointer leads
    // into dib, so it goes stale when Create or Destroy replaces the block.
    if (!dib || !header.biClrUsed)
        return nullptr;
    return reinterpret_cast<RGBQUAD*>(static_cast<BYTE*>(dib) + header.biSize);
}

// An index past the palette, or a missing palette, gives black with a zero fourth byte.
RGBQUAD CRasterImage::GetPaletteColor(BYTE i) const
{
    RGBQUAD c = {0, 0, 0, 0};
    const RGBQUAD* pal = GetPalette();
    if (pal && i < header.biClrUsed)
        c = pal[i];
    return c;
}

void CRasterImage::SetPaletteIndex(BYTE i, BYTE r, BYTE g, BYTE b, BYTE alphaValue)
{
    RGBQUAD* pal = GetPalette();
    if (!pal || i >= header.biClrUsed)
        return;
    pal[i].rgbBlue = b;
    pal[i].rgbGreen = g;
    pal[i].rgbRed = r;
    pal[i].rgbReserved = alphaValue;
}

void CRasterImage::SetPaletteIndex(BYTE i, RGBQUAD c)
{
    RGBQUAD* pal = GetPalette();
    if (pal && i < header.biClrUsed)
        pal[i] = c;
}

// A COLORREF carries no alpha, so the entry's fourth byte becomes 0.
void CRasterImage::SetPaletteIndex(BYTE i, COLORREF c)
{
    SetPaletteIndex(i, GetRValue(c), GetGValue(c), GetBValue(c), 0);
}

// Missing arrays fall back in turn, b to g and g to r, so passing r alone makes a grey palette.
// The fourth byte of the entries is left as it was.
void CRasterImage::SetPalette(DWORD n, BYTE* r, BYTE* g, BYTE* b)
{
    RGBQUAD* pal = GetPalette();
    if (!pal || !r)
        return;
    if (!g)
        g = r;
    if (!b)
        b = g;
    const DWORD count = n < header.biClrUsed ? n : header.biClrUsed;
    for (DWORD i = 0; i < count; ++i) {
        pal[i].rgbRed = r[i];
        pal[i].rgbGreen = g[i];
        pal[i].rgbBlue = b[i];
    }
}

void CRasterImage::SetPalette(rgb_color* rgb, DWORD n)
{
    RGBQUAD* pal = GetPalette();
    if (!pal || !rgb)
        return;
    const DWORD count = n < header.biClrUsed ? n : header.biClrUsed;
    for (DWORD i = 0; i < count; ++i) {
        pal[i].rgbRed = rgb[i].r;
        pal[i].rgbGreen = rgb[i].g;
        pal[i].rgbBlue = rgb[i].b;
    }
}

void CRasterImage::SetPalette(RGBQUAD* src, DWORD n)
{
    RGBQUAD* pal = GetPalette();
    if (!pal || !src)
        return;
    const DWORD count = n < header.biClrUsed ? n : header.biClrUsed;
    // memmove, because src may point into this same palette, as handed out by GetPalette. Unlike
    // the two versions above, this also copies the fourth byte.
    memmove(pal, src, count * sizeof(RGBQUAD));
}

// Any of the three output pointers may be null; nothing is written when the index is out of range.
bool CRasterImage::GetRGB(int i, BYTE* r, BYTE* g, BYTE* b) const
{
    const RGBQUAD* pal = GetPalette();
    if (!pal || i < 0 || static_cast<DWORD>(i) >= header.biClrUsed)
        return false;
    if (r)
        *r = pal[i].rgbRed;
    if (g)
        *g = pal[i].rgbGreen;
    if (b)
        *b = pal[i].rgbBlue;
    return true;
}

void CRasterImage::SetGrayPalette()
{
    RGBQUAD* pal = GetPalette();
    if (!pal || header.biClrUsed < 2)
        return;
    // The step is 255 for 2 entries, 17 for 16 and 1 for 256, so the last entry is white each
    // time. The test above also keeps the divisor from being 0.
    const DWORD step = 255 / (header.biClrUsed - 1);
    for (DWORD i = 0; i < header.biClrUsed; ++i) {
        const BYTE v = static_cast<BYTE>(i * step);
        pal[i].rgbBlue = pal[i].rgbGreen = pal[i].rgbRed = v;
    }
}

// Demands that entry i has exactly the value i. The 16-entry ramp from SetGrayPalette does not
// pass, since its entry 1 is 17.
bool CRasterImage::IsGrayScale() const
{
    const RGBQUAD* pal = GetPalette();
    if (!pal)
        return false;
    for (DWORD i = 0; i < header.biClrUsed; ++i) {
        if (pal[i].rgbBlue != i || pal[i].rgbGreen != i || pal[i].rgbRed != i)
            return false;
    }
    return true;
}

// Exchanges two palette entries and the pixels that use them, so the picture looks the same.
// info.transIndex is not touched, so a caller moving the transparent colour has to set it too.
void CRasterImage::SwapIndex(BYTE a, BYTE b)
{
    RGBQUAD* pal = GetPalette();
    // Indices beyond the palette (a GIF's transparent index can be) are refused.
    if (!pal || a >= header.biClrUsed || b >= header.biClrUsed || a == b)
        return;
    const RGBQUAD t = pal[a];
    pal[a] = pal[b];
    pal[b] = t;
    const long w = header.biWidth;
    const long h = header.biHeight;
    for (long y = 0; y < h; ++y) {
        for (long x = 0; x < w; ++x) {
            // Read once before either write, so a pixel just changed from a to b is not turned
            // back.
            const BYTE i = GetPixelIndex(x, y);
            if (i == a)
                SetPixelIndex(x, y, b);
            else if (i == b)
                SetPixelIndex(x, y, a);
        }
    }
}

RGBQUAD CRasterImage::RGBtoRGBQUAD(COLORREF c)
{
    RGBQUAD q;
    q.rgbBlue = GetBValue(c);
    q.rgbGreen = GetGValue(c);
    q.rgbRed = GetRValue(c);
    q.rgbReserved = 0;
    return q;
}

COLORREF CRasterImage::RGBQUADtoRGB(RGBQUAD c)
{
    return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
}

// Swaps the first and third byte of each pixel in place, so it converts in either direction. It
// works just for an image with 24-bit pixels and handles at most one stored row.
void CRasterImage::RGBtoBGR(BYTE* buffer, int length)
{
    if (!buffer || !dib || IsIndexed() || length <= 0)
        return;
    const DWORD n = static_cast<DWORD>(length) < info.effWidth ? static_cast<DWORD>(length) : info.effWidth;
    // The bound leaves an incomplete last pixel alone: of 16 bytes, five pixels are swapped and
    // byte 15 stays.
    for (DWORD i = 0; i + 2 < n; i += 3) {
        const BYTE t = buffer[i];
        buffer[i] = buffer[i + 2];
        buffer[i + 2] = t;
    }
}

// A comparison in the form qsort expects, ordering by rising brightness. The weights add up to
// 100, so pure red gives 76 and pure green 150. Different colours of equal brightness compare as
// equal.
int CRasterImage::CompareColors(const void* a, const void* b)
{
    const RGBQUAD* ca = static_cast<const RGBQUAD*>(a);
    const RGBQUAD* cb = static_cast<const RGBQUAD*>(b);
    const int la = (30 * ca->rgbRed + 59 * ca->rgbGreen + 11 * ca->rgbBlue) / 100;
    const int lb = (30 * cb->rgbRed + 59 * cb->rgbGreen + 11 * cb->rgbBlue) / 100;
    if (la == lb)
        return 0;
    return lb < la ? 1 : -1;
}

// An indexed image takes the colour from its palette, so it follows palette changes; otherwise the
// stored transColor is used.
RGBQUAD CRasterImage::GetTransColor() const
{
    if (dib && header.biBitCount < 24 && info.transIndex != -1)
        return GetPaletteColor(static_cast<BYTE>(info.transIndex));
    return info.transColor;
}

// An alpha plane decides first, so an indexed image that has one gives 4, not 1.
BYTE CRasterImage::GetColorType() const
{
    if (alpha)
        return 4;
    return header.biBitCount <= 8 ? 1 : 2;
}
