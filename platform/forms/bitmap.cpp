// TBitmap: storage, size and pixel-format changes, row access, assignment.
#include "forms/bitmap.h"

#include "bitmap_pixels.h"
#include "forms/exceptions.h"
#include "kept_blocks.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

using namespace bitmap_pixels;

// Each change of image builds a separate Storage first and hands it to Commit only when its rows
// are complete, so a size, format or memory error thrown on the way leaves the current picture as
// it was. SetSize, SetPixelFormat and Assign share that path: Allocate, fill or convert rows,
// Commit, then Changed. The memory belongs to a Block, which moves from the Storage into
// FHeapBits, while FBits is a plain pointer to its first row. Rows lie top first, padded to four
// bytes, and DeviceFlush runs before FBits is read.
TBitmap::Block::Block(Block&& Other) noexcept : FData(Other.FData), FCapacity(Other.FCapacity)
{
    Other.FData = nullptr;
    Other.FCapacity = 0;
}

// The block's own memory goes back before the other's is taken over. Without the self test, reset
// would give away the very memory that is about to be kept.
TBitmap::Block& TBitmap::Block::operator=(Block&& Other) noexcept
{
    if (this != &Other) {
        reset();
        FData = Other.FData;
        FCapacity = Other.FCapacity;
        Other.FData = nullptr;
        Other.FCapacity = 0;
    }
    return *this;
}

// The old memory is given back before the new is asked for, so after a false result the block
// holds no data at all, not its earlier content.
bool TBitmap::Block::Allocate(size_t Bytes)
{
    reset();
    FData = kept_blocks::Take(Bytes, FCapacity);
    return FData != nullptr;
}

// Also runs on blocks that hold nothing, in which case Give receives a null pointer. Clearing both
// fields keeps the same memory from being given back twice.
void TBitmap::Block::reset()
{
    kept_blocks::Give(FData, FCapacity);
    FData = nullptr;
    FCapacity = 0;
}

TBitmap::TBitmap()
{
    DeviceCreate();
}

TBitmap::~TBitmap()
{
    DeviceDestroy();
}

void TBitmap::SetFillColor(TColor Value)
{
    if (Value != FFillColor) {
        FFillColor = Value;
        DeviceFillChanged();
    }
}

// These are storage widths: a pf15bit pixel still fills two bytes. The 0 for pfCustom marks a
// format without a layout, which Allocate and SetPixelFormat refuse.
int TBitmap::BitsPerPixel(TPixelFormat Format)
{
    switch (Format) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit:
    case pf16bit: return 16;
    case pf32bit: return 32;
    case pfCustom: return 0;
    default: return 24; // pf24bit, and pfDevice kept as 24 bits
    }
}

uint64_t TBitmap::ImageBytes(int32_t Width, int32_t Height, TPixelFormat Format, int32_t* StrideBytes)
{
    if (Width < 0 || Height < 0)
        throw EInvalidGraphic("Invalid bitmap size " + std::to_string(Width) + " x " + std::to_string(Height));
    // Rounds the row up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // is 4 units, so 16 bytes with one of padding. In 64 bits even the largest int32_t width and
    // height cannot overflow the product below.
    const uint64_t stride = (static_cast<uint64_t>(Width) * static_cast<uint64_t>(BitsPerPixel(Format)) + 31) / 32 * 4;
    const uint64_t bytes = stride * static_cast<uint64_t>(Height);
    // The stride is tested by itself too, because with a height of 0 the byte count is 0 however
    // wide the row is, and the stride must still fit the int32_t it is stored in.
    if (stride > MaxImageBytes || bytes > MaxImageBytes)
        throw EInvalidGraphic("Bitmap of " + std::to_string(Width) + " x " + std::to_string(Height) +
                              " pixels is too large");
    if (StrideBytes)
        *StrideBytes = static_cast<int32_t>(stride);
    return bytes;
}

TBitmap::Storage TBitmap::Allocate(int32_t Width, int32_t Height, TPixelFormat Format, std::vector<RGBQUAD> Colors,
                                   bool Zeroed)
{
    if (Format == pfCustom)
        throw EInvalidGraphicOperation("Invalid pixel format");
    Storage s;
    const uint64_t bytes = ImageBytes(Width, Height, Format, &s.StrideBytes);
    s.Width = Width;
    s.Height = Height;
    s.Format = Format;
    s.Colors = std::move(Colors);
    if (BitsPerPixel(Format) <= 8) {
        const size_t maxColors = size_t(1) << BitsPerPixel(Format);
        // A table with too many entries is replaced, not cut: 256 colours offered for pf4bit,
        // which has room for 16, give the default table. A shorter table is kept as it is.
        if (s.Colors.empty() || s.Colors.size() > maxColors)
            s.Colors = DefaultColorTable(Format);
    } else {
        s.Colors.clear();
    }
    // An image without pixels gets no block, so its Bits stay null; callers test for that before
    // they touch rows.
    if (bytes != 0) {
        if (!s.Bits.Allocate(static_cast<size_t>(bytes)))
            throw EOutOfMemory("Out of memory for a bitmap of " + std::to_string(Width) + " x " +
                                  std::to_string(Height) + " pixels");
        if (Zeroed)
            std::memset(s.Bits.get(), 0, static_cast<size_t>(bytes));
    }
    return s;
}

