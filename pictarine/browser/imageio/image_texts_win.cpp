// The text cut to a width, measured on a canvas under the system code page.
#include "imageio/image_texts.h"

#include "forms/canvas_win.h"

#include <windows.h>

void EllipsisText(TCanvas& Canvas, const std::string& Text, int32_t MaxWidth, std::string& Result)
{
    Result = EllipsisText(
        Text, MaxWidth, [&Canvas](const std::string& s) { return Canvas.TextWidth(s); },
        [](uint8_t b) { return IsDBCSLeadByte(b) != FALSE; });
}
