// Which files the browser shows: the thirty image extensions, the fifteen
// format groups of the thumbnail badges, and the integer pre-shrink factor of
// the thumbnail loader.
#pragma once

#include <cstdint>
#include <string>

// The upper-case extension without its dot when the name ends in one of the
// thirty, else "". Only the last four characters count (five for ".JPEG" and
// ".TIFF").
std::string ExtractImageExt(const std::string& FileName);
bool IsSupportedImageFile(const std::string& FileName);

// The format group 0 to 14 of an extension as ExtractImageExt returns it;
// 0 for anything else.
uint8_t ImageFormatIndex(const std::string& Ext);

// 1, 2, 4 or 8: how much to shrink Width x Height by whole factors before
// fitting into the box. 1 while the image is at most twice the box, 2 while
// it is at most four times, 8 when it is more than eight times, else 4.
uint8_t PreShrinkFactor(int32_t Width, int32_t Height, int32_t BoxWidth, int32_t BoxHeight);
