// Making a frame from a graphic that is not a bitmap: it becomes a 24-bit
// bitmap first (icons and metafiles are painted, others assign themselves),
// and an icon's own mask, or what a metafile leaves unpainted, becomes the
// frame's transparency.
#include "gif/gif_image.h"

#include "forms/bitmap.h"
#include "forms/exceptions.h"

#ifdef _WIN32
#include "forms/canvas_win.h"
#include "forms/icon_win.h"
#include "forms/metafile_win.h"
#endif

#include <vector>

namespace {

#ifdef _WIN32
void Paint(TBitmap& Bitmap, TGraphic& Graphic, TColor Background)
{
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetFillColor(Background);
    Bitmap.SetSize(Graphic.Width(), Graphic.Height());
    TCanvas* canvas = Bitmap.Canvas();
    canvas->Lock();
    try {
        canvas->Draw(0, 0, &Graphic);
    } catch (...) {
        canvas->Unlock();
        throw;
    }
    canvas->Unlock();
    GdiFlush();
}
#endif

} // namespace

void TGifSubImage::AssignGraphic(const TGraphic& Source)
{
    Clear();
    auto& graphic = const_cast<TGraphic&>(Source);
    if (graphic.Empty())
        return;
    TBitmap bitmap;
#ifdef _WIN32
    auto* icon = dynamic_cast<TIcon*>(&graphic);
    auto* metafile = dynamic_cast<TMetafile*>(&graphic);
    if (icon || metafile) {
        try {
            Paint(bitmap, graphic, clWhite);
        } catch (const Exception&) {
            bitmap.Assign(&graphic);
        }
    } else {
        try {
            bitmap.Assign(&graphic);
        } catch (const Exception&) {
            Paint(bitmap, graphic, clWhite);
        }
    }
#else
    bitmap.Assign(&graphic);
#endif
    AssignBitmap(bitmap);
#ifdef _WIN32
    if (IsEmpty())
        return;
    if (icon) {
        ICONINFO info{};
        if (GetIconInfo(icon->Handle(), &info)) {
            ImportMaskBitmap(info.hbmMask); // 1 where the icon is see-through
            DeleteObject(info.hbmMask);
            if (info.hbmColor)
                DeleteObject(info.hbmColor);
        }
    } else if (metafile) {
        // Whatever the records leave unpainted shows the background: drawn
        // on white and on black, those pixels differ.
        TBitmap onWhite, onBlack;
        Paint(onWhite, graphic, clWhite);
        Paint(onBlack, graphic, clBlack);
        std::vector<uint8_t> mask(size_t(Width) * Height);
        for (int32_t y = 0; y < Height; ++y) {
            const auto* w = static_cast<const uint8_t*>(onWhite.ScanLine(y));
            const auto* b = static_cast<const uint8_t*>(onBlack.ScanLine(y));
            for (int32_t x = 0; x < Width * 3; ++x)
                if (w[x] ^ b[x])
                    mask[size_t(y) * Width + x / 3] = 1;
        }
        ImportMask(mask.data(), Width);
    }
#endif
}
