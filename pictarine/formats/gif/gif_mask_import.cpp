// Transparency taken from a mask: pixels under a non-zero mask value become
// one new black entry of the frame's own table, which the frame's control
// block then names as its transparent colour.
#include "gif/gif_extensions.h"
#include "gif/gif_image.h"

bool TGifSubImage::ImportMask(const uint8_t* MaskValues, int32_t StrideBytes)
{
    if (IsEmpty() || !MaskValues)
        return false;
    FColorMap.Optimize();
    if (FColorMap.Count() == 0 || FColorMap.Count() >= 256)
        return false; // no room for the transparent colour
    const int32_t t = FColorMap.Add(clBlack);
    bool any = false;
    for (int32_t y = 0; y < Height; ++y) {
        const uint8_t* mask = MaskValues + int64_t(y) * StrideBytes;
        uint8_t* row = Scanline(y);
        for (int32_t x = 0; x < Width; ++x)
            if (mask[x] != 0) {
                row[x] = uint8_t(t);
                any = true;
            }
    }
    if (!any) {
        FColorMap.Delete(t);
        return false;
    }
    TGifGraphicControlExtension* control = GraphicControlExtension();
    if (!control) {
        control = new TGifGraphicControlExtension(this);
        FExtensions.Add(control);
    }
    control->SetTransparentColorIndex(uint8_t(t));
    control->SetTransparent(true);
    // The pixels changed: what was rendered from them is stale.
    FreeBitmap();
    FreeMask();
    MaskPending = true;
    return true;
}
