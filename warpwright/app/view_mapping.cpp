// Zoom steps, centring and the client-to-image mapping.
#include "app/view_mapping.h"

#include <cmath>
#include <cstdio>

// Does the arithmetic between a view's client area and its image: zoom steps held between kMinZoom
// and kMaxZoom, the scaled size, and the origin from which client positions become image pixels.
// MakeViewMapping works out the origin of each axis separately, so an image can be centred one way
// and scrolled the other.
float ClampZoom(float zoom)
{
    // The negated test also catches NaN, which fails every comparison and so ends as kMinZoom.
    if (!(zoom >= kMinZoom)) {
        return kMinZoom;
    }
    return zoom > kMaxZoom ? kMaxZoom : zoom;
}

float ZoomIn(float zoom) { return ClampZoom(zoom * kZoomInFactor); }

float ZoomOut(float zoom) { return ClampZoom(zoom * kZoomOutFactor); }

float CenterViewZoom(float currentZoom, int imageWidth, int imageHeight, int clientWidth, int clientHeight)
{
    if (clientWidth <= 0 || clientHeight <= 0) {
        return currentZoom;
    }
    float zoom = 1.0f;
    // Starts from 1:1 and shrinks until both sides fit, so a small image is not enlarged. A very
    // large one may still overflow when the next step would fall below kMinZoom.
    while ((imageWidth * zoom > clientWidth || imageHeight * zoom > clientHeight) && zoom * kZoomOutFactor >= kMinZoom) {
        zoom *= kZoomOutFactor;
    }
    return zoom;
}

int ZoomedExtent(int imageExtent, float zoom) { return static_cast<int>(static_cast<float>(imageExtent) * zoom); }

// An image that fits is centred: 200 pixels at zoom 1.5 take 300, so a client width of 500 gives
// (500 - 300) / 2 = 100. In a width of 250 it does not fit, and a scroll position of 40 gives -40.
int ImageOrigin(int clientExtent, int imageExtent, float zoom, int scrollPosition)
{
    const float zoomed = static_cast<float>(imageExtent) * zoom;
    if (static_cast<float>(clientExtent) >= zoomed) {
        return static_cast<int>((static_cast<float>(clientExtent) - zoomed) / 2);
    }
    return -scrollPosition;
}

// A plain cast would turn -0.5 into 0 and count a position just outside the image as its first
// pixel; floor gives -1.
int ViewMapping::PixelX(int clientX) const { return static_cast<int>(std::floor(ImageX(clientX))); }

int ViewMapping::PixelY(int clientY) const { return static_cast<int>(std::floor(ImageY(clientY))); }

ViewMapping MakeViewMapping(int clientWidth, int clientHeight, int imageWidth, int imageHeight, float zoom,
                            int scrollX, int scrollY)
{
    ViewMapping mapping;
    mapping.zoom = zoom;
    mapping.originX = ImageOrigin(clientWidth, imageWidth, zoom, scrollX);
    mapping.originY = ImageOrigin(clientHeight, imageHeight, zoom, scrollY);
    return mapping;
}

std::string PixelStatusText(float px, float py, int red, int green, int blue)
{
    char text[96];
    std::snprintf(text, sizeof text, "X = %.0f Y = %.0f  RGB = (%d, %d, %d)", static_cast<double>(px),
                  static_cast<double>(py), red, green, blue);
    return text;
}
