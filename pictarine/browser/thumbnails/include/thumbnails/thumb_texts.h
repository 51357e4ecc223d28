// Texts of the thumbnail browser: the size caption of a cell and the date of
// a file in the selected-files list.
#pragma once

#include <cstdint>
#include <string>

// "640x480x256" up to 8 bits per pixel, "1600x1200x24b" above.
std::string ThumbSizeCaption(int32_t Width, int32_t Height, uint8_t BitsPerPixel);

// Hour ":" minute " " day "-" month "-" year of a packed file time, without
// leading zeros: "14:5 7-3-2004".
std::string ThumbDateText(uint32_t PackedTime);
