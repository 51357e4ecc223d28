// Registration of the GIF picture class.
#include "gif/gif_unit.h"

#include "gif/gif_picture.h"
#include "gif_unit_device.h"

#include "forms/picture.h"

namespace {
uint16_t gClipboardFormat = 0;
}

uint16_t GIFClipboardFormat()
{
    return gClipboardFormat;
}

void StartGifUnit()
{
    TExtensionList::Instance();
    TAppExtensionList::Instance();
    // After the readers' "gif": a later registration of an extension wins.
    TPicture::RegisterFileFormat("GIF", "GIF Image", GraphicClassOf<TGifPicture>());
    gClipboardFormat = gif_device::RegisterGifClipboardFormat();
    if (gClipboardFormat)
        TPicture::RegisterClipboardFormat(gClipboardFormat, GraphicClassOf<TGifPicture>());
    GifSettings().PaletteDisplay = gif_device::ScreenBitsPerPixel() < 9;
    GifSettings().AutoDitherAllowed = GifSettings().PaletteDisplay;
}

void StopGifUnit()
{
    TPicture::UnregisterGraphicClass(GraphicClassOf<TGifPicture>());
    gClipboardFormat = 0;
}
