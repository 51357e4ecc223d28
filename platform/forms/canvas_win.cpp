// TCanvas and its pen, brush and font over GDI.
#include "forms/canvas_win.h"

#include "forms/bitmap.h"
#include "forms/exceptions.h"

#include "utf8names/utf8_names.h"

namespace {

// Draws through GDI with pens, brushes and fonts that become GDI objects only when first needed. A
// typical drawing call announces itself with Changing, gets the device context through Handle,
// selects its tools, draws and ends with Changed. Altering a tool first makes the canvas put the
// context's own objects back and only then deletes the old GDI object; the next drawing call
// builds and selects a new one. Descendants supply the context through CreateHandle and SetHandle,
// and must call SetHandle(nullptr) before releasing it.
COLORREF ToColorRef(TColor c)
{
    return static_cast<COLORREF>(ColorToRGB(c));
}

TColor FromColorRef(COLORREF c)
{
    return static_cast<TColor>(c & 0xFFFFFF);
}

} // namespace

// ---- pen, brush, font

void TGraphicsObject::Changed()
{
    // The owner deselects the old object first: a selected object cannot be deleted.
    if (OnChange)
        OnChange(this);
    // The empty handle is what tells Handle() to build a new object from the current fields.
    FHandle.Reset();
}

// Copies the settings but not the GDI handle, since each pen owns its own. A Source that is null
// or no TPen goes to the base class.
void TPen::Assign(const TPersistent* Source)
{
    if (const auto* p = dynamic_cast<const TPen*>(Source)) {
        FColor = p->FColor;
        FWidth = p->FWidth;
        FStyle = p->FStyle;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

void TPen::SetColor(TColor Value)
{
    if (Value != FColor) {
        FColor = Value;
        Changed();
    }
}

void TPen::SetWidth(int32_t Value)
{
    if (Value != FWidth) {
        FWidth = Value;
        Changed();
    }
}

void TPen::SetStyle(TPenStyle Value)
{
    if (Value != FStyle) {
        FStyle = Value;
        Changed();
    }
}

HPEN TPen::Handle()
{
    if (!FHandle.Handle()) {
        // FStyle is used as the index, so these entries must stay in the order of TPenStyle.
        static const int kStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
        TScopedGdiObject<HPEN> pen = NewPen(kStyles[static_cast<int>(FStyle)], FWidth, ToColorRef(FColor));
        if (!pen.Handle())
            throw EOutOfResources();
        FHandle.Reset(pen.Release());
    }
    return static_cast<HPEN>(FHandle.Handle());
}

void TBrush::Assign(const TPersistent* Source)
{
    if (const auto* b = dynamic_cast<const TBrush*>(Source)) {
        FColor = b->FColor;
        FStyle = b->FStyle;
        // The pointer is copied, not the picture: both brushes then use one bitmap.
        FBitmap = b->FBitmap;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

void TBrush::SetColor(TColor Value)
{
    // A clear brush goes on even for an unchanged colour; otherwise setting the colour it already
    // has would leave it clear.
    if (Value != FColor || FStyle == TBrushStyle::bsClear) {
        FColor = Value;
        // Choosing a colour makes a cleared brush solid again.
        FStyle = TBrushStyle::bsSolid;
        Changed();
    }
}

void TBrush::SetBitmap(TBitmap* Value)
{
    if (Value != FBitmap) {
        FBitmap = Value;
        Changed();
    }
}

void TBrush::SetStyle(TBrushStyle Value)
{
    if (Value != FStyle) {
        FStyle = Value;
        Changed();
    }
}

HBRUSH TBrush::Handle()
{
    // A clear brush is the stock null brush, which is not ours to delete.
    if (FStyle == TBrushStyle::bsClear)
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    if (!FHandle.Handle()) {
        // A bitmap with pixels wins over the colour; an empty one falls back to the solid colour.
        TScopedGdiObject<HBRUSH> brush = FBitmap && !FBitmap->Empty() ? NewPatternBrush(FBitmap->Handle())
                                                                       : NewSolidBrush(ToColorRef(FColor));
        if (!brush.Handle())
            throw EOutOfResources();
        FHandle.Reset(brush.Release());
    }
    return static_cast<HBRUSH>(FHandle.Handle());
}

void TFont::Assign(const TPersistent* Source)
{
    if (const auto* f = dynamic_cast<const TFont*>(Source)) {
        FName = f->FName;
        FHeight = f->FHeight;
        FColor = f->FColor;
        FStyle = f->FStyle;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

void TFont::SetName(const std::string& Value)
{
    if (Value != FName) {
        FName = Value;
        Changed();
    }
}

// A character height is stored as a negative number of pixels, hence the sign change. At 96 pixels
// per inch, -13 gives 9.75, which MulDiv rounds to 10 points.
int32_t TFont::Size() const
{
    return -MulDiv(FHeight, 72, FPixelsPerInch);
}

// At 96 pixels per inch, 10 points give 13.33, stored as -13, which Size() reads back as 10.
void TFont::SetSize(int32_t Points)
{
    SetHeight(-MulDiv(Points, FPixelsPerInch, 72));
}

void TFont::SetHeight(int32_t Value)
{
    if (Value != FHeight) {
        FHeight = Value;
        Changed();
    }
}

void TFont::SetColor(TColor Value)
{
    if (Value != FColor) {
        FColor = Value;
        if (OnChange)
            OnChange(this); // the GDI font does not hold the colour: nothing to remake
    }
}

void TFont::SetStyle(TFontStyles Value)
{
    if (Value != FStyle) {
        FStyle = Value;
        Changed();
    }
}

HFONT TFont::Handle()
{
    if (!FHandle.Handle()) {
        LOGFONTW lf = {};
        // To GDI a negative height means the characters themselves; a positive one means the whole
        // cell with its internal leading.
        lf.lfHeight = FHeight;
        lf.lfWeight = (FStyle & fsBold) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = (FStyle & fsItalic) ? 1 : 0;
        lf.lfUnderline = (FStyle & fsUnderline) ? 1 : 0;
        lf.lfStrikeOut = (FStyle & fsStrikeOut) ? 1 : 0;
        lf.lfCharSet = DEFAULT_CHARSET;
        // Face names are UTF-8 text, so that a layout can name a font such
        // as "宋体" whatever the system's ANSI code page.
        lstrcpynW(lf.lfFaceName, Utf8ToWide(FName).c_str(), LF_FACESIZE);
        TScopedGdiObject<HFONT> font = NewFont(lf);
        if (!font.Handle())
            throw EOutOfResources();
        FHandle.Reset(font.Release());
    }
    return static_cast<HFONT>(FHandle.Handle());
}

// ---- canvas

TCanvas::TCanvas()
{
    // A changed pen, brush or font is selected again at the next drawing call.
    FPen.OnChange = [this](TObject*) { Deselect(); };
    // BrushChanged lets a descendant follow the brush, as TBitmapCanvas does to keep the bitmap's
    // fill colour the same.
    FBrush.OnChange = [this](TObject*) {
        Deselect();
        BrushChanged();
    };
    FFont.OnChange = [this](TObject*) { Deselect(); };
}

// Does not free the context: a descendant's FreeHandle can no longer be reached from here, so its
// own destructor must have called it.
TCanvas::~TCanvas()
{
    Deselect();
}

// CreateHandle may return without a context, as TControlCanvas does for a null window; drawing is
// then refused with an exception.
HDC TCanvas::Handle()
{
    if (!FHandle)
        CreateHandle();
    if (!FHandle)
        throw EInvalidGraphicOperation("Canvas does not allow drawing");
    return FHandle;
}

void TCanvas::SetHandle(HDC Value)
{
    if (Value == FHandle)
        return;
    // Must run while FHandle is still the old context, because that is where the tools are
    // selected.
    Deselect();
    FHandle = Value;
}

void TCanvas::FreeHandle()
{
    SetHandle(nullptr);
}

// The drawing methods do not take this lock themselves; threads that share a canvas must hold it
// around their calls.
void TCanvas::Lock()
{
    FLock.lock();
}

void TCanvas::Unlock()
{
    FLock.unlock();
}

bool TCanvas::TryLock()
{
    return FLock.try_lock();
}

// Sent before tools are selected: a handler that alters a pen or brush triggers Deselect, which
// would undo a selection already made.
void TCanvas::Changing()
{
    if (OnChanging)
        OnChanging(this);
}

// An exception while drawing skips this call, so OnChanging can come without a matching OnChange.
void TCanvas::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TCanvas::Select(bool pen, bool brush, bool font)
{
    HDC dc = Handle();
    if (pen) {
        HGDIOBJ old = SelectObject(dc, FPen.Handle());
        // Only the first object displaced is the context's own. A second Select gets our pen back
        // from SelectObject, and saving that would make Deselect leave our pen selected.
        if (!FOldPen)
            FOldPen = old;
    }
    if (brush) {
        // GDI applies a new origin to the next brush selected, so this must come before
        // SelectObject.
        AlignBrush(dc);
        HGDIOBJ old = SelectObject(dc, FBrush.Handle());
        if (!FOldBrush)
            FOldBrush = old;
        // These settings also decide the background of text: a clear brush lets the picture show
        // between the strokes, another fills it with the brush colour.
        if (FBrush.Style() == TBrushStyle::bsClear) {
            SetBkMode(dc, TRANSPARENT);
        } else {
            SetBkMode(dc, OPAQUE);
            SetBkColor(dc, ToColorRef(FBrush.Color()));
        }
    }
    if (font) {
        HGDIOBJ old = SelectObject(dc, FFont.Handle());
        if (!FOldFont)
            FOldFont = old;
        SetTextColor(dc, ToColorRef(FFont.Color()));
    }
}

void TCanvas::Deselect()
{
    // Puts the context's own objects back so that ours can be deleted.
    if (FHandle) {
        if (FOldPen)
            SelectObject(FHandle, FOldPen);
        if (FOldBrush)
            SelectObject(FHandle, FOldBrush);
        if (FOldFont)
            SelectObject(FHandle, FOldFont);
    }
    // Cleared even when there is no context, so the next Select records the own objects of
    // whichever context it finds.
    FOldPen = FOldBrush = FOldFont = nullptr;
}

void TCanvas::AlignBrush(HDC DC)
{
    // Only a pattern brush has an origin to keep; spare plain fills the calls.
    if (!FBrush.Bitmap())
        return;
    // Brush origins are in device pixels and do not follow the viewport, so its offset is added: a
    // viewport at 100, 50 with FBrushOrigin 3, 4 gives 103, 54.
    POINT viewport{0, 0};
    GetViewportOrgEx(DC, &viewport);
    SetBrushOrgEx(DC, viewport.x + FBrushOrigin.X, viewport.y + FBrushOrigin.Y, nullptr);
}

void TCanvas::FillRect(const TRect& R)
{
    Changing();
    const RECT rc = {R.Left, R.Top, R.Right, R.Bottom};
    // GDI takes the brush as an argument here, so nothing is selected, but a pattern still needs
    // its origin.
    AlignBrush(Handle());
    ::FillRect(Handle(), &rc, FBrush.Handle());
    Changed();
}

void TCanvas::FrameRect(const TRect& R)
{
    Changing();
    const RECT rc = {R.Left, R.Top, R.Right, R.Bottom};
    AlignBrush(Handle());
    ::FrameRect(Handle(), &rc, FBrush.Handle());
    Changed();
}

void TCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    Changing();
    // Calls Handle() itself, so FHandle can be used directly afterwards.
    Select(true, true, false);
    ::Rectangle(FHandle, X1, Y1, X2, Y2);
    Changed();
}

void TCanvas::Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    Changing();
    Select(true, true, false);
    ::Ellipse(FHandle, X1, Y1, X2, Y2);
    Changed();
}

void TCanvas::RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3)
{
    Changing();
    Select(true, true, false);
    ::RoundRect(FHandle, X1, Y1, X2, Y2, X3, Y3);
    Changed();
}

// No points means no drawing and no notices. GDI joins the last point to the first, so callers
// need not repeat it.
void TCanvas::Polygon(const std::vector<TPoint>& Points)
{
    if (Points.empty())
        return;
    Changing();
    Select(true, true, false);
    std::vector<POINT> points;
    points.reserve(Points.size());
    for (const TPoint& p : Points)
        points.push_back(POINT{p.X, p.Y});
    ::Polygon(FHandle, points.data(), static_cast<int>(points.size()));
    Changed();
}

void TCanvas::DrawFocusRect(const TRect& R)
{
    // The dots invert: black and white are the colours of the system's
    // pattern, whatever the font's and brush's colours are now.
    Changing();
    HDC dc = Handle();
    const COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF back = SetBkColor(dc, RGB(255, 255, 255));
    const RECT rc = {R.Left, R.Top, R.Right, R.Bottom};
    ::DrawFocusRect(dc, &rc);
    // Put back because Select was not used: later calls would otherwise draw with these colours.
    SetTextColor(dc, text);
    SetBkColor(dc, back);
    Changed();
}

void TCanvas::MoveTo(int32_t X, int32_t Y)
{
    MoveToEx(Handle(), X, Y, nullptr);
    // Remembered here too, since a context made later starts at a position of its own.
    FPenPos = Point(X, Y);
}

void TCanvas::LineTo(int32_t X, int32_t Y)
{
    Changing();
    Select(true, false, false);
    // The context may be newer than the last MoveTo, so the start comes from FPenPos. GDI leaves
    // the end pixel itself undrawn.
    MoveToEx(FHandle, FPenPos.X, FPenPos.Y, nullptr);
    ::LineTo(FHandle, X, Y);
    FPenPos = Point(X, Y);
    Changed();
}

void TCanvas::TextOut(int32_t X, int32_t Y, const std::string& Text)
{
    Changing();
    Select(false, true, true);
    // GDI counts UTF-16 units, not the bytes of Text: a Chinese character of three UTF-8 bytes may
    // be one unit.
    const std::wstring wide = Utf8ToWide(Text);
    ::TextOutW(FHandle, X, Y, wide.c_str(), static_cast<int>(wide.size()));
    // Moves to the end of the text, so 40 pixels of text drawn at X = 10 leave the position at 50.
    FPenPos = Point(X + TextWidth(Text), Y);
    Changed();
}

void TCanvas::TextRect(const TRect& R, int32_t X, int32_t Y, const std::string& Text)
{
    Changing();
    Select(false, true, true);
    const RECT rc = {R.Left, R.Top, R.Right, R.Bottom};
    // Unless the brush is clear, all of R is filled with the background colour, not just the part
    // behind the text.
    const UINT opaque = FBrush.Style() == TBrushStyle::bsClear ? 0 : ETO_OPAQUE;
    const std::wstring wide = Utf8ToWide(Text);
    ExtTextOutW(FHandle, X, Y, ETO_CLIPPED | opaque, &rc, wide.c_str(), static_cast<UINT>(wide.size()), nullptr);
    Changed();
}

// With tfCalcRect nothing is drawn: R receives the measured rectangle and no notices are sent.
// Where flags conflict, tfCenter wins over tfRight and tfVerticalCenter over tfBottom. The result
// is the text height from DrawTextW.
int32_t TCanvas::TextRect(TRect& R, const std::string& Text, TTextFormat Format)
{
    const bool measure = (Format & tfCalcRect) != 0;
    UINT flags = 0;
    if (Format & tfCenter)
        flags |= DT_CENTER;
    else if (Format & tfRight)
        flags |= DT_RIGHT;
    if (Format & tfVerticalCenter)
        flags |= DT_VCENTER;
    else if (Format & tfBottom)
        flags |= DT_BOTTOM;
    if (Format & tfSingleLine)
        flags |= DT_SINGLELINE;
    if (Format & tfWordBreak)
        flags |= DT_WORDBREAK;
    if (Format & tfNoPrefix)
        flags |= DT_NOPREFIX;
    if (Format & tfEndEllipsis)
        flags |= DT_END_ELLIPSIS;
    if (measure)
        flags |= DT_CALCRECT;
    else
        Changing();
    Select(false, true, true);
    RECT rc = {R.Left, R.Top, R.Right, R.Bottom};
    const std::wstring wide = Utf8ToWide(Text);
    const int height = DrawTextW(FHandle, wide.c_str(), static_cast<int>(wide.size()), &rc, flags);
    if (measure)
        R = Rect(rc.left, rc.top, rc.right, rc.bottom);
    else
        Changed();
    return height;
}

// Selects only the font and sends no notices, as nothing is drawn. If the GDI call fails, the
// result stays 0, 0.
TPoint TCanvas::TextExtent(const std::string& Text)
{
    Select(false, false, true);
    SIZE size = {0, 0};
    const std::wstring wide = Utf8ToWide(Text);
    GetTextExtentPoint32W(FHandle, wide.c_str(), static_cast<int>(wide.size()), &size);
    return Point(size.cx, size.cy);
}

TColor TCanvas::Pixel(int32_t X, int32_t Y)
{
    const COLORREF c = ::GetPixel(Handle(), X, Y);
    // CLR_INVALID comes back for a point outside the clipping region. It is tested first because
    // masking it to 24 bits would give 0xFFFFFF, white.
    return c == CLR_INVALID ? clNone : FromColorRef(c);
}

void TCanvas::SetPixel(int32_t X, int32_t Y, TColor Color)
{
    Changing();
    ::SetPixel(Handle(), X, Y, ToColorRef(Color));
    Changed();
}

// Sends no notices of its own, because StretchDraw does and handlers would otherwise run twice.
void TCanvas::Draw(int32_t X, int32_t Y, TGraphic* Graphic)
{
    if (Graphic && !Graphic->Empty())
        StretchDraw(Bounds(X, Y, Graphic->Width(), Graphic->Height()), Graphic);
}

void TCanvas::StretchDraw(const TRect& R, TGraphic* Graphic)
{
    if (!Graphic || Graphic->Empty())
        return;
    Changing();
    // Called for its effect: the context is made, or the exception thrown, before the graphic
    // starts to draw.
    Handle();
    Graphic->Draw(*this, R);
    Changed();
}

// Canvas must not be null. The source is scaled when the sizes differ, and FCopyMode decides how
// its pixels combine with the target.
void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source)
{
    Changing();
    HDC dst = Handle();
    HDC src = Canvas->Handle();
    StretchBlt(dst, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), src, Source.Left, Source.Top, Source.Width(),
               Source.Height(), FCopyMode);
    Changed();
}

// ---- canvas over a window

TControlCanvas::TControlCanvas(HWND Window) : FWindow(Window) {}

// Cannot be left to ~TCanvas: FWindowDC is destroyed before that runs, and Deselect would then
// work on a released context.
TControlCanvas::~TControlCanvas()
{
    FreeHandle();
}

void TControlCanvas::SetWindow(HWND Window)
{
    if (Window != FWindow) {
        // Gives back the old window's context; the next drawing call fetches one for the new
        // window.
        FreeHandle();
        FWindow = Window;
    }
}

void TControlCanvas::CreateHandle()
{
    if (FWindow && !FWindowDC) {
        // Kept in a local until checked, so a failed attempt leaves FWindowDC null and a later
        // call can try again.
        auto dc = std::make_unique<TScopedGetDC>(FWindow);
        if (!dc->Handle())
            throw EOutOfResources();
        FWindowDC = std::move(dc);
        SetHandle(FWindowDC->Handle());
    }
}

void TControlCanvas::FreeHandle()
{
    if (FWindowDC) {
        // Must come before the reset, since putting the context's own objects back needs a context
        // that is still held.
        SetHandle(nullptr);
        FWindowDC.reset();
    }
}
