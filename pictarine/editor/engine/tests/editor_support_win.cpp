// The editor's Wine test helpers.
#include "editor_support_win.h"

#include "testsupport/forms_grab_win.h"
#include "testsupport/forms_wait_win.h"

#include <cstdio>
#include <cstring>

namespace editor_test {

// The routine table holds plain function pointers, which carry no object, so GatedThreshold finds
// its state here. Only one GatedRoutine can be in use at a time.
GatedRoutine* gGated = nullptr;

bool WaitUntil(const std::function<bool()>& Done, DWORD TimeoutMs)
{
    return testsupport::WaitServing(Done, TimeoutMs);
}

void Grab(HWND Wnd, TBitmap& Shown)
{
    testsupport::GrabClient(Wnd, Shown);
}

// Rows are stored blue, green, red: bytes 10 20 30 (hex) give 0x102030. The bitmap must be 24-bit
// and the point inside it.
uint32_t RgbAt(const TBitmap& Bitmap, int32_t X, int32_t Y)
{
    const auto* p = static_cast<const uint8_t*>(Bitmap.ScanLine(Y)) + X * 3;
    return p[2] | (p[1] << 8) | (p[0] << 16);
}

std::unique_ptr<TBitmap> Pattern(int32_t Width, int32_t Height)
{
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    b->SetSize(Width, Height);
    for (int32_t y = 0; y < Height; ++y) {
        auto* row = static_cast<uint8_t*>(b->ScanLine(y));
        for (int32_t x = 0; x < Width; ++x) {
            // Red and green wrap at 256 but blue at 251, so columns 0 and 256 of row 0 share red 0
            // and still differ in blue, 0 against 5.
            row[3 * x] = static_cast<uint8_t>((x + 2 * y) % 251);
            row[3 * x + 1] = static_cast<uint8_t>(y);
            row[3 * x + 2] = static_cast<uint8_t>(x);
        }
    }
    return b;
}

std::unique_ptr<TBitmap> Grey(int32_t Width, int32_t Height, uint8_t Value)
{
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    b->SetSize(Width, Height);
    for (int32_t y = 0; y < Height; ++y)
        std::memset(b->ScanLine(y), Value, static_cast<size_t>(Width) * 3);
    return b;
}

// Compares width times 3 bytes per row, leaving out row padding. Bitmaps in another pixel format
// count as different.
bool SamePixels(const TBitmap& A, const TBitmap& B)
{
    if (A.Width() != B.Width() || A.Height() != B.Height() || A.PixelFormat() != pf24bit
        || B.PixelFormat() != pf24bit)
        return false;
    for (int32_t y = 0; y < A.Height(); ++y)
        if (std::memcmp(A.ScanLine(y), B.ScanLine(y), static_cast<size_t>(A.Width()) * 3) != 0)
            return false;
    return true;
}

// Left and Top place Expected within Shown and may be negative for a panned image. AreaRight and
// AreaBottom are exclusive; an empty string means that everything matched.
std::string CompareArea(const TBitmap& Shown, int32_t AreaLeft, int32_t AreaTop, int32_t AreaRight,
                        int32_t AreaBottom, const TBitmap& Expected, int32_t Left, int32_t Top, uint32_t Background)
{
    for (int32_t y = AreaTop; y < AreaBottom; ++y)
        for (int32_t x = AreaLeft; x < AreaRight; ++x) {
            const int32_t ex = x - Left, ey = y - Top;
            const bool inside = ex >= 0 && ey >= 0 && ex < Expected.Width() && ey < Expected.Height();
            const uint32_t want = inside ? RgbAt(Expected, ex, ey) : Background;
            const uint32_t got = RgbAt(Shown, x, y);
            if (got != want) {
                char text[100];
                std::snprintf(text, sizeof text, "%d,%d: got %06X expected %06X (0xBBGGRR)", x, y, got, want);
                return text;
            }
        }
    return "";
}

namespace {

// Stands in for the threshold routine: fills each row with Level, one row per pass through the
// gate.
void GatedThreshold(TBitmap& Bmp, int32_t Level, const TFilterProgressEvent& Progress)
{
    GatedRoutine& g = *gGated;
    g.ThreadId = GetCurrentThreadId();
    g.Returned = false;
    ++g.Runs;
    // Signalled last, so a test woken by it finds the thread id and run count already updated.
    SetEvent(g.Started);
    for (int32_t y = 0; y < Bmp.Height(); ++y) {
        WaitForSingleObject(g.Gate, INFINITE);
        std::memset(Bmp.ScanLine(y), static_cast<uint8_t>(Level), static_cast<size_t>(Bmp.Width()) * 3);
        ++g.RowsDone;
        const int32_t percent = (y + 1) * 100 / Bmp.Height();
        const bool goOn = Progress(percent);
        // Holds once per setting: with 4 rows and HoldAt 50 it stops after the second row. goOn
        // was read before the hold, so a stop requested meanwhile takes effect after one more row.
        if (g.HoldAt != 0 && percent >= g.HoldAt) {
            g.HoldAt = 0;
            // The gate closes before Holding is signalled; the other way round, a test's quick
            // reopening could be undone and the run would wait forever.
            ResetEvent(g.Gate);
            SetEvent(g.Holding);
            WaitForSingleObject(g.Gate, INFINITE);
        }
        if (!goOn)
            break;
    }
    g.Returned = true;
}

} // namespace

// Gate starts open and stays so until reset, so runs pass freely by default. Started resets
// itself, so each successful wait uses up one signal; Holding stays set until reset.
GatedRoutine::GatedRoutine()
    : Gate(CreateEventA(nullptr, TRUE, TRUE, nullptr)), Started(CreateEventA(nullptr, FALSE, FALSE, nullptr)),
      Holding(CreateEventA(nullptr, TRUE, FALSE, nullptr))
{
    gGated = this;
}

// No run may still be inside GatedThreshold, which uses gGated and these events.
GatedRoutine::~GatedRoutine()
{
    gGated = nullptr;
    CloseHandle(Gate);
    CloseHandle(Started);
    CloseHandle(Holding);
}

TEffectRoutines GatedRoutine::Table() const
{
    TEffectRoutines t = DefaultEffectRoutines();
    t.ApplyThreshold = GatedThreshold;
    return t;
}

} // namespace editor_test
