// The screen capture's driver for capture_screen_test.py: shows a window of
// known pixels, tells the script where it lies and waits while the script
// shoots the screen with another tool, then captures the desktop, the window,
// its client area, the desktop with the cursor and a JPEG into the folder it
// is given, and writes what it did into results.txt beside its signal file.
//
//     capture_probe.exe CAPTURES_FOLDER SIGNAL_FOLDER
#include "capture/capture_screen_win.h"

#include "browser/definition.h"

#include "forms/bitmap.h"
#include "forms/exceptions.h"
#include "forms/gdi_scope_win.h"
#include "testsupport/gdi_table_win.h"
#include "utf8names/utf8_names.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kLeft = 120, kTop = 90, kWidth = 320, kHeight = 240;
bool painted = false;

// Red is x, green y, blue 0x80 inside the client area.
LRESULT CALLBACK PatternProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if (Msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(Wnd, &ps);
        RECT r;
        GetClientRect(Wnd, &r);
        const int w = r.right, h = r.bottom;
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                    static_cast<uint32_t>((x & 255) << 16 | (y & 255) << 8 | 0x80);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0, static_cast<UINT>(h),
                          pixels.data(), &bi, DIB_RGB_COLORS);
        EndPaint(Wnd, &ps);
        painted = true;
        return 0;
    }
    return DefWindowProcW(Wnd, Msg, WParam, LParam);
}

void Pump()
{
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

bool Exists(const std::string& Path)
{
    return GetFileAttributesW(Utf8ToWide(Path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The next capture gets a tick of its own, so no two share a name.
void NextTick()
{
    const DWORD now = GetTickCount();
    while (GetTickCount() == now)
        Sleep(1);
}

} // namespace

int WINAPI WinMain(HINSTANCE Instance, HINSTANCE, LPSTR, int)
{
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 3) {
        std::fprintf(stderr, "usage: capture_probe CAPTURES_FOLDER SIGNAL_FOLDER\n");
        return 2;
    }
    Definition::CapturesDir = WideToUtf8(argv[1]);
    const std::string signal = WideToUtf8(argv[2]);

    WNDCLASSW wc{};
    wc.lpfnWndProc = PatternProc;
    wc.hInstance = Instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = L"CapturePattern";
    RegisterClassW(&wc);
    HWND wnd = CreateWindowExW(0, wc.lpszClassName, L"Capture pattern", WS_OVERLAPPEDWINDOW | WS_VISIBLE, kLeft,
                               kTop, kWidth, kHeight, nullptr, nullptr, Instance, nullptr);
    SetForegroundWindow(wnd);
    UpdateWindow(wnd);
    for (int i = 0; i < 500 && !painted; ++i) {
        Pump();
        Sleep(10);
    }
    RECT window, client;
    GetWindowRect(wnd, &window);
    GetClientRect(wnd, &client);
    POINT origin{0, 0};
    ClientToScreen(wnd, &origin);
    // The pointer over the middle of the client area.
    const POINT pointer{origin.x + client.right / 2, origin.y + client.bottom / 2};
    SetCursorPos(pointer.x, pointer.y);
    for (int i = 0; i < 20; ++i) {
        Pump();
        Sleep(10);
    }
    {
        std::ofstream ready(Utf8ToWide(signal + "\\ready.txt").c_str());
        ready << "window " << window.left << ' ' << window.top << ' ' << window.right - window.left << ' '
              << window.bottom - window.top << '\n'
              << "client " << origin.x << ' ' << origin.y << ' ' << client.right << ' ' << client.bottom << '\n'
              << "foreground " << (GetForegroundWindow() == wnd ? 1 : 0) << '\n';
    }
    // The script shoots the screen meanwhile.
    for (int i = 0; i < 30000 && !Exists(signal + "\\go.txt"); ++i) {
        Pump();
        Sleep(10);
    }

    std::ostringstream results;
    const auto run = [&](const char* Label, auto Capture) {
        try {
            NextTick();
            const std::string name = Capture();
            results << Label << ' ' << name << '\n';
        } catch (const std::exception& e) {
            results << Label << " error " << e.what() << '\n';
        }
    };
    run("desktop", [] { return CaptureDesktop(false, ".BMP", 90); });
    run("window", [] { return CaptureActiveWindow(false, false, ".bmp", 90); });
    run("client", [] { return CaptureActiveWindow(false, true, ".bmp", 90); });
    run("cursor", [] { return CaptureDesktop(true, ".bmp", 90); });
    run("clientcursor", [] { return CaptureActiveWindow(true, true, ".bmp", 90); });
    run("jpeg", [] { return CaptureDesktop(false, ".jpg", 40); });
    {
        ICONINFO info{};
        HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
        if (GetIconInfo(arrow, &info)) {
            results << "pointer " << pointer.x << ' ' << pointer.y << ' ' << info.xHotspot << ' ' << info.yHotspot
                    << ' ' << GetSystemMetrics(SM_CXCURSOR) << ' ' << GetSystemMetrics(SM_CYCURSOR) << '\n';
            DeleteObject(info.hbmMask);
            if (info.hbmColor)
                DeleteObject(info.hbmColor);
        }
    }
    // Twenty captures with the cursor leave the holders' counts as they were.
    const TGdiCounts before = GdiLiveCounts();
    for (int i = 0; i < 20; ++i) {
        TBitmap b;
        CaptureScreenArea(nullptr, 0, 0, b, true, 64, 64);
    }
    results << "gdi " << (GdiLiveCounts() == before ? "same" : "grew") << '\n';
    // The system's own count of the process's GDI objects: five bitmaps made
    // show in it, and a thousand captures with the cursor, each taking a copy
    // of the cursor and the two bitmaps of its picture, leave it as it was.
    {
        const long start = testsupport::LiveGdiObjects();
        HBITMAP made[5];
        for (HBITMAP& m : made)
            m = CreateBitmap(4, 4, 1, 32, nullptr);
        const long withFive = testsupport::LiveGdiObjects();
        for (HBITMAP m : made)
            DeleteObject(m);
        results << "gdi_table_calibration " << withFive - start << ' ' << testsupport::LiveGdiObjects() - start
                << '\n';
        const long beforeCursor = testsupport::LiveGdiObjects();
        for (int i = 0; i < 1000; ++i) {
            TBitmap b;
            CaptureScreenArea(nullptr, 0, 0, b, true, 64, 64);
        }
        results << "gdi_table_growth " << testsupport::LiveGdiObjects() - beforeCursor << ' ' << beforeCursor << '\n';
    }

    // Without a foreground window nothing is written.
    DestroyWindow(wnd);
    Pump();
    results << "foreground_after_close " << (GetForegroundWindow() ? 1 : 0) << '\n';
    if (!GetForegroundWindow())
        run("noforeground", [] { return CaptureActiveWindow(false, false, ".bmp", 90); });
    {
        std::ofstream out(Utf8ToWide(signal + "\\results.txt").c_str());
        out << results.str();
    }
    LocalFree(argv);
    return 0;
}