// Fills what a resize adds: rows before FromRow from FromColumn on, later rows across their width.
// Growing from 4 x 4 to 6 x 6 fills columns 4 and 5 of rows 0 to 3, then row 4 whole, and row 5 is
// a copy of row 4.
void TBitmap::FillRows(Storage& S, int32_t FromRow, int32_t FromColumn) const
{
    const uint32_t rgb = ColorToRGB(FFillColor);
    const uint8_t* wholeRow = nullptr; // the first row filled across its width, copied to the rest
    const size_t usedBytes = (static_cast<size_t>(S.Width) * BitsPerPixel(S.Format) + 7) / 8;
    for (int32_t y = 0; y < S.Height; ++y) {
        uint8_t* row = S.Bits.get() + static_cast<size_t>(y) * S.StrideBytes;
        if (y < FromRow) {
            FillRow(row, FromColumn, S.Width, S.Format, S.Colors, rgb);
        } else if (wholeRow) {
            std::memcpy(row, wholeRow, static_cast<size_t>(S.StrideBytes));
            continue;
        } else {
            FillRow(row, 0, S.Width, S.Format, S.Colors, rgb);
            wholeRow = row;
        }
        // The storage may come unzeroed: the row's padding is set here.
        std::memset(row + usedBytes, 0, static_cast<size_t>(S.StrideBytes) - usedBytes);
    }
}

// The device side is released before the fields it was made for change. FBits is read from
// FHeapBits only after the move, since the old block is gone by then. Changed is left to the
// caller.
void TBitmap::Commit(Storage&& S)
{
    DeviceFree();
    FWidth = S.Width;
    FHeight = S.Height;
    FPixelFormat = S.Format;
    FStrideBytes = S.StrideBytes;
    FColors = std::move(S.Colors);
    FHeapBits = std::move(S.Bits);
    FBits = FHeapBits.get();
}

void TBitmap::SetSize(int32_t NewWidth, int32_t NewHeight)
{
    if (NewWidth == FWidth && NewHeight == FHeight)
        return;
    // Every whole-byte pixel is written below, so zeroing the storage first
    // would only touch a large image twice; sub-byte formats keep it.
    Storage s = Allocate(NewWidth, NewHeight, FPixelFormat, FColors, BitsPerPixel(FPixelFormat) < 8);
    const int32_t keepRows = std::min(FHeight, NewHeight);
    const int32_t keepColumns = std::min(FWidth, NewWidth);
    if (s.Bits) {
        // The fill comes before the copy, so that old pixels sharing a byte with new ones are
        // written last.
        FillRows(s, keepRows, keepColumns);
        if (keepColumns > 0 && FBits) {
            DeviceFlush();
            const int bits = BitsPerPixel(FPixelFormat);
            // Counts only bytes filled entirely by old pixels. Keeping 3 columns of pf4bit gives
            // 12 / 8 = 1 byte for memcpy, and the loop below then moves pixel 2 alone.
            const size_t wholeBytes = static_cast<size_t>(keepColumns) * bits / 8;
            for (int32_t y = 0; y < keepRows; ++y) {
                const uint8_t* from = FBits + static_cast<size_t>(y) * FStrideBytes;
                uint8_t* to = s.Bits.get() + static_cast<size_t>(y) * s.StrideBytes;
                std::memcpy(to, from, wholeBytes);
                // Pixels that share a byte with the fill beyond the old width.
                for (int32_t x = static_cast<int32_t>(wholeBytes * 8 / bits); x < keepColumns; ++x)
                    SetIndex(to, bits, x, GetIndex(from, bits, x));
            }
        }
    }
    Commit(std::move(s));
    Changed(this);
}

