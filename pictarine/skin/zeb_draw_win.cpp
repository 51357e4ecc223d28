// The drawing helpers on GDI. Masked pieces go through GdiTransparentBlt,
// which stretches and keys in one step with nearest-pixel stretching, so the
// key colour survives the stretch exactly.
#include "skin/zeb_draw_win.h"

#include "skin/zeb_frames.h"
#include "skin/zeb_style_table.h"

#include "forms/application_win.h"
#include "forms/gdi_scope_win.h"

#include "zeb_window_dc_win.h"

#include <windows.h>

// Draws skin bitmaps, tiles and control borders with GDI, and answers a few questions about
// placement and activity. The nine-part and three-part helpers let the geometry functions cut the
// bitmap into source and target pairs, then send them one by one through DrawBitmapPiece, which
// masks or copies. An empty source, target or bitmap draws nothing.
void DrawBitmapPiece(TCanvas& Canvas, TBitmap& Bitmap, const TRect& S, const TRect& T, bool Masked, TColor Key)
{
    if (S.IsEmpty() || T.IsEmpty() || Bitmap.Empty())
        return;
    HDC dst = Canvas.Handle();
    HDC src = Bitmap.Canvas()->Handle();
    if (Masked) {
        GdiTransparentBlt(dst, T.Left, T.Top, T.Width(), T.Height(), src, S.Left, S.Top, S.Width(), S.Height(),
                          static_cast<UINT>(Key));
        return;
    }
    // COLORONCOLOR drops rows and columns instead of blending them, so no new colours appear. The
    // old mode is put back because the device context belongs to the canvas and serves later
    // drawing.
    const int oldMode = SetStretchBltMode(dst, COLORONCOLOR);
    StretchBlt(dst, T.Left, T.Top, T.Width(), T.Height(), src, S.Left, S.Top, S.Width(), S.Height(), SRCCOPY);
    SetStretchBltMode(dst, oldMode);
}

void DrawNinePart(TBitmap& Bitmap, TCanvas& Canvas, const TRect& R, bool Transparent)
{
    // The order of the pieces counts: the bottom edge comes last and overlaps its neighbours by a
    // pixel. Transparent affects the four corners only; the stretched pieces are masked either
    // way.
    for (const TzebPiece& p : NinePartPieces(Bitmap.Width(), Bitmap.Height(), R, Transparent))
        DrawBitmapPiece(Canvas, Bitmap, p.Source, p.Target, p.Masked, kzebKeyColor);
}

void DrawThreePart(TBitmap& Bitmap, TCanvas& Canvas, const TRect& R, bool CornerKey)
{
    // The key matters only for the two ends, since the middle is copied unmasked. A bitmap 30 wide
    // drawn into 0 to 100 puts ends of 10 at both sides and stretches the middle third over 10 to
    // 90.
    const TColor key = CornerKey ? BitmapPixel(Bitmap, 0, 0) : kzebKeyColor;
    for (const TzebPiece& p : ThreePartPieces(Bitmap.Width(), Bitmap.Height(), R))
        DrawBitmapPiece(Canvas, Bitmap, p.Source, p.Target, p.Masked, key);
}

void TileDraw(TCanvas& Canvas, TBitmap& Picture, const TRect& R)
{
    const int32_t w = Picture.Width(), h = Picture.Height();
    // The count includes one spare picture each way: an R 25 wide and a picture 10 wide give (35 +
    // 9) / 10 = 4 columns.
    const TzebTiles tiles = TileCount(w, h, R);
    for (int32_t row = 0; row < tiles.Rows; ++row)
        for (int32_t column = 0; column < tiles.Columns; ++column)
            Canvas.Draw(column * w, row * h, &Picture);
}

void GetWorkArea(TRect& R)
{
    // Zeroed first, so a failing call yields an empty rectangle.
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    R = Rect(area.left, area.top, area.right, area.bottom);
}

void SetControlPos(TControl* Control, const TPoint& P)
{
    Control->SetBounds(P.X, P.Y, Control->Width(), Control->Height());
}

void SetControlBounds(TControl* Control, const TRect& R)
{
    Control->SetBounds(R.Left, R.Top, R.Width(), R.Height());
}

void DrawControlBorder(TControl* Control, TColor BorderColor, TColor InnerColor, bool DrawInner)
{
    HWND wnd = Control->Handle();
    if (!wnd)
        return;
    RECT screen{};
    GetWindowRect(wnd, &screen);
    TScopedWindowDC dc(wnd);
    if (!dc.Handle())
        return;
    // A window device context starts at the window's own top left corner, so the screen rectangle
    // is shifted to 0, 0. A 100 x 20 control gets its inner frame from 1, 1 to 99, 19.
    RECT r{0, 0, screen.right - screen.left, screen.bottom - screen.top};
    FrameInColor(dc.Handle(), r, BorderColor);
    if (DrawInner) {
        InflateRect(&r, -1, -1);
        FrameInColor(dc.Handle(), r, InnerColor);
    }
}

void DrawParentBackground(TControl* Control, TCanvas& Canvas)
{
    // The form library's controls paint their parent's background the same
    // way, so that skinned and plain transparent controls look alike.
    if (Control && Control->Parent())
        Control->PaintParentBackground(Canvas.Handle());
}

bool IsFormActive(TForm* Form)
{
    TForm* main = Application->MainForm();
    // Stays 0 when no window is in front, which then counts as the application being inactive.
    DWORD foregroundProcess = 0;
    GetWindowThreadProcessId(GetForegroundWindow(), &foregroundProcess);
    TzebFormActivity a;
    a.HasMainForm = main != nullptr;
    a.HasForm = Form != nullptr;
    a.FormIsMain = Form && Form == main;
    a.FormActive = Form && Form->Active();
    // Compares processes, not windows: a dialog of this program in front keeps the main form
    // active, while another form still needs its own Active().
    a.ApplicationActive = foregroundProcess == GetCurrentProcessId();
    return IsFormActive(a);
}
