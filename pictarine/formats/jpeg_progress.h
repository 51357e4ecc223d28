// Paces the form library's running-progress report during a JPEG decode:
// at most once per 500 ms, never on the first call, only when the percentage
// changed, with the band of rows since the last report.
#pragma once

#include "forms/types.h"

#include <cstdint>

class TJpegRunningProgress {
public:
    static constexpr uint32_t IntervalMs = 500;
    static constexpr int32_t RedrawRows = 4;

    struct Report {
        uint8_t Percent;
        TRect R;
        bool RedrawNow;
    };

    // One call of the library's progress hook: its pass counters and the
    // output row reached. Returns true with Out set when a report is due.
    bool Step(uint32_t NowMs, int CompletedPasses, long PassCounter, long PassLimit, int TotalPasses,
              int32_t OutputRow, int32_t OutputWidth, int32_t OutputHeight, Report& Out);

private:
    bool FStarted = false;
    uint32_t FLastTickMs = 0;
    uint8_t FPercent = 0;
    int32_t FRow = 0;
};