void TBitmap::SetPixelFormat(TPixelFormat Value)
{
    if (Value == FPixelFormat)
        return;
    if (Value == pfCustom)
        throw EInvalidGraphicOperation("Invalid pixel format");
    const int fromBits = BitsPerPixel(FPixelFormat);
    const int toBits = BitsPerPixel(Value);
    // An indexed image that gains depth keeps its indexes and colour table.
    const bool keepIndexes = fromBits <= 8 && toBits <= 8 && toBits >= fromBits;
    // When indexes are not kept, the empty table makes Allocate choose the default colours, and
    // each row then goes through 24-bit BGR to be matched to the new format. Going from 8 to 4
    // bits takes this way; 4 to 8 does not.
    Storage s = Allocate(FWidth, FHeight, Value, keepIndexes ? FColors : std::vector<RGBQUAD>());
    if (s.Bits && FBits) {
        DeviceFlush();
        std::vector<uint8_t> bgr(static_cast<size_t>(FWidth) * 3);
        for (int32_t y = 0; y < FHeight; ++y) {
            const uint8_t* from = FBits + static_cast<size_t>(y) * FStrideBytes;
            uint8_t* to = s.Bits.get() + static_cast<size_t>(y) * s.StrideBytes;
            if (keepIndexes) {
                for (int32_t x = 0; x < FWidth; ++x)
                    SetIndex(to, toBits, x, GetIndex(from, fromBits, x));
            } else {
                RowToBGR24(from, FPixelFormat, FColors, FWidth, bgr.data());
                RowFromBGR24(bgr.data(), FWidth, Value, s.Colors, to);
            }
        }
    }
    Commit(std::move(s));
    Changed(this);
}

void TBitmap::SetColorTable(const RGBQUAD* Colors, int Count)
{
    const int bits = BitsPerPixel(FPixelFormat);
    if (bits > 8)
        throw EInvalidGraphicOperation("A bitmap of more than 8 bits per pixel has no colour table");
    // Count is held between 0 and the number of indexes the format has, so Colors is not read when
    // nothing is asked for. The pixels keep their indexes and merely show other colours.
    Count = std::max(0, std::min(Count, 1 << bits));
    if (Count == 0) {
        FColors = DefaultColorTable(FPixelFormat);
    } else {
        FColors.assign(Colors, Colors + Count);
    }
    DeviceColorsChanged();
    SetPaletteModified(true);
    Changed(this);
}

// Row 0 is the top row. The pointer leads into the current storage and is valid only until the
// next Commit replaces it, as SetSize or SetPixelFormat do.
void* TBitmap::ScanLine(int32_t Row)
{
    if (Row < 0 || Row >= FHeight || !FBits)
        throw EInvalidGraphicOperation("Scan line index out of range");
    if (FDevice)
        DeviceFlush();
    return FBits + static_cast<size_t>(Row) * FStrideBytes;
}

const void* TBitmap::ScanLine(int32_t Row) const
{
    return const_cast<TBitmap*>(this)->ScanLine(Row);
}

void TBitmap::Assign(const TPersistent* Source)
{
    if (Source == this)
        return;
    if (!Source) {
        // A null source leaves an empty 0 x 0 image that keeps its pixel format and colour table.
        Commit(Allocate(0, 0, FPixelFormat, FColors));
        Changed(this);
        return;
    }
    if (const auto* src = dynamic_cast<const TBitmap*>(Source)) {
        Storage s = Allocate(src->FWidth, src->FHeight, src->FPixelFormat, src->FColors);
        if (s.Bits && src->FBits) {
            src->DeviceFlush();
            // Equal width and format give equal strides, so the rows can be copied in one piece,
            // padding included.
            std::memcpy(s.Bits.get(), src->FBits, static_cast<size_t>(s.StrideBytes) * s.Height);
        }
        Commit(std::move(s));
        FTransparentColor = src->FTransparentColor;
        SetTransparent(src->Transparent());
        Changed(this);
        return;
    }
    TGraphic::Assign(Source);
}

// With clDefault set, the colour is that of the bottom left pixel: the last row in memory, of
// which a single pixel is converted.
TColor TBitmap::TransparentColor() const
{
    if (FTransparentColor != clDefault)
        return FTransparentColor;
    if (GetEmpty())
        return clDefault;
    uint8_t bgr[3];
    DeviceFlush();
    RowToBGR24(FBits + static_cast<size_t>(FStrideBytes) * (FHeight - 1), FPixelFormat, FColors, 1, bgr);
    return TColor(bgr[2]) | TColor(bgr[1]) << 8 | TColor(bgr[0]) << 16;
}

std::vector<uint8_t> TBitmap::TransparentMask() const
{
    std::vector<uint8_t> mask(static_cast<size_t>(FWidth) * FHeight);
    if (mask.empty())
        return mask;
    const uint32_t key = ColorToRGB(TransparentColor());
    // The colour value has red in its low byte while the rows are blue first, so the bytes are
    // taken from the top down: 0x0000FF, pure red, becomes 0, 0, 255.
    const uint8_t want[3] = {uint8_t(key >> 16), uint8_t(key >> 8), uint8_t(key)};
    std::vector<uint8_t> bgr(static_cast<size_t>(FWidth) * 3);
    DeviceFlush();
    for (int32_t y = 0; y < FHeight; ++y) {
        RowToBGR24(FBits + static_cast<size_t>(FStrideBytes) * y, FPixelFormat, FColors, FWidth, bgr.data());
        for (int32_t x = 0; x < FWidth; ++x)
            mask[static_cast<size_t>(y) * FWidth + x] = std::memcmp(&bgr[static_cast<size_t>(x) * 3], want, 3) == 0;
    }
    return mask;
}
