// Icons and metafiles drawn onto a white bitmap (private to imageio).
#pragma once

#include <cstdint>
#include <string>

class TBitmap;

// Draws the icon file at its own size onto a white 24-bit bitmap; Bits
// receives the depth of its first image. Raises when it cannot.
void DrawIconOnWhite(const std::string& FileName, TBitmap& Bitmap, uint8_t& Bits);
// Draws the metafile (placeable WMF or EMF) at its size in screen pixels
// onto a white 24-bit bitmap. Raises when it cannot.
void DrawMetafileOnWhite(const std::string& FileName, TBitmap& Bitmap);
