// Camera maker notes: where each make keeps its directory, how its entries
// are named, and the per-make decoders of their values.
#include "exif_internal.h"

#include <cctype>
#include <cstring>

namespace tagloom {

namespace {

using Make = MakerKind;

// Turns a camera's maker note into readable entries. LocateMakerNote picks the make through
// MakerKindOf and fills in where the note's directory starts, what its offsets count from and
// whether a byte order is forced. MakerEntryName names a tag by adding the make's base to it, and
// DecodeMakerEntry rewrites an entry's text from its raw value. One MakerKind ties these steps
// together, so its layout, name base and decoder have to fit each other. A value that no decoder
// case handles keeps the text it came with.
bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// Looks for a substring in the model as passed in, so case counts: "E950" is found in "E950V1" but
// not in "e950".
bool IsNikonEModel(const std::string& model)
{
    for (const char* m : {"E700", "E800", "E900", "E910", "E950"}) {
        if (Contains(model, m))
            return true;
    }
    return false;
}

} // namespace

// The first matching test wins; `label` is the upper-cased make.
MakerKind MakerKindOf(const std::string& label, const std::string& model)
{
    if (Contains(label, "FUJI"))
        return Make::Fuji;
    if (Contains(label, "SONY"))
        return Make::Sony;
    if (Contains(label, "OLYM") || Contains(label, "SANY"))
        return Make::Olympus;
    if (Contains(label, "NIKO"))
        return IsNikonEModel(model) ? Make::NikonE : Make::Nikon;
    if (Contains(label, "CASI"))
        return Make::Casio;
    if (Contains(label, "CANO"))
        return Make::Canon;
    return Make::None;
}

namespace {

// The base is added to a tag to get its string number: Olympus tag 0x0201 is string 0x2201. Makes
// under default use the tag itself as the number.
unsigned NameBase(Make make)
{
    switch (make) {
    case Make::Olympus: return 0x2000;
    case Make::NikonE: return 0x2100;
    case Make::Nikon: return 0x2300;
    case Make::Casio: return 0x2400;
    default: return 0;
    }
}

std::string StringOr(const StringTable& strings, unsigned id, const std::string& otherwise)
{
    std::string text;
    return strings.find(id, text) ? text : otherwise;
}

void DecodeFujiNote(const StringTable& strings, Entry& e)
{
    const uint32_t v = e.value;
    switch (e.tag) {
    case 0:
        e.text = VersionText(e.text);
        break;
    case 0x1001: {
        int index;
        // Values 1 and 2 share string 197, 3 takes 196, and 4 and 5 share 198; for others the
        // break leaves the switch with the text unchanged.
        if (v == 1 || v == 2) index = 1;
        else if (v == 3) index = 0;
        else if (v == 4 || v == 5) index = 2;
        else break;
        e.text = LookupText(strings, 196, 2, index, v);
        break;
    }
    case 0x1002: {
        uint32_t index;
        // Only exact multiples are divided: 768 gives index 3 and string 273, while 769 has to be
        // named apart, as dividing it would also give 3.
        if (v == 0 || v == 256 || v == 512 || v == 768) index = v / 256;
        else if (v == 769) index = 4;
        else if (v == 770) index = 5;
        else if (v == 1024) index = 6;
        else if (v == 3840) index = 7;
        else break;
        e.text = LookupText(strings, 270, 7, index, v);
        break;
    }
    case 0x1003: case 0x1004:
        e.text = LookupText(strings, 280, 2, v / 256, v);
        break;
    case 0x1010:
        e.text = LookupText(strings, 284, 3, v);
        break;
    case 0x1020: case 0x1030: case 0x1100:
        e.text = LookupText(strings, 290, 1, v);
        break;
    case 0x1021:
        e.text = LookupText(strings, 294, 1, v);
        break;
    case 0x1022:
        e.text = LookupText(strings, 322, 1, v);
        break;
    case 0x1031:
        // Values below 256 are the index themselves; larger ones go on after 6, so 256 becomes 7
        // (string 317) and 768 becomes 9.
        e.text = LookupText(strings, 310, 9, v >= 256 ? v / 256 + 6 : v, v);
        break;
    case 0x1032:
        if (v == 1)
            e.text = StringOr(strings, 290, e.text);
        break;
    case 0x1300:
        e.text = LookupText(strings, 300, 1, v);
        break;
    case 0x1301:
        e.text = LookupText(strings, 302, 1, v);
        break;
    case 0x1302:
        e.text = LookupText(strings, 304, 1, v);
        break;
    default:
        break;
    }
}

void DecodeOlympusNote(const StringTable& strings, Entry& e)
{
    switch (e.tag) {
    case 0x0201: e.text = LookupText(strings, 326, 3, e.value); break;
    case 0x0202: e.text = LookupText(strings, 290, 1, e.value); break;
    // The text "0" or an empty one becomes string 186, and "2" becomes "2 X"; the Nikon case 0x86
    // passes "1" as its unused value instead.
    case 0x0204: e.text = ZoomText(strings, e.text, "0"); break;
    default: break;
    }
}

void DecodeNikonENote(const StringTable& strings, Entry& e)
{
    switch (e.tag) {
    case 3: e.text = LookupText(strings, 330, 12, e.value); break;
    case 4: e.text = LookupText(strings, 344, 2, e.value); break;
    case 5: e.text = LookupText(strings, 350, 4, e.value); break;
    case 6: e.text = LookupText(strings, 360, 5, e.value); break;
    case 7: e.text = LookupText(strings, 370, 6, e.value); break;
    case 10: e.text = ZoomText(strings, e.text, "0"); break;
    case 11: e.text = LookupText(strings, 186, 1, e.value); break;
    default: break;
    }
}

void DecodeNikonNote(const StringTable& strings, Entry& e)
{
    switch (e.tag) {
    case 1: {
        // The loop and the format below read four bytes, so a shorter value keeps its text.
        if (e.bytes.size() < 4)
            break;
        const char* b = e.bytes.data();
        bool digits = true;
        for (int i = 0; i < 4; ++i)
            digits = digits && std::isdigit(static_cast<unsigned char>(b[i]));
        // Newer notes store the version as the characters "0210" already;
        // printing those as numbers would give "48504948".
        const std::string printed = digits ? std::string(b, 4)
            : Printf("%d%d%d%d", static_cast<signed char>(b[0]), static_cast<signed char>(b[1]),
                     static_cast<signed char>(b[2]), static_cast<signed char>(b[3]));
        e.text = VersionText(printed);
        break;
    }
    case 2: {
        // Two SHORTs print the second (the ISO value) first: keep that one.
        const size_t comma = e.text.find(',');
        if (comma != std::string::npos)
            e.text.erase(comma);
        break;
    }
    case 0x86:
        e.text = ZoomText(strings, e.text, "1");
        break;
    case 0x88:
        // The index is the second-lowest byte: 0x0300 gives 3 and string 383. 0x0500 gives 5, past
        // the maximum, and the whole value prints as "1280".
        e.text = LookupText(strings, 380, 4, e.value >> 8 & 0xFF, e.value);
        break;
    default:
        break;
    }
}

void DecodeCasioNote(const StringTable& strings, Entry& e)
{
    const uint32_t v = e.value;
    switch (e.tag) {
    case 1: e.text = LookupText(strings, 390, 5, v); break;
    case 2: e.text = LookupText(strings, 400, 3, v); break;
    case 3: e.text = LookupText(strings, 410, 5, v); break;
    case 4: e.text = LookupText(strings, 420, 4, v); break;
    case 5: {
        uint32_t index;
        // The values are not in string order: 13 is string 431, 11 is 432 and 15 is 433.
        if (v == 11) index = 2;
        else if (v == 13) index = 1;
        else if (v == 15) index = 3;
        else break;
        e.text = LookupText(strings, 430, 3, index, v);
        break;
    }
    case 7: e.text = LookupText(strings, 440, 6, v == 129 ? 6 : v, v); break;
    case 10:
        if (v == 0x10000)
            e.text = "Not used";
        else if (v == 0x10001)
            e.text = "2X";
        break;
    // In these three tags 16 stands for the same choice as 0, so it is moved to index 0 before the
    // range check would turn it into a number.
    case 11: e.text = LookupText(strings, 196, 2, v == 16 ? 0 : v, v); break;
    case 12: e.text = LookupText(strings, 190, 2, v == 16 ? 0 : v, v); break;
    case 13: e.text = LookupText(strings, 220, 2, v == 16 ? 0 : v, v); break;
    case 0x16: e.text = LookupText(strings, 450, 5, v); break;
    case 0x17: e.text = LookupText(strings, 460, 9, v); break;
    case 0x18: e.text = LookupText(strings, 470, 17, v); break;
    case 0x19: e.text = LookupText(strings, 430, 3, v); break;
    default: break;
    }
}

std::string UpperCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

// Returns false when the note is not to be read: an unknown make, or a Nikon header with neither
// byte-order mark. Only the Nikon case looks at the bytes; directoryPos is not checked against
// tiffSize, so the reader of the directory has to bound it.
bool LocateMakerNote(const MainState& state, const uint8_t* tiff, size_t tiffSize, MakerNoteLocation& location)
{
    const uint64_t note = state.makerNoteOffset;
    location = MakerNoteLocation{note, 0, false, false, UpperCase(state.make)};
    switch (MakerKindOf(location.label, state.model)) {
    case Make::None:
        return false;
    case Make::Fuji:
        // "FUJIFILM" and the offset 12: the directory and its values count
        // from the note's start, always little-endian.
        location.basePos = note;
        location.directoryPos = note + 12;
        location.forceIntel = true;
        return true;
    case Make::Sony:
        location.directoryPos = note + 12;
        return true;
    case Make::Olympus:
    case Make::NikonE:
        location.directoryPos = note + 8;
        return true;
    case Make::Nikon: {
        // "Nikon\0" notes carry a TIFF header of their own at +10, whose
        // offsets count from it; read at the note's start the "Ni" would be
        // taken for an entry count. Notes without it start with the directory.
        const uint64_t header = note + 10;
        // The 18 bytes are the 10 before the header and its first 8, which the reads below need.
        // The comparison takes in the zero after "Nikon".
        if (note + 18 <= tiffSize && std::memcmp(tiff + note, "Nikon\0", 6) == 0) {
            const uint8_t* h = tiff + header;
            bool intel;
            if (h[0] == 'I' && h[1] == 'I')
                intel = true;
            else if (h[0] == 'M' && h[1] == 'M')
                intel = false;
            else
                return false;
            const uint32_t ifd = ReadU32(h + 4, intel);
            location.basePos = header;
            // With the note at 500 the header is at 510, and a stored offset of 8 puts the
            // directory at 518.
            location.directoryPos = header + ifd;
            // The note's own header decides the byte order, which may differ from that of the file
            // around it.
            location.forceIntel = intel;
            location.forceMotorola = !intel;
        }
        return true;
    }
    case Make::Casio:
    case Make::Canon:
        return true;
    }
    return false;
}

std::string MakerEntryName(const StringTable& strings, MakerKind make, uint16_t tag)
{
    // Without this test a zero tag would look up the bare base, such as 0x2000 for Olympus.
    if (tag == 0)
        return make == Make::Fuji ? StringOr(strings, 2457, "0x0000") : "0x0000";
    // These two tags are looked up without the make's base, so they have one name for every make.
    const unsigned base = (tag == 0x0E00 || tag == 0x0E01) ? 0 : NameBase(make);
    std::string name;
    // Casio tag 0xF000 would sum to 0x11400, beyond the 16-bit numbers, and gets its hexadecimal
    // name.
    if (base + tag <= 0xFFFF && strings.find(base + tag, name))
        return name;
    // "0x%04X"
    static const char kHex[] = "0123456789ABCDEF";
    return {'0', 'x', kHex[tag >> 12], kHex[tag >> 8 & 0xF], kHex[tag >> 4 & 0xF], kHex[tag & 0xF]};
}

void DecodeMakerEntry(const StringTable& strings, MakerKind make, Entry& entry)
{
    switch (make) {
    case Make::Fuji: DecodeFujiNote(strings, entry); break;
    case Make::Olympus: DecodeOlympusNote(strings, entry); break;
    case Make::NikonE: DecodeNikonENote(strings, entry); break;
    case Make::Nikon: DecodeNikonNote(strings, entry); break;
    case Make::Casio: DecodeCasioNote(strings, entry); break;
    default: break;
    }
}

} // namespace tagloom
