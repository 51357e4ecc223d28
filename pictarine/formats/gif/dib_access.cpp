// Row access for the reduction.
#include "dib_access.h"

#include "gif/gif_errors.h"

#include "forms/exceptions.h"
#include "forms/streams.h"

#include <cstring>

// Hands out pixel rows, either those of a converted bitmap or those of a separate DIB that is
// filled first and then loaded into the bitmap as a BMP image. The writer allocates late: the
// first Scanline, or Finish if no row was asked for, runs MakeDIB. Finish releases the pixels, so
// no row can be fetched after it.
TDIBReader::TDIBReader(TBitmap* Bitmap, TPixelFormat PixelFormat) : TDIB(Bitmap, PixelFormat)
{
    Bitmap->SetPixelFormat(PixelFormat);
}

TDIBWriter::TDIBWriter(TBitmap* Bitmap, const TPaletteColors& Palette, int32_t Height, int32_t Width,
                       TPixelFormat PixelFormat)
    : TDIB(Bitmap, PixelFormat), FPalette(Palette), FHeight(Height), FWidth(Width)
{
    if (PixelFormat != pf8bit && PixelFormat != pf24bit)
        GifError(gif_text::UnsupportedPixelFormat);
    if (Width <= 0 || Height <= 0)
        GifError(gif_text::BadDimensions);
    if (FPalette.size() > 256)
        FPalette.resize(256);
}

TDIBWriter::~TDIBWriter()
{
    if (FMemoryHandle)
        TDIBMemory::Free(FMemoryHandle);
}

void TDIBWriter::MakeDIB()
{
    // Set before anything can fail, so a failed attempt is not repeated by a later Scanline or
    // Finish.
    FTried = true;
    const int bits = FPixelFormat == pf8bit ? 8 : 24;
    // Sizes in 64 bits, refused above the bitmap's own limit before anything is allocated.
    const uint64_t stride = ((uint64_t(FWidth) * bits + 31) & ~uint64_t(31)) / 8;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, rounded up to 128, a stride of
    // 16.
    const uint64_t image = stride * uint64_t(FHeight);
    if (image > TBitmap::MaxImageBytes)
        GifError(gif_text::FrameTooLarge);
    FStrideBytes = int32_t(stride);
    FImageSize = image;
    FInfoSize = 40 + (bits == 8 ? 256 * 4 : 0);
    FInfo.assign(size_t(FInfoSize), 0);
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = FWidth;
    h.biHeight = FHeight; // positive: bottom-up
    h.biPlanes = 1;
    h.biBitCount = WORD(bits);
    h.biCompression = BI_RGB;
    h.biSizeImage = DWORD(image);
    if (bits == 8) {
        h.biClrUsed = 256;
        h.biClrImportant = DWORD(FPalette.size());
        for (size_t i = 0; i < FPalette.size(); ++i) {
            // Entries are stored blue, green, red; the fourth byte stays zero from the assign
            // above.
            uint8_t* q = FInfo.data() + 40 + i * 4;
            q[0] = FPalette[i].Blue;
            q[1] = FPalette[i].Green;
            q[2] = FPalette[i].Red;
        }
    }
    std::memcpy(FInfo.data(), &h, 40);
    FBits = static_cast<uint8_t*>(TDIBMemory::Allocate(image, FMemoryHandle));
    if (!FBits)
        throw EOutOfMemory(gif_text::DIBAllocFailed);
}

uint8_t* TDIBWriter::Scanline(int32_t Row)
{
    if (!FBits && !FTried)
        MakeDIB();
    if (!FBits)
        GifError(gif_text::NoDIB);
    if (Row < 0 || Row >= FHeight)
        throw EInvalidGraphicOperation("Scan line index out of range");
    return FBits + size_t(FHeight - 1 - Row) * size_t(FStrideBytes);
}

void TDIBWriter::Finish()
{
    if (!FBits && !FTried)
        MakeDIB();
    // Also makes a second Finish do nothing.
    if (!FBits)
        return;
    TMemoryStream bmp;
    BITMAPFILEHEADER f{};
    f.bfType = 0x4D42; // "BM"
    f.bfSize = DWORD(14 + uint64_t(FInfoSize) + FImageSize);
    // With 8 bits the pixels start at 14 + 40 + 1024 = 1078.
    f.bfOffBits = DWORD(14 + FInfoSize);
    bmp.WriteBuffer(&f, 14);
    bmp.WriteBuffer(FInfo.data(), FInfoSize);
    bmp.WriteBuffer(FBits, int64_t(FImageSize));
    // The stream has its own copy by now, so the block can go before the bitmap loads; clearing
    // the handle keeps the destructor from freeing it again.
    TDIBMemory::Free(FMemoryHandle);
    FMemoryHandle = nullptr;
    FBits = nullptr;
    bmp.SetPosition(0);
    FBitmap->LoadFromStream(bmp);
}
