// Run-length and LZW decompressors. Every loop is bounded by both the packed
// input and the wanted output; LZW strings are built on a bounded stack from
// table entries that always point to lower entries, so no input can make
// them loop or overrun.
#include "formats/graphic_compression.h"

#include "forms/exceptions.h"

#include "decodebounds/densest.h"

#include <algorithm>
#include <cstring>

namespace {

const char* const sTIFFInvalidOpcode = "TIF LZW: invalid opcode.";
const char* const sGIFInvalidOpcode = "GIF LZW: invalid opcode.";

// Bytes left between two pointers; used as one of the limits for each copy or fill below.
inline int32_t Room(const uint8_t* At, const uint8_t* End) { return static_cast<int32_t>(End - At); }

} // namespace

// ---------------------------------------------------------------- LZW

TLZWDecoderBase::TLZWDecoderBase()
{
    // Zeroed so that an entry never entered still points below itself.
    std::memset(Prefix, 0, sizeof Prefix);
    std::memset(Suffix, 0, sizeof Suffix);
    std::memset(Stack, 0, sizeof Stack);
}

// Walks the Prefix links from Code down to a literal, stacking one suffix byte per step, so the
// string comes out last byte first. It then stores a new entry, the previous string plus this
// one's first byte, and writes the stack in reverse. Callers must have set OldCode and refused
// codes above FreeCode; false means the chain did not fit the table.
bool TLZWDecoderBase::OutputString(uint32_t Code, uint8_t*& Target, uint8_t* TargetEnd)
{
    const uint32_t inCode = Code;
    uint32_t sp = 0;
    // The code may name the entry this very call is about to store. With a GIF code size of 2,
    // three pixels of value 1 are sent as 1, 6: code 6 equals FreeCode, so FirstChar and the
    // string of OldCode are stacked, and 1, 1 is written.
    if (Code == FreeCode) {
        // KwKwK: the previous string plus its own first byte.
        Stack[sp++] = FirstChar;
        Code = OldCode;
    }
    // Literals lie below ClearCode and end the walk. The test on sp bounds it even if the links
    // were wrong.
    while (Code > ClearCode) {
        if (sp >= TableSize || Code >= TableSize)
            return false;
        Stack[sp++] = Suffix[Code];
        Code = Prefix[Code];
    }
    if (sp >= TableSize || Code >= TableSize)
        return false;
    // For a literal the suffix is the byte itself, which is also the first byte of the whole
    // string. It has to be known before the new entry is stored.
    FirstChar = Suffix[Code];
    Stack[sp++] = FirstChar;

    // Once the table is full nothing more is added, and decoding goes on with the entries it has
    // until a clear code.
    if (FreeCode < TableSize) {
        Prefix[FreeCode] = OldCode;
        Suffix[FreeCode] = FirstChar;
        // The two formats widen one code apart. From 9 bits, GIF goes to 10 after entry 511 is
        // stored, but TIFF already after entry 510, so the mask is compared before the increment
        // here and after it below. At 12 bits the width stays put.
        if (GifRule) {
            if (FreeCode == CodeMask && CodeSize < 12) {
                ++CodeSize;
                CodeMask = (1u << CodeSize) - 1;
            }
            ++FreeCode;
        } else {
            ++FreeCode;
            if (FreeCode == CodeMask && CodeSize < 12) {
                ++CodeSize;
                CodeMask = (1u << CodeSize) - 1;
            }
        }
    }
    // Code has been walked down to a literal by now, so the value saved at entry is kept.
    OldCode = inCode;

    // A string longer than the room left is cut at the end of the output, which is not an error.
    const uint32_t n = std::min<uint32_t>(sp, static_cast<uint32_t>(TargetEnd - Target));
    for (uint32_t i = 0; i < n; ++i)
        *Target++ = Stack[sp - 1 - i];
    return true;
}

TTIFFLZW::TTIFFLZW()
{
    // The literals can be set once, because the clear code is fixed at 256 and OutputString stores
    // only at FreeCode, 258 or above. TGifLZW has to set its own in each Decode.
    for (uint32_t i = 0; i < 256; ++i) {
        Prefix[i] = NoCode;
        Suffix[i] = static_cast<uint8_t>(i);
    }
}

