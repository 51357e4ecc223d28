// Drawing frames and pictures on canvases, with the transparency mask.
#include "gif_draw_win.h"

#include "gif/gif_image.h"
#include "gif/gif_picture.h"

#include "forms/bitmap.h"
#include "forms/canvas_win.h"
#include "forms/gdi_scope_win.h"

namespace {

// Draws a frame on a canvas, scaled or tiled, and leaves the target visible where the frame's mask
// is 1. Draw scales the frame's place within the picture to the given rectangle, DrawIntoRect
// chooses between plain and masked output, and MaskedStretchBlt combines source, mask and target.
// Failure to get a drawing resource for the masked path is raised as an exception.
[[noreturn]] void RaiseResources()
{
    // Read first, before another system call can replace the code.
    const DWORD code = GetLastError();
    char text[256] = {};
    if (code && FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                               sizeof text, nullptr))
        throw EOutOfResources(text);
    throw EOutOfResources();
}

constexpr DWORD kDestinationKept = 0x00AA0029; // D: the target as it is
constexpr DWORD kSourceAndNotMask = 0x00220326; // DSna

} // namespace

void MaskedStretchBlt(HDC DstDC, int DstX, int DstY, int DstW, int DstH, HDC SrcDC, int SrcX, int SrcY, int SrcW,
                      int SrcH, HDC MaskDC, int MaskX, int MaskY, bool UseMaskBlt)
{
    // MaskBlt cannot stretch, so it is tried at equal sizes only; if it fails, the slower route
    // below still does the job.
    if (UseMaskBlt && DstW == SrcW && DstH == SrcH) {
        auto mask = static_cast<HBITMAP>(GetCurrentObject(MaskDC, OBJ_BITMAP));
        if (MaskBlt(DstDC, DstX, DstY, DstW, DstH, SrcDC, SrcX, SrcY, mask, MaskX, MaskY,
                    MAKEROP4(kDestinationKept, SRCCOPY)))
            return;
    }
    // The source where the mask is 0 and black where it is 1, in a memory
    // bitmap of the target's format (so that AND and OR work on colours, not
    // on palette indices); the target ANDed with the mask (white keeps,
    // black clears), then ORed with that bitmap.
    TScopedMemoryDC memory(DstDC);
    if (!memory.Handle())
        RaiseResources();
    TScopedGdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(DstDC, SrcW, SrcH));
    if (!bitmap.Handle())
        RaiseResources();
    TScopedSelectObject selected(memory.Handle(), bitmap.Handle());
    // The memory bitmap takes the source's palette so that colours match on palette devices.
    HPALETTE palette = static_cast<HPALETTE>(GetCurrentObject(SrcDC, OBJ_PAL));
    if (!palette)
        palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    HPALETTE oldPalette = SelectPalette(memory.Handle(), palette, FALSE);
    BitBlt(memory.Handle(), 0, 0, SrcW, SrcH, SrcDC, SrcX, SrcY, SRCCOPY);
    // A monochrome mask takes the text colour for 0 and the background colour for 1 when copied to
    // a colour bitmap, so these must be black and white for the bit operations to work.
    SetTextColor(memory.Handle(), RGB(0, 0, 0));
    SetBkColor(memory.Handle(), RGB(255, 255, 255));
    BitBlt(memory.Handle(), 0, 0, SrcW, SrcH, MaskDC, MaskX, MaskY, kSourceAndNotMask);
    const COLORREF oldText = SetTextColor(DstDC, RGB(0, 0, 0));
    const COLORREF oldBack = SetBkColor(DstDC, RGB(255, 255, 255));
    // Where the mask is 1, the target ANDed with white stays and ORing black changes nothing;
    // where it is 0, the target turns black and the OR puts the source there. The AND has to come
    // first.
    StretchBlt(DstDC, DstX, DstY, DstW, DstH, MaskDC, MaskX, MaskY, SrcW, SrcH, SRCAND);
    StretchBlt(DstDC, DstX, DstY, DstW, DstH, memory.Handle(), 0, 0, SrcW, SrcH, SRCPAINT);
    SetTextColor(DstDC, oldText);
    SetBkColor(DstDC, oldBack);
    // The borrowed palette is deselected before the memory DC goes away.
    if (oldPalette)
        SelectPalette(memory.Handle(), oldPalette, FALSE);
}

void TGifSubImage::Draw(TCanvas& Canvas, const TRect& Rect, bool DoTransparent, bool DoTile)
{
    if (DoTile || !FImage || FImage->Width() == 0 || FImage->Height() == 0) {
        DrawIntoRect(Canvas, Rect, DoTransparent, DoTile);
        return;
    }
    const int32_t w = Rect.Width(), h = Rect.Height();
    const int32_t sw = FImage->Width(), sh = FImage->Height();
    // Both edges are scaled from the picture's origin, so frames that touch still touch after
    // rounding. For a picture 100 wide drawn 50 wide, a frame at 20 with width 30 covers 10 to 25.
    const TRect r{Rect.Left + MulDiv(Left, w, sw), Rect.Top + MulDiv(Top, h, sh), Rect.Left + MulDiv(Left + Width, w, sw),
                  Rect.Top + MulDiv(Top + Height, h, sh)};
    DrawIntoRect(Canvas, r, DoTransparent, DoTile);
}

void TGifSubImage::DrawIntoRect(TCanvas& Canvas, const TRect& Rect, bool DoTransparent, bool DoTile)
{
    TBitmap* bitmap = GetBitmap();
    if (bitmap->Empty())
        return;
    // Tiles repeat at the picture's size, not the frame's, so a small frame keeps its place within
    // each repeat.
    const int32_t sw = FImage && FImage->Width() ? FImage->Width() : Width;
    const int32_t sh = FImage && FImage->Height() ? FImage->Height() : Height;
    HBITMAP mask = DoTransparent && FTransparent ? Mask() : nullptr;
    if (mask) {
        TScopedMemoryDC maskDC(Canvas.Handle());
        if (!maskDC.Handle())
            RaiseResources();
        TScopedSelectObject selected(maskDC.Handle(), mask);
        HDC src = bitmap->Canvas()->Handle();
        if (DoTile) {
            // Each tile that starts inside Rect is drawn whole, so the last ones can reach past
            // its right and bottom edges.
            for (int32_t x = Rect.Left + Left; x < Rect.Right; x += sw)
                for (int32_t y = Rect.Top + Top; y < Rect.Bottom; y += sh)
                    MaskedStretchBlt(Canvas.Handle(), x, y, Width, Height, src, 0, 0, Width, Height, maskDC.Handle(),
                                     0, 0);
        } else {
            // Left and Top are not added here: without tiling, Rect is already the frame's own
            // target.
            MaskedStretchBlt(Canvas.Handle(), Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), src, 0, 0, Width,
                             Height, maskDC.Handle(), 0, 0);
        }
        return;
    }
    if (DoTile) {
        for (int32_t x = Rect.Left + Left; x < Rect.Right; x += sw)
            for (int32_t y = Rect.Top + Top; y < Rect.Bottom; y += sh)
                Canvas.StretchDraw(TRect{x, y, x + Width, y + Height}, bitmap);
    } else {
        Canvas.StretchDraw(Rect, bitmap);
    }
}
