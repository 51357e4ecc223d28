// The Windows side of the raster image: drawing onto device contexts and
// exchanging the image with bitmaps and clipboard memory.
#include <cstring>

#include "bmp_codec.h"
#include "imagelib/gdi_scope_win.h"
#include "imagelib_private.h"
#include "imagelib/raster_image.h"

namespace {

const int kColorOnColor = 3; // the stretch mode that drops rows and columns

} // namespace

long CRasterImage::Draw(HDC hdc, long x, long y, long cx, long cy, RECT* clip)
{
    if (!dib || !hdc || cx == 0 || cy == 0 || !info.enabled)
        return 0;
    if (cx < 0)
        cx = header.biWidth;
    if (cy < 0)
        cy = header.biHeight;
    // The device's own clipping comes back whole afterwards, even when it is
    // not a rectangle.
    CScopedSaveDC saved(hdc);
    if (clip)
        IntersectClipRect(hdc, clip->left, clip->top, clip->right, clip->bottom);

    BITMAPINFO* bmi = static_cast<BITMAPINFO*>(dib);
    const bool blend = info.transIndex >= 0 || alpha || info.alphaPaletteEnabled;
    const bool ownSize = cx == header.biWidth && cy == header.biHeight;
    if (!blend && ownSize) {
        SetStretchBltMode(hdc, kColorOnColor);
        SetDIBitsToDevice(hdc, x, y, static_cast<DWORD>(cx), static_cast<DWORD>(cy), 0, 0, 0,
                          static_cast<UINT>(header.biHeight), info.bits, bmi, DIB_RGB_COLORS);
        return 1;
    }

    // Only the visible part of the destination is composed, in one buffer.
    RECT box;
    if (GetClipBox(hdc, &box) == ERROR)
        return 1;
    RECT target;
    const RECT dest = {static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x + cx),
                       static_cast<LONG>(y + cy)};
    if (!IntersectRect(&target, &dest, &box))
        return 1; // nothing visible
    const long w = target.right - target.left;
    const long h = target.bottom - target.top;

    BITMAPINFO bufferInfo;
    memset(&bufferInfo, 0, sizeof(bufferInfo));
    bufferInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bufferInfo.bmiHeader.biWidth = w;
    bufferInfo.bmiHeader.biHeight = h;
    bufferInfo.bmiHeader.biPlanes = 1;
    bufferInfo.bmiHeader.biBitCount = 24;
    bufferInfo.bmiHeader.biCompression = BI_RGB;
    void* bufferBits = nullptr;
    HBITMAP section = CreateDIBSection(hdc, &bufferInfo, DIB_RGB_COLORS, &bufferBits, nullptr, 0);
    CScopedBitmapDC memory(hdc, section);
    if (!memory.ok() || !bufferBits)
        return 1;
    BitBlt(memory.get(), 0, 0, w, h, hdc, target.left, target.top, SRCCOPY);
    GdiFlush();
    const RasterComposeTarget where = {static_cast<BYTE*>(bufferBits), (w * 3 + 3) & ~3L, target.left, target.top, w, h};
    RasterCompose(*this, where, x, y, cx, cy, !blend);
    SetDIBitsToDevice(hdc, target.left, target.top, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0,
                      static_cast<UINT>(h), bufferBits, &bufferInfo, DIB_RGB_COLORS);
    return 1;
}

long CRasterImage::Draw(HDC hdc, const RECT& rect, RECT* clip)
{
    return Draw(hdc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, clip);
}

long CRasterImage::Draw2(HDC hdc, long x, long y, long cx, long cy)
{
    if (!dib || !hdc || cx == 0 || cy == 0 || !info.enabled)
        return 0;
    if (cx < 0)
        cx = header.biWidth;
    if (cy < 0)
        cy = header.biHeight;
    BITMAPINFO* bmi = static_cast<BITMAPINFO*>(dib);
    const long w = header.biWidth;
    const long h = header.biHeight;
    if (info.transIndex < 0) {
        SetStretchBltMode(hdc, kColorOnColor);
        StretchDIBits(hdc, x, y, cx, cy, 0, 0, w, h, info.bits, bmi, DIB_RGB_COLORS, SRCCOPY);
        return 1;
    }
    const RECT dest = {static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x + cx),
                       static_cast<LONG>(y + cy)};
    if (!RectVisible(hdc, &dest))
        return 1;
    CScopedBitmapDC colour(hdc, CreateCompatibleBitmap(hdc, w, h));
    CScopedBitmapDC mask(hdc, CreateBitmap(w, h, 1, 1, nullptr));
    if (!colour.ok() || !mask.ok())
        return 1;
    SetDIBitsToDevice(colour.get(), 0, 0, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0,
                      static_cast<UINT>(h), info.bits, bmi, DIB_RGB_COLORS);
    // Colour to mono: pixels of the background colour become 1 (transparent).
    const RGBQUAD trans = header.biBitCount == 24 ? info.transColor : GetPaletteColor(static_cast<BYTE>(info.transIndex));
    SetBkColor(colour.get(), RGBQUADtoRGB(trans));
    BitBlt(mask.get(), 0, 0, w, h, colour.get(), 0, 0, SRCCOPY);
    // Mono to colour on the destination takes its text (0) and background (1)
    // colours: black and white, or the mask would tint the picture.
    CScopedSaveDC saved(hdc);
    SetStretchBltMode(hdc, kColorOnColor);
    SetTextColor(hdc, RGB(0, 0, 0));
    SetBkColor(hdc, RGB(255, 255, 255));
    StretchBlt(hdc, x, y, cx, cy, colour.get(), 0, 0, w, h, SRCINVERT);
    StretchBlt(hdc, x, y, cx, cy, mask.get(), 0, 0, w, h, SRCAND);
    StretchBlt(hdc, x, y, cx, cy, colour.get(), 0, 0, w, h, SRCINVERT);
    return 1;
}

