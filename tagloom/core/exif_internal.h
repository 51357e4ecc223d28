// Internals shared by the reader's files: the decoded entry, the value-text
// helpers, the main table and the maker notes. Only the core includes this.
#pragma once

#include "tagloom/exif_reader.h"

#include <cstdint>
#include <string>

namespace tagloom {

enum TiffType : uint16_t {
    kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5,
    kSByte = 6, kUndefined = 7, kSShort = 8, kSLong = 9, kSRational = 10
};

// Two- and four-byte values in the given byte order ("II" is Intel, low
// byte first). The caller has checked that the bytes are there.
inline uint16_t ReadU16(const uint8_t* p, bool intel)
{
    return intel ? static_cast<uint16_t>(p[0] | p[1] << 8) : static_cast<uint16_t>(p[0] << 8 | p[1]);
}
inline uint32_t ReadU32(const uint8_t* p, bool intel)
{
    return intel ? (uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24)
                 : (uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]});
}

// One directory entry after its value was read.
struct Entry {
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    // The value field as the tables look at it: the number for inline numbers
    // (the first SHORT in either byte order), the file-order bytes for inline
    // byte types, otherwise the offset.
    uint32_t value = 0;
    // The value's bytes in file order (inline: the 4 bytes of the field, zero
    // padded past count; out of line: the bytes read), for the byte types.
    std::string bytes;
    // Numerator and denominator when the entry holds exactly one rational.
    uint32_t numerator = 0;
    uint32_t denominator = 0;
    std::string text;
};

// Value-text lookup: string base + value when value <= maximum and the string
// exists, else the fallback printed with "%d".
std::string LookupText(const StringTable& strings, unsigned base, uint32_t maximum,
                       uint32_t value, uint32_t fallback);
std::string LookupText(const StringTable& strings, unsigned base, uint32_t maximum, uint32_t value);

// "c1.c2" of a four-character version text such as "0220"; shorter texts stay.
std::string VersionText(const std::string& text);

// A single rational as a decimal number without trailing zeros ("0.004", "2").
std::string SingleRationalText(uint32_t numerator, uint32_t denominator, bool isSigned);

// Appends " X" (zoom ratios): a text equal to `unusedText` or empty becomes
// string 186 ("Not used").
std::string ZoomText(const StringTable& strings, const std::string& text, const char* unusedText);

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The texts of "%u" and "%d", appended to `text`: the numbers of every entry
// are printed, so they skip the format parser.
void AppendUnsigned(std::string& text, uint32_t value);
void AppendSigned(std::string& text, int32_t value);
// The text of "%.*f" with `decimals` decimals, correctly rounded.
std::string FixedText(double value, int decimals);

// Per-read state of the main table: what the later steps need from IFD0 and
// the Exif sub-directory.
struct MainState {
    std::string make;  // first 7 characters
    std::string model; // first 7 characters
    uint32_t exifOffset = 0;
    uint32_t makerNoteOffset = 0;
    uint32_t interopOffset = 0;
};

// Files an IFD0 or Exif sub-directory entry into its main slot.
void FileMainEntry(const StringTable& strings, const Entry& entry, MainState& state, ExifData& data);

// Where a maker note's directory lies, as the make decides.
struct MakerNoteLocation {
    uint64_t directoryPos; // in the TIFF data
    uint64_t basePos;      // offsets inside the note count from here
    bool forceIntel;       // read little-endian whatever the file's order
    bool forceMotorola;    // read big-endian (a note with its own TIFF header)
    std::string label;     // the upper-cased make
};

// Decides the maker note's directory; false when the make has no known note.
bool LocateMakerNote(const MainState& state, const uint8_t* tiff, size_t tiffSize,
                     MakerNoteLocation& location);

// The make that names and decodes a directory's entries, from its label (the
// upper-cased make for a maker note) and the model; decided once per directory.
enum class MakerKind { None, Fuji, Sony, Olympus, NikonE, Nikon, Casio, Canon };
MakerKind MakerKindOf(const std::string& label, const std::string& model);

// Name of an entry outside IFD0 and the Exif sub-directory.
std::string MakerEntryName(const StringTable& strings, MakerKind kind, uint16_t tag);

// Rewrites an entry's text by the decoder of its make, if the make has one.
void DecodeMakerEntry(const StringTable& strings, MakerKind kind, Entry& entry);

} // namespace tagloom
