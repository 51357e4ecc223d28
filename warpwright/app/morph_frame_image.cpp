// Cropping an engine buffer into the morph document's image.
#include "app/morph_frame_image.h"

#include <algorithm>
#include <memory>

#include "imagelib/raster_image.h"

// Cuts the canvas margins off a rendered engine buffer and turns what is left into a 24-bit image,
// resampled if the canvas asks for it. Right and bottom are margins counted from the far edges,
// not coordinates, and each is clamped after its opposite side, so a non-empty buffer keeps at
// least one pixel. With a width of 100, left 30 and right 90, right becomes 69 and the crop is one
// pixel wide.
MorphCropRect MorphCropOf(int bufferWidth, int bufferHeight, const MorphCanvas& canvas)
{
    MorphCropRect crop;
    crop.left = std::clamp(canvas.left, 0, std::max(bufferWidth - 1, 0));
    const int right = std::clamp(canvas.right, 0, std::max(bufferWidth - 1 - crop.left, 0));
    crop.top = std::clamp(canvas.top, 0, std::max(bufferHeight - 1, 0));
    const int bottom = std::clamp(canvas.bottom, 0, std::max(bufferHeight - 1 - crop.top, 0));
    crop.width = bufferWidth - crop.left - right;
    crop.height = bufferHeight - crop.top - bottom;
    return crop;
}

CRasterImage* MakeMorphFrameImage(const MorphImageBuffer& buffer, const MorphCanvas& canvas)
{
    if (!buffer.IsComplete()) {
        return nullptr;
    }
    const MorphCropRect crop = MorphCropOf(buffer.width, buffer.height, canvas);
    auto image = std::make_unique<CRasterImage>(static_cast<DWORD>(crop.width), static_cast<DWORD>(crop.height), 24,
                                                RASTER_FORMAT_BMP);
    if (!image->IsValid()) {
        return nullptr;
    }
    // Image row j counts from the bottom and takes engine row top + (height
    // - 1 - j); engine pixels are (unused, red, green, blue), image pixels
    // blue, green, red.
    BYTE* bits = image->GetBits();
    // Rows are stepped by the image's own stride, which can exceed three bytes a pixel.
    const DWORD stride = image->GetEffWidth();
    for (int j = 0; j < crop.height; ++j) {
        const size_t engineRow = static_cast<size_t>(crop.top + crop.height - 1 - j);
        const BYTE* in = buffer.pixels.data() +
                         (engineRow * static_cast<size_t>(buffer.width) + static_cast<size_t>(crop.left)) *
                             kMorphBytesPerPixel;
        BYTE* out = bits + static_cast<size_t>(j) * stride;
        for (int k = 0; k < crop.width; ++k, in += kMorphBytesPerPixel, out += 3) {
            out[0] = in[kMorphBlue];
            out[1] = in[kMorphGreen];
            out[2] = in[kMorphRed];
        }
    }
    // A size equal to the crop skips the resampling, so those pixels stay exact copies.
    if (canvas.resize && canvas.resizeWidth > 0 && canvas.resizeHeight > 0 &&
        (canvas.resizeWidth != crop.width || canvas.resizeHeight != crop.height)) {
        image->Resample(canvas.resizeWidth, canvas.resizeHeight, 1);
    }
    // Ownership passes to the caller; the early returns free the image themselves.
    return image.release();
}
