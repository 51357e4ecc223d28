// The decompressors of the image readers: two LZW decoders (TIFF and GIF
// flavours), the run-length decoders of PackBits, PCX, SGI, CUT and RLA data,
// and the Targa run-length routine.
//
// Every decoder stops at whichever comes first of its own end, the end of the
// packed data and a full output: it never reads past PackedSize bytes at
// Source nor writes past UnpackedSize bytes at Dest. Output that the data do
// not reach is left as it was.
//
// Each decoder also tells the most it can produce from a number of packed
// bytes (MaxOutput: its densest encoding), so that a reader can refuse a
// header whose picture its data cannot fill before it allocates the picture.
//
//     TPackbitsRLE rle;
//     const uint8_t* src = strip.data();
//     rle.Decode(src, row.data(), int32_t(strip.size()), int32_t(row.size()));
#pragma once

#include "forms/objects.h"

#include <cstdint>

class TDecoder : public TObject {
public:
    const char* ClassName() const override { return "TDecoder"; }
    // Only TCUTRLE moves Source on (past what it consumed).
    virtual void Decode(const uint8_t*& Source, uint8_t* Dest, int32_t PackedSize, int32_t UnpackedSize) = 0;
    // No decoder of the system encodes.
    virtual void Encode(const uint8_t*& /*Source*/, uint8_t* /*Dest*/, int32_t /*Count*/, int32_t& /*OutCount*/) {}
};

// The most bytes n codes of LZW can give: the k-th code after a clear is at
// most k bytes long (one more than the longest string before it), and no
// string is longer than the table; Packed bytes hold at most
// 8 * Packed / MinCodeBits codes.
uint64_t LZWMaxOutput(uint64_t Packed, unsigned MinCodeBits);

// State shared by the two LZW flavours: the code table and the string stack.
class TLZWDecoderBase : public TDecoder {
public:
    static constexpr uint32_t NoCode = 4096;
    static constexpr uint32_t TableSize = 4096;

protected:
    TLZWDecoderBase();
    // Writes the string of Code (Code < FreeCode, or the KwKwK case
    // Code == FreeCode) after OldCode into the output and enters the new
    // table entry; returns false when the string cannot be built.
    bool OutputString(uint32_t Code, uint8_t*& Target, uint8_t* TargetEnd);

    uint32_t CodeSize = 0;
    uint32_t CodeMask = 0;
    uint32_t FreeCode = 0;
    uint32_t OldCode = NoCode;
    uint32_t Prefix[TableSize];
    uint8_t Suffix[TableSize];
    uint8_t Stack[TableSize];
    uint8_t FirstChar = 0;
    uint16_t ClearCode = 0;
    uint16_t EOICode = 0;
    bool GifRule = false; // GIF widens one code later and stops adding at a full table
};

// The LZW of TIFF compression 5: codes most significant bit first, 9 to 12
// bits, the width growing one code early. Raises "TIF LZW: invalid opcode."
// for a code the table does not hold.
class TTIFFLZW : public TLZWDecoderBase {
public:
    TTIFFLZW();
    const char* ClassName() const override { return "TTIFFLZW"; }
    void Decode(const uint8_t*& Source, uint8_t* Dest, int32_t PackedSize, int32_t UnpackedSize) override;
    static uint64_t MaxOutput(uint64_t Packed) { return LZWMaxOutput(Packed, 9); }
};

// The LZW of GIF image data: codes least significant bit first, starting at
// InitialCodeSize + 1 bits. Raises "GIF LZW: invalid opcode." for a code the
// table does not hold or an InitialCodeSize outside 1..11.
class TGifLZW : public TLZWDecoderBase {
public:
    TGifLZW();
    const char* ClassName() const override { return "TGifLZW"; }
    void Decode(const uint8_t*& Source, uint8_t* Dest, int32_t PackedSize, int32_t UnpackedSize) override;
    // Raises "GIF LZW: invalid opcode." for an InitialCodeSize outside 1..11.
    void CheckCodeSize() const;
    // Codes start InitialCodeSize + 1 bits wide and only grow.
    uint64_t MaxOutput(uint64_t Packed) const { return LZWMaxOutput(Packed, InitialCodeSize + 1u); }
    uint8_t InitialCodeSize = 8;
};

