// Row access for the reduction: TDIBReader converts a bitmap in place to the
// pixel format asked for and hands out its rows; TDIBWriter collects an 8-
// or 24-bit DIB in memory of its own (movable global memory on Windows) and
// hands it to a bitmap when it is finished.
#pragma once

#include "gif/color_lookup.h"

#include "forms/bitmap.h"

#include "win_types.h"

#include <cstdint>

class TDIB {
public:
    TDIB(TBitmap* Bitmap, TPixelFormat PixelFormat) : FBitmap(Bitmap), FPixelFormat(PixelFormat) {}
    virtual ~TDIB() = default;
    virtual uint8_t* Scanline(int32_t Row) = 0;
    TBitmap* Bitmap() const { return FBitmap; }
    TPixelFormat PixelFormat() const { return FPixelFormat; }

protected:
    TBitmap* FBitmap; // not owned
    TPixelFormat FPixelFormat;
};

class TDIBReader : public TDIB {
public:
    // Converts the bitmap itself to PixelFormat.
    TDIBReader(TBitmap* Bitmap, TPixelFormat PixelFormat);
    uint8_t* Scanline(int32_t Row) override { return static_cast<uint8_t*>(FBitmap->ScanLine(Row)); }
};

// Pixel memory of the writer: a movable global block on Windows, the heap
// elsewhere. Allocate answers none when the memory cannot be had.
struct TDIBMemory {
    static void* Allocate(uint64_t Bytes, void*& Handle);
    static void Free(void* Handle);
};

class TDIBWriter : public TDIB {
public:
    // Only 8 and 24 bits ("Unsupported PixelFormat"); a zero width or height
    // raises "Invalid image dimensions". The 8-bit colour table takes the
    // palette's entries, the rest of its 256 zeroed.
    TDIBWriter(TBitmap* Bitmap, const TPaletteColors& Palette, int32_t Height, int32_t Width,
               TPixelFormat PixelFormat);
    ~TDIBWriter() override;
    TDIBWriter(const TDIBWriter&) = delete;
    TDIBWriter& operator=(const TDIBWriter&) = delete;

    // Row Row (0 = top; stored bottom-up). Makes the DIB on first use.
    uint8_t* Scanline(int32_t Row) override;
    // Hands the DIB to the bitmap (as a BMP file image) and frees it.
    void Finish();

    int32_t InfoSize() const { return FInfoSize; }
    uint64_t ImageSize() const { return FImageSize; }

private:
    void MakeDIB();

    TPaletteColors FPalette;
    std::vector<uint8_t> FInfo; // header of 40 bytes, then 256 colour entries for 8 bits
    void* FMemoryHandle = nullptr; // owned
    uint8_t* FBits = nullptr;      // inside FMemoryHandle
    int32_t FInfoSize = 0;
    uint64_t FImageSize = 0;
    int32_t FStrideBytes = 0;
    int32_t FHeight, FWidth;
    bool FTried = false;
};