// Source is only read from and not moved on. Output that ends early, by the end code or for lack
// of input, leaves the rest of Dest as it was.
void TTIFFLZW::Decode(const uint8_t*& Source, uint8_t* Dest, int32_t PackedSize, int32_t UnpackedSize)
{
    if (PackedSize <= 0 || UnpackedSize <= 0)
        return;
    // The state is that of a fresh clear, so data that do not begin with a clear code decode as
    // well.
    ClearCode = 256;
    EOICode = 257;
    FreeCode = 258;
    OldCode = NoCode;
    CodeSize = 9;
    CodeMask = 511;

    const uint8_t* in = Source;
    const uint8_t* const inEnd = Source + PackedSize;
    uint8_t* out = Dest;
    uint8_t* const outEnd = Dest + UnpackedSize;
    uint32_t acc = 0; // the bits not yet used, right-aligned
    uint32_t bits = 0;
    while (in < inEnd && out < outEnd) {
        acc = (acc << 8) | *in++;
        bits += 8;
        while (bits >= CodeSize && out < outEnd) {
            // TIFF codes are packed from the high bit down, so the next code is at the top of the
            // held bits. Bytes 0x80 0x0B hold 16 bits; shifting right by 7 gives 256, the clear
            // code, and 7 bits stay for the next one.
            const uint32_t code = (acc >> (bits - CodeSize)) & CodeMask;
            bits -= CodeSize;
            // Drops the used bits. At most 11 are left when another byte is shifted in, so 32 bits
            // are plenty.
            acc &= (1u << bits) - 1;
            if (code == EOICode)
                return;
            if (code == ClearCode) {
                CodeSize = 9;
                CodeMask = 511;
                FreeCode = 258;
                OldCode = NoCode;
                continue;
            }
            // A code equal to FreeCode is valid, being the entry OutputString is about to store.
            // Anything higher names an entry that does not exist yet.
            if (code > FreeCode)
                throw Exception(sTIFFInvalidOpcode);
            if (OldCode == NoCode) {
                // The first code after a clear names a single byte.
                if (code >= ClearCode)
                    throw Exception(sTIFFInvalidOpcode);
                FirstChar = Suffix[code];
                *out++ = FirstChar;
                // No table entry is made for this code, as there is no earlier string to extend.
                OldCode = code;
                continue;
            }
            if (!OutputString(code, out, outEnd))
                throw Exception(sTIFFInvalidOpcode);
        }
    }
}

TGifLZW::TGifLZW() { GifRule = true; }

// Codes start one bit wider than this size, so 1 to 11 gives starting widths of 2 to 12. It is
// separate from Decode so that a reader can refuse a bad size before it allocates anything.
void TGifLZW::CheckCodeSize() const
{
    if (InitialCodeSize < 1 || InitialCodeSize > 11)
        throw Exception(sGIFInvalidOpcode);
}

void TGifLZW::Decode(const uint8_t*& Source, uint8_t* Dest, int32_t PackedSize, int32_t UnpackedSize)
{
    CheckCodeSize();
    if (PackedSize <= 0 || UnpackedSize <= 0)
        return;
    const uint32_t initialSize = InitialCodeSize + 1u;
    ClearCode = static_cast<uint16_t>(1u << InitialCodeSize);
    EOICode = static_cast<uint16_t>(ClearCode + 1);
    // Set on each call, because the number of literals follows InitialCodeSize and an earlier
    // decode with a smaller size may have stored strings in these slots.
    for (uint32_t i = 0; i < ClearCode; ++i) {
        Prefix[i] = NoCode;
        Suffix[i] = static_cast<uint8_t>(i);
    }
    // The old entries need not be wiped: codes above FreeCode are refused, so an entry can be
    // reached only after it has been stored again.
    auto reset = [&] {
        CodeSize = initialSize;
        CodeMask = (1u << CodeSize) - 1;
        FreeCode = ClearCode + 2u;
        OldCode = NoCode;
    };
    reset();

    const uint8_t* in = Source;
    const uint8_t* const inEnd = Source + PackedSize;
    uint8_t* out = Dest;
    uint8_t* const outEnd = Dest + UnpackedSize;
    uint32_t acc = 0;
    uint32_t bits = 0;
    while (in < inEnd && out < outEnd) {
        // GIF codes are packed from the low bit up, so new bytes go above the bits still held.
        // With a code size of 2, byte 0x8C yields 4 (clear), then 1, and leaves two bits waiting.
        acc |= static_cast<uint32_t>(*in++) << bits;
        bits += 8;
        while (bits >= CodeSize && out < outEnd) {
            const uint32_t code = acc & CodeMask;
            acc >>= CodeSize;
            bits -= CodeSize;
            if (code == EOICode)
                return;
            if (code == ClearCode) {
                reset();
                continue;
            }
            if (code > FreeCode)
                throw Exception(sGIFInvalidOpcode);
            // After a clear the next code must be a literal; it is written directly and only sets
            // up OldCode and FirstChar for OutputString.
            if (OldCode == NoCode) {
                if (code >= ClearCode)
                    throw Exception(sGIFInvalidOpcode);
                FirstChar = Suffix[code];
                *out++ = FirstChar;
                OldCode = code;
                continue;
            }
            if (!OutputString(code, out, outEnd))
                throw Exception(sGIFInvalidOpcode);
        }
    }
}

