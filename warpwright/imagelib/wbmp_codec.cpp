// Wireless bitmap decoding and encoding.
#include "wbmp_codec.h"

#include <vector>

#include "imagelib_private.h"

namespace {

// Reads and writes type 0 wireless bitmaps: two header bytes, width and height as multi-byte
// integers, then packed 1-bit rows from the top down. Decode checks the header, the size and the
// bytes left before it creates the image. Encode writes the same layout through a StreamWriter,
// inverting bits where the palette calls for it.
const char kNotWbmp[] = "Not a WBMP";
const char kUnsupportedType[] = "Unsupported WBMP type";
const char kCorrupted[] = "Corrupted WBMP";
const char kCreateFailed[] = "WBMP Create failed";
const char kCantSave[] = "Can't save this image as WBMP";
const char kWriteFailed[] = "Error writing WBMP file";

// A multi-byte integer: 7 bits a byte, most significant first, bit 7 set on
// all bytes but the last. -1 when it ends early or grows past 32 bits.
long ReadUintvar(CByteStream* file)
{
    // The bytes 0x81 0x20 give 1, then 1 * 128 + 32 = 160.
    unsigned long value = 0;
    for (int i = 0; i < 5; ++i) {
        const long c = file->GetC();
        if (c < 0)
            return -1;
        value = (value << 7) | (c & 0x7F);
        if (!(c & 0x80))
            return value > 0x7FFFFFFF ? -1 : static_cast<long>(value);
    }
    return -1;
}

// Splits off 7-bit groups from the low end, then writes them in reverse: 160 goes out as 0x81
// 0x20. Zero still takes one byte, and five groups cover any 32-bit value.
void WriteUintvar(StreamWriter& out, DWORD value)
{
    BYTE bytes[5];
    int n = 0;
    do {
        bytes[n++] = static_cast<BYTE>(value & 0x7F);
        value >>= 7;
    } while (value);
    while (n > 1)
        out.u8(static_cast<BYTE>(bytes[--n] | 0x80));
    out.u8(bytes[0]);
}

} // namespace

bool WbmpCodec::Decode(CByteStream* file)
{
    if (!file)
        return Fail(kNotWbmp);
    const long type = ReadUintvar(file);
    const long fixed = file->GetC();
    if (type < 0 || fixed < 0)
        return Fail(kNotWbmp);
    if (type != 0)
        return Fail(kUnsupportedType);
    const long width = ReadUintvar(file);
    const long height = ReadUintvar(file);
    if (width < 0 || height < 0)
        return Fail(kNotWbmp);
    if (width == 0 || height == 0)
        return Fail(kCorrupted);
    if (!SizeAllowed(static_cast<DWORD>(width), static_cast<DWORD>(height), 1))
        return Fail(kCreateFailed);
    // Checked before Create, so a short file claiming huge sides allocates nothing. The product is
    // taken in 64 bits, which sides below 2^31 cannot overflow.
    if (BytesLeft(file) < (static_cast<unsigned long long>(width) + 7) / 8 * static_cast<unsigned long long>(height))
        return Fail(kCorrupted); // rows the file cannot hold
    if (!Create(static_cast<DWORD>(width), static_cast<DWORD>(height), 1, RASTER_FORMAT_WBMP))
        return Fail(kCreateFailed);
    // With 0 as black and 1 as white, the file's bits go into the rows unchanged.
    SetPaletteIndex(0, 0, 0, 0);
    SetPaletteIndex(1, 255, 255, 255);
    const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
    // The file starts with the top row, which is the last one in memory.
    for (long y = height - 1; y >= 0; --y) {
        if (file->Read(RowOf(y), 1, rowBytes) != rowBytes)
            return Fail(kCorrupted);
    }
    return true;
}

bool WbmpCodec::Encode(CByteStream* file)
{
    if (!file)
        return false;
    if (!IsValid() || GetBpp() != 1 || GetWidth() > 255 || GetHeight() > 255)
        return Fail(kCantSave);
    // 0 is black in the file: a palette with the brighter colour first is written inverted.
    RGBQUAD first = GetPaletteColor(0), second = GetPaletteColor(1);
    const bool invert = CompareColors(&first, &second) > 0;
    StreamWriter out(file);
    // The type and the fixed header byte, both zero, in the order Decode reads them.
    out.u8(0);
    out.u8(0);
    WriteUintvar(out, GetWidth());
    WriteUintvar(out, GetHeight());
    const size_t rowBytes = (GetWidth() + 7) / 8;
    // Rows are built in a copy so that inverting leaves the image itself untouched.
    std::vector<BYTE> line(rowBytes);
    for (long y = static_cast<long>(GetHeight()) - 1; y >= 0; --y) {
        const BYTE* row = RowOf(y);
        for (size_t i = 0; i < rowBytes; ++i)
            line[i] = invert ? static_cast<BYTE>(~row[i]) : row[i];
        out.Bytes(line.data(), rowBytes);
    }
    if (out.Failed())
        return Fail(kWriteFailed);
    return true;
}
