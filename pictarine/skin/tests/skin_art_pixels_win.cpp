/*
 * Turns the skin's pictures into Pixels that tests can compare by value. A resource is decoded
 * into a TBitmap and an icon is drawn onto one; both then pass through PixelsOf, the one place
 * that reads bitmap memory. Frame works on the result alone and cuts one picture out of a strip.
 */
#include "skin_art_pixels_win.h"

#include "forms/bitmap.h"
#include "forms/canvas_win.h"
#include "forms/ext_controls_win.h"
#include "forms/streams.h"

#include <stdexcept>

// An empty range gives false. The bounds are not clipped, so they must lie within the picture.
bool Pixels::Contains(uint32_t Colour, int32_t x0, int32_t y0, int32_t x1, int32_t y1) const
{
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x)
            if (At(x, y) == Colour)
                return true;
    return false;
}

Pixels PixelsOf(TBitmap& Bitmap)
{
    // Fixes three bytes per pixel for the loop below; the caller's bitmap itself is changed.
    Bitmap.SetPixelFormat(pf24bit);
    Pixels p;
    p.Width = Bitmap.Width();
    p.Height = Bitmap.Height();
    for (int32_t y = 0; y < p.Height; ++y) {
        const auto* row = static_cast<const uint8_t*>(Bitmap.ScanLine(y));
        // Bytes lie blue, green, red: FF 00 80 becomes 0x8000FF.
        for (int32_t x = 0; x < p.Width; ++x)
            p.Rgb.push_back(uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x]);
    }
    return p;
}

Pixels LoadArt(HMODULE Module, const std::string& Name)
{
    HRSRC found = FindResourceA(Module, Name.c_str(), MAKEINTRESOURCEA(10)); // RT_RCDATA
    if (!found)
        throw std::runtime_error("no bitmap " + Name);
    const void* data = LockResource(LoadResource(Module, found));
    TMemoryStream stream;
    stream.WriteBuffer(data, SizeofResource(Module, found));
    // Writing left the position at the end, and loading reads from the current one.
    stream.SetPosition(0);
    TBitmap bitmap;
    bitmap.LoadFromStream(stream);
    return PixelsOf(bitmap);
}

Pixels IconPixels(HICON Icon, int Size, uint32_t Background)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(Size, Size);
    // TColor keeps red in the low byte.
    bitmap.Canvas()->Brush()->SetColor(TColor((Background & 0xFF) << 16 | (Background & 0xFF00) | Background >> 16));
    bitmap.Canvas()->FillRect(TRect{0, 0, Size, Size});
    DrawIconEx(bitmap.Canvas()->Handle(), 0, 0, Icon, Size, Size, 0, nullptr, DI_NORMAL);
    return PixelsOf(bitmap);
}

// A strip 60 wide with Count 4 gives frames 15 wide; Index 2 takes columns 15 to 29.
Pixels Frame(const Pixels& Strip, int Count, int Index)
{
    Pixels f;
    f.Width = Strip.Width / Count;
    f.Height = Strip.Height;
    for (int32_t y = 0; y < f.Height; ++y)
        for (int32_t x = 0; x < f.Width; ++x)
            f.Rgb.push_back(Strip.At(f.Width * (Index - 1) + x, y));
    return f;
}
