// TGifFrameSource over a TGifPicture: frame settings from the descriptors
// and graphic control extensions, frames drawn from their pixel stores.
#include "viewer/gif_picture_frames.h"

#include "gif/gif_picture.h"

#include <algorithm>

namespace {

// Lets the animation player and composer read a loaded GIF picture through the plain frame
// interface. Each call goes straight to the owned picture and nothing is cached, so the picture
// has to live as long as this object. Frame turns a descriptor and its optional control extension
// into settings for timing and disposal, while DrawFrame turns the stored colour indices into
// 24-bit pixels. Frame indices are passed on unchecked and are expected to lie below FrameCount.
class TGifPictureFrames : public TGifFrameSource {
public:
    explicit TGifPictureFrames(std::unique_ptr<TGifPicture> Picture) : FPicture(std::move(Picture)) {}

    int32_t FrameCount() const override { return FPicture->Images()->Count(); }

    TGifFrameInfo Frame(int32_t Index) const override
    {
        TGifSubImage* f = FPicture->Images()->Items(Index);
        TGifFrameInfo info;
        info.Empty = f->IsEmpty();
        info.Bounds = f->BoundsRect();
        // Without an extension HasControl stays false, which tells the composer to keep the
        // settings of the frame before.
        if (const TGifGraphicControlExtension* g = f->GraphicControlExtension()) {
            info.HasControl = true;
            info.Disposal = g->Disposal();
            info.Transparent = g->Transparent();
            info.Delay = g->Delay();
        }
        return info;
    }

    int32_t ScreenWidth() const override { return FPicture->Width(); }
    int32_t ScreenHeight() const override { return FPicture->Height(); }

    TColor BackgroundColor() const override
    {
        const TGifGlobalColorMap* global = FPicture->GlobalColorMap();
        if (global->Count() == 0)
            return clWhite;
        // An index past the table falls back to the last entry: 200 in a table of 16 reads entry
        // 15.
        const TGifColor& c = global->Entry(std::min<int32_t>(FPicture->Header()->BackgroundColorIndex, global->Count() - 1));
        // TColor holds red in the low byte: red 255, green 128, blue 0 gives 0x0080FF.
        return TColor(c.Red | c.Green << 8 | c.Blue << 16);
    }

    TColor FillColor() const override { return FPicture->PaintBackground; }

    void DrawFrame(int32_t Index, TBitmap& Target, bool Transparent) override
    {
        TGifSubImage* f = FPicture->Images()->Items(Index);
        if (f->IsEmpty())
            return;
        TGifColorMap* map = f->EffectiveColorMap();
        // An index read from a byte never equals -1, so with -1 every pixel is drawn.
        const int transparent =
            Transparent && f->Transparent() && f->GraphicControlExtension() ? f->GraphicControlExtension()->TransparentColorIndex() : -1;
        const int32_t right = std::min<int32_t>(f->Left + f->Width, Target.Width());
        const int32_t bottom = std::min<int32_t>(f->Top + f->Height, Target.Height());
        for (int32_t y = f->Top; y < bottom; ++y) {
            auto* row = static_cast<uint8_t*>(Target.ScanLine(y));
            // Source rows are stepped by the frame's full width, even where the target cuts the
            // frame off.
            const uint8_t* src = f->Data() + size_t(y - f->Top) * f->Width;
            for (int32_t x = f->Left; x < right; ++x) {
                const uint8_t i = src[x - f->Left];
                if (i == transparent)
                    continue;
                // An index beyond the colour table takes a default colour instead of reading past
                // its end.
                const TGifColor c = i < map->Count() ? map->Entry(i) : TGifColor{};
                uint8_t* q = row + size_t(x) * 3;
                q[0] = c.Blue;
                q[1] = c.Green;
                q[2] = c.Red;
            }
        }
    }

private:
    std::unique_ptr<TGifPicture> FPicture; // owned
};

} // namespace

std::unique_ptr<TGifFrameSource> MakeGifFrameSource(std::unique_ptr<TGifPicture> Picture)
{
    return std::make_unique<TGifPictureFrames>(std::move(Picture));
}
