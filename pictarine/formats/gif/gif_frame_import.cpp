// Making a frame from a framework bitmap: indexed bitmaps are taken as they
// are, others reduced to a palette first (by the picture's reduction
// settings); the rows become the pixel store and the colours the local table.
#include "gif/gif_image.h"

#include "gif/gif_picture.h"
#include "gif/reduce_to_palette.h"

#include "forms/bitmap.h"

#include <cstring>
#include <vector>

namespace {

// Builds a frame's pixels, colours and mask from a bitmap. AssignBitmap first gets a private
// bitmap, either a copy of an indexed source or the result of ReduceToPalette, then unpacks its
// rows to one index per byte in FData. An indexed bitmap brings its colour table along through
// TakeColorTable, while 24-bit rows build the local table as they are read. The private bitmap
// finally becomes FBitmap, so the frame need not be rendered to be shown.
void TakeColorTable(TGifLocalColorMap& Map, const TBitmap& Bitmap, int32_t Count)
{
    const auto& table = Bitmap.ColorTable();
    Count = std::min<int32_t>(Count, int32_t(table.size()));
    Map.TakeRGBQuads(table.data(), Count);
}

} // namespace


void TGifSubImage::AssignBitmap(const TBitmap& Source)
{
    Clear();
    if (Source.Empty())
        return;
    SetBounds(Left, Top, Source.Width(), Source.Height());

    // The caller's bitmap stays as it is: reduction works on a copy.
    auto cached = std::make_unique<TBitmap>();
    int32_t colors = 256;
    const TPixelFormat format = Source.PixelFormat();
    if (format == pf1bit || format == pf4bit || format == pf8bit) {
        cached->Assign(&Source);
        // An indexed source offers all the colours its depth allows: 2, 16 or 256. TakeColorTable
        // lowers this to the table's real length.
        colors = 1 << TBitmap::BitsPerPixel(format);
    } else {
        TBitmap copy;
        copy.Assign(&Source);
        int paletteSize = 0;
        // A frame without an image has no settings to follow and uses the 216-colour cube, dither
        // code 0 and 8 bits.
        const uint8_t method = FImage ? FImage->ReductionMethod : uint8_t(ReduceCube216);
        cached = ReduceToPalette(copy, method, FImage ? FImage->DitherMethod : 0, FImage ? FImage->QuantizeBits : 8,
                                 TPaletteColors{}, &paletteSize);
        if (cached->Empty())
            GifError(gif_text::ImageEmpty); // an unknown method or dither code
        colors = paletteSize > 0 ? paletteSize : 256;
    }
    if (FImage)
        FImage->ReportProgress(psStarting, 0, false, "Converting...");
    try {
        uint8_t* out = FData.get();
        const TPixelFormat f = cached->PixelFormat();
        if (f == pf1bit || f == pf4bit || f == pf8bit)
            TakeColorTable(FColorMap, *cached, colors);
        // 24 bits (no reduction): colours are gathered into the local table,
        // with the last eight distinct ones remembered.
        struct Seen {
            uint32_t Rgb;
            uint8_t Index;
        } recent[8] = {};
        int recentCount = 0, recentNext = 0;
        for (int32_t y = 0; y < Height; ++y, out += Width) {
            const auto* row = static_cast<const uint8_t*>(cached->ScanLine(y));
            if (f == pf1bit) {
                // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
                for (int32_t x = 0; x < Width; ++x)
                    out[x] = (row[x / 8] >> (7 - x % 8)) & 1;
            } else if (f == pf4bit) {
                // Two pixels share a byte, the even one in the high half: x = 3 is the low half of
                // byte 1.
                for (int32_t x = 0; x < Width; ++x)
                    out[x] = x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4;
            } else if (f == pf8bit) {
                std::memcpy(out, row, size_t(Width));
            } else {
                for (int32_t x = 0; x < Width; ++x) {
                    const uint8_t* p = row + size_t(x) * 3;
                    // Rows store blue, green, red, while TColor has red lowest: bytes 0x10, 0x20,
                    // 0x30 become 0x102030.
                    const uint32_t rgb = uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16;
                    int found = -1;
                    for (int k = 0; k < recentCount && found < 0; ++k) {
                        // Goes from the newest entry back around the ring; adding 8 keeps the
                        // index from going negative. With recentNext at 0, the first one tried is
                        // slot 7.
                        const int i = (recentNext - 1 - k + 8) % 8;
                        if (recent[i].Rgb == rgb)
                            found = recent[i].Index;
                    }
                    if (found < 0) {
                        found = FColorMap.AddUnique(TColor(rgb)); // more than 256 colours overflow
                        recent[recentNext] = {rgb, uint8_t(found)};
                        recentNext = (recentNext + 1) % 8;
                        recentCount = std::min(recentCount + 1, 8);
                    }
                    out[x] = uint8_t(found);
                }
            }
            // The product is made in 64 bits so tall images cannot overflow it, and stays below
            // 100 until the closing report.
            if (FImage && y % 32 == 0)
                FImage->ReportProgress(psRunning, uint8_t(int64_t(y) * 100 / Height), false, "Converting...");
        }
    } catch (...) {
        // Any exception, also one raised by a progress handler, empties the half-filled frame and
        // closes the progress report before passing on.
        Clear();
        if (FImage)
            FImage->ReportProgress(psEnding, 0, FImage->PaletteModified(), "Converting...");
        throw;
    }
    // The old mask goes before the source's mask is imported; the other way round, the new one
    // would be lost.
    FreeMask();
    FBitmap = std::move(cached);
    if (Source.Transparent()) {
#ifdef _WIN32
        ImportMaskBitmap(const_cast<TBitmap&>(Source).MaskHandle());
#else
        ImportMask(Source.TransparentMask().data(), Width);
#endif
    }
    if (FImage)
        FImage->ReportProgress(psEnding, 100, FImage->PaletteModified(), "Converting...");
}