// ---------------------------------------------------------------- run-length

void TPackbitsRLE::Decode(const uint8_t*& Source, uint8_t* Dest, int32_t PackedSize, int32_t UnpackedSize)
{
    const uint8_t* in = Source;
    // A negative size counts as zero, so the end pointer never lies before the start.
    const uint8_t* const inEnd = Source + std::max(PackedSize, 0);
    uint8_t* out = Dest;
    uint8_t* const outEnd = Dest + std::max(UnpackedSize, 0);
    while (in < inEnd && out < outEnd) {
        // Read as signed: 2 copies the next three bytes, 0xFE is -2 and repeats the next byte
        // three times, and -128 does nothing.
        const int n = static_cast<int8_t>(*in++);
        if (n >= 0) {
            // The shortest of the packet, the remaining input and the remaining output wins, so a
            // cut packet yields what is there.
            const int32_t count = std::min({n + 1, Room(in, inEnd), Room(out, outEnd)});
            std::memcpy(out, in, static_cast<size_t>(count));
            out += count;
            in += count;
        } else if (n != -128) {
            if (in >= inEnd)
                break;
            const uint8_t value = *in++;
            const int32_t count = std::min(1 - n, Room(out, outEnd));
            std::memset(out, value, static_cast<size_t>(count));
            out += count;
        }
    }
}

void TPCXRLE::Decode(const uint8_t*& Source, uint8_t* Dest, int32_t PackedSize, int32_t UnpackedSize)
{
    const uint8_t* in = Source;
    const uint8_t* const inEnd = Source + std::max(PackedSize, 0);
    uint8_t* out = Dest;
    uint8_t* const outEnd = Dest + std::max(UnpackedSize, 0);
    while (out < outEnd && in < inEnd) {
        const uint8_t b = *in++;
        // The top two bits mark a run: 0xC5 0x07 gives five 7s. Smaller bytes stand for
        // themselves, so a pixel of 0xC0 or more has to be sent as a run, of length one if need
        // be.
        if (b >= 0xC0) {
            if (in >= inEnd)
                break;
            const uint8_t value = *in++;
            const int32_t count = std::min<int32_t>(b & 0x3F, Room(out, outEnd));
            std::memset(out, value, static_cast<size_t>(count));
            out += count;
        } else {
            *out++ = b;
        }
    }
}

// The low seven bits of a control byte are the count, and a count of zero ends the data. With the
// top bit set the samples are copied, otherwise one is repeated: 0x83 copies three, 0x03 repeats
// the next one three times.
void TSGIRLE::Decode(const uint8_t*& Source, uint8_t* Dest, int32_t PackedSize, int32_t UnpackedSize)
{
    const uint8_t* in = Source;
    const uint8_t* const inEnd = Source + std::max(PackedSize, 0);
    uint8_t* out = Dest;
    uint8_t* const outEnd = Dest + std::max(UnpackedSize, 0);
    if (SampleSize == 1) {
        while (in < inEnd && out < outEnd) {
            const uint8_t c = *in++;
            const int32_t count = c & 0x7F;
            if (count == 0)
                break;
            if (c & 0x80) {
                const int32_t n = std::min({count, Room(in, inEnd), Room(out, outEnd)});
                std::memcpy(out, in, static_cast<size_t>(n));
                out += n;
                in += n;
            } else {
                if (in >= inEnd)
                    break;
                const uint8_t value = *in++;
                const int32_t n = std::min(count, Room(out, outEnd));
                std::memset(out, value, static_cast<size_t>(n));
                out += n;
            }
        }
        return;
    }
    // Two bytes per sample, big-endian; the most significant byte is kept.
    while (Room(in, inEnd) >= 2 && out < outEnd) {
        // Control values are 16 bits wide too, and their useful part is the low, second byte.
        const uint8_t control = in[1];
        in += 2;
        const int32_t count = control & 0x7F;
        if (count == 0)
            break;
        if (control & 0x80) {
            for (int32_t i = 0; i < count && Room(in, inEnd) >= 2 && out < outEnd; ++i) {
                *out++ = in[0];
                in += 2;
            }
        } else {
            if (Room(in, inEnd) < 2)
                break;
            const uint8_t value = in[0];
            in += 2;
            const int32_t n = std::min(count, Room(out, outEnd));
            std::memset(out, value, static_cast<size_t>(n));
            out += n;
        }
    }
}

