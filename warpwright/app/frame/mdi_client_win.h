// CMdiClient: the MDI client window of the main frame, subclassed to draw a
// background colour and a bitmap, tiled from the top-left or centred.
#pragma once

#include "mfc/mfc_win.h"

#include "frame/frame_rules.h"

class CMdiClient : public CWnd {
public:
    CMdiClient() noexcept = default;
    ~CMdiClient() noexcept override = default;

    // ---- attributes
    COLORREF backgroundColour = static_cast<COLORREF>(-1);  // -1: the system's
    CPalette palette;  // owned; none for a bitmap of more than 8 bits
    CBitmap bitmap;  // owned
    int tile = 0;
    int bitmapWidth = 0;
    int bitmapHeight = 0;

    // Loads the DIB resource as the background; 0 when it is missing.
    int SetBitmap(UINT resourceId) noexcept;
    void SetTile(int on) noexcept { tile = on; }
    void SetBackgroundColour(COLORREF colour) noexcept { backgroundColour = colour; }

    // ---- message handlers
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()
};
