// Icons and metafiles drawn onto a white bitmap through GDI. The bitmap's
// canvas is locked while drawing, since the loaders run on worker threads
// while the interface thread paints.
#include "picture_drawing.h"

#include "imageio/image_texts.h"

#include "forms/bitmap.h"
#include "forms/byte_reader.h"
#include "forms/canvas_win.h"
#include "forms/exceptions.h"
#include "forms/gdi_scope_win.h"
#include "forms/streams.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> ReadWholeFile(const std::string& FileName)
{
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    const int64_t size = file.Size();
    // Icons and metafiles of more than 64 MB are not pictures anyone draws.
    constexpr int64_t kMaxBytes = int64_t(64) << 20;
    if (size > kMaxBytes)
        throw EInvalidGraphic("Picture file too large");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0)
        file.ReadBuffer(bytes.data(), size);
    return bytes;
}

void MakeWhite(TBitmap& Bitmap, int32_t Width, int32_t Height)
{
    Bitmap.SetSize(0, 0);
    Bitmap.SetFillColor(clWhite);
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(Width, Height);
}

// Keeps the canvas locked for one drawing.
class TCanvasLock {
public:
    explicit TCanvasLock(TCanvas* Canvas) : FCanvas(Canvas) { FCanvas->Lock(); }
    ~TCanvasLock() { FCanvas->Unlock(); }
    TCanvasLock(const TCanvasLock&) = delete;
    TCanvasLock& operator=(const TCanvasLock&) = delete;

private:
    TCanvas* FCanvas; // the bitmap's
};

// Placeable metafile header: key "\xD7\xCD\xC6\x9A", then the bounding box
// in metafile units and the units per inch (22 bytes in all).
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableHeaderBytes = 22;
constexpr uint32_t kEmfSignature = 0x464D4520; // " EMF" at offset 40

} // namespace

void DrawIconOnWhite(const std::string& FileName, TBitmap& Bitmap, uint8_t& Bits)
{
    const std::vector<uint8_t> file = ReadWholeFile(FileName);
    // ICONDIR: reserved 0, type 1, count; then 16-byte entries: width,
    // height (0 meaning 256), colours, reserved, planes, bit count, size, offset.
    const TByteReader fields(file);
    if (file.size() < 22 || fields.u16le(0) != 0 || fields.u16le(2) != 1 || fields.u16le(4) == 0)
        throw EInvalidGraphic("Invalid icon");
    const size_t entry = 6; // the first one
    const int32_t width = fields.u8(entry) ? fields.u8(entry) : 256;
    const int32_t height = fields.u8(entry + 1) ? fields.u8(entry + 1) : 256;
    const uint32_t bytes = fields.u32le(entry + 8), offset = fields.u32le(entry + 12);
    if (offset > file.size() || bytes > file.size() - offset || bytes < 40)
        throw EInvalidGraphic("Invalid icon");
    HICON icon = CreateIconFromResourceEx(const_cast<uint8_t*>(&file[offset]), bytes, TRUE, 0x00030000, width,
                                          height, LR_DEFAULTCOLOR);
    if (!icon)
        throw EInvalidGraphic("Invalid icon");
    try {
        MakeWhite(Bitmap, width, height);
        TCanvas* canvas = Bitmap.Canvas();
        TCanvasLock lock(canvas);
        DrawIconEx(canvas->Handle(), 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
    } catch (...) {
        DestroyIcon(icon);
        throw;
    }
    DestroyIcon(icon);
    GdiFlush();
    Bits = IconBitsPerPixel(file);
}

void DrawMetafileOnWhite(const std::string& FileName, TBitmap& Bitmap)
{
    const std::vector<uint8_t> file = ReadWholeFile(FileName);
    HENHMETAFILE emf = nullptr;
    int32_t width = 0, height = 0;
    int dpiX, dpiY;
    {
        TScopedGetDC screen(nullptr);
        dpiX = GetDeviceCaps(screen.Handle(), LOGPIXELSX);
        dpiY = GetDeviceCaps(screen.Handle(), LOGPIXELSY);
    }
    const TByteReader fields(file);
    if (file.size() >= kPlaceableHeaderBytes + 18 && fields.u32le(0) == kPlaceableKey) {
        const auto left = fields.s16le(6), top = fields.s16le(8);
        const auto right = fields.s16le(10), bottom = fields.s16le(12);
        const uint16_t inch = fields.u16le(14);
        if (inch == 0 || right <= left || bottom <= top)
            throw EInvalidGraphic("Invalid metafile");
        width = MulDiv(right - left, dpiX, inch);
        height = MulDiv(bottom - top, dpiY, inch);
        // The picture's size in 0.01 mm lets GDI map the records onto it.
        METAFILEPICT pict = {MM_ANISOTROPIC, MulDiv(right - left, 2540, inch), MulDiv(bottom - top, 2540, inch),
                             nullptr};
        emf = SetWinMetaFileBits(UINT(file.size() - kPlaceableHeaderBytes), &file[kPlaceableHeaderBytes], nullptr,
                                 &pict);
    } else if (file.size() >= 88 && fields.u32le(0) == EMR_HEADER && fields.u32le(40) == kEmfSignature) {
        emf = SetEnhMetaFileBits(UINT(file.size()), file.data());
        if (emf) {
            ENHMETAHEADER header;
            GetEnhMetaFileHeader(emf, sizeof header, &header);
            // The frame is in 0.01 mm and inclusive.
            width = MulDiv(header.rclFrame.right - header.rclFrame.left, dpiX, 2540);
            height = MulDiv(header.rclFrame.bottom - header.rclFrame.top, dpiY, 2540);
        }
    }
    if (!emf)
        throw EInvalidGraphic("Invalid metafile");
    try {
        if (width <= 0 || height <= 0)
            throw EInvalidGraphic("Invalid metafile");
        MakeWhite(Bitmap, width, height);
        TCanvas* canvas = Bitmap.Canvas();
        TCanvasLock lock(canvas);
        const RECT r = {0, 0, width, height};
        PlayEnhMetaFile(canvas->Handle(), emf, &r);
    } catch (...) {
        DeleteEnhMetaFile(emf);
        throw;
    }
    DeleteEnhMetaFile(emf);
    GdiFlush();
}
