// The screen's depth and the "GIF Image" clipboard format from Windows.
#include "gif_unit_device.h"

#include <windows.h>

namespace gif_device {
int ScreenBitsPerPixel()
{
    HDC dc = GetDC(nullptr);
    if (!dc)
        return 24;
    const int bits = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
    ReleaseDC(nullptr, dc);
    return bits;
}
uint16_t RegisterGifClipboardFormat()
{
    return static_cast<uint16_t>(RegisterClipboardFormatA("GIF Image"));
}
} // namespace gif_device
