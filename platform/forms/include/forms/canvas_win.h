// The device side of the form library (Windows only): TCanvas with its pen,
// brush and font over a device context, the canvas of a bitmap (made by
// TBitmap::Canvas) and TControlCanvas over a window.
#pragma once

#include "forms/colors.h"
#include "forms/gdi_scope_win.h"
#include "forms/graphic.h"
#include "forms/types.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum class TBrushStyle { bsSolid, bsClear };
enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;
using TCopyMode = DWORD; // a raster operation such as SRCCOPY
constexpr TCopyMode cmSrcCopy = SRCCOPY;

// How TCanvas::TextRect lays text out in its rectangle: across and down, on
// one line or broken between words, with "&" underlining the character after
// it (shown as it is with tfNoPrefix), and "..." ending a line that does not
// fit. tfCalcRect draws nothing and measures.
using TTextFormat = uint32_t;
enum : TTextFormat {
    tfLeft = 0,
    tfCenter = 1,
    tfRight = 2,
    tfTop = 0,
    tfVerticalCenter = 4,
    tfBottom = 8,
    tfSingleLine = 16,
    tfWordBreak = 32,
    tfNoPrefix = 64,
    tfEndEllipsis = 128,
    tfCalcRect = 256,
};

class TBitmap;

// A pen, brush or font: settings and the GDI object made from them on demand.
class TGraphicsObject : public TPersistent {
public:
    TNotifyEvent OnChange;

protected:
    TGraphicsObject() = default;
    void Changed();
    TScopedGdiObject<HGDIOBJ> FHandle; // made on demand; dropped when a setting changes
};

class TPen : public TGraphicsObject {
public:
    const char* ClassName() const override { return "TPen"; }
    void Assign(const TPersistent* Source) override;
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    int32_t Width() const { return FWidth; }
    void SetWidth(int32_t Value);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle Value);
    HPEN Handle();

private:
    TColor FColor = clBlack;
    int32_t FWidth = 1;
    TPenStyle FStyle = TPenStyle::psSolid;
};

class TBrush : public TGraphicsObject {
public:
    const char* ClassName() const override { return "TBrush"; }
    void Assign(const TPersistent* Source) override;
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle Value);
    // A picture the brush repeats instead of its colour (copied when the
    // brush is made; not owned); none for a plain brush.
    TBitmap* Bitmap() const { return FBitmap; }
    void SetBitmap(TBitmap* Value);
    HBRUSH Handle();

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = TBrushStyle::bsSolid;
    TBitmap* FBitmap = nullptr; // not owned
};

class TFont : public TGraphicsObject {
public:
    const char* ClassName() const override { return "TFont"; }
    void Assign(const TPersistent* Source) override;
    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value);
    // The face name, UTF-8. Size in points at PixelsPerInch (96 on the
    // screen; a printer's canvas sets its device's); Height in pixels
    // (negative: character height). A new PixelsPerInch keeps the height in
    // pixels.
    int32_t PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int32_t Value) { FPixelsPerInch = Value > 0 ? Value : 96; }
    int32_t Size() const;
    void SetSize(int32_t Points);
    int32_t Height() const { return FHeight; }
    void SetHeight(int32_t Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);
    HFONT Handle();

private:
    std::string FName = "MS Sans Serif";
    int32_t FHeight = -11; // 8 points at 96 pixels per inch
    int32_t FPixelsPerInch = 96;
    TColor FColor = clWindowText;
    TFontStyles FStyle = 0;
};

class TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    const char* ClassName() const override { return "TCanvas"; }

    // The device context, made on demand by canvases that own one.
    HDC Handle();
    // Puts the canvas on a caller's device context (not owned), or none.
    void SetHandle(HDC Value);
    bool HandleAllocated() const { return FHandle != nullptr; }

    TPen* Pen() { return &FPen; }
    TBrush* Brush() { return &FBrush; }
    TFont* Font() { return &FFont; }
    TCopyMode CopyMode() const { return FCopyMode; }
    void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }
    // Where a pattern brush's picture starts, in the canvas's coordinates,
    // so that a pattern drawn through a shifted origin (a parent painting
    // under a child) lines up with the same pattern drawn unshifted.
    TPoint BrushOrigin() const { return FBrushOrigin; }
    void SetBrushOrigin(const TPoint& Value) { FBrushOrigin = Value; }

    // One thread at a time draws on a locked canvas; the lock is recursive.
    void Lock();
    void Unlock();
    bool TryLock();

    // ---- drawing
    void FillRect(const TRect& R);
    void FrameRect(const TRect& R);
    void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
    void Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    // A rectangle with corners rounded by ellipses X3 wide and Y3 high.
    void RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3);
    // The closed outline through the points in the pen, filled with the brush.
    void Polygon(const std::vector<TPoint>& Points);
    // The system's dotted focus rectangle, inverting what lies under it:
    // drawn twice, it is gone.
    void DrawFocusRect(const TRect& R);
    void MoveTo(int32_t X, int32_t Y);
    void LineTo(int32_t X, int32_t Y);
    TPoint PenPos() const { return FPenPos; }
    void TextOut(int32_t X, int32_t Y, const std::string& Text);
    void TextRect(const TRect& R, int32_t X, int32_t Y, const std::string& Text);
    // Text laid out in R by Format, in the font, on the brush unless it is
    // clear. With tfCalcRect nothing is drawn and R becomes the rectangle the
    // text takes (its left and top kept). Returns the text's height.
    int32_t TextRect(TRect& R, const std::string& Text, TTextFormat Format);
    TPoint TextExtent(const std::string& Text); // X width, Y height
    int32_t TextWidth(const std::string& Text) { return TextExtent(Text).X; }
    int32_t TextHeight(const std::string& Text) { return TextExtent(Text).Y; }
    TColor Pixel(int32_t X, int32_t Y);
    void SetPixel(int32_t X, int32_t Y, TColor Color);
    // A graphic at its own size with its top-left corner at (X, Y), or
    // stretched into R.
    void Draw(int32_t X, int32_t Y, TGraphic* Graphic);
    void StretchDraw(const TRect& R, TGraphic* Graphic);
    // Copies Source of another canvas into Dest of this one with CopyMode.
    void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    // Canvases that own their device context make it here and free it in
    // FreeHandle; the base has none of its own.
    virtual void CreateHandle() {}
    virtual void FreeHandle();
    virtual void BrushChanged() {}
    void Changing();
    void Changed();

    HDC FHandle = nullptr;

private:
    // Selects the pen, brush and font into the device context; the originals
    // go back before the context is given up.
    void Select(bool pen, bool brush, bool font);
    void Deselect();
    // Puts the brush origin in device terms for the coming fill.
    void AlignBrush(HDC DC);

    TPen FPen;
    TBrush FBrush;
    TFont FFont;
    TCopyMode FCopyMode = cmSrcCopy;
    TPoint FBrushOrigin;
    TPoint FPenPos;
    std::recursive_mutex FLock;
    HGDIOBJ FOldPen = nullptr;
    HGDIOBJ FOldBrush = nullptr;
    HGDIOBJ FOldFont = nullptr;
};

// A canvas over a window's client area: the window's device context is taken
// on demand and given back by FreeHandle or the destructor.
class TControlCanvas : public TCanvas {
public:
    explicit TControlCanvas(HWND Window = nullptr);
    ~TControlCanvas() override;
    const char* ClassName() const override { return "TControlCanvas"; }
    void SetWindow(HWND Window);
    void FreeHandle() override;

protected:
    void CreateHandle() override;

private:
    HWND FWindow = nullptr; // not owned
    std::unique_ptr<TScopedGetDC> FWindowDC; // the window's, while the canvas draws on it
};
