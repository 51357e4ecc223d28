// Icons and metafiles drawn onto a white bitmap (private to imageio).
#pragma once

#include <cstdint>
#include <string>

class TBitmap;

// A metafile is drawn at its own size only up to this many pixels (48 MB in
// 24 bits): a few bytes of records can claim any size, and larger full-size
// drawings are refused as every reader refuses pictures beyond its limits.
constexpr int64_t kMaxMetafilePixels = int64_t(1) << 24;

// Draws the icon file at its own size onto a white 24-bit bitmap; Bits
// receives the depth of its first image. Raises when it cannot.
void DrawIconOnWhite(const std::string& FileName, TBitmap& Bitmap, uint8_t& Bits);
// Draws the metafile (placeable WMF or EMF) onto a white 24-bit bitmap:
// fitted into BoxWidth x BoxHeight (never enlarged), or at its own size in
// screen pixels when the box is 0 x 0, raising beyond kMaxMetafilePixels.
// Width and Height receive its own size. Raises when it cannot.
void DrawMetafileOnWhite(const std::string& FileName, TBitmap& Bitmap, int32_t BoxWidth, int32_t BoxHeight,
                         int32_t& Width, int32_t& Height);
