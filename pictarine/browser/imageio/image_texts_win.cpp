// The text cut to a width, measured on a canvas.
#include "imageio/image_texts.h"

#include "forms/canvas_win.h"

void EllipsisText(TCanvas& Canvas, const std::string& Text, int32_t MaxWidth, std::string& Result)
{
    Result = EllipsisTextUtf8(Text, MaxWidth, [&Canvas](const std::string& s) { return Canvas.TextWidth(s); });
}
