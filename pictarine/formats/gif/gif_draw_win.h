// Drawing GIF frames on canvases (Windows only): a frame at its place in the
// logical screen, stretched or tiled, with its transparency mask.
#pragma once

#ifdef _WIN32
#include <windows.h>

// Target pixels under mask bits 1 stay; the others receive the stretched
// source. Equal sizes use one MaskBlt unless UseMaskBlt is false; otherwise
// the mask is combined by AND and OR blits. Raises EOutOfResources when a
// device context or bitmap cannot be made.
void MaskedStretchBlt(HDC DstDC, int DstX, int DstY, int DstW, int DstH, HDC SrcDC, int SrcX, int SrcY, int SrcW,
                      int SrcH, HDC MaskDC, int MaskX, int MaskY, bool UseMaskBlt = true);
#endif
