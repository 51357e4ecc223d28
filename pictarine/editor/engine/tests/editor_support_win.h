// What the editor's Wine tests share: waiting while serving messages, the
// pixels a window shows, small pictures, and an effect routine held row by
// row at a gate.
#pragma once

#include "engine/effect_dispatch.h"

#include "forms/bitmap.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace editor_test {

// Serves messages until Done answers true; false after TimeoutMs.
bool WaitUntil(const std::function<bool()>& Done, DWORD TimeoutMs = 30000);
// The client area of Wnd as shown, in a 24-bit bitmap.
void Grab(HWND Wnd, TBitmap& Shown);
// 0xBBGGRR of a pixel of a 24-bit bitmap.
uint32_t RgbAt(const TBitmap& Bitmap, int32_t X, int32_t Y);
// A 24-bit picture whose every pixel differs from its neighbours and from
// the panel colour: red = x, green = y, blue = (x + 2y) mod 251.
std::unique_ptr<TBitmap> Pattern(int32_t Width, int32_t Height);
// Every pixel of a 24-bit bitmap set to one grey value.
std::unique_ptr<TBitmap> Grey(int32_t Width, int32_t Height, uint8_t Value);
// Whether two bitmaps hold the same size and 24-bit pixels.
bool SamePixels(const TBitmap& A, const TBitmap& B);
// The first pixel of Area in Shown that differs from Expected placed at
// (Left, Top) (outside Expected: Background); "" when none.
std::string CompareArea(const TBitmap& Shown, int32_t AreaLeft, int32_t AreaTop, int32_t AreaRight,
                        int32_t AreaBottom, const TBitmap& Expected, int32_t Left, int32_t Top, uint32_t Background);

// A threshold routine whose rows wait for the gate: it makes every pixel the
// level's grey, reports (row + 1) * 100 / height after each row and stops
// when told. The thread it ran on and the last percentage are kept.
struct GatedRoutine {
    GatedRoutine();
    ~GatedRoutine();
    void Open() { SetEvent(Gate); }
    void Close() { ResetEvent(Gate); }
    // The effect library's table with the threshold replaced.
    TEffectRoutines Table() const;
    HANDLE Gate;                      // owned, manual reset, open at first
    HANDLE Started;                   // owned, auto reset: a run reached its first row
    std::atomic<DWORD> ThreadId{0};
    std::atomic<int> Runs{0};
    std::atomic<int> RowsDone{0};
    std::atomic<bool> Returned{false};
    // The percentage at which the routine holds until the gate opens once
    // more (0: none); used to show a half-done run.
    std::atomic<int> HoldAt{0};
    HANDLE Holding;                   // owned, manual reset: the routine holds at HoldAt
};

// The one gated routine a test uses (the table takes plain functions).
extern GatedRoutine* gGated;

} // namespace editor_test