// Decodes one row and moves Source on to the next, so a caller can go through the rows by calling
// it repeatedly with what remains.
void TCUTRLE::Decode(const uint8_t*& Source, uint8_t* Dest, int32_t PackedSize, int32_t UnpackedSize)
{
    const uint8_t* in = Source;
    const uint8_t* const inEnd = Source + std::max(PackedSize, 0);
    uint8_t* out = Dest;
    uint8_t* const outEnd = Dest + std::max(UnpackedSize, 0);
    // Too short even for the byte count: the remainder is used up, so a caller stepping through
    // rows still reaches the end.
    if (Room(in, inEnd) < 2) {
        Source = inEnd;
        return;
    }
    in += 2; // the row's byte count
    // Packets are read up to the row's 0 byte even once the output is full,
    // so that Source ends at the next row.
    while (in < inEnd) {
        const uint8_t c = *in++;
        if (c == 0)
            break;
        const int32_t count = c & 0x7F;
        // The top bit marks a run here, the opposite of TSGIRLE: 0x83 repeats the next byte three
        // times, 0x03 copies three bytes.
        if (c & 0x80) {
            if (in >= inEnd)
                break;
            const uint8_t value = *in++;
            const int32_t n = std::min(count, Room(out, outEnd));
            std::memset(out, value, static_cast<size_t>(n));
            out += n;
        } else {
            // Input is passed over by avail but written only up to n. With ten literal bytes and
            // room for four, four are written and all ten skipped; otherwise the leftover six
            // would be taken for packets.
            const int32_t avail = std::min(count, Room(in, inEnd));
            const int32_t n = std::min(avail, Room(out, outEnd));
            std::memcpy(out, in, static_cast<size_t>(n));
            out += n;
            in += avail;
        }
    }
    Source = in;
}

// The sign works the other way round from TPackbitsRLE: 2 repeats the next byte three times, 0xFE
// copies the next two bytes. Here -128 is a real packet of 128 literal bytes.
void TRLADecoder::Decode(const uint8_t*& Source, uint8_t* Dest, int32_t PackedSize, int32_t UnpackedSize)
{
    const uint8_t* in = Source;
    const uint8_t* const inEnd = Source + std::max(PackedSize, 0);
    uint8_t* out = Dest;
    uint8_t* const outEnd = Dest + std::max(UnpackedSize, 0);
    while (in < inEnd && out < outEnd) {
        const int n = static_cast<int8_t>(*in++);
        if (n >= 0) {
            if (in >= inEnd)
                break;
            const uint8_t value = *in++;
            const int32_t count = std::min(n + 1, Room(out, outEnd));
            std::memset(out, value, static_cast<size_t>(count));
            out += count;
        } else {
            const int32_t count = std::min({-n, Room(in, inEnd), Room(out, outEnd)});
            std::memcpy(out, in, static_cast<size_t>(count));
            out += count;
            in += count;
        }
    }
}

namespace {

// 15-bit pixels take two whole bytes. Zero marks a depth that is not handled, on which
// DecodeTargaRLE returns without reading or writing.
int TargaPixelBytes(int PixelSize)
{
    switch (PixelSize) {
    case 8: return 1;
    case 15:
    case 16: return 2;
    case 24: return 3;
    case 32: return 4;
    default: return 0;
    }
}

} // namespace

