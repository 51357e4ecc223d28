// Icons and metafiles drawn onto a white bitmap through the form library's
// icon and metafile classes. The bitmap's canvas is locked while drawing,
// since the loaders run on worker threads while the interface thread paints.
#include "picture_drawing.h"

#include "imageio/image_texts.h"

#include "formats/fit_box.h"

#include "forms/bitmap.h"
#include "forms/canvas_win.h"
#include "forms/exceptions.h"
#include "forms/icon_win.h"
#include "forms/metafile_win.h"
#include "forms/streams.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace {

void MakeWhite(TBitmap& Bitmap, int32_t Width, int32_t Height)
{
    Bitmap.SetSize(0, 0);
    Bitmap.SetFillColor(clWhite);
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(Width, Height);
}

// Draws Graphic stretched over the whole of a new white bitmap.
void DrawOnWhite(TGraphic& Graphic, TBitmap& Bitmap, int32_t Width, int32_t Height)
{
    MakeWhite(Bitmap, Width, Height);
    TCanvas* canvas = Bitmap.Canvas();
    canvas->Lock();
    try {
        Graphic.Draw(*canvas, TRect{0, 0, Width, Height});
    } catch (...) {
        canvas->Unlock();
        throw;
    }
    canvas->Unlock();
    GdiFlush();
}

} // namespace

void DrawIconOnWhite(const std::string& FileName, TBitmap& Bitmap, uint8_t& Bits)
{
    TIcon icon;
    icon.LoadFromFile(FileName);
    DrawOnWhite(icon, Bitmap, icon.Width(), icon.Height());
    // The depth is read from the icon's file, as the icon writes it.
    TMemoryStream file;
    icon.SaveToStream(file);
    const auto* bytes = static_cast<const uint8_t*>(file.Memory());
    Bits = IconBitsPerPixel(std::vector<uint8_t>(bytes, bytes + file.Size()));
}

void DrawMetafileOnWhite(const std::string& FileName, TBitmap& Bitmap, int32_t BoxWidth, int32_t BoxHeight,
                         int32_t& Width, int32_t& Height)
{
    TMetafile metafile;
    metafile.LoadFromFile(FileName);
    Width = metafile.Width();
    Height = metafile.Height();
    int32_t drawnWidth = Width, drawnHeight = Height;
    if (BoxWidth > 0 && BoxHeight > 0)
        FitSizeInBox(Width, Height, BoxWidth, BoxHeight, drawnWidth, drawnHeight);
    else if (int64_t(Width) * Height > kMaxMetafilePixels)
        throw EInvalidGraphic("Metafile of " + std::to_string(Width) + " x " + std::to_string(Height) +
                              " pixels is too large");
    DrawOnWhite(metafile, Bitmap, drawnWidth, drawnHeight);
}
