// The menus' painting helpers.
#include "skin/zeb_menu_draw_win.h"

#include "skin/zeb_builtin_bitmap_win.h"

#include "forms/bitmap.h"
#include "forms/gdi_scope_win.h"

#include "zeb_window_dc_win.h"

// Installs owner-draw handlers throughout a menu tree and paints the pieces of a skinned menu.
// Canvas helpers leave the brush or pen colour they set in place, so later drawing must choose its
// own. The window border is drawn on a window DC instead of a canvas, and the menu font comes from
// the system's non-client metrics.
void SetMenuItemHandlers(TMenuItem* Item, const TMenuMeasureItemEvent& Measure, const TMenuDrawItemEvent& Draw)
{
    if (!Item)
        return;
    Item->OnMeasureItem = Measure;
    Item->OnDrawItem = Draw;
    for (int i = 0; i < Item->Count(); ++i)
        SetMenuItemHandlers(Item->Items(i), Measure, Draw);
}

void FillRectColor(TCanvas& Canvas, const TRect& R, TColor Color)
{
    Canvas.Brush()->SetColor(Color);
    Canvas.FillRect(R);
}

void FrameRectColor(TCanvas& Canvas, const TRect& R, TColor Color)
{
    Canvas.Brush()->SetColor(Color);
    Canvas.FrameRect(R);
}

void DrawMenuSeparator(TCanvas& Canvas, const TRect& R, TColor Color, int LeftOffset)
{
    Canvas.Pen()->SetColor(Color);
    Canvas.MoveTo(R.Left + LeftOffset + 4, R.Top + 2);
    Canvas.LineTo(R.Right - 2, R.Top + 2);
}

void DrawSkinStrip(TCanvas& Canvas, const TRect& R, const std::string& Name, int32_t Height)
{
    TBitmap strip;
    GetSkinBitmap(Name, strip);
    strip.SetHeight(Height); // keeps the top rows
    Canvas.StretchDraw(R, &strip);
}

void DrawMacMenuBar(TCanvas& Canvas, const TRect& R)
{
    // The bar bitmap is listed with 22 rows. The top 12 match the MacOS separator height, so a
    // separator of that height is not scaled vertically.
    DrawSkinStrip(Canvas, R, "MACOS_MENU_BAR", 12);
}

void DrawMacMenuItemBar(TCanvas& Canvas, const TRect& R)
{
    DrawSkinStrip(Canvas, R, "MACOS_MENU_BAR", 20);
}

void DrawMacMenuSelect(TCanvas& Canvas, const TRect& R)
{
    DrawSkinStrip(Canvas, R, "MACOS_MENU_SELECT", 20);
}

void DrawMenuWindowBorder(HWND Window, TColor FrameColor, TColor LineColor)
{
    RECT screen{};
    if (!Window || !GetWindowRect(Window, &screen))
        return;
    TScopedWindowDC dc(Window);
    if (!dc.Handle())
        return;
    // GetWindowRect answers in screen coordinates, while a window DC starts at 0, 0 in the
    // window's corner, so just the size is taken over.
    const int L = 0, T = 0, R = screen.right - screen.left, B = screen.bottom - screen.top;
    FrameInColor(dc.Handle(), RECT{L, T + 1, R - 1, B - 1}, FrameColor);
    FrameInColor(dc.Handle(), RECT{L + 1, T + 2, R - 2, B - 2}, clWhite);
    // The pen is declared before its selection and so destroyed after it, because GDI must not
    // delete a pen that is still selected.
    const TScopedGdiObject<HPEN> pen = NewPen(PS_SOLID, 1, static_cast<COLORREF>(LineColor));
    TScopedSelectObject selected(dc.Handle(), pen.Handle());
    MoveToEx(dc.Handle(), L, B - 1, nullptr);
    LineTo(dc.Handle(), R - 1, B - 1);
    LineTo(dc.Handle(), R - 1, T);
    LineTo(dc.Handle(), R, T);
    LineTo(dc.Handle(), L, T);
}

void GetSystemMenuFont(TFont& Font)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        const LOGFONTW& f = metrics.lfMenuFont;
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, f.lfFaceName, -1, nullptr, 0, nullptr, nullptr);
        // The count includes the terminating null: a five-letter ASCII name gives 6 bytes and a
        // string of 5, and the second conversion puts its null on the string's own terminator.
        std::string name(static_cast<size_t>(bytes > 0 ? bytes - 1 : 0), '\0');
        if (bytes > 1)
            WideCharToMultiByte(CP_UTF8, 0, f.lfFaceName, -1, name.data(), bytes, nullptr, nullptr);
        Font.SetName(name);
        Font.SetHeight(f.lfHeight);
        TFontStyles style = 0;
        if (f.lfWeight >= FW_BOLD)
            style |= fsBold;
        if (f.lfItalic)
            style |= fsItalic;
        if (f.lfUnderline)
            style |= fsUnderline;
        if (f.lfStrikeOut)
            style |= fsStrikeOut;
        Font.SetStyle(style);
    }
    // The colour is set even when the metrics cannot be read; name, height and style then stay as
    // they were.
    Font.SetColor(static_cast<TColor>(GetSysColor(COLOR_MENUTEXT)));
}
