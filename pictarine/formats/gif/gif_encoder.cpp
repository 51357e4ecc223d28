// The encoders' common part: code output into the bit bucket, pixel order
// (plain or interlaced) and the frame set-up; and the LZW compressor.
#include "gif_encoder.h"

#include <cstring>

// Turns one frame's pixels into GIF image data: Compress sets up the code widths and the pixel
// walk, CompressPixels chooses the codes, and Output packs them low bits first into bytes for the
// sub-block writer. Base and subclass share the width, limit and clear-flag fields, so a width may
// change only after the code before it has been packed. TLZWEncoder looks up prefix-and-pixel
// pairs in an open-addressed hash table and restarts it before codes outgrow 12 bits.
// GifEncodePixels picks the subclass for a frame and runs it.
void TGifEncoder::Compress(TStream& Stream, int32_t BitsPerPixel, int32_t MaxColor, const uint8_t* Data,
                           bool Interlaced, int32_t Height, int32_t Width)
{
    if (BitsPerPixel < 2)
        BitsPerPixel = 2;
    if (BitsPerPixel > 8)
        BitsPerPixel = 8;
    WriteByte(Stream, static_cast<uint8_t>(BitsPerPixel));
    FBitsPerPixel = BitsPerPixel;
    FMaxColor = MaxColor;
    FData = Data;
    FInterlaced = Interlaced;
    FHeight = Height;
    FWidth = Width;
    FInitialBitsPerCode = FBitsPerCode = BitsPerPixel + 1;
    FMaxCode = (1 << FBitsPerCode) - 1;
    FClearCode = 1 << BitsPerPixel;
    FEOFCode = FClearCode + 1;
    FBaseCode = FClearCode + 2;
    FBitAccumulator = 0;
    FAccumulatedBits = 0;
    FClearFlag = false;
    // Plain order is one run over the whole image, counted in 64 bits because Width * Height can
    // exceed 32; interlaced order counts one row at a time.
    FCountDown = Interlaced ? int64_t(Width) : int64_t(Width) * Height;
    FRow = FPass = 0;
    FPixel = Data;
    FWriter = std::make_unique<TGifWriter>(Stream);
    FWriter->OnWarning = OnWarning;
    // Without pixels the data holds just the end code, followed by the zero terminator.
    if (Data && Width >= 1 && Height >= 1)
        CompressPixels();
    Output(FEOFCode);
    FWriter->Flush();
    FWriter.reset();
    WriteByte(Stream, 0);
}

void TGifEncoder::Output(int Code)
{
    // The new code goes above the bits still waiting: 3 waiting bits and a 9-bit code make 12, so
    // one byte leaves and 4 bits wait.
    FBitAccumulator = FAccumulatedBits > 0
                          ? (uint32_t(Code) << FAccumulatedBits) | (FBitAccumulator & ((1u << FAccumulatedBits) - 1))
                          : uint32_t(Code);
    FAccumulatedBits += FBitsPerCode;
    while (FAccumulatedBits >= 8) {
        FWriter->WriteByteFast(static_cast<uint8_t>(FBitAccumulator));
        FBitAccumulator >>= 8;
        FAccumulatedBits -= 8;
    }
    // No code follows the end code, so its leftover bits go out in a last byte padded with zeros.
    if (Code == FEOFCode && FAccumulatedBits > 0) {
        FWriter->WriteByteFast(static_cast<uint8_t>(FBitAccumulator));
        FBitAccumulator = 0;
        FAccumulatedBits = 0;
    }
}

void TGifEncoder::Clear()
{
    FClearFlag = true;
    Output(FClearCode);
}

bool TGifEncoder::NextPixel()
{
    if (--FCountDown > 0) {
        ++FPixel;
        return true;
    }
    if (!FInterlaced)
        return false;
    FCountDown = FWidth;
    // Rows 0, 8, 16 ..., then 4, 12 ..., then 2, 6 ..., then 1, 3 ...
    static const int32_t kStep[4] = {8, 8, 4, 2};
    static const int32_t kStart[4] = {0, 4, 2, 1};
    FRow += kStep[FPass];
    // A loop, because a short image can skip whole passes: with a height of 3, row 8 and then row
    // 4 are too far, and row 2 comes next.
    while (FRow >= FHeight) {
        if (++FPass > 3)
            return false;
        FRow = kStart[FPass];
    }
    FPixel = FData + size_t(FRow) * size_t(FWidth);
    return true;
}

