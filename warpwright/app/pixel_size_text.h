// How the image dialogs show a width or height: the number of pixels
// followed by "p" (640 shows as "640p").
#pragma once

#include <string>

std::string PixelSizeText(long long pixels);
