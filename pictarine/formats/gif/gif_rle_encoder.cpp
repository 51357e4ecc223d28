// The run-length encoder. A run is sent as codes the decoder has just been
// made to define: after a clear, the decoder adds one entry per code, each one
// pixel longer than the last, so codes BaseCode + n - 2 stand for runs of n.
// The costs of clearing and restarting against reusing the longest such
// entry decide how each run is sent.
#include "gif_encoder.h"

// Compresses pixels by gathering runs of one colour and sending each in the cheapest way found.
// CompressPixels finds the runs, FlushRun chooses between single pixels, a fresh build-up and the
// present table, and the codes leave through OutputLiteral. FCodesOut counts codes since the last
// clear and governs both code width and clearing. FRunTableMax and FRunTablePixel tell which run
// lengths, of which pixel, the decoder already knows.
int32_t GifIntegerSqrt(int32_t X)
{
    if (X < 2)
        return X;
    uint32_t r = 1;
    for (uint32_t v = uint32_t(X); v; v >>= 2)
        r <<= 1;
    for (;;) {
        const uint32_t v = (uint32_t(X) / r + r) / 2;
        // The test for r + 1 stops an endless swing: for 3 the guesses would alternate between 1
        // and 2.
        if (v == r || v == r + 1)
            return static_cast<int32_t>(r);
        r = v;
    }
}

// The codes needed to send Count pixels as runs of 1, 2, ..., N, restarting
// after every N codes.
int32_t TRLEEncoder::RunCodeCost(int32_t Count, int32_t N) const
{
    // Pixels covered by one full round. With N = 4 that is 10, so 23 pixels take two rounds of 4
    // codes and 2 more for the last 3, 10 in all.
    const int64_t per = int64_t(N) * (N + 1) / 2;
    int64_t count = Count;
    int32_t cost = 0;
    while (count >= per) {
        cost += N;
        count -= per;
    }
    if (count > 0) {
        // The root is only a start; the loops settle on the smallest m whose 1 + 2 + ... + m
        // reaches count.
        int64_t m = GifIntegerSqrt(static_cast<int32_t>(count));
        while (m * (m + 1) >= 2 * count)
            --m;
        while (m * (m + 1) < 2 * count)
            ++m;
        cost += static_cast<int32_t>(m);
    }
    return cost;
}

void TRLEEncoder::Clear()
{
    FWidthStep = FWidthStepInit;
    FClearLimit = FClearLimitInit;
    FCodesOut = 0;
    FRunTableMax = 0;
    TGifEncoder::Clear();
    FBitsPerCode = FInitialBitsPerCode;
}

void TRLEEncoder::OutputLiteral(int Code)
{
    FClearFlag = false;
    Output(Code);
    ++FCodesOut;
    if (FCodesOut >= FWidthStep) {
        ++FBitsPerCode;
        // Each width lasts twice as long as the one before: on going to 10 bits the next step is
        // 512 codes away.
        FWidthStep += 1 << (FBitsPerCode - 1);
    }
    if (FCodesOut >= FClearLimit)
        Clear();
}

void TRLEEncoder::FlushAfterClear(int32_t Count)
{
    // The higher limit lets the build-up run past the usual clearing point; the postponed clear is
    // made up for at the end.
    FClearLimit = FMaxRunCodes;
    FRunTablePixel = FRunPixel;
    int32_t n = 1;
    while (Count > 0) {
        if (n == 1) {
            FRunTableMax = 1;
            OutputLiteral(FRunPixel);
            Count -= 1;
        } else if (Count >= n) {
            FRunTableMax = n;
            OutputLiteral(FBaseCode + n - 2);
            Count -= n;
        } else {
            // Even a shorter last code makes the decoder add an entry, one pixel longer than the
            // previous code: 8 pixels go as 1, 2, 3, 2 and leave a longest run of 4.
            ++FRunTableMax;
            OutputLiteral(Count == 1 ? FRunPixel : FBaseCode + Count - 2);
            Count = 0;
        }
        // Zero means OutputLiteral has just cleared, so the build-up starts again from a single
        // pixel.
        n = FCodesOut == 0 ? 1 : n + 1;
    }
    FClearLimit = FClearLimitInit;
    if (FCodesOut >= FClearLimit)
        Clear();
}

void TRLEEncoder::FlushClearOrRepeat(int32_t Count)
{
    // The 1 is the clear code. Four pixels would cost 1 + 3 and go out singly; five also cost 1 +
    // 3, so clearing wins.
    if (Count > 1 + RunCodeCost(Count, FMaxRunCodes)) {
        Clear();
        FlushAfterClear(Count);
        return;
    }
    for (; Count > 0; --Count)
        OutputLiteral(FRunPixel);
}

void TRLEEncoder::FlushFromTable(int32_t Count)
{
    // With a longest run of 5, 13 pixels take two full codes and one for 3, against 1 + 5 after a
    // clear.
    int32_t full = Count / FRunTableMax;
    int32_t rest = Count % FRunTableMax;
    int32_t restCodes = rest > 0 ? 1 : 0;
    if (FCodesOut + full + restCodes > FMaxRunCodes) {
        full = FMaxRunCodes - FCodesOut;
        rest = Count - full * FRunTableMax;
        restCodes = 1 + RunCodeCost(rest, FMaxRunCodes);
    }
    if (1 + RunCodeCost(Count, FMaxRunCodes) < full + restCodes) {
        Clear();
        FlushAfterClear(Count);
        return;
    }
    FClearLimit = FMaxRunCodes;
    for (; full > 0; --full)
        OutputLiteral(FBaseCode + FRunTableMax - 2);
    if (rest > 0) {
        // If the loop above ended in a clear, the run entries are gone and the rest must build
        // them anew.
        if (FClearFlag)
            FlushAfterClear(rest);
        else
            OutputLiteral(rest == 1 ? FRunPixel : FBaseCode + rest - 2);
    }
    FClearLimit = FClearLimitInit;
    if (FCodesOut >= FClearLimit)
        Clear();
}

void TRLEEncoder::FlushRun(int32_t Count)
{
    if (Count == 1)
        OutputLiteral(FRunPixel);
    else if (FClearFlag)
        FlushAfterClear(Count);
    else if (FRunTableMax < 2 || FRunTablePixel != FRunPixel)
        FlushClearOrRepeat(Count);
    else
        FlushFromTable(Count);
}

void TRLEEncoder::CompressPixels()
{
    FWidthStepInit = FClearCode - 1;
    // Above 3 bits the clear comes one code before the width would grow: a clear code of 256 gives
    // a step of 255 and a limit of 254.
    FClearLimitInit = FBitsPerPixel > 3 ? FWidthStepInit - 1 : 9;
    // Keeps codes within 12 bits, whose largest value is 4095.
    FMaxRunCodes = 4095 - FBaseCode;
    Clear();
    FRunPixel = -1;
    FRunTablePixel = -1;
    int32_t count = 0;
    do {
        const int c = CurrentPixel();
        if (count > 0 && c != FRunPixel) {
            FlushRun(count);
            count = 0;
        }
        if (c != FRunPixel) {
            FRunPixel = c;
            count = 1;
        } else {
            ++count;
        }
    } while (NextPixel());
    // The loop flushes a run only when the colour changes, so the last one is still held here.
    FlushRun(count);
}
