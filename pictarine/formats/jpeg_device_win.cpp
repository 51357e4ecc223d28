// The JPEG class's device needs on Windows: the screen DC, GDI palettes and
// GetTickCount.
#include "jpeg_device.h"

#include <windows.h>

namespace jpeg_device {

int ScreenBitsPerPixel()
{
    HDC dc = GetDC(nullptr);
    if (!dc)
        return 24;
    const int bits = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
    ReleaseDC(nullptr, dc);
    return bits;
}

HPALETTE CreateHalftonePalette()
{
    HDC dc = GetDC(nullptr);
    if (!dc)
        return nullptr;
    HPALETTE palette = ::CreateHalftonePalette(dc);
    ReleaseDC(nullptr, dc);
    return palette;
}

void DeletePalette(HPALETTE Palette)
{
    if (Palette)
        DeleteObject(Palette);
}

std::vector<RGBTRIPLE> PaletteEntries(HPALETTE Palette)
{
    std::vector<RGBTRIPLE> result;
    if (!Palette)
        return result;
    PALETTEENTRY entries[256];
    const UINT count = GetPaletteEntries(Palette, 0, 256, entries);
    for (UINT i = 0; i < count && i < 256; ++i)
        result.push_back(RGBTRIPLE{entries[i].peBlue, entries[i].peGreen, entries[i].peRed});
    return result;
}

uint32_t TickCountMs()
{
    return GetTickCount();
}

} // namespace jpeg_device
