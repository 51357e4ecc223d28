// The GIF module's start and end, called by the program before its first
// window (and before any worker) and at its end: the picture-format
// registration of "GIF" ("GIF Image"), the clipboard format "GIF Image",
// the screen's depth for dithering, and both extension registries.
#pragma once

#include <cstdint>

void StartGifUnit();
void StopGifUnit();

// The registered clipboard format "GIF Image" (0 before the start, and
// without Windows).
uint16_t GIFClipboardFormat();
