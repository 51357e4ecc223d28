// Without a device there is nothing to draw on and no clipboard.
#include "gif/gif_picture.h"

void TGifPicture::Draw(TCanvas&, const TRect&) {}

void TGifPicture::LoadFromClipboardFormat(uint16_t, HANDLE, HPALETTE)
{
    GifError("Unsupported clipboard format");
}

void TGifPicture::SaveToClipboardFormat(uint16_t& AFormat, HANDLE& AData, HPALETTE& APalette)
{
    AFormat = 0;
    AData = nullptr;
    APalette = nullptr;
}

// No device, no painters: only the cached screen picture to drop.
void TGifPicture::StopDrawPainter() { FBitmap.reset(); }
void TGifPicture::StopPainters() { FBitmap.reset(); }
TGifPainter* TGifPicture::CreatePainter(TGifPainter** PainterRef, TCanvas&, uint16_t, const TRect&)
{
    if (PainterRef)
        *PainterRef = nullptr;
    return nullptr;
}
