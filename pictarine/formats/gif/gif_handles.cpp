// Without GDI no palette or mask handle is ever made, so there is none to
// free and none to hand out.
#include "gif/gif_image.h"
#include "gif/gif_picture.h"

void TGifSubImage::FreeMask()
{
    FMask = nullptr;
    FMaskBits.clear();
    MaskPending = true;
}

HPALETTE TGifSubImage::Palette()
{
    return FPalette;
}

void TGifSubImage::SetPalette(HPALETTE Value)
{
    FPalette = Value;
}

HPALETTE TGifPicture::GetPalette()
{
    return FGlobalPalette;
}

void TGifPicture::SetPalette(HPALETTE Value)
{
    FGlobalPalette = Value;
}
