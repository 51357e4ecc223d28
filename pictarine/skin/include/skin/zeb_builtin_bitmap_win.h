// The built-in looks' bitmaps, read from the program's own resources (RCDATA
// BMP files named as the table says).
// Windows only: a test program links the resources it asks for.
#pragma once

#include "skin/zeb_style_table.h"

#include "forms/bitmap.h"

#include <string>

// When element Index of Style is a bitmap, loads its resource into Bitmap;
// does nothing without a bitmap, for other kinds and outside the table.
// Raises EResNotFound when the program lacks the resource.
void LoadBuiltInBitmap(TzebUIStyle Style, int Index, TBitmap* Bitmap);
// With FrameCount 0 the whole bitmap, otherwise frame FrameIndex (1-based)
// of FrameCount equal frames side by side (ExtractFrame's rules).
void GetBuiltInBitmap(TzebUIStyle Style, int Index, TBitmap* Bitmap, int FrameIndex, int FrameCount);
// A skin bitmap resource by name, or frame FrameIndex of FrameCount of it
// (FrameCount 0: whole); the extra bitmaps outside the table come this way.
void GetSkinBitmap(const std::string& Name, TBitmap& Bitmap, int FrameIndex = 0, int FrameCount = 0);
