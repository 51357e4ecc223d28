// What the GIF module's start asks of the device side.
#pragma once

#include <cstdint>

namespace gif_device {
// Bits per pixel times planes of the screen (24 without a screen).
int ScreenBitsPerPixel();
// RegisterClipboardFormat("GIF Image"), or 0 without Windows.
uint16_t RegisterGifClipboardFormat();
} // namespace gif_device
