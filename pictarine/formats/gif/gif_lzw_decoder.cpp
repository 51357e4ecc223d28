// LZW decoding of one frame. All tables live in one heap block per call, so
// that workers with small stacks can decode; codes come from a bit
// accumulator fed byte by byte from the sub-blocks, so sub-blocks of any
// length (even 1) carry codes across their borders.
#include "gif_lzw_decoder.h"

#include "gif_sub_blocks.h"

#include <cstring>
#include <memory>

namespace {

constexpr int kTableSize = 4096;
constexpr int kStackSize = 8192;
constexpr int kDataError = -1;
constexpr int kEndCode = -2;

class TLZWDecoder {
public:
    TLZWDecoder(TStream& Stream, const TGifWarningHandler& Warning) : FStream(Stream), FWarning(Warning) {}

    void Start(int MinCodeSize);
    // The next pixel, kDataError on damaged or missing data, kEndCode at the end code.
    int NextPixel() { return FStackTop > 0 ? FStack[--FStackTop] : ReadCode(); }
    bool TerminatorSeen() const { return FTerminatorSeen; }

private:
    int GetCode(int Size);
    int ReadCode();
    void ResetTable();
    void Warn(const char* Text)
    {
        if (FWarning)
            FWarning(1, Text);
    }

    TStream& FStream;
    const TGifWarningHandler& FWarning;

    int FInitialCodeSize = 0;
    int FCodeSize = 0;
    int FClearCode = 0;
    int FEndCode = 0;
    int FMaxCodeSize = 0;
    int FMaxCode = 0;
    int FFirstCode = 0;
    int FOldCode = 0;
    bool FExpectClear = true;

    int32_t FPrefix[kTableSize];
    int32_t FSuffix[kTableSize];
    int32_t FStack[kStackSize];
    int FStackTop = 0;

    // Bit reader.
    uint8_t FBlock[256];
    int FBlockLength = 0;
    int FBlockAt = 0;
    uint32_t FBits = 0;
    int FBitCount = 0;
    bool FDone = false;           // the zero-length block was read (or the data ended)
    bool FTerminatorSeen = false; // nothing is left to skip
};

void TLZWDecoder::Start(int MinCodeSize)
{
    FInitialCodeSize = MinCodeSize;
    FCodeSize = MinCodeSize + 1;
    FClearCode = 1 << MinCodeSize;
    FEndCode = FClearCode + 1;
    FMaxCodeSize = 2 * FClearCode;
    FMaxCode = FClearCode + 2;
    FExpectClear = true;
    FStackTop = 0;
    ResetTable();
}

void TLZWDecoder::ResetTable()
{
    for (int i = 0; i < FClearCode; ++i) {
        FPrefix[i] = 0;
        FSuffix[i] = i;
    }
    std::memset(FPrefix + FClearCode, 0, sizeof(int32_t) * size_t(kTableSize - FClearCode));
    std::memset(FSuffix + FClearCode, 0, sizeof(int32_t) * size_t(kTableSize - FClearCode));
}

int TLZWDecoder::GetCode(int Size)
{
    if (FExpectClear) {
        // A stream that does not begin with a clear code decodes as if it did.
        FExpectClear = false;
        return FClearCode;
    }
    while (FBitCount < Size) {
        if (FBlockAt == FBlockLength) {
            if (FDone) {
                if (FBitCount == 0)
                    Warn(gif_text::BitUnderrun);
                return kDataError;
            }
            const int length = ReadByte(FStream);
            if (length < 0) {
                FDone = FTerminatorSeen = true; // the stream ended: nothing is left to skip
                continue;
            }
            if (length == 0) {
                FDone = FTerminatorSeen = true;
                continue;
            }
            const int64_t left = FStream.Size() - FStream.Position();
            int n = length;
            if (n > left) {
                Warn(gif_text::PrematureEOF);
                n = static_cast<int>(left < 0 ? 0 : left);
            }
            FBlockLength = static_cast<int>(FStream.Read(FBlock, n));
            FBlockAt = 0;
            continue;
        }
        FBits |= uint32_t(FBlock[FBlockAt++]) << FBitCount;
        FBitCount += 8;
    }
    const int code = static_cast<int>(FBits & ((1u << Size) - 1));
    FBits >>= Size;
    FBitCount -= Size;
    return code;
}

int TLZWDecoder::ReadCode()
{
    int code = GetCode(FCodeSize);
    if (code < 0)
        return code;

    if (code == FClearCode) {
        ResetTable();
        FCodeSize = FInitialCodeSize + 1;
        FMaxCodeSize = 2 * FClearCode;
        FMaxCode = FClearCode + 2;
        FStackTop = 0;
        do {
            code = GetCode(FCodeSize);
        } while (code == FClearCode);
        if (code < 0)
            return code;
        // After a clear only a literal makes sense: the end code ends the
        // frame, any other code names an entry that does not exist.
        if (code == FEndCode) {
            if (!FTerminatorSeen)
                SkipSubBlocks(FStream);
            FDone = FTerminatorSeen = true;
            FBlockAt = FBlockLength = 0;
            return kEndCode;
        }
        if (code > FClearCode)
            return kDataError;
        FFirstCode = FOldCode = code;
        return code;
    }

    if (code == FEndCode) {
        if (!FTerminatorSeen)
            SkipSubBlocks(FStream);
        FDone = FTerminatorSeen = true;
        FBlockAt = FBlockLength = 0;
        return kEndCode;
    }

    // A code beyond the next free slot refers to nothing yet.
    if (code > FMaxCode)
        return kDataError;
    const int inCode = code;
    if (code == FMaxCode) {
        // The string being defined: the previous one plus its first pixel.
        FStack[FStackTop++] = FFirstCode;
        code = FOldCode;
    }
    while (code >= FClearCode) {
        if (FStackTop >= kStackSize - 1 || code == FPrefix[code])
            GifError(gif_text::CircularTable);
        FStack[FStackTop++] = FSuffix[code];
        code = FPrefix[code];
    }
    FFirstCode = FSuffix[code];
    FStack[FStackTop++] = FFirstCode;

    if (FMaxCode < kTableSize) {
        FPrefix[FMaxCode] = FOldCode;
        FSuffix[FMaxCode] = FFirstCode;
        ++FMaxCode;
        if (FMaxCode >= FMaxCodeSize && FMaxCodeSize < kTableSize) {
            FMaxCodeSize *= 2;
            ++FCodeSize;
        }
    }
    FOldCode = inCode;
    return FStack[--FStackTop];
}

} // namespace