long CRasterImage::Draw2(HDC hdc, const RECT& rect)
{
    return Draw2(hdc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

long CRasterImage::Stretch(HDC hdc, long x, long y, long cx, long cy)
{
    return Stretch(hdc, x, y, cx, cy, 0, 0, header.biWidth, header.biHeight);
}

long CRasterImage::Stretch(HDC hdc, const RECT& rect)
{
    return Stretch(hdc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

long CRasterImage::Stretch(HDC hdc, long x, long y, long cx, long cy, long xsrc, long ysrc, long cxsrc, long cysrc)
{
    if (!dib || !hdc)
        return 0;
    SetStretchBltMode(hdc, kColorOnColor);
    StretchDIBits(hdc, x, y, cx, cy, xsrc, ysrc, cxsrc, cysrc, info.bits, static_cast<BITMAPINFO*>(dib),
                  DIB_RGB_COLORS, SRCCOPY);
    return 1;
}

long CRasterImage::Tile(HDC hdc, RECT* rect)
{
    if (!dib || !hdc || !rect)
        return 0;
    // Corners step by the image size over the rectangle; edge tiles are drawn
    // whole and the device's clipping cuts them.
    for (long ty = rect->top; ty < rect->bottom; ty += header.biHeight)
        for (long tx = rect->left; tx < rect->right; tx += header.biWidth)
            Draw(hdc, tx, ty);
    return 1;
}

HBITMAP CRasterImage::MakeBitmap(HDC hdc)
{
    if (!dib)
        return nullptr;
    BITMAPINFO* bmi = static_cast<BITMAPINFO*>(dib);
    if (hdc)
        return CreateDIBitmap(hdc, &bmi->bmiHeader, CBM_INIT, info.bits, bmi, DIB_RGB_COLORS);
    // A device-dependent bitmap wants top-down rows padded to 16 bits and no
    // palette: let the screen's device context convert the DIB instead.
    CScopedGetDC screen;
    if (!screen.get())
        return nullptr;
    return CreateDIBitmap(screen.get(), &bmi->bmiHeader, CBM_INIT, info.bits, bmi, DIB_RGB_COLORS);
}

void CRasterImage::CreateFromHBITMAP(HBITMAP hbm)
{
    Destroy();
    if (!hbm)
        return;
    BITMAP bm;
    if (!GetObject(hbm, sizeof(bm), &bm))
        return;
    if (!Create(static_cast<DWORD>(bm.bmWidth), static_cast<DWORD>(bm.bmHeight), bm.bmBitsPixel, 0))
        return;
    CScopedGetDC screen;
    // The block's header and palette serve as the BITMAPINFO that asks for the image's depth.
    if (!screen.get() || !GetDIBits(screen.get(), hbm, 0, static_cast<UINT>(header.biHeight), info.bits,
                                    static_cast<BITMAPINFO*>(dib), DIB_RGB_COLORS))
        Fail("GetDIBits failed");
    memcpy(dib, &header, sizeof(header));
}

HANDLE CRasterImage::CopyToHandle()
{
    if (!dib)
        return nullptr;
    const DWORD size = GetSize();
    HGLOBAL handle = GlobalAlloc(GHND, size);
    if (!handle)
        return nullptr;
    BYTE* p = static_cast<BYTE*>(GlobalLock(handle));
    if (!p) {
        GlobalFree(handle);
        return nullptr;
    }
    memcpy(p, dib, size);
    memcpy(p, &header, sizeof(header)); // the header member holds the current resolution
    GlobalUnlock(handle);
    return handle;
}

bool CRasterImage::CreateFromHANDLE(HANDLE handle)
{
    Destroy();
    if (!handle)
        return false;
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(handle));
    if (!p)
        return false;
    const SIZE_T size = GlobalSize(handle);
    // A packed DIB is a bitmap file without its file header: read it with the
    // BMP decoder, bounded by the block's real size, so that a header, palette
    // or row count that claims more than the block holds is refused.
    BmpCodec codec;
    CMemoryStream stream(const_cast<BYTE*>(p), static_cast<DWORD>(size > 0x7FFFFFFF ? 0x7FFFFFFF : size));
    const bool ok = codec.Decode(&stream);
    GlobalUnlock(handle);
    if (!ok) {
        return Fail(codec.GetLastError());
    }
    // The image keeps its own settings; only the pixels and resolution are new.
    CRasterImageInfo kept = info;
    const LONG xDpi = RasterCodecAccess::Info(codec).xDpi;
    const LONG yDpi = RasterCodecAccess::Info(codec).yDpi;
    Transfer(codec);
    const DWORD effWidth = info.effWidth;
    BYTE* bits = info.bits;
    info = kept;
    info.effWidth = effWidth;
    info.bits = bits;
    info.type = RASTER_FORMAT_BMP;
    info.ghostOwner = nullptr;
    SetXDPI(xDpi);
    SetYDPI(yDpi);
    return true;
}
