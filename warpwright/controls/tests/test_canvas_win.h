// A 32-bit memory canvas the controls draw into, read back pixel by pixel.
#pragma once

#include <windows.h>

// Gives drawing code a device context backed by an in-memory 32-bit bitmap and reads single pixels
// back; the destructor first puts the old bitmap back, because GDI does not delete one that is
// still selected.
class Canvas {
public:
    Canvas(int w, int h)
    {
        BITMAPINFO info{};
        // The negative height stores the rows top-down, with row 0 first.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        memoryDc = ::CreateCompatibleDC(nullptr);
        oldBitmap = ::SelectObject(memoryDc, bitmap);
    }
    ~Canvas()
    {
        ::SelectObject(memoryDc, oldBitmap);
        ::DeleteDC(memoryDc);
        ::DeleteObject(bitmap);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return memoryDc; }
    COLORREF at(int x, int y) const { return ::GetPixel(memoryDc, x, y); }

private:
    HBITMAP bitmap = nullptr;
    HDC memoryDc = nullptr;
    HGDIOBJ oldBitmap = nullptr;
};
