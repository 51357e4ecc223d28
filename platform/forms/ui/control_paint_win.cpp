// How a control looks: its colour and font (passed on to children that
// follow their parent), and painting through its canvas, double-buffered on
// request.
#include "forms/control_win.h"
#include "forms/gdi_scope_win.h"

#include "paint_target_win.h"

#include <algorithm>
#include <optional>

namespace {

// A memory bitmap the size of the client area for flicker-free painting,
// copied onto the target when the paint ends.
class DoubleBuffer {
public:
    DoubleBuffer(HDC target, int w, int h)
        : FTarget(target), FW(w), FH(h), FBitmap(NewCompatibleBitmap(target, std::max(w, 1), std::max(h, 1))),
          FDC(target), FSelect(FDC.Handle(), FBitmap.Handle())
    {
    }
    ~DoubleBuffer() { BitBlt(FTarget, 0, 0, FW, FH, FDC.Handle(), 0, 0, SRCCOPY); }
    DoubleBuffer(const DoubleBuffer&) = delete;
    DoubleBuffer& operator=(const DoubleBuffer&) = delete;
    HDC DC() const { return FDC.Handle(); }

private:
    HDC FTarget; // not owned
    int FW, FH;
    // In this order, so that the bitmap leaves the context before either goes.
    TScopedGdiObject<HBITMAP> FBitmap;
    TScopedMemoryDC FDC;
    TScopedSelectObject FSelect;
};

thread_local HDC tGivenPaintDC = nullptr;

} // namespace

TGivenPaintDC::TGivenPaintDC(HDC DC) : FPrevious(tGivenPaintDC)
{
    tGivenPaintDC = DC;
}

TGivenPaintDC::~TGivenPaintDC()
{
    tGivenPaintDC = FPrevious;
}

HDC TGivenPaintDC::Current()
{
    return tGivenPaintDC;
}

void TControl::PaintParentBackground(HDC DC)
{
    if (!FParent || !DC)
        return;
    HWND parent = FParent->Handle();
    const int saved = SaveDC(DC);
    OffsetViewportOrgEx(DC, -Left(), -Top(), nullptr);
    RECT client;
    GetClientRect(parent, &client);
    IntersectClipRect(DC, client.left, client.top, client.right, client.bottom);
    SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
    SendMessageW(parent, WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    RestoreDC(DC, saved);
}

void TControl::EraseBackground(HDC DC)
{
    if (ShowsParentBackground()) {
        PaintParentBackground(DC);
        return;
    }
    RECT r;
    GetClientRect(FHandle, &r);
    if (FBrush.Handle())
        FillRect(DC, &r, FBrush.Handle());
}

void TControl::DoPaint()
{
    // Into a context handed over with the message, or the window's own
    // through BeginPaint (which also validates the window).
    std::optional<TScopedPaint> paint;
    HDC dc = TGivenPaintDC::Current();
    if (!dc) {
        paint.emplace(FHandle);
        dc = paint->Handle();
    }
    Canvas();
    FCanvas->FreeHandle(); // a window DC taken outside painting
    TCanvas* canvas = FCanvas;
    auto paintOn = [&](HDC target) {
        canvas->SetHandle(target);
        canvas->Font()->Assign(&FFont);
        canvas->Brush()->SetColor(FColor);
        try {
            Paint();
        } catch (...) {
            canvas->SetHandle(nullptr);
            throw;
        }
        canvas->SetHandle(nullptr);
    };
    if (FDoubleBuffered) {
        RECT r;
        GetClientRect(FHandle, &r);
        DoubleBuffer buffer(dc, r.right, r.bottom);
        EraseBackground(buffer.DC());
        paintOn(buffer.DC());
    } else {
        paintOn(dc);
    }
}

void TControl::Paint() {}

TCanvas* TControl::Canvas()
{
    if (!FCanvas)
        FCanvas = new TControlCanvas(FHandle);
    return FCanvas;
}

void TControl::SetColor(TColor Value)
{
    FColor = Value;
    FParentColor = false;
    UpdateBrush();
    for (TControl* c : FControls)
        if (c->FParentColor) {
            c->SetColor(Value);
            c->FParentColor = true;
        }
}

void TControl::SetParentColor(bool Value)
{
    FParentColor = Value;
    if (Value)
        InheritFromParent();
}

void TControl::UpdateBrush()
{
    FBrush.Reset();
    if (FColor != clNone)
        FBrush = NewSolidBrush(ColorToRGB(FColor));
    if (FHandle)
        InvalidateRect(FHandle, nullptr, TRUE);
}

void TControl::ApplyWindowFont(bool Redraw)
{
    auto next = std::make_unique<TFont>();
    next->Assign(&FFont);
    SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(next->Handle()), Redraw);
    FWindowFont = std::move(next); // the old font goes after the window let go of it
    if (Redraw)
        InvalidateRect(FHandle, nullptr, TRUE);
}

void TControl::SetParentFont(bool Value)
{
    FParentFont = Value;
    if (Value)
        InheritFromParent();
}

void TControl::FontChanged()
{
    if (FInheritingFont)
        return;
    if (FParent && FParentFont) {
        // A font set on this control directly ends the inheritance.
        FInheritingFont = true;
        bool same = FFont.Name() == FParent->FFont.Name() && FFont.Height() == FParent->FFont.Height()
            && FFont.Style() == FParent->FFont.Style() && FFont.Color() == FParent->FFont.Color();
        FInheritingFont = false;
        if (!same)
            FParentFont = false;
    }
    if (FHandle)
        ApplyWindowFont(true);
    for (TControl* c : FControls)
        if (c->FParentFont)
            c->InheritFromParent();
}

void TControl::Invalidate()
{
    if (FHandle)
        InvalidateRect(FHandle, nullptr, TRUE);
}

void TControl::Update()
{
    if (FHandle)
        UpdateWindow(FHandle);
}

void TControl::Repaint()
{
    Invalidate();
    Update();
}
