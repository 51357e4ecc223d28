// The palette makers of the reduction methods and the GIF tree's palette
// handles: colour tables to and from palettes, frame and picture palettes.
#include "gif_palettes_win.h"

#include "gif/gif_image.h"
#include "gif/gif_picture.h"

#include "forms/bitmap.h"

#include <memory>

// Returns a new handle that the caller must delete, or null for no entries; a failed creation
// throws. The flags of the given entries are replaced.
HPALETTE PaletteFromEntries(const std::vector<PALETTEENTRY>& Entries)
{
    if (Entries.empty())
        return nullptr;
    // LOGPALETTE already contains one entry, so the block is one entry larger than needed.
    const size_t bytes = sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * Entries.size();
    std::unique_ptr<uint8_t[]> mem(new uint8_t[bytes]());
    auto* lp = reinterpret_cast<LOGPALETTE*>(mem.get());
    lp->palVersion = 0x300;
    lp->palNumEntries = WORD(Entries.size());
    PALETTEENTRY* e = lp->palPalEntry;
    for (size_t i = 0; i < Entries.size(); ++i) {
        e[i] = Entries[i];
        // Asks for a slot of its own in the system palette instead of a match with a colour
        // already there.
        e[i].peFlags = PC_NOCOLLAPSE;
    }
    HPALETTE p = CreatePalette(lp);
    if (!p)
        throw EOutOfResources();
    return p;
}

std::vector<PALETTEENTRY> PaletteEntries(HPALETTE Palette)
{
    std::vector<PALETTEENTRY> e;
    if (!Palette)
        return e;
    WORD count = 0;
    if (GetObjectW(Palette, sizeof count, &count) == 0 || count == 0)
        return e;
    e.resize(count);
    // Trims the list to the number of entries really read, which is 0 if the call fails.
    e.resize(GetPaletteEntries(Palette, 0, count, e.data()));
    return e;
}

// Six levels per channel in steps of 51 give 216 colours, with blue changing fastest. The index is
// 36r + 6g + b: levels 1, 2, 3 stand at 51 with the colour 51, 102, 153.
HPALETTE CreateCubePalette()
{
    std::vector<PALETTEENTRY> e;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                e.push_back(PALETTEENTRY{BYTE(r * 51), BYTE(g * 51), BYTE(b * 51), 0});
    return PaletteFromEntries(e);
}

// The index equals the grey level.
HPALETTE CreateGrayPalette()
{
    std::vector<PALETTEENTRY> e;
    for (int i = 0; i < 256; ++i)
        e.push_back(PALETTEENTRY{BYTE(i), BYTE(i), BYTE(i), 0});
    return PaletteFromEntries(e);
}

HPALETTE CreateGray4Palette()
{
    std::vector<PALETTEENTRY> e;
    for (int v : {0, 128, 192, 255})
        e.push_back(PALETTEENTRY{BYTE(v), BYTE(v), BYTE(v), 0});
    return PaletteFromEntries(e);
}

HPALETTE CreateMonochromePalette()
{
    return PaletteFromEntries({PALETTEENTRY{0, 0, 0, 0}, PALETTEENTRY{255, 255, 255, 0}});
}

HPALETTE CreateHalftonePalette()
{
    HDC dc = GetDC(nullptr);
    if (!dc) {
        // Read at once, before another call can overwrite it.
        const DWORD code = GetLastError();
        char text[256] = {};
        if (code && FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                   text, sizeof text, nullptr))
            throw EOutOfResources(text);
        throw EOutOfResources();
    }
    HPALETTE p = ::CreateHalftonePalette(dc);
    // Released before the result is tested, so that the throw does not leak it.
    ReleaseDC(nullptr, dc);
    if (!p)
        throw EOutOfResources();
    return p;
}

// The stock palette belongs to the system; the caller gets a copy that it may delete.
HPALETTE CreateSystemPalette()
{
    return PaletteFromEntries(PaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE))));
}

// ---- colour tables

