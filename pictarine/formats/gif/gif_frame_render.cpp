// Rendering a frame into a bitmap (plain or dithered over the colour cube)
// with its transparency mask, and frame copies.
#include "gif/gif_image.h"

#include "dither_engines.h"
#include "gif/gif_picture.h"
#include "gif_sub_blocks.h"
#include "gif/reduce_to_palette.h"

#include "forms/bitmap.h"
#include "forms/picture.h"
#include "forms/streams.h"

#include <cstring>

namespace {

// Gives a frame its bitmap and mask, and copies frames from other objects. GetBitmap renders on
// first use and keeps the result in FBitmap; Render copies the indices as they are or dithers
// their colours onto the cube, and gathers the transparency mask in the same pass over the rows.
// Assign sorts its source by type: bitmaps go to AssignBitmap, pictures are unwrapped, and another
// frame is copied field by field.
std::vector<RGBQUAD> Quads(TGifColorMap* Map)
{
    std::vector<RGBQUAD> q;
    for (int32_t i = 0; i < Map->Count(); ++i)
        q.push_back(RGBQUAD{Map->Entry(i).Blue, Map->Entry(i).Green, Map->Entry(i).Red, 0});
    return q;
}

} // namespace

void TGifSubImage::Assign(const TPersistent* Source)
{
    if (Source == this)
        return;
    if (!Source) {
        Clear();
        return;
    }
    // Tested first so that bitmaps go to AssignBitmap. A picture passes its graphic back through
    // Assign, so a picture holding a bitmap ends up here too, and one holding nothing clears the
    // frame.
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(Source)) {
        AssignBitmap(*bitmap);
        return;
    }
    const auto* src = dynamic_cast<const TGifSubImage*>(Source);
    if (!src) {
        if (const auto* picture = dynamic_cast<const TPicture*>(Source))
            Assign(picture->Graphic());
        else if (const auto* graphic = dynamic_cast<const TGraphic*>(Source))
            AssignGraphic(*graphic);
        else
            TGifItem::Assign(Source);
        return;
    }
    Clear();
    auto* from = const_cast<TGifSubImage*>(src);
    if (from->IsEmpty())
        return;
    Separator = from->Separator;
    Left = from->Left;
    Top = from->Top;
    Width = from->Width;
    Height = from->Height;
    Packed = from->Packed;
    FTransparent = from->FTransparent;
    // The pixel store is made after the dimensions are set and before the copy into it.
    NewData();
    std::memcpy(FData.get(), from->FData.get(), size_t(FDataSize));
    FColorMap.Assign(&from->FColorMap);
    // Extensions are copied through their bytes, so every kind is copied alike.
    TMemoryStream bytes;
    from->FExtensions.SaveToStream(bytes);
    // The loader stops at an image separator, so this marks the end of the copied extensions.
    WriteByte(bytes, kGifImageSeparator);
    bytes.SetPosition(0);
    FExtensions.LoadFromStream(bytes);
    // Set again because loading a graphic control extension can change the flag.
    FTransparent = from->FTransparent;
    if (from->FBitmap) {
        auto copy = std::make_unique<TBitmap>();
        copy->Assign(from->FBitmap.get());
        FBitmap = std::move(copy);
    }
}

void TGifSubImage::AssignTo(TPersistent* Dest) const
{
    if (auto* bmp = dynamic_cast<TBitmap*>(Dest)) {
        bmp->Assign(const_cast<TGifSubImage*>(this)->GetBitmap());
        return;
    }
    TGifItem::AssignTo(Dest);
}

