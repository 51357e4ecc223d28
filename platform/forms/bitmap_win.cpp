// TBitmap's device side: the DIB section and memory device context made on
// demand, drawing onto canvases, palette handles and clipboard formats.
#include "forms/bitmap.h"

#include "forms/canvas_win.h"
#include "forms/exceptions.h"
#include "forms/gdi_scope_win.h"
#include "forms/streams.h"

#include "bitmap_pixels.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

// The canvas of a bitmap: a memory device context with the bitmap's DIB
// section selected, made when first used and freed whenever the bitmap's
// storage changes. Its brush colour is the bitmap's fill colour.
class TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap* Owner) : FOwner(Owner)
    {
        Brush()->SetColor(Owner->FillColor());
        // Drawing on the canvas changes the bitmap.
        OnChange = [this](TObject*) { FOwner->Changed(FOwner); };
    }
    ~TBitmapCanvas() override { FreeHandle(); }
    const char* ClassName() const override { return "TBitmapCanvas"; }

    void FreeHandle() override
    {
        if (!FMemoryDC)
            return;
        SetHandle(nullptr);
        if (FOldBitmap)
            SelectObject(FMemoryDC->Handle(), FOldBitmap);
        FMemoryDC.reset();
        FOldBitmap = nullptr;
    }

protected:
    void BrushChanged() override { FOwner->SetFillColor(Brush()->Color()); }

    void CreateHandle() override
    {
        HBITMAP section = FOwner->GetEmpty() ? nullptr : FOwner->Handle();
        auto dc = std::make_unique<TScopedMemoryDC>(nullptr);
        if (!dc->Handle())
            throw EOutOfResources();
        FMemoryDC = std::move(dc);
        if (section)
            FOldBitmap = SelectObject(FMemoryDC->Handle(), section);
        SetHandle(FMemoryDC->Handle());
    }

private:
    TBitmap* FOwner;              // the bitmap that owns this canvas
    std::unique_ptr<TScopedMemoryDC> FMemoryDC; // while the canvas has a handle
    HGDIOBJ FOldBitmap = nullptr; // the context's own bitmap, put back before deleting
};

// The GDI objects of one bitmap. The pixels move into the DIB section while
// it exists, so that GDI drawing and ScanLine see the same memory.
struct TBitmapDevice {
    TScopedGdiObject<HBITMAP> Bitmap;      // the DIB section, or none
    TScopedGdiObject<HPALETTE> Palette;    // made on demand or given by SetPalette
    std::unique_ptr<TBitmapCanvas> Canvas; // owned; lives as long as the bitmap
    TScopedGdiObject<HBITMAP> Mask;        // the latest MaskHandle
};

namespace {

constexpr UINT kClipboardBitmap = CF_BITMAP;

// Packs a BITMAPINFO for the bitmap's layout: top-down rows, colour table or
// 5-6-5 masks as the format needs.
std::vector<uint8_t> BitmapInfo(const TBitmap& bmp)
{
    const int bits = TBitmap::BitsPerPixel(bmp.PixelFormat());
    const size_t colors = bits <= 8 ? bmp.ColorTable().size() : 0;
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 4 * (colors ? colors : 3), 0);
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    h->biSize = sizeof(BITMAPINFOHEADER);
    h->biWidth = bmp.Width();
    h->biHeight = -bmp.Height();
    h->biPlanes = 1;
    h->biBitCount = static_cast<WORD>(bits);
    h->biCompression = bmp.PixelFormat() == pf16bit ? BI_BITFIELDS : BI_RGB;
    h->biClrUsed = static_cast<DWORD>(colors);
    if (colors) {
        std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), bmp.ColorTable().data(), 4 * colors);
    } else if (bmp.PixelFormat() == pf16bit) {
        const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
        std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), masks, sizeof masks);
    }
    return info;
}

} // namespace

void TBitmap::DeviceCreate()
{
    // The record is made now, so that threads sharing a bitmap never race to
    // make it; the GDI objects in it still come only on demand.
    FDevice = new TBitmapDevice();
}

void TBitmap::DeviceFree()
{
    if (!FDevice)
        return;
    if (FDevice->Canvas)
        FDevice->Canvas->FreeHandle();
    if (FDevice->Bitmap.Handle()) {
        FDevice->Bitmap.Reset();
        FBits = FHeapBits.get();
    }
    FDevice->Palette.Reset();
}

void TBitmap::DeviceDestroy()
{
    DeviceFree();
    delete FDevice;
    FDevice = nullptr;
}

void TBitmap::DeviceFillChanged()
{
    if (FDevice && FDevice->Canvas && FDevice->Canvas->Brush()->Color() != FFillColor)
        FDevice->Canvas->Brush()->SetColor(FFillColor);
}

bool TBitmap::HandleAllocated() const
{
    return FDevice && FDevice->Bitmap.Handle();
}

void TBitmap::DeviceFlush() const
{
    if (FDevice && FDevice->Bitmap.Handle())
        GdiFlush();
}