void GifDecodePixels(TGifFrameView& Frame, TStream& Stream, const TGifWarningHandler& Warning)
{
    const size_t count = size_t(Frame.Width) * size_t(Frame.Height);
    if (count)
        std::memset(Frame.Pixels, Frame.FillValue, count);

    const int minCodeSize = ReadByte(Stream);
    if (minCodeSize < 0)
        return;
    if (minCodeSize < 1 || minCodeSize > 11) {
        // Codes of this size cannot exist: keep the fill value and go on with
        // the next block.
        if (Warning)
            Warning(1, gif_text::BadCodeSize);
        SkipSubBlocks(Stream);
        return;
    }

    auto decoder = std::make_unique<TLZWDecoder>(Stream, Warning);
    decoder->Start(minCodeSize);

    bool ended = false; // the end code or a data error stopped the filling
    auto fillRow = [&](uint8_t* row) {
        for (int32_t x = 0; x < Frame.Width; ++x) {
            const int v = decoder->NextPixel();
            if (v < 0) {
                ended = true;
                return;
            }
            row[x] = static_cast<uint8_t>(v);
        }
    };

    if (!Frame.Interlaced) {
        for (int32_t y = 0; y < Frame.Height && !ended; ++y)
            fillRow(Frame.Pixels + size_t(y) * size_t(Frame.Width));
    } else {
        int32_t y = 0, step = 8, pass = 0;
        for (int32_t i = 0; i < Frame.Height && !ended; ++i) {
            fillRow(Frame.Pixels + size_t(y) * size_t(Frame.Width));
            y += step;
            while (y >= Frame.Height && pass < 4) {
                if (pass > 0)
                    step /= 2;
                ++pass;
                y = step / 2;
            }
        }
    }
    // Whatever remains of the frame's data is skipped so that the next block
    // is read where it starts.
    if (!decoder->TerminatorSeen())
        SkipSubBlocks(Stream);
}
