// The JPEG class's device needs on Windows: the screen DC, GDI palettes and
// GetTickCount.
#include "jpeg_device.h"

#include "forms/gdi_scope_win.h"

#include <windows.h>

namespace jpeg_device {

// Answers questions about the screen by borrowing its DC for the length of one call, with 24 bits
// or a null palette as the answer when no DC can be had. A palette made here can be read through
// PaletteEntries and is released through DeletePalette; both accept null.
int ScreenBitsPerPixel()
{
    TScopedGetDC screen(nullptr);
    if (!screen.Handle())
        return 24;
    return GetDeviceCaps(screen.Handle(), BITSPIXEL) * GetDeviceCaps(screen.Handle(), PLANES);
}

HPALETTE CreateHalftonePalette()
{
    TScopedGetDC screen(nullptr);
    if (!screen.Handle())
        return nullptr;
    return ::CreateHalftonePalette(screen.Handle());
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
    // GetPaletteEntries returns 0 on failure, which leaves the list empty.
    for (UINT i = 0; i < count && i < 256; ++i)
        result.push_back(RGBTRIPLE{entries[i].peBlue, entries[i].peGreen, entries[i].peRed});
    return result;
}

uint32_t TickCountMs()
{
    return GetTickCount();
}

} // namespace jpeg_device
