// The canvas dialog's crop rules and its magenta preview.
#include "app/canvas_preview.h"

#include <algorithm>
#include <memory>

#include "imagelib/raster_image.h"

namespace {

// In 64 bits: the margins are the caller's integers, unchecked.
long long Remaining(int size, int first, int second)
{
    return static_cast<long long>(size) - first - second;
}

int ClampedSize(long long remaining)
{
    return remaining <= 0 ? 0 : static_cast<int>(remaining);
}

}  // namespace

int CroppedCanvasWidth(int width, const CanvasMargins& margins)
{
    return ClampedSize(Remaining(width, margins.left, margins.right));
}

int CroppedCanvasHeight(int height, const CanvasMargins& margins)
{
    return ClampedSize(Remaining(height, margins.top, margins.bottom));
}

bool CanvasMarginsLeaveImage(int width, int height, const CanvasMargins& margins)
{
    return Remaining(width, margins.left, margins.right) >= 1 && Remaining(height, margins.top, margins.bottom) >= 1;
}

CRasterImage* MakeCanvasPreview(const BYTE* pixels, int width, int height, const CanvasMargins& margins)
{
    if (pixels == nullptr || width <= 0 || height <= 0) {
        return nullptr;
    }
    auto image =
        std::make_unique<CRasterImage>(static_cast<DWORD>(width), static_cast<DWORD>(height), 24, RASTER_FORMAT_BMP);
    if (!image->IsValid()) {
        return nullptr;
    }
    // The kept rectangle, as half-open ranges of columns and rows; negative
    // margins keep nothing extra.
    const long long keepLeft = std::max(margins.left, 0);
    const long long keepRight = static_cast<long long>(width) - std::max(margins.right, 0);
    const long long keepTop = std::max(margins.top, 0);
    const long long keepBottom = static_cast<long long>(height) - std::max(margins.bottom, 0);

    // Image row j counts from the bottom and shows engine row height - 1 - j;
    // engine pixels are (unused, red, green, blue), image pixels blue, green,
    // red.
    BYTE* bits = image->GetBits();
    const DWORD stride = image->GetEffWidth();
    for (int j = 0; j < height; ++j) {
        const int engineRow = height - 1 - j;
        const bool rowKept = engineRow >= keepTop && engineRow < keepBottom;
        const BYTE* in = pixels + static_cast<size_t>(engineRow) * static_cast<size_t>(width) * kMorphBytesPerPixel;
        BYTE* out = bits + static_cast<size_t>(j) * stride;
        for (int x = 0; x < width; ++x, in += kMorphBytesPerPixel, out += 3) {
            if (rowKept && x >= keepLeft && x < keepRight) {
                out[0] = in[kMorphBlue];
                out[1] = in[kMorphGreen];
                out[2] = in[kMorphRed];
            } else {
                out[0] = kCanvasCutBlue;
                out[1] = kCanvasCutGreen;
                out[2] = kCanvasCutRed;
            }
        }
    }
    return image.release();
}
