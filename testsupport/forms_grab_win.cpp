/*
 * Copies what a window's client area shows into a 24-bit bitmap and reads single pixels back as
 * colours. GrabClient first has pending painting done, then blits from the window into a top-down
 * DIB section and copies that row by row into the bitmap; ShownAt then works on the result.
 */
#include "testsupport/forms_grab_win.h"

#include "forms/gdi_scope_win.h"

#include <cstring>

namespace testsupport {

void GrabClient(HWND Wnd, TBitmap& Shown)
{
    Shown.SetPixelFormat(pf24bit);
    // Emptied first, so that both early returns leave a bitmap of size zero rather than an old
    // picture.
    Shown.SetSize(0, 0);
    UpdateWindow(Wnd);
    RECT r;
    GetClientRect(Wnd, &r);
    if (r.right <= 0 || r.bottom <= 0)
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = r.right;
    // A negative height makes the DIB top-down, so row 0 in memory is the top row.
    info.bmiHeader.biHeight = -r.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    TScopedGetDC dc(Wnd);
    TScopedMemoryDC mem(dc.Handle());
    TScopedGdiObject<HBITMAP> dib = NewDIBSection(dc.Handle(), &info, &bits);
    if (!bits)
        return;
    TScopedSelectObject select(mem.Handle(), dib.Handle());
    BitBlt(mem.Handle(), 0, 0, r.right, r.bottom, dc.Handle(), 0, 0, SRCCOPY);
    // GDI may batch the blit; the bits are read directly below, so it must be finished first.
    GdiFlush();
    Shown.SetSize(r.right, r.bottom);
    // DIB rows are padded to four bytes: a width of 5 gives 15 bytes of pixels and a stride of 16.
    const size_t stride = (static_cast<size_t>(r.right) * 3 + 3) & ~size_t(3);
    for (int32_t y = 0; y < r.bottom; ++y)
        std::memcpy(Shown.ScanLine(y), static_cast<uint8_t*>(bits) + stride * y, static_cast<size_t>(r.right) * 3);
}

// Pixels are stored blue, green, red, while the colour has red in its low byte: bytes 1, 2, 3 give
// 0x010203. X and Y must lie inside the bitmap, as they are not checked.
TColor ShownAt(TBitmap& Shown, int X, int Y)
{
    const auto* p = static_cast<const uint8_t*>(Shown.ScanLine(Y)) + X * 3;
    return static_cast<TColor>(p[2] | p[1] << 8 | p[0] << 16);
}

} // namespace testsupport
