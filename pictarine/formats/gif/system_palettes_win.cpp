// The platform's palettes from GDI, and the reduction over a palette handle.
#include "gif/reduce_to_palette.h"

#include "gif_palettes_win.h"

namespace {

// Reads the platform's palettes through GDI and turns their entries into the colour list that the
// portable reduction takes.
TPaletteColors Colors(const std::vector<PALETTEENTRY>& e)
{
    TPaletteColors p;
    for (const PALETTEENTRY& x : e)
        p.push_back(TRGBColor{x.peRed, x.peGreen, x.peBlue});
    return p;
}

} // namespace

TPaletteColors SystemPaletteColors()
{
    // A stock object belongs to the system and is not deleted here.
    return Colors(PaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE))));
}

TPaletteColors HalftonePaletteColors()
{
    HPALETTE p = CreateHalftonePalette();
    TPaletteColors c = Colors(PaletteEntries(p));
    // The entries are already copied into c, so the handle can be released.
    DeleteObject(p);
    return c;
}

std::unique_ptr<TBitmap> ReduceToPalette(TBitmap& Bitmap, int ReductionMethod, int DitherMethod,
                                         int QuantizeBits, HPALETTE CustomPalette)
{
    return ReduceToPalette(Bitmap, ReductionMethod, DitherMethod, QuantizeBits,
                           Colors(PaletteEntries(CustomPalette)));
}
