// The rectangles of the drawing helpers. The cut of a button frame is not
// symmetric (the right and bottom pieces start one pixel past the middle,
// the centre and bottom edge carry a pixel of overlap): the skin bitmaps are
// drawn for exactly this cut, so it is kept as it is.
#include "skin/zeb_draw_geometry.h"

#include <algorithm>

namespace {

// R limited to a W x H bitmap, never inside out.
TRect InsideBitmap(TRect R, int32_t W, int32_t H)
{
    R.Left = std::clamp(R.Left, 0, W);
    R.Top = std::clamp(R.Top, 0, H);
    R.Right = std::clamp(R.Right, R.Left, W);
    R.Bottom = std::clamp(R.Bottom, R.Top, H);
    return R;
}

TRect Intersect(const TRect& A, const TRect& B)
{
    TRect r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
            std::min(A.Bottom, B.Bottom)};
    r.Right = std::max(r.Right, r.Left);
    r.Bottom = std::max(r.Bottom, r.Top);
    return r;
}

// A corner piece: Source cropped to at most LimitW x LimitH, keeping its
// right columns or bottom rows where asked.
TRect CropCorner(TRect Source, int32_t LimitW, int32_t LimitH, bool KeepRight, bool KeepBottom)
{
    const int32_t w = std::max(0, std::min(Source.Width(), LimitW));
    const int32_t h = std::max(0, std::min(Source.Height(), LimitH));
    if (KeepRight)
        Source.Left = Source.Right - w;
    else
        Source.Right = Source.Left + w;
    if (KeepBottom)
        Source.Top = Source.Bottom - h;
    else
        Source.Bottom = Source.Top + h;
    return Source;
}

// A stretched piece whose source has no row or column takes the one at its
// place (the one beside the cut), so that the target is not left empty.
TRect AtLeastOnePixel(TRect Source, int32_t W, int32_t H)
{
    if (Source.Width() == 0 && W > 0) {
        Source.Left = std::min(Source.Left, W - 1);
        Source.Right = Source.Left + 1;
    }
    if (Source.Height() == 0 && H > 0) {
        Source.Top = std::min(Source.Top, H - 1);
        Source.Bottom = Source.Top + 1;
    }
    return Source;
}

void Add(std::vector<TzebPiece>& Pieces, const TRect& Source, const TRect& Target, bool Masked)
{
    if (!Source.IsEmpty() && !Target.IsEmpty())
        Pieces.push_back(TzebPiece{Source, Target, Masked});
}

} // namespace

std::vector<TzebPiece> NinePartPieces(int32_t W, int32_t H, const TRect& R, bool Transparent)
{
    std::vector<TzebPiece> pieces;
    if (W <= 0 || H <= 0)
        return pieces;
    const int32_t hw = W / 2, hh = H / 2;
    const int32_t w = std::max(0, R.Width()), h = std::max(0, R.Height());
    const int32_t tw = w / 2, th = h / 2;
    const int32_t bottomLimit = std::max(0, th - 1); // h - (h - th + 1)
    const int32_t L = R.Left, T = R.Top, Rt = R.Left + w, B = R.Top + h;
    const TRect area{L, T, Rt, B};

    const TRect tlSrc = CropCorner(InsideBitmap(Rect(0, 0, hw, hh), W, H), tw, th, false, false);
    const TRect tl = Bounds(L, T, tlSrc.Width(), tlSrc.Height());
    const TRect blSrc = CropCorner(InsideBitmap(Rect(0, H - hh + 1, hw, H), W, H), tw, bottomLimit, false, true);
    const TRect bl = Rect(L, B - blSrc.Height(), L + blSrc.Width(), B);
    const TRect trSrc = CropCorner(InsideBitmap(Rect(W - hw + 1, 0, W, hh), W, H), tw, th, true, false);
    const TRect tr = Rect(Rt - trSrc.Width(), T, Rt, T + trSrc.Height());
    const TRect brSrc =
        CropCorner(InsideBitmap(Rect(W - hw + 1, H - hh + 1, W, H), W, H), tw, bottomLimit, true, true);
    const TRect br = Rect(Rt - brSrc.Width(), B - brSrc.Height(), Rt, B);

    auto stretched = [&](const TRect& Source, const TRect& Target) {
        Add(pieces, AtLeastOnePixel(InsideBitmap(Source, W, H), W, H), Intersect(Target, area), true);
    };
    Add(pieces, tlSrc, tl, Transparent);
    Add(pieces, blSrc, bl, Transparent);
    stretched(Rect(0, hh, hw, H - hh), Rect(L, tl.Bottom, tl.Right, bl.Top));
    Add(pieces, trSrc, tr, Transparent);
    Add(pieces, brSrc, br, Transparent);
    stretched(Rect(W - hw + 1, H - hh, W, hh + 2), Rect(tr.Left, tr.Bottom, tr.Right, br.Top));
    stretched(Rect(hw, 0, W - hw + 1, hh), Rect(tl.Right, T, tr.Left, tl.Bottom));
    stretched(Rect(hw, hh, W - hw + 1, H - hh), Rect(tl.Right, tl.Bottom, tr.Left, br.Top - 1));
    stretched(Rect(hw, H - hh, W - hw + 1, H), Rect(tl.Right - 1, bl.Top - 1, br.Left, br.Bottom));
    return pieces;
}

std::vector<TzebPiece> ThreePartPieces(int32_t W, int32_t H, const TRect& R)
{
    std::vector<TzebPiece> pieces;
    const int32_t fw = W / 3;
    if (fw <= 0 || H <= 0)
        return pieces;
    Add(pieces, Rect(0, 0, fw, H), Bounds(R.Left, R.Top, fw, H), true);
    Add(pieces, Rect(2 * fw, 0, 3 * fw, H), Bounds(R.Right - fw, R.Top, fw, H), true);
    Add(pieces, Rect(fw, 0, 2 * fw, H), Rect(R.Left + fw, R.Top, R.Right - fw, R.Bottom), false);
    return pieces;
}

TzebTiles TileCount(int32_t W, int32_t H, const TRect& R)
{
    if (W <= 0 || H <= 0)
        return TzebTiles{};
    // Ceiling of (R's extent + one picture) / picture, in 64 bits.
    const int64_t coverW = int64_t(std::max(0, R.Width())) + W;
    const int64_t coverH = int64_t(std::max(0, R.Height())) + H;
    return TzebTiles{static_cast<int32_t>((coverW + W - 1) / W), static_cast<int32_t>((coverH + H - 1) / H)};
}

bool InRect(const TPoint& P, const TRect& R)
{
    return R.Left <= P.X && P.X <= R.Right && R.Top <= P.Y && P.Y <= R.Bottom;
}

bool IsFormActive(const TzebFormActivity& A)
{
    if (!A.HasMainForm)
        return A.HasForm && A.FormActive;
    if (A.MainIsMdiFrame && A.FormIsMain)
        return true;
    if (!A.ApplicationActive)
        return false;
    if (!A.HasForm || A.FormIsMain)
        return true;
    if (A.MainIsMdiFrame)
        return A.FormIsActiveMdiChild || A.FormActive;
    return A.FormActive;
}
