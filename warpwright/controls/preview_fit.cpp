#include "preview_fit.h"

PreviewPlacement FitPreview(int boxWidth, int boxHeight, int width, int height) noexcept
{
    PreviewPlacement place;
    if (boxWidth <= 0 || boxHeight <= 0 || width <= 0 || height <= 0)
        return place;
    if (width < boxWidth && height < boxHeight) {
        place.width = width;
        place.height = height;
    } else {
        place.stretched = true;
        // Cross-multiplied: whole-number quotients would be 0 for any image
        // larger than the box both ways and always fit by width.
        const long long w = width, h = height, cw = boxWidth, ch = boxHeight;
        if (ch * w >= cw * h) {
            place.width = boxWidth;
            place.height = static_cast<int>(cw * h / w);
        } else {
            place.height = boxHeight;
            place.width = static_cast<int>(w * ch / h);
        }
    }
    place.x = (boxWidth - place.width) / 2;
    place.y = (boxHeight - place.height) / 2;
    return place;
}