// Count is in bytes, not pixels, and the result is the number of packed bytes used. Carry lets a
// packet run on into the next call: a run of 10 pixels with room for 6 writes 6 and keeps
// PixelsLeft at 4 with the pixel's value. Without Carry that remainder is lost.
int32_t DecodeTargaRLE(const uint8_t* Source, int32_t PackedSize, uint8_t* Dest, int32_t Count, int PixelSize,
                       TTargaPacket* Carry)
{
    const int32_t size = TargaPixelBytes(PixelSize);
    if (size == 0)
        return 0;
    TTargaPacket packet = Carry ? *Carry : TTargaPacket{};
    int32_t consumed = 0;
    int32_t produced = 0;
    while (produced < Count) {
        if (packet.PixelsLeft == 0) {
            if (consumed >= PackedSize)
                break;
            const uint8_t header = Source[consumed++];
            // The low seven bits hold the count less one, so 0x83 is a run of four and a packet
            // covers 1 to 128 pixels.
            packet.PixelsLeft = (header & 0x7F) + 1;
            packet.Run = (header & 0x80) != 0;
            if (packet.Run) {
                if (PackedSize - consumed < size) {
                    // The run's pixel is incomplete, so the packet is dropped; otherwise Carry
                    // would hand on a run without a value.
                    packet.PixelsLeft = 0;
                    break;
                }
                std::memcpy(packet.Pixel, Source + consumed, static_cast<size_t>(size));
                consumed += size;
            }
        }
        const int32_t room = Count - produced;
        // With 3-byte pixels and a Count of 8, two whole pixels are written and then two bytes of
        // a third.
        if (room < size) {
            // Output that ends inside a pixel takes the pixel's first bytes.
            const uint8_t* from = packet.Pixel;
            if (!packet.Run) {
                if (PackedSize - consumed < size)
                    break;
                from = Source + consumed;
                consumed += size;
            }
            std::memcpy(Dest + produced, from, static_cast<size_t>(room));
            produced += room;
            // The cut pixel counts as used, so a following call begins with the next one.
            --packet.PixelsLeft;
            break;
        }
        int32_t pixels = std::min(packet.PixelsLeft, room / size);
        if (packet.Run) {
            for (int32_t i = 0; i < pixels; ++i)
                std::memcpy(Dest + produced + i * size, packet.Pixel, static_cast<size_t>(size));
        } else {
            // Only whole pixels present in the input are taken. The rest of the packet stays in
            // PixelsLeft for a call with more data.
            pixels = std::min(pixels, (PackedSize - consumed) / size);
            if (pixels == 0)
                break; // the data end inside a literal packet
            std::memcpy(Dest + produced, Source + consumed, static_cast<size_t>(pixels) * size);
            consumed += pixels * size;
        }
        produced += pixels * size;
        packet.PixelsLeft -= pixels;
    }
    if (Carry)
        *Carry = packet;
    return consumed;
}

// ---------------------------------------------------------------- densest encodings

using decode_bounds::Packed;

uint64_t LZWMaxOutput(uint64_t Bytes, unsigned MinCodeBits) { return decode_bounds::LZW(Bytes, MinCodeBits); }

uint64_t TPackbitsRLE::MaxOutput(uint64_t Bytes) { return decode_bounds::PackBits(Bytes); }

uint64_t TPCXRLE::MaxOutput(uint64_t Bytes) { return decode_bounds::PcxRuns(Bytes); }

uint64_t TSGIRLE::MaxOutput(uint64_t Bytes) const
{
    // The densest packet is a run of 127 samples, costing two bytes, or four with two-byte
    // samples, rounded up. Four bytes can thus give 254 or 127.
    return SampleSize == 1 ? (Packed(Bytes) * 127 + 1) / 2 : (Packed(Bytes) * 127 + 3) / 4;
}

uint64_t TCUTRLE::MaxRowsOutput(uint64_t Bytes, uint64_t Rows)
{
    const uint64_t p = Packed(Bytes);
    // Each row spends two bytes on its byte count, so input shorter than that cannot hold the rows
    // at all. 20 bytes for 2 rows leave 16, and so at most 1024 bytes of output.
    if (p < Rows * 2)
        return 0;
    // 64 a byte covers the odd byte a row may hold besides its runs.
    return (p - Rows * 2) * 64;
}

// A run of 128 costs two bytes, hence 64 for each packed byte; literal packets give less than one.
uint64_t TRLADecoder::MaxOutput(uint64_t Bytes) { return Packed(Bytes) * 64; }

uint64_t TargaRLEMaxOutput(uint64_t Bytes, int PixelSize)
{
    return decode_bounds::TargaRuns(Bytes, static_cast<uint64_t>(TargaPixelBytes(PixelSize)));
}
