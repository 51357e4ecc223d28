// Screen pixels into a bitmap, the cursor drawn over them, and the capture
// saved as a bitmap or a JPEG file.
#include "capture/capture_screen_win.h"

#include "capture/capture_rules.h"

#include "browser/definition.h"
#include "formats/jpeg.h"

#include "forms/bitmap.h"
#include "forms/canvas_win.h"
#include "forms/exceptions.h"
#include "forms/gdi_scope_win.h"
#include "forms/sysutils.h"

#include <vector>

namespace {

// The system palette's 256 entries, for a screen that works with a palette.
TScopedGdiObject<HPALETTE> SystemPalette(HDC DC)
{
    std::vector<uint8_t> buf(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * 256);
    auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    GetSystemPaletteEntries(DC, 0, 256, lp->palPalEntry);
    return NewPalette(lp);
}

// The cursor of the thread that owns the window under the pointer: a thread
// reads only the cursor of its own input, so it shares that thread's input
// for the read.
HCURSOR CursorUnderPointer(POINT Pointer)
{
    const HWND under = WindowFromPoint(Pointer);
    const DWORD self = GetCurrentThreadId();
    const DWORD owner = under ? GetWindowThreadProcessId(under, nullptr) : 0;
    const bool attached = owner && owner != self && AttachThreadInput(self, owner, TRUE);
    const HCURSOR cursor = GetCursor();
    if (attached)
        AttachThreadInput(self, owner, FALSE);
    return cursor;
}

// X and Y are in Window's client coordinates (the screen's for 0).
void DrawCursor(HDC DC, HWND Window, int X, int Y)
{
    POINT pointer;
    if (!GetCursorPos(&pointer))
        return;
    const HCURSOR cursor = CursorUnderPointer(pointer);
    if (!cursor)
        return;
    const HICON icon = CopyIcon(cursor);
    if (!icon)
        return;
    if (Window)
        ScreenToClient(Window, &pointer);
    ICONINFO info{};
    if (GetIconInfo(icon, &info)) {
        // The icon's mask and colour bitmaps are the caller's to delete.
        TScopedGdiObject<HBITMAP> mask(info.hbmMask), colour(info.hbmColor);
        DrawIcon(DC, pointer.x - X - static_cast<int>(info.xHotspot), pointer.y - Y - static_cast<int>(info.yHotspot),
                 icon);
    }
    DestroyIcon(icon);
}

} // namespace

void CaptureScreenArea(HWND Window, int X, int Y, TBitmap& Bitmap, bool IncludeCursor, int Width, int Height)
{
    TScopedGetDC source(Window);
    if (!source.Handle())
        throw EOutOfResources();
    if (GetDeviceCaps(source.Handle(), RASTERCAPS) & RC_PALETTE) {
        Bitmap.SetPixelFormat(pf8bit);
        Bitmap.SetPalette(SystemPalette(source.Handle()).Release());
    } else {
        Bitmap.SetPixelFormat(pf24bit);
    }
    if (Width != 0 && Height != 0)
        Bitmap.SetSize(Width, Height);
    const HDC target = Bitmap.Canvas()->Handle();
    BitBlt(target, 0, 0, Bitmap.Width(), Bitmap.Height(), source.Handle(), X, Y, SRCCOPY);
    if (IncludeCursor)
        DrawCursor(target, Window, X, Y);
    GdiFlush();
}

std::string SaveCapture(TBitmap& Bitmap, const std::string& Extension, int Quality)
{
    const std::string name = CaptureFileName(Definition::CapturesDir, GetTickCount(), Extension);
    if (SameText(Extension, ".bmp")) {
        Bitmap.SaveToFile(name);
    } else {
        TJpegPicture picture;
        picture.CompressionQuality = static_cast<uint8_t>(Quality < 1 ? 1 : Quality > 100 ? 100 : Quality);
        picture.Assign(&Bitmap);
        picture.Compress();
        picture.SaveToFile(name);
    }
    return name;
}

std::string CaptureDesktop(bool IncludeCursor, const std::string& Extension, int Quality)
{
    TBitmap bitmap;
    CaptureScreenArea(nullptr, 0, 0, bitmap, IncludeCursor, GetSystemMetrics(SM_CXSCREEN),
                      GetSystemMetrics(SM_CYSCREEN));
    return SaveCapture(bitmap, Extension, Quality);
}

std::string CaptureActiveWindow(bool IncludeCursor, bool ClientArea, const std::string& Extension, int Quality)
{
    const HWND window = GetForegroundWindow();
    RECT r{};
    const bool found = window && (ClientArea ? GetClientRect(window, &r) : GetWindowRect(window, &r));
    if (!found)
        throw Exception("There is no active window to capture");
    if (r.right <= r.left || r.bottom <= r.top)
        throw Exception("The active window has no area to capture");
    TBitmap bitmap;
    // The window's own rectangle is read from the screen; its client area
    // from the window itself.
    CaptureScreenArea(ClientArea ? window : nullptr, r.left, r.top, bitmap, IncludeCursor, r.right - r.left,
                      r.bottom - r.top);
    return SaveCapture(bitmap, Extension, Quality);
}
