// The image view on a form under Wine: a fixture that shows a view, waits
// for outcomes while serving messages, grabs the paint box's pixels, and a
// loader whose pace the test sets.
#pragma once

#include "viewer/viewer_win.h"

#include "viewer_test_support.h"

#include "forms/application_win.h"
#include "forms/form_win.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace viewer_test {

// A loader that makes a picture of a fixed own size in one colour per file
// name, row band by row band, each band after the gate opens; a name
// containing "fail" fails, one containing "late" reports 10 % before it
// makes the picture.
class TGatedLoader {
public:
    static constexpr int32_t kWidth = 400;
    static constexpr int32_t kHeight = 300;

    TGatedLoader();
    ~TGatedLoader();
    // Each load waits at every step while the gate is closed.
    void Open() { SetEvent(FGate); }
    void Close() { ResetEvent(FGate); }
    // The loads started, as "name WxH" (the box; "actual" at actual size).
    std::vector<std::string> Calls();
    // 1 to 100 by this step.
    int Step = 25;
    TPreviewLoader Loader();
    static TColor ColorOf(const std::string& FileName);

private:
    HANDLE FGate;
    std::mutex FLock;
    std::vector<std::string> FCalls;
};

class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Serves messages until Done answers true; false after TimeoutMs.
    bool WaitUntil(const std::function<bool()>& Done, DWORD TimeoutMs = 30000);
    // Until no load runs, then the messages still queued.
    bool WaitIdle(DWORD TimeoutMs = 30000);
    // The form's client area (and so the view and its paint box).
    void SetBoxSize(int Width, int Height);
    // The paint box as shown on screen, in a 24-bit bitmap.
    void Grab(TBitmap& Shown);

    TForm* form = nullptr;
    TViewer* viewer = nullptr;
    int loaded = 0;
    std::vector<int32_t> percents;
    std::vector<std::string> errors;
    std::function<void(int32_t)> onProgress;
};

// 0xBBGGRR of a pixel of a 24-bit bitmap.
uint32_t RgbAt(const TBitmap& Bitmap, int32_t X, int32_t Y);
// The first pixel of Area in Shown that differs from Expected placed at
// (Left, Top) (pixels outside Expected: Background); "" when none.
std::string CompareArea(const TBitmap& Shown, const TRect& Area, const TBitmap* Expected, int32_t Left,
                        int32_t Top, uint32_t Background);
// The same against a netpbm picture.
std::string CompareArea(const TBitmap& Shown, const TRect& Area, const Pnm& Expected, int32_t Left, int32_t Top,
                        uint32_t Background);

} // namespace viewer_test