// PackBits (TIFF 32773, Photoshop): 0..127 copies N + 1 bytes, -1..-127
// repeats the next byte 1 - N times, -128 does nothing.
class TPackbitsRLE : public TDecoder {
public:
    const char* ClassName() const override { return "TPackbitsRLE"; }
    void Decode(const uint8_t*& Source, uint8_t* Dest, int32_t PackedSize, int32_t UnpackedSize) override;
    // A run of 128 bytes in 2.
    static uint64_t MaxOutput(uint64_t Packed);
};

// PCX: a byte of 0xC0 or above repeats the next byte (its low 6 bits) times.
class TPCXRLE : public TDecoder {
public:
    const char* ClassName() const override { return "TPCXRLE"; }
    void Decode(const uint8_t*& Source, uint8_t* Dest, int32_t PackedSize, int32_t UnpackedSize) override;
    // A run of 63 bytes in 2.
    static uint64_t MaxOutput(uint64_t Packed);
};

// SGI, one channel row: bit 7 of the count copies, clear repeats; count 0
// ends. Two-byte samples keep their most significant byte.
class TSGIRLE : public TDecoder {
public:
    const char* ClassName() const override { return "TSGIRLE"; }
    void Decode(const uint8_t*& Source, uint8_t* Dest, int32_t PackedSize, int32_t UnpackedSize) override;
    // A run of 127 samples in a control and one sample.
    uint64_t MaxOutput(uint64_t Packed) const;
    uint8_t SampleSize = 1; // 1: one byte per sample; otherwise two
};

// Dr. Halo CUT, one image row: a 2-byte length, then packets until a 0 byte;
// bit 7 set repeats, clear copies. Source ends just after the 0 byte.
class TCUTRLE : public TDecoder {
public:
    const char* ClassName() const override { return "TCUTRLE"; }
    void Decode(const uint8_t*& Source, uint8_t* Dest, int32_t PackedSize, int32_t UnpackedSize) override;
    // The most Rows consecutive rows can give from Packed bytes: each row
    // begins with its 2-byte length, then runs of 127 bytes in 2; 0 when the
    // bytes cannot hold every row's length.
    static uint64_t MaxRowsOutput(uint64_t Packed, uint64_t Rows);
};

// Wavefront RLA, one channel row: 0..127 repeats the next byte N + 1 times,
// negative copies -N bytes.
class TRLADecoder : public TDecoder {
public:
    const char* ClassName() const override { return "TRLADecoder"; }
    void Decode(const uint8_t*& Source, uint8_t* Dest, int32_t PackedSize, int32_t UnpackedSize) override;
    // A run of 128 bytes in 2.
    static uint64_t MaxOutput(uint64_t Packed);
};

// A Targa packet that reached past the end of one call's output: the pixels
// it still owes and, for a run, their value. Given to the next call, the
// packet goes on there (packets that cross the end of a row).
struct TTargaPacket {
    int32_t PixelsLeft = 0;
    bool Run = false;
    uint8_t Pixel[4] = {};
};

// Targa run-length packets of PixelSize bits (8, 15, 16, 24 or 32) until
// Count bytes are produced or the PackedSize bytes at Source end. Returns the
// source bytes consumed; other pixel sizes produce nothing and return 0.
// Without Carry a packet that crosses the end of the output is cut there;
// with Carry what it still owes is kept there and paid first by the next call
// (then Count must be whole pixels).
int32_t DecodeTargaRLE(const uint8_t* Source, int32_t PackedSize, uint8_t* Dest, int32_t Count, int PixelSize,
                       TTargaPacket* Carry = nullptr);
// A run of 128 pixels in a header byte and one pixel.
uint64_t TargaRLEMaxOutput(uint64_t Packed, int PixelSize);
