// Scoped GDI handles for the form library and Pictarine (Windows only): every
// device context taken is given back and every selected object put back on
// every path, also when a handler throws.
#pragma once

#include <windows.h>

// A window's (or, for none, the screen's) device context from GetDC, released
// by the destructor.
class TScopedGetDC {
public:
    explicit TScopedGetDC(HWND Wnd) : FWnd(Wnd), FDC(GetDC(Wnd)) {}
    ~TScopedGetDC()
    {
        if (FDC)
            ReleaseDC(FWnd, FDC);
    }
    TScopedGetDC(const TScopedGetDC&) = delete;
    TScopedGetDC& operator=(const TScopedGetDC&) = delete;

    HDC Handle() const { return FDC; } // null when GetDC failed

private:
    HWND FWnd; // not owned
    HDC FDC;   // owned: released here
};

// The device context of a whole window, frame included, from GetWindowDC,
// released by the destructor.
class TScopedGetWindowDC {
public:
    explicit TScopedGetWindowDC(HWND Wnd) : FWnd(Wnd), FDC(GetWindowDC(Wnd)) {}
    ~TScopedGetWindowDC()
    {
        if (FDC)
            ReleaseDC(FWnd, FDC);
    }
    TScopedGetWindowDC(const TScopedGetWindowDC&) = delete;
    TScopedGetWindowDC& operator=(const TScopedGetWindowDC&) = delete;

    HDC Handle() const { return FDC; } // null when GetWindowDC failed

private:
    HWND FWnd; // not owned
    HDC FDC;   // owned: released here
};

// BeginPaint's device context, ended by the destructor: a paint that throws
// still gives the context back and shows the caret again.
class TScopedPaint {
public:
    explicit TScopedPaint(HWND Wnd) : FWnd(Wnd), FDC(BeginPaint(Wnd, &FPaint)) {}
    ~TScopedPaint()
    {
        if (FDC)
            EndPaint(FWnd, &FPaint);
    }
    TScopedPaint(const TScopedPaint&) = delete;
    TScopedPaint& operator=(const TScopedPaint&) = delete;

    HDC Handle() const { return FDC; }

private:
    HWND FWnd;          // not owned
    PAINTSTRUCT FPaint{};
    HDC FDC;            // owned until EndPaint
};

// A memory device context compatible with another (or the screen), deleted by
// the destructor.
class TScopedMemoryDC {
public:
    explicit TScopedMemoryDC(HDC Like) : FDC(CreateCompatibleDC(Like)) {}
    ~TScopedMemoryDC()
    {
        if (FDC)
            DeleteDC(FDC);
    }
    TScopedMemoryDC(const TScopedMemoryDC&) = delete;
    TScopedMemoryDC& operator=(const TScopedMemoryDC&) = delete;

    HDC Handle() const { return FDC; } // null when CreateCompatibleDC failed

private:
    HDC FDC; // owned
};

// Selects an object into a device context; the destructor puts back the one
// it replaced. Declare it after the object and the context it uses, so that it
// ends first: a selected object cannot be deleted.
class TScopedSelectObject {
public:
    TScopedSelectObject(HDC DC, HGDIOBJ Object) : FDC(DC), FOld(DC && Object ? SelectObject(DC, Object) : nullptr) {}
    ~TScopedSelectObject()
    {
        if (FOld && FOld != HGDI_ERROR)
            SelectObject(FDC, FOld);
    }
    TScopedSelectObject(const TScopedSelectObject&) = delete;
    TScopedSelectObject& operator=(const TScopedSelectObject&) = delete;

private:
    HDC FDC;      // not owned
    HGDIOBJ FOld; // the context's own object: not owned
};

// Owns one GDI object (bitmap, brush, palette, font...) and deletes it;
// ownership leaves only through Release.
template <class THandle> class TScopedGdiObject {
public:
    explicit TScopedGdiObject(THandle Handle = nullptr) : FHandle(Handle) {}
    ~TScopedGdiObject() { Reset(); }
    TScopedGdiObject(const TScopedGdiObject&) = delete;
    TScopedGdiObject& operator=(const TScopedGdiObject&) = delete;

    THandle Handle() const { return FHandle; }
    void Reset(THandle Handle = nullptr)
    {
        if (FHandle)
            DeleteObject(FHandle);
        FHandle = Handle;
    }
    THandle Release()
    {
        THandle handle = FHandle;
        FHandle = nullptr;
        return handle;
    }

private:
    THandle FHandle; // owned
};
