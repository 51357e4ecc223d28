// Scoped GDI handles for the raster library and Warpwright's drawing (Windows
// only): every device context taken is given back, every selected object and
// saved state put back, and every object made deleted, on every path.
#pragma once

#include <windows.h>

// A window's (or, for none, the screen's) device context from GetDC, released
// by the destructor.
class CScopedGetDC {
public:
    explicit CScopedGetDC(HWND wnd = nullptr) : wnd_(wnd), hdc_(GetDC(wnd)) {}
    ~CScopedGetDC()
    {
        if (hdc_)
            ReleaseDC(wnd_, hdc_);
    }
    CScopedGetDC(const CScopedGetDC&) = delete;
    CScopedGetDC& operator=(const CScopedGetDC&) = delete;

    HDC get() const { return hdc_; } // null when GetDC failed

private:
    HWND wnd_; // not owned
    HDC hdc_;  // owned: released here
};

// A memory device context compatible with another (or the screen), deleted by
// the destructor.
class CScopedMemoryDC {
public:
    explicit CScopedMemoryDC(HDC like) : hdc_(CreateCompatibleDC(like)) {}
    ~CScopedMemoryDC()
    {
        if (hdc_)
            DeleteDC(hdc_);
    }
    CScopedMemoryDC(const CScopedMemoryDC&) = delete;
    CScopedMemoryDC& operator=(const CScopedMemoryDC&) = delete;

    HDC get() const { return hdc_; } // null when CreateCompatibleDC failed

private:
    HDC hdc_; // owned
};

// Selects an object into a device context; the destructor puts back the one
// it replaced. Declare it after the object and the context it uses, so that it
// ends first: a selected object cannot be deleted.
class CScopedSelectObject {
public:
    CScopedSelectObject(HDC hdc, HGDIOBJ object) : hdc_(hdc), old_(hdc && object ? SelectObject(hdc, object) : nullptr)
    {
    }
    ~CScopedSelectObject()
    {
        if (old_ && old_ != HGDI_ERROR)
            SelectObject(hdc_, old_);
    }
    CScopedSelectObject(const CScopedSelectObject&) = delete;
    CScopedSelectObject& operator=(const CScopedSelectObject&) = delete;

private:
    HDC hdc_;     // not owned
    HGDIOBJ old_; // the context's own object: not owned
};

// Selects a logical palette (palettes go through SelectPalette, not
// SelectObject) and puts the old one back in the destructor.
class CScopedSelectPalette {
public:
    CScopedSelectPalette(HDC hdc, HPALETTE palette)
        : hdc_(hdc), old_(hdc && palette ? SelectPalette(hdc, palette, FALSE) : nullptr)
    {
    }
    ~CScopedSelectPalette()
    {
        if (old_)
            SelectPalette(hdc_, old_, FALSE);
    }
    CScopedSelectPalette(const CScopedSelectPalette&) = delete;
    CScopedSelectPalette& operator=(const CScopedSelectPalette&) = delete;

private:
    HDC hdc_;      // not owned
    HPALETTE old_; // the context's own palette: not owned
};

// Saves a device context's state (clipping, modes, colours) and restores it.
class CScopedSaveDC {
public:
    explicit CScopedSaveDC(HDC hdc) : hdc_(hdc), saved_(SaveDC(hdc)) {}
    ~CScopedSaveDC()
    {
        if (saved_)
            RestoreDC(hdc_, saved_);
    }
    CScopedSaveDC(const CScopedSaveDC&) = delete;
    CScopedSaveDC& operator=(const CScopedSaveDC&) = delete;

private:
    HDC hdc_; // not owned
    int saved_;
};

// Owns one GDI object (bitmap, brush, palette, font...) and deletes it;
// ownership leaves only through release().
template <class Handle> class CScopedGdiObject {
public:
    explicit CScopedGdiObject(Handle handle = nullptr) : handle_(handle) {}
    ~CScopedGdiObject() { reset(); }
    CScopedGdiObject(const CScopedGdiObject&) = delete;
    CScopedGdiObject& operator=(const CScopedGdiObject&) = delete;

    Handle get() const { return handle_; }
    void reset(Handle handle = nullptr)
    {
        if (handle_)
            DeleteObject(handle_);
        handle_ = handle;
    }
    Handle release()
    {
        Handle handle = handle_;
        handle_ = nullptr;
        return handle;
    }

private:
    Handle handle_; // owned
};

// An off-screen surface: a memory device context with a bitmap of its own
// selected. The bitmap leaves the context before either is deleted.
class CScopedBitmapDC {
public:
    CScopedBitmapDC(HDC like, HBITMAP bitmap) : bitmap_(bitmap), dc_(like), selected_(dc_.get(), bitmap) {}

    HDC get() const { return dc_.get(); }
    bool ok() const { return dc_.get() && bitmap_.get(); }

private:
    CScopedGdiObject<HBITMAP> bitmap_;
    CScopedMemoryDC dc_;
    CScopedSelectObject selected_;
};
