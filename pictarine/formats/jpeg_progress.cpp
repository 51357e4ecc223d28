// The running-progress pacing of the JPEG decode.
#include "jpeg_progress.h"

bool TJpegRunningProgress::Step(uint32_t NowMs, int CompletedPasses, long PassCounter, long PassLimit,
                                int TotalPasses, int32_t OutputRow, int32_t OutputWidth, int32_t OutputHeight,
                                Report& Out)
{
    if (!FStarted) {
        FStarted = true;
        FLastTickMs = NowMs;
        return false;
    }
    // Unsigned difference: right across the tick count's wrap.
    if (NowMs - FLastTickMs < IntervalMs)
        return false;
    FLastTickMs = NowMs;
    if (PassLimit <= 0 || TotalPasses <= 0)
        return false;
    const double done = (CompletedPasses + double(PassCounter) / double(PassLimit)) / TotalPasses;
    const uint8_t percent = static_cast<uint8_t>(static_cast<int>(100.0 * done));
    if (percent == FPercent)
        return false;
    FPercent = percent;
    // A new output pass starts again from the top: the band runs to the end.
    const int32_t row = OutputRow < FRow ? OutputHeight : OutputRow;
    Out.Percent = percent;
    Out.R = Rect(0, FRow, OutputWidth, row);
    Out.RedrawNow = row - FRow >= RedrawRows;
    FRow = row;
    return true;
}
