// The test runner gives Windows programs a working display: a window can be
// created and painted, and a DIB section's pixels are reachable by both GDI
// and the program.
#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Two independent tests exercise the display through plain Win32 calls. The first takes a window
// from class registration through showing and painting to destruction, with PlainWndProc leaving
// every message to the system. The second writes pixels through GDI and reads them from memory,
// then does the reverse, with ScopedDC holding the memory DC.
LRESULT CALLBACK PlainWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Owns a DC made by CreateCompatibleDC; one from GetDC would need ReleaseDC instead.
struct ScopedDC {
    HDC dc;
    explicit ScopedDC(HDC d) : dc(d) {}
    ~ScopedDC() { DeleteDC(dc); }
};

} // namespace

TEST(WineRunner, CreatesAndShowsAWindow)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = PlainWndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"SuiteRunnerProbe";
    ASSERT_NE(RegisterClassW(&wc), 0);

    HWND hwnd = CreateWindowExW(0, L"SuiteRunnerProbe", L"probe", WS_OVERLAPPEDWINDOW,
                                10, 10, 200, 120, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(hwnd, nullptr);
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    EXPECT_TRUE(IsWindowVisible(hwnd));

    RECT rc = {};
    ASSERT_TRUE(GetClientRect(hwnd, &rc));
    EXPECT_GT(rc.right, 0);
    EXPECT_GT(rc.bottom, 0);

    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    EXPECT_TRUE(DestroyWindow(hwnd));
    // A class can be unregistered only once its windows are gone, so this follows DestroyWindow.
    UnregisterClassW(L"SuiteRunnerProbe", wc.hInstance);
}

TEST(WineRunner, DibSectionPixelsAreSharedWithGdi)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = 4;
    bmi.bmiHeader.biHeight = -2; // top-down
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;

    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bmp, nullptr);
    ASSERT_NE(bits, nullptr);

    {
        ScopedDC dc(CreateCompatibleDC(nullptr));
        ASSERT_NE(dc.dc, nullptr);
        // The old bitmap is kept and selected back below, because DeleteObject fails on a bitmap
        // still selected into a DC.
        HGDIOBJ old = SelectObject(dc.dc, bmp);
        EXPECT_NE(SetPixel(dc.dc, 1, 0, RGB(0x10, 0x20, 0x30)), static_cast<COLORREF>(-1));
        // GDI may batch drawing calls; flushing makes the pixel reach memory before it is read
        // directly.
        GdiFlush();
        // 32-bit DIB pixels are stored blue, green, red, unused.
        const auto* px = static_cast<const BYTE*>(bits);
        // Pixel (1, 0) starts at byte 1 x 4 = 4.
        EXPECT_EQ(px[4], 0x30);
        EXPECT_EQ(px[5], 0x20);
        EXPECT_EQ(px[6], 0x10);

        // Index 7 is 1 x 4 + 3. Red is the high colour byte here, but the low one in a COLORREF.
        static_cast<DWORD*>(bits)[7] = 0x00ABCDEF; // row 1, column 3
        EXPECT_EQ(GetPixel(dc.dc, 3, 1), RGB(0xAB, 0xCD, 0xEF));
        SelectObject(dc.dc, old);
    }
    EXPECT_TRUE(DeleteObject(bmp));
}
