// The start-up splash window.
#include "startup_splash_win.h"

namespace {
// Shows a bitmap in a popup window that takes itself down on a timer or on input. ShowSplashScreen
// allocates the object and records it in shownSplash, which also blocks a second splash. Once the
// window exists it governs the object's life: DestroyWindow leads to PostNcDestroy, which deletes
// the object, and the destructor clears shownSplash. The application has to call
// EnableSplashScreen before showing, and has to route its messages through PreTranslateAppMessage
// for input to hide the splash.
BOOL splashEnabled = FALSE;
CStartupSplash* shownSplash = nullptr;  // deletes itself when its window goes
} // namespace

BEGIN_MESSAGE_MAP(CStartupSplash, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

void CStartupSplash::EnableSplashScreen(BOOL enable) noexcept { splashEnabled = enable; }

CStartupSplash* CStartupSplash::Current() noexcept { return shownSplash; }

void CStartupSplash::ShowSplashScreen(CWnd* owner) noexcept
{
    if (!splashEnabled || shownSplash) {
        return;
    }
    auto* splash = new CStartupSplash;
    shownSplash = splash;
    if (!splash->Create(owner)) {
        // A window that was never made leaves nothing to delete it later.
        shownSplash = nullptr;
        delete splash;
        return;
    }
    splash->UpdateWindow();
}

BOOL CStartupSplash::PreTranslateAppMessage(MSG* msg) noexcept
{
    if (!shownSplash) {
        return FALSE;
    }
    switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        shownSplash->HideSplashScreen();
        return TRUE;
    default:
        return FALSE;
    }
}

CStartupSplash::~CStartupSplash() noexcept
{
    if (shownSplash == this) {
        shownSplash = nullptr;
    }
}

BOOL CStartupSplash::Create(CWnd* owner) noexcept
{
    // Loaded before the window is made, because the bitmap's dimensions become the window's size;
    // OnCreate then moves the window from 0, 0 to the centre.
    if (!picture.LoadBitmap(kBitmapId)) {
        return FALSE;
    }
    BITMAP info{};
    picture.GetBitmap(&info);
    LPCTSTR windowClass = AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW));
    return CreateEx(0, windowClass, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, info.bmWidth, info.bmHeight,
                    owner ? owner->GetSafeHwnd() : nullptr, nullptr);
}

void CStartupSplash::HideSplashScreen() noexcept
{
    CWnd* mainWindow = AfxGetMainWnd();
    // This deletes the object through PostNcDestroy, so nothing below may touch a member; only the
    // local mainWindow is used.
    DestroyWindow();
    if (mainWindow && mainWindow->GetSafeHwnd()) {
        mainWindow->UpdateWindow();
    }
}

int CStartupSplash::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    CenterWindow();
    SetTimer(kTimerId, kShowMs, nullptr);
    return 0;
}

void CStartupSplash::OnPaint()
{
    CPaintDC dc(this);
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc)) {
        return;
    }
    BITMAP info{};
    picture.GetBitmap(&info);
    CBitmap* old = memory.SelectObject(&picture);
    dc.BitBlt(0, 0, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
    // Puts the old bitmap back so that picture is no longer selected when memory is destroyed.
    memory.SelectObject(old);
}

void CStartupSplash::OnTimer(UINT_PTR id)
{
    if (id == kTimerId) {
        HideSplashScreen();
    }
}

void CStartupSplash::PostNcDestroy() noexcept { delete this; }