TBitmap* TGifSubImage::GetBitmap()
{
    if (FBitmap)
        return FBitmap.get();
    // An empty frame answers with an empty 8-bit bitmap, not null, and keeps it like a rendered
    // one.
    if (IsEmpty()) {
        auto b = std::make_unique<TBitmap>();
        b->SetPixelFormat(pf8bit);
        FBitmap = std::move(b);
        return FBitmap.get();
    }
    if (FImage)
        FImage->ReportProgress(psStarting, 0, false, "Rendering...");
    try {
        // FBitmap is set only when Render succeeds, so after an exception the next call tries
        // again. A frame without an image is rendered plainly.
        FBitmap = Render(FImage && FImage->Dithering());
    } catch (...) {
        if (FImage)
            FImage->ReportProgress(psEnding, 0, FImage->PaletteModified(), "Rendering...");
        throw;
    }
    if (FImage) {
        FImage->ReportProgress(psEnding, 100, FImage->PaletteModified(), "Rendering...");
        // Listeners hear of a change only if the palette was modified; drawing alone does not
        // count.
        if (FImage->PaletteModified())
            FImage->Changed(FImage);
    }
    return FBitmap.get();
}

std::unique_ptr<TBitmap> TGifSubImage::Render(bool Dithered)
{
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf8bit);
    TGifColorMap* map = EffectiveColorMap();
    const std::vector<RGBQUAD> quads = Quads(map);
    if (Dithered) {
        std::vector<RGBQUAD> cube;
        for (const TRGBColor& c : CubePaletteColors())
            cube.push_back(RGBQUAD{c.Blue, c.Green, c.Red, 0});
        b->SetColorTable(cube);
    } else if (!quads.empty()) {
        b->SetColorTable(quads);
    }
    b->SetSize(Width, Height);

    const bool masked = MaskPending && FTransparent && FGraphicControlExtension;
    // -1 equals no pixel byte, so without a mask to build the comparisons below never match.
    const int transparent = masked ? FGraphicControlExtension->TransparentColorIndex() : -1;
    std::vector<uint8_t> mask;
    bool anyMasked = false;
    if (masked)
        mask.assign(size_t(MaskStrideBytes()) * Height, 0);

    TNetscapeColorLookup cube;
    TFloydSteinbergDitherer ditherer(Width, &cube);
    int fillIndex = 0;
    // Transparent pixels still need an index in the dithered bitmap; they get the cube's match for
    // the transparent colour. The range test keeps an index outside the map from being looked up.
    if (Dithered && transparent >= 0 && transparent < map->Count()) {
        int r, g, bl;
        const TGifColor& t = map->Entry(transparent);
        fillIndex = cube.Lookup(t.Red, t.Green, t.Blue, r, g, bl);
    }
    for (int32_t y = 0; y < Height; ++y) {
        const uint8_t* src = FData.get() + size_t(y) * Width;
        auto* dst = static_cast<uint8_t*>(b->ScanLine(y));
        if (masked) {
            uint8_t* m = mask.data() + size_t(y) * MaskStrideBytes();
            for (int32_t x = 0; x < Width; ++x)
                if (src[x] == transparent) {
                    // One bit per pixel, leftmost highest, set where transparent: x = 10 sets 0x20
                    // in byte 1.
                    m[x / 8] |= uint8_t(0x80 >> (x % 8));
                    anyMasked = true;
                }
        }
        if (!Dithered) {
            std::memcpy(dst, src, size_t(Width));
        } else {
            int r, g, bl;
            // The ditherer sets the column, and testing both ends lets a row run in either
            // direction. Each turn must call Skip or Dither to move on.
            for (int32_t x = ditherer.Column(); x >= 0 && x < Width; x = ditherer.Column()) {
                if (src[x] == transparent) {
                    dst[x] = uint8_t(fillIndex);
                    ditherer.Skip();
                    continue;
                }
                // An index past the end of the map gets a default colour instead of a read outside
                // it.
                const TGifColor c = src[x] < map->Count() ? map->Entry(src[x]) : TGifColor{};
                dst[x] = uint8_t(ditherer.Dither(c.Red, c.Green, c.Blue, r, g, bl));
            }
            ditherer.NextLine();
        }
        if (FImage && y % 32 == 0)
            FImage->ReportProgress(psRunning, uint8_t(int64_t(y) * 100 / Height), false, "Rendering...");
    }
    if (masked) {
        FreeMask();
        // A mask without a single transparent pixel is dropped, but it no longer counts as
        // pending, so later renders do not search again.
        if (anyMasked)
            FMaskBits = std::move(mask);
        MaskPending = false;
    }
    return b;
}
