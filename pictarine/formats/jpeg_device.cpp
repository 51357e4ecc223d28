// The JPEG class's device needs where there is no display: a 24-bit screen,
// no palettes, and a monotonic millisecond clock.
#include "jpeg_device.h"

#include <chrono>

namespace jpeg_device {

int ScreenBitsPerPixel()
{
    return 24;
}

HPALETTE CreateHalftonePalette()
{
    return nullptr;
}

void DeletePalette(HPALETTE) {}

std::vector<RGBTRIPLE> PaletteEntries(HPALETTE)
{
    return {};
}

uint32_t TickCountMs()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace jpeg_device
