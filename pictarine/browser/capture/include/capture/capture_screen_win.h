// Copying screen pixels into a bitmap and saving a capture into the Captures
// folder, on the user-interface thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

class TBitmap;

// Copies the rectangle (X, Y, Width, Height) of Window's device context
// (Window 0: the whole screen) into Bitmap at (0, 0); Bitmap is sized so when
// both Width and Height are non-zero. With IncludeCursor the current cursor is
// drawn at the pointer, its hot spot on the pointer's pixel.
void CaptureScreenArea(HWND Window, int X, int Y, TBitmap& Bitmap, bool IncludeCursor, int Width, int Height);

// Writes Bitmap into Definition::CapturesDir named by the tick count: a BMP
// file when Extension is ".bmp" in any case, otherwise a JPEG file of
// Quality (1..100). Returns the file's path; a failed write raises the file
// error.
std::string SaveCapture(TBitmap& Bitmap, const std::string& Extension, int Quality);

// The whole screen, saved; returns the file's path.
std::string CaptureDesktop(bool IncludeCursor, const std::string& Extension, int Quality);
// The foreground window (its client area with ClientArea), saved; returns the
// file's path. Without a foreground window, or for an empty one, raises an
// error and writes nothing.
std::string CaptureActiveWindow(bool IncludeCursor, bool ClientArea, const std::string& Extension, int Quality);
