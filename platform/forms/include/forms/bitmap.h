// TBitmap: an in-memory device-independent bitmap with a pixel format, rows
// reached through ScanLine, a colour table, BMP loading and saving. It holds
// no GDI object until its Canvas or Handle is asked for (Windows only), so
// thousands of bitmaps can exist at once and workers can fill them.
//
// Making a 24-bit bitmap and walking its rows:
//
//     TBitmap bmp;
//     bmp.SetPixelFormat(pf24bit);
//     bmp.SetFillColor(clWhite);          // new pixels take this colour
//     bmp.SetSize(640, 480);
//     for (int32_t y = 0; y < bmp.Height(); ++y) {
//         auto* row = static_cast<uint8_t*>(bmp.ScanLine(y)); // row 0 is the top
//         for (int32_t x = 0; x < bmp.Width(); ++x) {
//             row[3 * x + 0] = 0;         // blue
//             row[3 * x + 1] = 128;       // green
//             row[3 * x + 2] = 255;       // red
//         }
//     }
//     bmp.SaveToFile("out.bmp");
//
// Rows are stored top-down one after another, each padded to 4 bytes:
// ScanLine(y) is ScanLine(0) + y * StrideBytes(). 1- and 4-bit rows hold the
// leftmost pixel in the most significant bits; pf15bit is 5-5-5 and pf16bit
// 5-6-5 in little-endian words; pf32bit is blue, green, red, unused; a new
// bitmap's pfDevice is kept as 24 bits. A ScanLine pointer is valid until the
// size, pixel format or handle changes.
#pragma once

#include "forms/colors.h"
#include "forms/graphic.h"

#include "win_types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

enum class TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
constexpr TPixelFormat pfDevice = TPixelFormat::pfDevice;
constexpr TPixelFormat pf1bit = TPixelFormat::pf1bit;
constexpr TPixelFormat pf4bit = TPixelFormat::pf4bit;
constexpr TPixelFormat pf8bit = TPixelFormat::pf8bit;
constexpr TPixelFormat pf15bit = TPixelFormat::pf15bit;
constexpr TPixelFormat pf16bit = TPixelFormat::pf16bit;
constexpr TPixelFormat pf24bit = TPixelFormat::pf24bit;
constexpr TPixelFormat pf32bit = TPixelFormat::pf32bit;
constexpr TPixelFormat pfCustom = TPixelFormat::pfCustom;

struct TBitmapDevice; // Windows only: the GDI side of one bitmap

class TBitmap : public TGraphic {
public:
    // Pixel buffers above this size are refused before anything is allocated.
    static constexpr uint64_t MaxImageBytes = uint64_t(1) << 30;

    TBitmap();
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;
    static const char* StaticClassName() { return "TBitmap"; }
    const char* ClassName() const override { return "TBitmap"; }

    // ---- graphic overridables
    // From a bitmap: a deep copy of format, size, colour table and pixels.
    // From nothing: empty. Other graphics are asked to assign themselves.
    void Assign(const TPersistent* Source) override;
    void Draw(TCanvas& ACanvas, const TRect& R) override;
    bool GetEmpty() const override { return FWidth == 0 || FHeight == 0; }
    int32_t GetHeight() const override { return FHeight; }
    int32_t GetWidth() const override { return FWidth; }
    // A palette handle made from the colour table of an indexed bitmap and
    // owned by it (none for other formats, and none without Windows).
    HPALETTE GetPalette() override;
    // Takes the palette's entries as the colour table and the handle into
    // the bitmap's ownership.
    void SetPalette(HPALETTE Value) override;
    void SetHeight(int32_t Value) override { SetSize(FWidth, Value); }
    void SetWidth(int32_t Value) override { SetSize(Value, FHeight); }
    // BMP files: Windows and OS/2 headers, 1 to 32 bits, run-length and
    // bit-field compression, bottom-up and top-down rows. A stream with no
    // bytes left gives an empty bitmap; a bad or short file raises and leaves
    // the bitmap as it was.
    void LoadFromStream(TStream& Stream) override;
    // Writes a BMP file (bottom-up rows, 40-byte header); nothing when empty.
    void SaveToStream(TStream& Stream) override;
    void LoadFromClipboardFormat(uint16_t AFormat, HANDLE AData, HPALETTE APalette) override;
    void SaveToClipboardFormat(uint16_t& AFormat, HANDLE& AData, HPALETTE& APalette) override;

