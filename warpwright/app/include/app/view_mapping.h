// Where a view draws its image and how mouse positions map back to image
// pixels, at a zoom that stays within bounds.
#pragma once

#include <string>

// Zoom limits: far enough for any use, near enough that image size x zoom
// stays a sensible int and the point radius a whole pixel.
constexpr float kMinZoom = 1.0f / 64.0f;
constexpr float kMaxZoom = 64.0f;
// One step of the zoom tools and of "Center View".
constexpr float kZoomInFactor = 1.3f;
constexpr float kZoomOutFactor = 0.7692307692307692f;  // 1 / 1.3

float ClampZoom(float zoom);
float ZoomIn(float zoom);
float ZoomOut(float zoom);

// The largest zoom 1.3^-k (k >= 0) at which a w x h image fits the client.
// A client without area leaves the zoom as it is (a minimised view would
// otherwise shrink it toward 0).
float CenterViewZoom(float currentZoom, int imageWidth, int imageHeight, int clientWidth, int clientHeight);

// The image's extent on screen at this zoom, as the scroll sizes take it.
int ZoomedExtent(int imageExtent, float zoom);

// Where the image's first column (or row) lands in the client: centred when
// the zoomed image fits, else shifted by the scroll position.
int ImageOrigin(int clientExtent, int imageExtent, float zoom, int scrollPosition);

// A view's mapping between client and image coordinates (y from the top).
struct ViewMapping {
    int originX = 0;
    int originY = 0;
    float zoom = 1.0f;

    // The image position under a client point, in fractional pixels.
    float ImageX(int clientX) const { return static_cast<float>(clientX - originX) / zoom; }
    float ImageY(int clientY) const { return static_cast<float>(clientY - originY) / zoom; }
    // The image pixel under a client point; floor, so that a click just left
    // of or above the image is outside rather than at 0.
    int PixelX(int clientX) const;
    int PixelY(int clientY) const;
    // Where image pixel (x, y) is drawn.
    int ClientX(int imageX) const { return static_cast<int>(static_cast<float>(imageX) * zoom + originX); }
    int ClientY(int imageY) const { return static_cast<int>(static_cast<float>(imageY) * zoom + originY); }
};

ViewMapping MakeViewMapping(int clientWidth, int clientHeight, int imageWidth, int imageHeight, float zoom,
                            int scrollX, int scrollY);

// The status bar's text for the pixel under the mouse.
std::string PixelStatusText(float px, float py, int red, int green, int blue);
// The status bar's text outside the image: one blank.
inline std::string OutsideStatusText() { return " "; }
