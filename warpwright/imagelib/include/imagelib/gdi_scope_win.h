// Scoped GDI handles for the raster library and Warpwright's drawing (Windows
// only): every device context taken is given back, every selected object and
// saved state put back, and every object made deleted, on every path.
#pragma once

#include <windows.h>

// A window's (or, for none, the screen's) device context from GetDC, released
// by the destructor.
class CScopedGetDC {
public:
    explicit CScopedGetDC(HWND window = nullptr) : wnd(window), hdc(GetDC(window)) {}
    ~CScopedGetDC()
    {
        if (hdc)
            ReleaseDC(wnd, hdc);
    }
    CScopedGetDC(const CScopedGetDC&) = delete;
    CScopedGetDC& operator=(const CScopedGetDC&) = delete;

    HDC get() const { return hdc; } // null when GetDC failed

private:
    HWND wnd; // not owned
    HDC hdc;  // owned: released here
};

// A memory device context compatible with another (or the screen), deleted by
// the destructor.
class CScopedMemoryDC {
public:
    explicit CScopedMemoryDC(HDC like) : hdc(CreateCompatibleDC(like)) {}
    ~CScopedMemoryDC()
    {
        if (hdc)
            DeleteDC(hdc);
    }
    CScopedMemoryDC(const CScopedMemoryDC&) = delete;
    CScopedMemoryDC& operator=(const CScopedMemoryDC&) = delete;

    HDC get() const { return hdc; } // null when CreateCompatibleDC failed

private:
    HDC hdc; // owned
};

// Selects an object into a device context; the destructor puts back the one
// it replaced. Declare it after the object and the context it uses, so that it
// ends first: a selected object cannot be deleted.
class CScopedSelectObject {
public:
    CScopedSelectObject(HDC dc, HGDIOBJ object) : hdc(dc), old(dc && object ? SelectObject(dc, object) : nullptr)
    {
    }
    ~CScopedSelectObject()
    {
        if (old && old != HGDI_ERROR)
            SelectObject(hdc, old);
    }
    CScopedSelectObject(const CScopedSelectObject&) = delete;
    CScopedSelectObject& operator=(const CScopedSelectObject&) = delete;

private:
    HDC hdc;     // not owned
    HGDIOBJ old; // the context's own object: not owned
};

// Selects a logical palette (palettes go through SelectPalette, not
// SelectObject) and puts the old one back in the destructor.
class CScopedSelectPalette {
public:
    CScopedSelectPalette(HDC dc, HPALETTE palette)
        : hdc(dc), old(dc && palette ? SelectPalette(dc, palette, FALSE) : nullptr)
    {
    }
    ~CScopedSelectPalette()
    {
        if (old)
            SelectPalette(hdc, old, FALSE);
    }
    CScopedSelectPalette(const CScopedSelectPalette&) = delete;
    CScopedSelectPalette& operator=(const CScopedSelectPalette&) = delete;

private:
    HDC hdc;      // not owned
    HPALETTE old; // the context's own palette: not owned
};

// Saves a device context's state (clipping, modes, colours) and restores it.
class CScopedSaveDC {
public:
    explicit CScopedSaveDC(HDC dc) : hdc(dc), saved(SaveDC(dc)) {}
    ~CScopedSaveDC()
    {
        if (saved)
            RestoreDC(hdc, saved);
    }
    CScopedSaveDC(const CScopedSaveDC&) = delete;
    CScopedSaveDC& operator=(const CScopedSaveDC&) = delete;

private:
    HDC hdc; // not owned
    int saved;
};

// Owns one GDI object (bitmap, brush, palette, font...) and deletes it;
// ownership leaves only through release().
template <class Handle> class CScopedGdiObject {
public:
    explicit CScopedGdiObject(Handle owned = nullptr) : handle(owned) {}
    ~CScopedGdiObject() { reset(); }
    CScopedGdiObject(const CScopedGdiObject&) = delete;
    CScopedGdiObject& operator=(const CScopedGdiObject&) = delete;

    Handle get() const { return handle; }
    void reset(Handle owned = nullptr)
    {
        if (handle)
            DeleteObject(handle);
        handle = owned;
    }
    Handle release()
    {
        Handle released = handle;
        handle = nullptr;
        return released;
    }

private:
    Handle handle; // owned
};

// An off-screen surface: a memory device context with a bitmap of its own
// selected. The bitmap leaves the context before either is deleted.
class CScopedBitmapDC {
public:
    CScopedBitmapDC(HDC like, HBITMAP surface) : bitmap(surface), dc(like), selected(dc.get(), surface) {}

    HDC get() const { return dc.get(); }
    bool ok() const { return dc.get() && bitmap.get(); }

private:
    CScopedGdiObject<HBITMAP> bitmap;
    CScopedMemoryDC dc;
    CScopedSelectObject selected;
};
