// The browser's small texts for captions and status lines: bits per pixel of
// a picture, the colour count, the file size, and a text cut to a width.
#pragma once

#include "forms/bitmap.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Bits per pixel of a bitmap's pixel format (device 24, custom 16).
uint8_t PixelFormatBits(const TBitmap& Bitmap);

// Bits per pixel of an icon from its file bytes: the colour count of the
// first directory entry (offset 8) decides, 2 -> 1, 16 -> 4, else 8; too few
// bytes give 8.
uint8_t IconBitsPerPixel(const std::vector<uint8_t>& IconFile);

// "2", "16", "256" for up to 8 bits (0 gives "2"); "24b" above 8 bits.
std::string ColorCountText(uint8_t Bits);

// "0 Bytes", "1,024 Bytes", "1.5 KB", "5 MB": one truncated decimal, shown
// only when not 0, and thousands separated by ",".
std::string FileSizeText(int64_t Size);

// Measures a text in pixels.
using TTextWidthFunc = std::function<int32_t(const std::string& Text)>;
// Tells whether a byte starts a two-byte character in the current code page.
using TLeadByteFunc = std::function<bool(uint8_t Byte)>;

// Text when it is at most MaxWidth wide; else the longest prefix of whole
// characters that still fits with "..." after it, then "...": a single-byte
// character only while prefix and "..." stay narrower than MaxWidth, a
// two-byte character also when they fill it exactly. A two-byte character is
// taken whole or not at all.
std::string EllipsisText(const std::string& Text, int32_t MaxWidth, const TTextWidthFunc& TextWidth,
                         const TLeadByteFunc& IsLeadByte);

// The same for a UTF-8 text, whose characters are taken whole: those of one
// or two bytes (the scripts of the one-byte code pages) as single-byte
// characters, those of three or four (the scripts of the two-byte code pages)
// as two-byte ones.
std::string EllipsisTextUtf8(const std::string& Text, int32_t MaxWidth, const TTextWidthFunc& TextWidth);

class TCanvas;
// Windows only: EllipsisTextUtf8 measured with the canvas's font, which
// draws UTF-8 texts.
void EllipsisText(TCanvas& Canvas, const std::string& Text, int32_t MaxWidth, std::string& Result);