void TBitmap::DeviceColorsChanged()
{
    if (!FDevice)
        return;
    FDevice->Palette.Reset();
    if (FDevice->Bitmap.Handle() && FDevice->Canvas && FDevice->Canvas->HandleAllocated() && !FColors.empty())
        SetDIBColorTable(FDevice->Canvas->Handle(), 0, static_cast<UINT>(FColors.size()), FColors.data());
    else if (FDevice->Bitmap.Handle())
        ReleaseHandle(); // the next handle is made with the new table
}

HBITMAP TBitmap::Handle()
{
    if (FDevice->Bitmap.Handle() || GetEmpty())
        return FDevice->Bitmap.Handle();
    const std::vector<uint8_t> info = BitmapInfo(*this);
    void* bits = nullptr;
    TScopedGdiObject<HBITMAP> section =
        NewDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()), &bits);
    if (!section.Handle() || !bits)
        throw EOutOfResources();
    std::memcpy(bits, FBits, static_cast<size_t>(FStrideBytes) * FHeight);
    FDevice->Bitmap = std::move(section);
    FBits = static_cast<uint8_t*>(bits);
    FHeapBits.reset();
    return FDevice->Bitmap.Handle();
}

HBITMAP TBitmap::MaskHandle()
{
    FDevice->Mask.Reset();
    if (GetEmpty())
        return nullptr;
    const std::vector<uint8_t> values = TransparentMask();
    const size_t stride = (static_cast<size_t>(FWidth) + 15) / 16 * 2; // monochrome rows are word-aligned
    std::vector<uint8_t> bits(stride * FHeight, 0);
    for (int32_t y = 0; y < FHeight; ++y)
        for (int32_t x = 0; x < FWidth; ++x)
            if (values[static_cast<size_t>(y) * FWidth + x])
                bits[y * stride + x / 8] |= uint8_t(0x80 >> (x % 8));
    TScopedGdiObject<HBITMAP> mask = NewMonochromeBitmap(FWidth, FHeight, bits.data());
    if (!mask.Handle())
        throw EOutOfResources();
    FDevice->Mask = std::move(mask);
    return FDevice->Mask.Handle();
}

void TBitmap::ReleaseHandle()
{
    if (!FDevice || !FDevice->Bitmap.Handle()) {
        DeviceFree();
        return;
    }
    GdiFlush();
    const size_t bytes = static_cast<size_t>(FStrideBytes) * FHeight;
    Block heap;
    if (!heap.Allocate(bytes))
        throw EOutOfMemory();
    std::memcpy(heap.get(), FBits, bytes);
    FHeapBits = std::move(heap);
    DeviceFree();
}

TCanvas* TBitmap::Canvas()
{
    // The worker that fills a bitmap and the interface thread that paints it
    // may both ask for the canvas first, to lock it.
    static std::mutex creating;
    std::lock_guard<std::mutex> lock(creating);
    if (!FDevice->Canvas)
        FDevice->Canvas.reset(new TBitmapCanvas(this));
    return FDevice->Canvas.get();
}

HPALETTE TBitmap::GetPalette()
{
    if (BitsPerPixel(FPixelFormat) > 8 || FColors.empty())
        return nullptr;
    if (!FDevice->Palette.Handle()) {
        std::vector<uint8_t> buf(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * FColors.size());
        auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = static_cast<WORD>(FColors.size());
        for (size_t i = 0; i < FColors.size(); ++i) {
            lp->palPalEntry[i].peRed = FColors[i].rgbRed;
            lp->palPalEntry[i].peGreen = FColors[i].rgbGreen;
            lp->palPalEntry[i].peBlue = FColors[i].rgbBlue;
            lp->palPalEntry[i].peFlags = 0;
        }
        FDevice->Palette = NewPalette(lp);
    }
    return FDevice->Palette.Handle();
}

void TBitmap::SetPalette(HPALETTE Value)
{
    // The bitmap takes the palette's entries as its colour table and owns the
    // handle from now on.
    if (!Value || (FDevice && Value == FDevice->Palette.Handle()))
        return;
    TScopedGdiObject<HPALETTE> given(Value);
    if (BitsPerPixel(FPixelFormat) > 8)
        return;
    PALETTEENTRY entries[256];
    const UINT count = GetPaletteEntries(Value, 0, 1u << BitsPerPixel(FPixelFormat), entries);
    std::vector<RGBQUAD> colors(count);
    for (UINT i = 0; i < count; ++i)
        colors[i] = RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
    SetColorTable(colors);
    FDevice->Palette = std::move(given);
}

