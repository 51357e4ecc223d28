// The dialogs' "%dp" size text.
#include "pixel_size_text.h"

std::string PixelSizeText(long long pixels)
{
    return std::to_string(pixels) + "p";
}
