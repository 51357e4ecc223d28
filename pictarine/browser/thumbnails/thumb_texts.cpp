// Texts of the thumbnail browser.
#include "thumbnails/thumb_texts.h"

#include "imageio/image_texts.h"

#include "forms/sysutils.h"

// Builds the browser's captions: a picture's dimensions with its colour count, and a packed DOS
// time as hour:minute day-month-year.
std::string ThumbSizeCaption(int32_t Width, int32_t Height, uint8_t BitsPerPixel)
{
    return std::to_string(Width) + "x" + std::to_string(Height) + "x" + ColorCountText(BitsPerPixel);
}

std::string ThumbDateText(uint32_t PackedTime)
{
    const TDosDateTime t = DecodeDosDateTime(PackedTime);
    // Numbers are not padded, so five past nine reads 9:5.
    return std::to_string(t.Hour) + ":" + std::to_string(t.Minute) + " " + std::to_string(t.Day) + "-" +
        std::to_string(t.Month) + "-" + std::to_string(t.Year);
}