// ---- LZW

void TLZWEncoder::ClearTable()
{
    std::memset(FHashTable.get(), 0xFF, sizeof(uint32_t) * kHashSize);
}

static inline int HashSlot(uint32_t Key)
{
    return static_cast<int>(((Key >> 4) ^ Key) % TLZWEncoder::kHashSize);
}

// Probing steps back by a fixed displacement from the first slot, which
// visits every slot of the prime-sized table.
int TLZWEncoder::Lookup(uint32_t Key) const
{
    int h = HashSlot(Key);
    // Key 0x10203 starts at slot 6107 with step 1902, so 4205 is next. At most 4089 codes are
    // inserted between clears, so an empty slot remains to end the search.
    const int step = h == 0 ? 1 : kHashSize - h;
    for (;;) {
        const uint32_t entry = FHashTable[h];
        if (entry == 0xFFFFFFFFu)
            return -1;
        if ((entry >> 12) == Key)
            return static_cast<int>(entry & 0xFFF);
        h -= step;
        if (h < 0)
            h += kHashSize;
    }
}

void TLZWEncoder::Insert(uint32_t Key, int Code)
{
    int h = HashSlot(Key);
    const int step = h == 0 ? 1 : kHashSize - h;
    while (FHashTable[h] != 0xFFFFFFFFu) {
        h -= step;
        if (h < 0)
            h += kHashSize;
    }
    // A key has 20 bits and a code 12. Codes stop at 4094, so no entry can equal the all-ones
    // empty mark.
    FHashTable[h] = (Key << 12) | uint32_t(Code);
}

void TLZWEncoder::Output(int Code)
{
    TGifEncoder::Output(Code);
    // Tested after the code is packed: a clear code still has the old width. With 8-bit pixels,
    // codes become 10 bits wide once FFreeEntry reaches 512.
    if (FFreeEntry > FMaxCode || FClearFlag) {
        if (FClearFlag) {
            FBitsPerCode = FInitialBitsPerCode;
            FMaxCode = (1 << FBitsPerCode) - 1;
            FClearFlag = false;
        } else {
            ++FBitsPerCode;
            FMaxCode = FBitsPerCode == 12 ? 4096 : (1 << FBitsPerCode) - 1;
        }
    }
}

void TLZWEncoder::CompressPixels()
{
    FHashTable = std::make_unique<uint32_t[]>(kHashSize);
    auto clear = [this] {
        ClearTable();
        FFreeEntry = FClearCode + 2;
        Clear();
    };
    clear();
    FPrefix = CurrentPixel();
    while (NextPixel()) {
        const int c = CurrentPixel();
        const uint32_t key = (uint32_t(FPrefix) << 8) | uint32_t(c);
        const int code = Lookup(key);
        if (code >= 0) {
            FPrefix = code;
            continue;
        }
        // The longest known string ends here; its code goes out, and the pixel that broke it
        // starts the next one.
        Output(FPrefix);
        FPrefix = c;
        if (FFreeEntry >= kMaxCode) {
            clear();
        } else {
            Insert(key, FFreeEntry);
            ++FFreeEntry;
        }
    }
    Output(FPrefix);
    FHashTable.reset();
}

void GifEncodePixels(const TGifFrameView& Frame, TStream& Stream, const TGifWarningHandler& Warning)
{
    std::unique_ptr<TGifEncoder> encoder;
    if (Frame.Encoding == EncodeRunLength)
        encoder = std::make_unique<TRLEEncoder>();
    else
        encoder = std::make_unique<TLZWEncoder>();
    encoder->OnWarning = Warning;
    encoder->Compress(Stream, Frame.BitsPerPixel, Frame.MaxColor, Frame.Pixels, Frame.Interlaced, Frame.Height,
                      Frame.Width);
}
