// Reading a mask bitmap for ImportMask.
#include "gif/gif_image.h"

#include <vector>

// Turns a GDI mask into one byte per frame pixel, 1 where the mask has any colour, and passes it
// to ImportMask with the frame's width as stride.
bool TGifSubImage::ImportMaskBitmap(HBITMAP Mask)
{
    if (!Mask || IsEmpty())
        return false;
    BITMAP info{};
    // A larger mask is accepted, and its top left part is used.
    if (!GetObjectA(Mask, sizeof info, &info) || info.bmWidth < Width || info.bmHeight < Height)
        return false;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = info.bmWidth;
    bi.bmiHeader.biHeight = -int32_t(info.bmHeight); // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> pixels(size_t(info.bmWidth) * size_t(info.bmHeight));
    HDC dc = GetDC(nullptr);
    const int rows = GetDIBits(dc, Mask, 0, UINT(info.bmHeight), pixels.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    if (rows < Height)
        return false;
    std::vector<uint8_t> values(size_t(Width) * Height);
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x)
            values[size_t(y) * Width + x] = (pixels[size_t(y) * info.bmWidth + x] & 0xFFFFFF) != 0;
    return ImportMask(values.data(), Width);
}