void TBitmap::Draw(TCanvas& ACanvas, const TRect& R)
{
    if (GetEmpty())
        return;
    HDC dc = ACanvas.Handle();
    DeviceFlush();
    if (Transparent()) {
        // The transparent colour's pixels are left as they are: the target
        // is first ANDed with a mask that is white there and black
        // elsewhere, then ORed with the picture blackened there; both
        // stretch alike, from memory, so no GDI object is made.
        const std::vector<uint8_t> transparent = TransparentMask();
        const size_t stride = (static_cast<size_t>(FWidth) * 3 + 3) / 4 * 4;
        std::vector<uint8_t> mask(stride * FHeight), picture(stride * FHeight);
        std::vector<uint8_t> bgr(static_cast<size_t>(FWidth) * 3);
        for (int32_t y = 0; y < FHeight; ++y) {
            bitmap_pixels::RowToBGR24(FBits + static_cast<size_t>(FStrideBytes) * y, FPixelFormat, FColors, FWidth,
                                      bgr.data());
            // Bottom-up rows, as the header below says.
            const size_t row = stride * static_cast<size_t>(FHeight - 1 - y);
            for (int32_t x = 0; x < FWidth; ++x) {
                const bool clear = transparent[static_cast<size_t>(y) * FWidth + x] != 0;
                for (int c = 0; c < 3; ++c) {
                    mask[row + x * 3 + c] = clear ? 0xFF : 0x00;
                    picture[row + x * 3 + c] = clear ? 0x00 : bgr[static_cast<size_t>(x) * 3 + c];
                }
            }
        }
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = FWidth;
        info.bmiHeader.biHeight = FHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc, R.Left, R.Top, R.Width(), R.Height(), 0, 0, FWidth, FHeight, mask.data(), &info,
                      DIB_RGB_COLORS, SRCAND);
        StretchDIBits(dc, R.Left, R.Top, R.Width(), R.Height(), 0, 0, FWidth, FHeight, picture.data(), &info,
                      DIB_RGB_COLORS, SRCPAINT);
        SetStretchBltMode(dc, oldMode);
        return;
    }
    // Straight from the pixel memory: drawing needs no GDI bitmap of our own.
    const std::vector<uint8_t> info = BitmapInfo(*this);
    const bool stretched = R.Width() != FWidth || R.Height() != FHeight;
    const int oldMode = stretched ? SetStretchBltMode(dc, COLORONCOLOR) : 0;
    StretchDIBits(dc, R.Left, R.Top, R.Width(), R.Height(), 0, 0, FWidth, FHeight, FBits,
                  reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, ACanvas.CopyMode());
    if (stretched)
        SetStretchBltMode(dc, oldMode);
}

void TBitmap::SaveToClipboardFormat(uint16_t& AFormat, HANDLE& AData, HPALETTE& APalette)
{
    // A copy of the pixels as a DIB section the receiver owns.
    AFormat = kClipboardBitmap;
    AData = nullptr;
    APalette = nullptr;
    if (GetEmpty())
        return;
    DeviceFlush();
    const std::vector<uint8_t> info = BitmapInfo(*this);
    void* bits = nullptr;
    TScopedGdiObject<HBITMAP> copy = NewDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()), &bits);
    if (!copy.Handle() || !bits)
        throw EOutOfResources();
    std::memcpy(bits, FBits, static_cast<size_t>(FStrideBytes) * FHeight);
    if (HPALETTE own = GetPalette()) {
        PALETTEENTRY entries[256];
        const UINT n = GetPaletteEntries(own, 0, 256, entries);
        std::vector<uint8_t> buf(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * n);
        auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = static_cast<WORD>(n);
        std::memcpy(lp->palPalEntry, entries, sizeof(PALETTEENTRY) * n);
        APalette = NewPalette(lp).Release();
    }
    // Both handles are the caller's from here.
    AData = copy.Release();
}

void TBitmap::LoadFromClipboardFormat(uint16_t AFormat, HANDLE AData, HPALETTE)
{
    if (AFormat == CF_DIB && AData) {
        // A packed DIB: a BMP file without its file header.
        const SIZE_T size = GlobalSize(AData);
        const void* mem = GlobalLock(AData);
        if (!mem)
            throw EInvalidGraphic("Invalid clipboard data");
        TMemoryStream s;
        uint8_t head[14] = {'B', 'M'};
        const uint32_t total = static_cast<uint32_t>(size + sizeof head);
        std::memcpy(head + 2, &total, 4);
        s.Write(head, sizeof head);
        s.Write(mem, static_cast<int64_t>(size));
        GlobalUnlock(AData);
        // Pixels follow the header and colour table; the reader finds them there.
        s.SetPosition(0);
        LoadFromStream(s);
        return;
    }
    if (AFormat != kClipboardBitmap || !AData)
        throw EInvalidGraphic("Unsupported clipboard format");
    BITMAP info = {};
    if (!GetObjectA(AData, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        throw EInvalidGraphic("Invalid clipboard bitmap");
    Storage s = Allocate(info.bmWidth, info.bmHeight, pf24bit, {});
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = info.bmWidth;
    bi.bmiHeader.biHeight = -info.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    int rows;
    {
        TScopedGetDC screen(nullptr);
        rows = GetDIBits(screen.Handle(), static_cast<HBITMAP>(AData), 0, static_cast<UINT>(info.bmHeight),
                         s.Bits.get(), &bi, DIB_RGB_COLORS);
    }
    if (rows != info.bmHeight)
        throw EInvalidGraphic("Invalid clipboard bitmap");
    Commit(std::move(s));
    Changed(this);
}
