// Reducing a picture to a palette.
#include "gif/reduce_to_palette.h"

#include "dib_access.h"
#include "dither_engines.h"
#include "octree_quantizer.h"

#include <algorithm>

// Turns a picture into an 8-bit bitmap in three steps: a palette is chosen or quantized from the
// pixels, a lookup is made for it, and a dither engine picks an index for each pixel. The fixed
// palettes built here have to keep the index order of the lookups that answer by formula.
// ReduceToPalette reads the source rows once for the octree methods and again for the dithering,
// so one reader serves both passes.
TPaletteColors CubePaletteColors()
{
    TPaletteColors p;
    // Blue runs fastest, so an entry sits at 36r + 6g + b: levels 2, 3, 0 give index 90, colour
    // (102, 153, 0).
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                p.push_back(TRGBColor{uint8_t(r * 51), uint8_t(g * 51), uint8_t(b * 51)});
    return p;
}

TPaletteColors GrayPaletteColors()
{
    TPaletteColors p;
    for (int i = 0; i < 256; ++i)
        p.push_back(TRGBColor{uint8_t(i), uint8_t(i), uint8_t(i)});
    return p;
}

TPaletteColors Gray4PaletteColors()
{
    return {{0, 0, 0}, {128, 128, 128}, {192, 192, 192}, {255, 255, 255}};
}

TPaletteColors MonochromePaletteColors()
{
    return {{0, 0, 0}, {255, 255, 255}};
}

std::unique_ptr<TBitmap> ReduceToPalette(TBitmap& Bitmap, int ReductionMethod, int DitherMethod,
                                         int QuantizeBits, const TPaletteColors& CustomPalette, int* PaletteSize)
{
    // Cleared first, so that each early return below reports 0 entries.
    if (PaletteSize)
        *PaletteSize = 0;
    auto result = std::make_unique<TBitmap>();
    if (ReductionMethod == 0) {
        result->Assign(&Bitmap);
        result->SetPixelFormat(pf24bit);
        return result;
    }
    if (Bitmap.Empty())
        return result;
    TDIBReader reader(&Bitmap, pf24bit);
    const int32_t width = Bitmap.Width(), height = Bitmap.Height();
    auto rows = [&reader](int32_t y) -> const uint8_t* { return reader.Scanline(y); };

    TPaletteColors palette;
    switch (ReductionMethod) {
    case 1: palette = SystemPaletteColors(); break;
    case 2: palette = HalftonePaletteColors(); break;
    case 3: palette = Gray4PaletteColors(); break;
    case 4: palette = MonochromePaletteColors(); break;
    case 5: palette = GrayPaletteColors(); break;
    case 6: palette = CubePaletteColors(); break;
    case 7:
        // The clamp comes before the shift, which keeps the count in 2..256; 3 bits ask for 8
        // colours.
        palette = MakeQuantizedPalette(rows, width, height, 1 << std::clamp(QuantizeBits, 1, 8), 8, nullptr);
        break;
    case 8: {
        const TPaletteColors system = SystemPaletteColors();
        palette = MakeQuantizedPalette(rows, width, height, 256, 8, &system);
        break;
    }
    case 9: palette = CustomPalette; break;
    default: return result;
    }
    // Pixels are single bytes, so an entry past 255 could not be addressed.
    if (palette.size() > 256)
        palette.resize(256);

    std::unique_ptr<TColorLookup> lookup;
    // Methods 4 to 6 use lookups that take no palette; the others search the palette chosen above.
    switch (ReductionMethod) {
    case 4: lookup = std::make_unique<TMonochromeLookup>(); break;
    case 5: lookup = std::make_unique<TGrayScaleLookup>(); break;
    case 6: lookup = std::make_unique<TNetscapeColorLookup>(); break;
    default: lookup = std::make_unique<TFastColorLookup>(palette); break;
    }
    // An empty custom or halftone palette ends here with an empty bitmap.
    if (lookup->Colors() == 0)
        return result;
    std::unique_ptr<TDitherEngine> engine = MakeDitherEngine(DitherMethod, width, lookup.get());
    if (!engine)
        return result;

    if (PaletteSize)
        *PaletteSize = int(palette.size());
    TDIBWriter writer(result.get(), palette, height, width, pf8bit);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* src = reader.Scanline(y);
        uint8_t* dst = writer.Scanline(y);
        int r, g, b;
        // The engine decides the order of the columns, which may run right to left; a column
        // outside the picture ends the row.
        for (int32_t x = engine->Column(); x >= 0 && x < width; x = engine->Column()) {
            const uint8_t* p = src + size_t(x) * 3;
            // Rows are stored blue, green, red, so the channels are swapped here.
            dst[x] = uint8_t(engine->Dither(p[2], p[1], p[0], r, g, b));
        }
        engine->NextLine();
    }
    writer.Finish();
    return result;
}
