// Times a capture of the whole screen: the copy alone, and the copy saved as
// a bitmap file into the folder given (CaptureDesktop, as the dialog makes
// it), best of five each. Prints the screen's size and the times in ms.
#include "bench_timing.h"

#include "capture/capture_screen_win.h"

#include "browser/definition.h"
#include "forms/bitmap.h"

#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: capture_bench folder\n");
        return 2;
    }
    Definition::CapturesDir = argv[1];
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    const double copyMs = BestMs(5, [&] {
        TBitmap bitmap;
        CaptureScreenArea(nullptr, 0, 0, bitmap, false, width, height);
    });
    std::string last;
    const double saveMs = BestMs(
        5, [] { Sleep(20); }, // a tick of its own for each file
        [&] { last = CaptureDesktop(false, ".bmp", 90); });
    std::printf("screen %dx%d\ncopy_ms %.2f\ncapture_bmp_ms %.2f\n", width, height, copyMs, saveMs);
    return last.empty() ? 1 : 0;
}
