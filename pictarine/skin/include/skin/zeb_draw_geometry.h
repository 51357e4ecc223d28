// The arithmetic of the skin's drawing helpers, without a device context:
// which part of a skin bitmap goes where when a button frame or a bar is
// drawn, where tiles fall, and whether a form paints its title bar active.
// The Windows side (skin/zeb_draw_win.h) blits what these answer.
#pragma once

#include "forms/types.h"

#include <vector>

// One piece of a drawing: the part Source of the bitmap, stretched over
// Target; Masked pieces leave the key colour's pixels undrawn.
struct TzebPiece {
    TRect Source;
    TRect Target;
    bool Masked = false;
    bool operator==(const TzebPiece& o) const
    {
        return Source == o.Source && Target == o.Target && Masked == o.Masked;
    }
};

// A button frame of Width x Height drawn into R of any size: the source is
// cut at its middle into four corners (drawn unscaled, cropped to a quarter
// of R, masked only when Transparent), four edges and a centre (stretched,
// always masked), in drawing order. Pieces with no pixels on either side are
// left out; sizes never go below 0, and where a source edge or centre comes
// out without a row or column (an even height) the one beside the cut is
// taken, so that the frame has no hole. Placed relative to R's top-left.
std::vector<TzebPiece> NinePartPieces(int32_t Width, int32_t Height, const TRect& R, bool Transparent);

// A bar of three equal frames side by side (left end, middle, right end) of
// a Width x Height strip drawn into R: the ends unscaled at R's left and
// flush with its right, masked; then the middle stretched between them, not
// masked, left out when the ends meet or overlap.
std::vector<TzebPiece> ThreePartPieces(int32_t Width, int32_t Height, const TRect& R);

// How a picture of Width x Height tiles R: copies at (column x Width, row x
// Height) from the origin, until R's width plus one picture width and its
// height plus one picture height are covered. None for an empty picture.
struct TzebTiles {
    int32_t Columns = 0;
    int32_t Rows = 0;
};
TzebTiles TileCount(int32_t Width, int32_t Height, const TRect& R);

// Whether P lies in R, its right and bottom edges included.
bool InRect(const TPoint& P, const TRect& R);

// What decides whether a form paints its title bar as the active window.
struct TzebFormActivity {
    bool HasMainForm = false;     // the application has a main form
    bool MainIsMdiFrame = false;  // ... and it is an MDI frame
    bool HasForm = false;         // a form was given
    bool FormIsMain = false;      // ... and it is the main form
    bool FormActive = false;      // the form's own active flag
    bool ApplicationActive = false;
    bool FormIsActiveMdiChild = false; // the frame's active MDI child is the form's window
};
bool IsFormActive(const TzebFormActivity& A);
