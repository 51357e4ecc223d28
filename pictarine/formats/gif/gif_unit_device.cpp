// Without Windows there is no screen to dither for and no clipboard.
#include "gif_unit_device.h"

namespace gif_device {
int ScreenBitsPerPixel()
{
    return 24;
}
uint16_t RegisterGifClipboardFormat()
{
    return 0;
}
} // namespace gif_device