    // ---- size and format
    // Keeps the pixels that stay inside; new pixels take FillColor.
    void SetSize(int32_t NewWidth, int32_t NewHeight);
    TPixelFormat PixelFormat() const { return FPixelFormat; }
    // Converts the pixels of a non-empty bitmap. Indexed formats get a
    // default colour table unless the present one fits.
    void SetPixelFormat(TPixelFormat Value);
    static int BitsPerPixel(TPixelFormat Format);

    // ---- pixels
    // Row Row (0 = top); raises EInvalidGraphicOperation outside 0..Height-1.
    void* ScanLine(int32_t Row);
    const void* ScanLine(int32_t Row) const;
    int32_t StrideBytes() const { return FStrideBytes; }
    // The brush colour that fills new pixels when the bitmap grows.
    TColor FillColor() const { return FFillColor; }
    void SetFillColor(TColor Value);

    // ---- colour table of the indexed formats (at most 2^bits entries)
    const std::vector<RGBQUAD>& ColorTable() const { return FColors; }
    void SetColorTable(const RGBQUAD* Colors, int Count);
    void SetColorTable(const std::vector<RGBQUAD>& Colors)
    {
        SetColorTable(Colors.data(), static_cast<int>(Colors.size()));
    }

    // ---- transparency (with Transparent set)
    // The see-through colour: the one given to SetTransparentColor, else that
    // of the bottom-left pixel (clDefault for an empty bitmap).
    TColor TransparentColor() const;
    // clDefault goes back to the bottom-left pixel's colour.
    void SetTransparentColor(TColor Value) { FTransparentColor = Value; }
    // One byte per pixel, Width bytes a row: 1 where the pixel shows the
    // transparent colour.
    std::vector<uint8_t> TransparentMask() const;

    // ---- device side (Windows only)
    TCanvas* Canvas();
    HBITMAP Handle();
    bool HandleAllocated() const;
    // Gives back the GDI objects; the pixels stay.
    void ReleaseHandle();
    // A monochrome bitmap of the pixels' transparency now, white (1) where a
    // pixel shows TransparentColor; owned, and made again on every call.
    HBITMAP MaskHandle();

    // Bytes of one row and of the whole image, checked against MaxImageBytes;
    // raises EInvalidGraphic when the image is too large.
    static uint64_t ImageBytes(int32_t Width, int32_t Height, TPixelFormat Format, int32_t* StrideBytes = nullptr);

private:
    friend struct TBitmapDevice;
    friend class TBitmapCanvas;

    // Pixel memory, kept for the next bitmap when freed (kept_blocks.h).
    class Block {
    public:
        Block() = default;
        ~Block() { reset(); }
        Block(Block&& Other) noexcept;
        Block& operator=(Block&& Other) noexcept;
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        // False, owning nothing, when memory is exhausted.
        bool Allocate(size_t Bytes);
        uint8_t* get() const { return FData; }
        explicit operator bool() const { return FData != nullptr; }
        void reset();

    private:
        uint8_t* FData = nullptr;
        size_t FCapacity = 0;
    };
    struct Storage {
        int32_t Width = 0;
        int32_t Height = 0;
        TPixelFormat Format = pfDevice;
        int32_t StrideBytes = 0;
        std::vector<RGBQUAD> Colors;
        Block Bits;
    };
    // Replaces the image by a new one; frees the device side first.
    void Commit(Storage&& S);
    static Storage Allocate(int32_t Width, int32_t Height, TPixelFormat Format, std::vector<RGBQUAD> Colors,
                            bool Zeroed = true);
    void FillRows(Storage& S, int32_t FromRow, int32_t FromColumn) const;

    // Device hooks, empty where there is no GDI.
    void DeviceCreate();
    void DeviceFree();
    void DeviceDestroy();
    void DeviceFlush() const;
    void DeviceColorsChanged();
    void DeviceFillChanged();

    int32_t FWidth = 0;
    int32_t FHeight = 0;
    TPixelFormat FPixelFormat = pfDevice;
    int32_t FStrideBytes = 0;
    std::vector<RGBQUAD> FColors;
    Block FHeapBits;                      // owned; empty while the DIB section holds the pixels
    uint8_t* FBits = nullptr;             // FHeapBits or the DIB section's bits
    TColor FFillColor = clWhite;
    TColor FTransparentColor = clDefault;
    TBitmapDevice* FDevice = nullptr;     // owned; made with the bitmap, holds GDI objects only on demand
};
