// Shared internals of the effect routines: row access, the progress rule,
// the input snapshot of the neighbourhood filters and the generator's
// per-row session. Only this module (and its tests) include it.
#pragma once

#include "effects/filter_progress.h"

#include "forms/bitmap.h"

#include <cstdint>
#include <vector>

namespace effects_detail {

// Row starts of a 24-bit bitmap, fetched once so the kernels index rows
// directly. Converts the bitmap to 24 bits when it has another format.
// Empty (no rows) for an empty bitmap: the routines then return at once,
// before any mean or progress division by the pixel count.
std::vector<uint8_t*> Rows24(TBitmap& Bitmap);

// A copy of the input that the filters read while they write the bitmap.
struct Snapshot {
    explicit Snapshot(const TBitmap& Source);
    std::vector<uint8_t> Bytes;
    std::vector<const uint8_t*> Rows;
};

// The shared progress rule: after finishing loop index I of a loop whose
// last index is Last, report I * 100 div Last; a one-step loop reports 100.
inline bool ReportProgress(const TFilterProgressEvent& OnProgress, int32_t I, int32_t Last)
{
    if (!OnProgress)
        return true;
    return OnProgress(Last > 0 ? static_cast<int32_t>(int64_t(I) * 100 / Last) : 100);
}

// Holds the program-wide generator for a run of draws (one row of noise or
// splash), so the lock is taken once per row rather than once per draw.
// Draws through a session continue the generator's one sequence.
class RandomSession {
public:
    RandomSession();
    ~RandomSession();
    RandomSession(const RandomSession&) = delete;
    RandomSession& operator=(const RandomSession&) = delete;
    int32_t Next(int32_t Range);

private:
    uint64_t FState;
};

// Wrapped bilinear sampling of the source point (X, Y) of a 24-bit image,
// as fisheye and twist do it; writes blue, green, red to Out. Answers false,
// writing nothing, when the point is not finite.
bool SampleWrapped(const std::vector<const uint8_t*>& Rows, int32_t Width, float X, float Y, uint8_t* Out);

// Splash with the generator as it stands (ApplySplash reseeds first).
void SplashFromCurrentSeed(TBitmap& Bitmap, int32_t Radius, const TFilterProgressEvent& OnProgress);

} // namespace effects_detail
