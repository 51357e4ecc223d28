// Scoped GDI handles for the form library and Pictarine (Windows only): every
// device context taken is given back and every selected object put back on
// every path, also when a handler throws.
//
// The holders here keep a live count of what they own, by kind. The form
// library and the skin make and free device contexts, GDI objects and image
// lists only through them (a source check keeps it so), so a count that
// grows across repeated drawing shows a leak; the system's own count
// (GetGuiResources) reads 0 under Wine.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <array>

enum class TGdiKind { gkDC, gkBitmap, gkBrush, gkPen, gkFont, gkRegion, gkPalette, gkImageList };
constexpr int kGdiKindCount = 8;

// What the holders own now, per kind.
using TGdiCounts = std::array<long, kGdiKindCount>;
TGdiCounts GdiLiveCounts();
// The holders' bookkeeping.
void GdiCountMade(TGdiKind Kind);
void GdiCountGone(TGdiKind Kind);
// The kind of a GDI object, found from the object itself; false for a handle
// that is none of the counted kinds.
bool GdiKindOf(HGDIOBJ Object, TGdiKind& Kind);

// A window's (or, for none, the screen's) device context from GetDC, released
// by the destructor.
class TScopedGetDC {
public:
    explicit TScopedGetDC(HWND Wnd) : FWnd(Wnd), FDC(GetDC(Wnd))
    {
        if (FDC)
            GdiCountMade(TGdiKind::gkDC);
    }
    ~TScopedGetDC()
    {
        if (FDC) {
            ReleaseDC(FWnd, FDC);
            GdiCountGone(TGdiKind::gkDC);
        }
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
    explicit TScopedGetWindowDC(HWND Wnd) : FWnd(Wnd), FDC(GetWindowDC(Wnd))
    {
        if (FDC)
            GdiCountMade(TGdiKind::gkDC);
    }
    ~TScopedGetWindowDC()
    {
        if (FDC) {
            ReleaseDC(FWnd, FDC);
            GdiCountGone(TGdiKind::gkDC);
        }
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
    explicit TScopedPaint(HWND Wnd) : FWnd(Wnd), FDC(BeginPaint(Wnd, &FPaint))
    {
        if (FDC)
            GdiCountMade(TGdiKind::gkDC);
    }
    ~TScopedPaint()
    {
        if (FDC) {
            EndPaint(FWnd, &FPaint);
            GdiCountGone(TGdiKind::gkDC);
        }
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
    explicit TScopedMemoryDC(HDC Like) : FDC(CreateCompatibleDC(Like))
    {
        if (FDC)
            GdiCountMade(TGdiKind::gkDC);
    }
    ~TScopedMemoryDC()
    {
        if (FDC) {
            DeleteDC(FDC);
            GdiCountGone(TGdiKind::gkDC);
        }
    }
    TScopedMemoryDC(const TScopedMemoryDC&) = delete;
    TScopedMemoryDC& operator=(const TScopedMemoryDC&) = delete;

    HDC Handle() const { return FDC; } // null when CreateCompatibleDC failed

private:
    HDC FDC; // owned
};

// A device context of a device such as a printer, from CreateDC, deleted by
// the destructor.
class TScopedDeviceDC {
public:
    TScopedDeviceDC(const char* Device, const DEVMODEA* Mode) : FDC(CreateDCA(nullptr, Device, nullptr, Mode))
    {
        if (FDC)
            GdiCountMade(TGdiKind::gkDC);
    }
    ~TScopedDeviceDC()
    {
        if (FDC) {
            DeleteDC(FDC);
            GdiCountGone(TGdiKind::gkDC);
        }
    }
    TScopedDeviceDC(const TScopedDeviceDC&) = delete;
    TScopedDeviceDC& operator=(const TScopedDeviceDC&) = delete;

    HDC Handle() const { return FDC; } // null when CreateDC failed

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

// Owns one GDI object (bitmap, brush, palette, font, pen, region) and deletes
// it; ownership leaves only through Release (to the system, such as the
// clipboard or a window region) or a move.
template <class THandle> class TScopedGdiObject {
public:
    explicit TScopedGdiObject(THandle Handle = nullptr) { Reset(Handle); }
    ~TScopedGdiObject() { Reset(); }
    TScopedGdiObject(const TScopedGdiObject&) = delete;
    TScopedGdiObject& operator=(const TScopedGdiObject&) = delete;
    TScopedGdiObject(TScopedGdiObject&& Other) noexcept
        : FHandle(Other.FHandle), FKind(Other.FKind), FCounted(Other.FCounted)
    {
        Other.FHandle = nullptr;
        Other.FCounted = false;
    }
    TScopedGdiObject& operator=(TScopedGdiObject&& Other) noexcept
    {
        if (this != &Other) {
            Reset();
            FHandle = Other.FHandle;
            FKind = Other.FKind;
            FCounted = Other.FCounted;
            Other.FHandle = nullptr;
            Other.FCounted = false;
        }
        return *this;
    }

    THandle Handle() const { return FHandle; }
    void Reset(THandle Handle = nullptr)
    {
        if (FHandle) {
            DeleteObject(FHandle);
            Forget();
        }
        FHandle = Handle;
        FCounted = FHandle && GdiKindOf(FHandle, FKind);
        if (FCounted)
            GdiCountMade(FKind);
    }
    THandle Release()
    {
        THandle handle = FHandle;
        Forget();
        FHandle = nullptr;
        return handle;
    }

private:
    void Forget()
    {
        if (FCounted)
            GdiCountGone(FKind);
        FCounted = false;
    }
    THandle FHandle = nullptr; // owned
    TGdiKind FKind = TGdiKind::gkBitmap;
    bool FCounted = false;
};

// The makers of GDI objects, each handing its object to a holder.
inline TScopedGdiObject<HBRUSH> NewSolidBrush(COLORREF Color)
{
    return TScopedGdiObject<HBRUSH>(CreateSolidBrush(Color));
}
// A brush that repeats Pattern (a bitmap the brush copies).
inline TScopedGdiObject<HBRUSH> NewPatternBrush(HBITMAP Pattern)
{
    return TScopedGdiObject<HBRUSH>(CreatePatternBrush(Pattern));
}
inline TScopedGdiObject<HPEN> NewPen(int Style, int Width, COLORREF Color)
{
    return TScopedGdiObject<HPEN>(CreatePen(Style, Width, Color));
}
inline TScopedGdiObject<HFONT> NewFont(const LOGFONTW& Font)
{
    return TScopedGdiObject<HFONT>(CreateFontIndirectW(&Font));
}
inline TScopedGdiObject<HBITMAP> NewCompatibleBitmap(HDC DC, int Width, int Height)
{
    return TScopedGdiObject<HBITMAP>(CreateCompatibleBitmap(DC, Width, Height));
}
// Bits: word-aligned rows, set bits white.
inline TScopedGdiObject<HBITMAP> NewMonochromeBitmap(int Width, int Height, const void* Bits)
{
    return TScopedGdiObject<HBITMAP>(CreateBitmap(Width, Height, 1, 1, Bits));
}
inline TScopedGdiObject<HBITMAP> NewDIBSection(HDC DC, const BITMAPINFO* Info, void** Bits)
{
    return TScopedGdiObject<HBITMAP>(CreateDIBSection(DC, Info, DIB_RGB_COLORS, Bits, nullptr, 0));
}
inline TScopedGdiObject<HPALETTE> NewPalette(const LOGPALETTE* Palette)
{
    return TScopedGdiObject<HPALETTE>(CreatePalette(Palette));
}
inline TScopedGdiObject<HRGN> NewRectRegion(int Left, int Top, int Right, int Bottom)
{
    return TScopedGdiObject<HRGN>(CreateRectRgn(Left, Top, Right, Bottom));
}
inline TScopedGdiObject<HRGN> NewRoundRectRegion(int Left, int Top, int Right, int Bottom, int Width, int Height)
{
    return TScopedGdiObject<HRGN>(CreateRoundRectRgn(Left, Top, Right, Bottom, Width, Height));
}

// The two bitmaps that GetIconInfo makes for an icon, deleted by the
// destructor.
class TScopedIconInfo {
public:
    explicit TScopedIconInfo(HICON Icon)
    {
        FValid = GetIconInfo(Icon, &FInfo) != FALSE;
        if (FValid) {
            FMask.Reset(FInfo.hbmMask);
            FColor.Reset(FInfo.hbmColor);
        }
    }
    TScopedIconInfo(const TScopedIconInfo&) = delete;
    TScopedIconInfo& operator=(const TScopedIconInfo&) = delete;

    bool Valid() const { return FValid; }
    const ICONINFO& Info() const { return FInfo; }

private:
    ICONINFO FInfo{};
    bool FValid = false;
    TScopedGdiObject<HBITMAP> FMask;  // owned
    TScopedGdiObject<HBITMAP> FColor; // owned; none for a monochrome icon
};

// Owns an image list (comctl32) and destroys it.
class TScopedImageList {
public:
    TScopedImageList() = default;
    ~TScopedImageList() { Reset(); }
    TScopedImageList(const TScopedImageList&) = delete;
    TScopedImageList& operator=(const TScopedImageList&) = delete;

    HIMAGELIST Handle() const { return FHandle; }
    // A new list of Width x Height images in place of the old one; false
    // when the list could not be made.
    bool Create(int Width, int Height, UINT Flags, int Initial, int Grow)
    {
        Reset();
        FHandle = ImageList_Create(Width, Height, Flags, Initial, Grow);
        if (FHandle)
            GdiCountMade(TGdiKind::gkImageList);
        return FHandle != nullptr;
    }
    void Reset()
    {
        if (FHandle) {
            ImageList_Destroy(FHandle);
            GdiCountGone(TGdiKind::gkImageList);
            FHandle = nullptr;
        }
    }

private:
    HIMAGELIST FHandle = nullptr; // owned
};