void TGifColorMap::TakePalette(HPALETTE Palette)
{
    const auto e = PaletteEntries(Palette);
    std::vector<RGBQUAD> q;
    // Stops at 256 colours. The channels are reordered, since RGBQUAD begins with blue and
    // PALETTEENTRY with red.
    for (size_t i = 0; i < e.size() && i < 256; ++i)
        q.push_back(RGBQUAD{e[i].peBlue, e[i].peGreen, e[i].peRed, 0});
    TakeRGBQuads(q.data(), int32_t(q.size()));
}

void TGifColorMap::TakeDIBColors(HDC DC)
{
    RGBQUAD q[256];
    const UINT n = GetDIBColorTable(DC, 0, 256, q);
    TakeRGBQuads(q, int32_t(n));
}

// An empty colour table gives null.
HPALETTE TGifColorMap::MakePalette() const
{
    std::vector<PALETTEENTRY> e;
    for (int32_t i = 0; i < FCount; ++i)
        e.push_back(PALETTEENTRY{FData[size_t(i)].Red, FData[size_t(i)].Green, FData[size_t(i)].Blue, 0});
    return PaletteFromEntries(e);
}

// ---- frames

void TGifSubImage::FreeMask()
{
    if (FMask)
        DeleteObject(FMask);
    FMask = nullptr;
    FMaskBits.clear();
    MaskPending = true;
}

// The handle is made at first need from one-bit rows and then kept until FreeMask. Without mask
// bits the result is null.
HBITMAP TGifSubImage::Mask()
{
    GetBitmap();
    if (!FMask && !FMaskBits.empty())
        FMask = CreateBitmap(Width, Height, 1, 1, FMaskBits.data());
    return FMask;
}

// Looks at the rendered bitmap first, then at the kept handle, and only then makes one. The result
// is borrowed in every case, so callers must not delete it.
HPALETTE TGifSubImage::Palette()
{
    if (FBitmap) {
        if (HPALETTE p = FBitmap->GetPalette())
            return p;
    }
    if (FPalette)
        return FPalette;
    if (FImage && FImage->Dithering())
        FPalette = CreateCubePalette();
    else if (FColorMap.Count() == 0)
        return FImage ? FImage->GetPalette() : nullptr; // the picture's own, not ours to keep
    else
        FPalette = FColorMap.MakePalette();
    return FPalette;
}

// The frame takes over Value and deletes the handle it held before. A bitmap rendered with another
// palette is dropped and the picture told of the change.
void TGifSubImage::SetPalette(HPALETTE Value)
{
    if (Value == FPalette)
        return;
    if (FPalette)
        DeleteObject(FPalette);
    FPalette = Value;
    if (FBitmap && FBitmap->GetPalette() != Value) {
        FreeBitmap();
        if (FImage) {
            FImage->SetPaletteModified(true);
            FImage->Changed(FImage);
        }
    }
}

// ---- the picture

HPALETTE TGifPicture::GetPalette()
{
    if (FBitmap) {
        if (HPALETTE p = FBitmap->GetPalette())
            return p;
    }
    if (FGlobalPalette)
        return FGlobalPalette;
    // A frame without colours asks the picture, and a picture without colours asks frame 0. When
    // neither has any, the second entry ends here instead of recursing forever.
    if (FGettingPalette)
        GifError("No global or local color table defined");
    FGettingPalette = true;
    struct Reset {
        bool& Flag;
        ~Reset() { Flag = false; }
    } reset{FGettingPalette};
    if (Dithering())
        FGlobalPalette = CreateCubePalette();
    else if (FHeader->ColorMap()->Count() > 0)
        FGlobalPalette = FHeader->ColorMap()->MakePalette();
    else if (FImages->Count() > 0)
        return FImages->Items(0)->Palette(); // frame 0 keeps it
    return FGlobalPalette;
}

// Takes over Value as the frame's setter does; the cached bitmap goes only if its palette differs.
void TGifPicture::SetPalette(HPALETTE Value)
{
    if (Value == FGlobalPalette)
        return;
    if (FGlobalPalette)
        DeleteObject(FGlobalPalette);
    FGlobalPalette = Value;
    if (FBitmap && FBitmap->GetPalette() != Value) {
        FBitmap.reset();
        SetPaletteModified(true);
        Changed(this);
    }
}
