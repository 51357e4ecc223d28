// CStartupSplash: the picture shown while the main frame is created; it goes
// after 1700 ms or at the first key or mouse button, which it consumes.
#pragma once

#include "mfc/mfc_win.h"

class CStartupSplash : public CWnd {
public:
    // The picture's bitmap resource and the timer that hides it.
    static constexpr UINT kBitmapId = 143;
    static constexpr UINT_PTR kTimerId = 100;
    static constexpr UINT kShowMs = 1700;

    // The command line's splash flag.
    static void EnableSplashScreen(BOOL enable) noexcept;
    // Shows the splash over its owner unless disabled or already shown.
    static void ShowSplashScreen(CWnd* owner) noexcept;
    // The application's filter: hides the splash at a key or button and
    // consumes that message (TRUE).
    static BOOL PreTranslateAppMessage(MSG* msg) noexcept;
    // The splash now shown, if any.
    static CStartupSplash* Current() noexcept;

    ~CStartupSplash() noexcept override;

    BOOL Create(CWnd* owner) noexcept;
    void HideSplashScreen() noexcept;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    void OnTimer(UINT_PTR id);

protected:
    CStartupSplash() noexcept = default;
    void PostNcDestroy() noexcept override;

    CBitmap picture;  // owned

    DECLARE_MESSAGE_MAP()
};
