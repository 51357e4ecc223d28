// Fields of outside data held in memory, by offset, in named widths and byte
// orders: the one way the form library and the image readers above it read
// file headers and tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Never reads past the end of its bytes: a field that does not fit reads as
// zero, and the reader remembers that it ran short.
class TByteReader {
public:
    TByteReader(const uint8_t* Data, size_t Size) : FData(Data), FSize(Data ? Size : 0) {}
    template <size_t N>
    explicit TByteReader(const uint8_t (&Data)[N]) : TByteReader(Data, N)
    {
    }
    explicit TByteReader(const std::vector<uint8_t>& Data) : TByteReader(Data.data(), Data.size()) {}

    uint8_t u8(size_t At) const { return Fits(At, 1) ? FData[At] : 0; }
    uint16_t u16le(size_t At) const
    {
        return Fits(At, 2) ? static_cast<uint16_t>(FData[At] | (FData[At + 1] << 8)) : 0;
    }
    uint32_t u32le(size_t At) const
    {
        if (!Fits(At, 4))
            return 0;
        return uint32_t(FData[At]) | uint32_t(FData[At + 1]) << 8 | uint32_t(FData[At + 2]) << 16 |
               uint32_t(FData[At + 3]) << 24;
    }
    uint16_t u16be(size_t At) const
    {
        return Fits(At, 2) ? static_cast<uint16_t>((FData[At] << 8) | FData[At + 1]) : 0;
    }
    uint32_t u32be(size_t At) const
    {
        if (!Fits(At, 4))
            return 0;
        return uint32_t(FData[At]) << 24 | uint32_t(FData[At + 1]) << 16 | uint32_t(FData[At + 2]) << 8 |
               uint32_t(FData[At + 3]);
    }
    int16_t s16le(size_t At) const { return static_cast<int16_t>(u16le(At)); }
    int16_t s16be(size_t At) const { return static_cast<int16_t>(u16be(At)); }
    int32_t s32le(size_t At) const { return static_cast<int32_t>(u32le(At)); }

    size_t Size() const { return FSize; }
    // Whether any field asked for lay past the end.
    bool Short() const { return FShort; }

private:
    bool Fits(size_t At, size_t Bytes) const
    {
        if (At <= FSize && Bytes <= FSize - At)
            return true;
        FShort = true;
        return false;
    }

    const uint8_t* FData; // not owned
    size_t FSize;
    mutable bool FShort = false;
};
