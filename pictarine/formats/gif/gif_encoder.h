// The GIF frame encoders: TLZWEncoder, a real LZW compressor over an
// 8009-slot hash table that clears at 4095, and TRLEEncoder, which emits only
// literals and codes that any decoder's own table growth turns into runs of
// the current pixel, so it keeps no dictionary.
#pragma once

#include "gif/gif_errors.h"
#include "gif/gif_frame_view.h"
#include "gif_sub_blocks.h"

#include "forms/streams.h"

#include <cstdint>
#include <memory>

class TGifEncoder {
public:
    virtual ~TGifEncoder() = default;

    // Writes the minimum code size byte, the data sub-blocks and the zero
    // terminator. A pixel at or above MaxColor raises "Color not in color
    // table"; what was written until then stays in the stream.
    void Compress(TStream& Stream, int32_t BitsPerPixel, int32_t MaxColor, const uint8_t* Data, bool Interlaced,
                  int32_t Height, int32_t Width);

    TGifWarningHandler OnWarning;

protected:
    virtual void Output(int Code);
    virtual void Clear();
    virtual void CompressPixels() = 0;
    // Advances to the next pixel; false at the end of the image.
    bool NextPixel();
    int CurrentPixel() const
    {
        const int c = *FPixel;
        if (c >= FMaxColor)
            GifError(gif_text::ColorNotInTable);
        return c;
    }

    int32_t FMaxColor = 0;
    int32_t FBitsPerPixel = 0;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    bool FInterlaced = false;
    const uint8_t* FData = nullptr;        // not owned
    std::unique_ptr<TGifWriter> FWriter;   // owned during one Compress
    uint32_t FBitAccumulator = 0;
    int32_t FAccumulatedBits = 0;
    bool FClearFlag = false;
    int32_t FBitsPerCode = 0;
    int32_t FInitialBitsPerCode = 0;
    int32_t FMaxCode = 0;
    int32_t FClearCode = 0;
    int32_t FEOFCode = 0;
    int32_t FBaseCode = 0;
    const uint8_t* FPixel = nullptr;       // the current pixel
    int64_t FCountDown = 0;                // pixels left in the row (interlaced) or image
    int32_t FRow = 0;
    int32_t FPass = 0;
};

class TLZWEncoder : public TGifEncoder {
public:
    static constexpr int kHashSize = 8009; // a prime
    static constexpr int kMaxCode = 4095;  // the table clears before this code is given

protected:
    void Output(int Code) override;
    void CompressPixels() override;

private:
    void ClearTable();
    int Lookup(uint32_t Key) const;
    void Insert(uint32_t Key, int Code);

    int32_t FPrefix = 0;
    int32_t FFreeEntry = 0;
    std::unique_ptr<uint32_t[]> FHashTable; // (key << 12) | code; all ones when empty
};

class TRLEEncoder : public TGifEncoder {
protected:
    void Clear() override;
    void CompressPixels() override;

private:
    void OutputLiteral(int Code);
    void FlushRun(int32_t Count);
    void FlushAfterClear(int32_t Count);
    void FlushClearOrRepeat(int32_t Count);
    void FlushFromTable(int32_t Count);
    int32_t RunCodeCost(int32_t Count, int32_t N) const;

    int32_t FMaxRunCodes = 0;
    int32_t FWidthStepInit = 0;
    int32_t FClearLimitInit = 0;
    int32_t FRunPixel = -1;
    int32_t FRunTableMax = 0;
    int32_t FRunTablePixel = -1;
    int32_t FCodesOut = 0;
    int32_t FClearLimit = 0;
    int32_t FWidthStep = 0;
};

// Encodes a frame view with the encoder its Encoding names.
void GifEncodePixels(const TGifFrameView& Frame, TStream& Stream, const TGifWarningHandler& Warning);

// The integer square root that the run-length encoder prices runs with.
int32_t GifIntegerSqrt(int32_t X);
