// How a Warpwright view paints: the image at its zoom with the control points
// composed off screen, then the point numbers blended onto the window.
#pragma once

#include <windows.h>

#include "app/control_points.h"
#include "app/view_mapping.h"

class CRasterImage;

// Shapes of the ControlPointStyle setting.
enum ControlPointShape : int {
    kPointCross = 0,
    kPointCircle = 1,
    kPointSquare = 2,  // and any other value
};

struct PointViewPaint {
    CRasterImage* image = nullptr;       // borrowed; may be null
    const PackedControlPoint* points = nullptr;
    int pointCount = 0;
    int selected = -1;
    ViewMapping mapping;
    int clientWidth = 0;
    int clientHeight = 0;
    bool showPoints = true;
    bool showNumbers = false;
    int pointStyle = kPointCircle;
};

// The colours of the point numbers.
constexpr COLORREF kNumberTextColour = 0x00FFFFFF;
constexpr COLORREF kNumberBackground = 0x0000004E;
constexpr BYTE kNumberAlpha = 60;
constexpr int kNumberBoxWidth = 40;
constexpr int kNumberBoxHeight = 20;

// Paints the whole client area onto `dc`: the composition through a 24-bit
// DIB section of the client size, then the numbers. A client without area
// paints nothing.
void PaintPointView(HDC dc, const PointViewPaint& paint);

// The points alone, onto any device context.
void DrawControlPoints(HDC dc, const PointViewPaint& paint);
// The numbers alone: "%d" from 1, white on dark red, blended at alpha 60.
void DrawPointNumbers(HDC dc, const PointViewPaint& paint);
