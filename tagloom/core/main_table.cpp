// The 89 main slots: which IFD0 and Exif sub-directory tags they hold and the
// rules that turn a raw value into its final text.
#include "exif_internal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace tagloom {

namespace {

// Turns each decoded entry of IFD0 and the Exif sub-directory into the text of its main slot.
// FileMainEntry finds the slot by binary search on the tag, FinalText applies the rule that
// kMainSlots gives it, and the result goes into ExifData::mainValues. Some rules also save the
// make, the model or an offset in MainState, which the reading run uses to reach and decode later
// directories, so IFD0 has to be filed first. Where a rule can't interpret a value, the text as
// read is mostly kept.
enum class Rule {
    AsRead,
    Lookup,        // lookup base, maximum
    Make,
    Model,
    ExifPointer,
    InteropPointer,
    MakerNote,
    ExposureTime,
    Version,
    Components,
    ShutterSpeed,
    Aperture,
    Flash,
    ColorSpace,
    FileSource,
    FocalLength35mm,
};

// base and maximum matter to Rule::Lookup alone and stay 0 elsewhere. A row's position is its slot
// number less one, so inserting or moving a row changes which slot the client finds a value in.
struct MainSlot {
    uint16_t tag;
    Rule rule;
    unsigned base;
    uint32_t maximum;
};

// Slot s (1..89) is kMainSlots[s - 1].
const MainSlot kMainSlots[kMainSlotCount] = {
    {0x0100, Rule::AsRead, 0, 0},          {0x0101, Rule::AsRead, 0, 0},
    {0x0102, Rule::AsRead, 0, 0},          {0x0103, Rule::AsRead, 0, 0},
    {0x0106, Rule::AsRead, 0, 0},          {0x010E, Rule::AsRead, 0, 0},
    {0x010F, Rule::Make, 0, 0},            {0x0110, Rule::Model, 0, 0},
    {0x0111, Rule::AsRead, 0, 0},          {0x0112, Rule::AsRead, 0, 0},
    {0x0115, Rule::AsRead, 0, 0},          {0x0116, Rule::AsRead, 0, 0},
    {0x0117, Rule::AsRead, 0, 0},          {0x011A, Rule::AsRead, 0, 0},
    {0x011B, Rule::AsRead, 0, 0},          {0x011C, Rule::AsRead, 0, 0},
    {0x0128, Rule::Lookup, 205, 3},        {0x012D, Rule::AsRead, 0, 0},
    {0x0131, Rule::AsRead, 0, 0},          {0x0132, Rule::AsRead, 0, 0},
    {0x013B, Rule::AsRead, 0, 0},          {0x013E, Rule::AsRead, 0, 0},
    {0x013F, Rule::AsRead, 0, 0},          {0x0201, Rule::AsRead, 0, 0},
    {0x0202, Rule::AsRead, 0, 0},          {0x0211, Rule::AsRead, 0, 0},
    {0x0212, Rule::AsRead, 0, 0},          {0x0213, Rule::AsRead, 0, 0},
    {0x0214, Rule::AsRead, 0, 0},          {0x8298, Rule::AsRead, 0, 0},
    {0x8769, Rule::ExifPointer, 0, 0},     {0x8825, Rule::AsRead, 0, 0},
    {0x829A, Rule::ExposureTime, 0, 0},    {0x829D, Rule::AsRead, 0, 0},
    {0x8822, Rule::Lookup, 120, 8},        {0x8824, Rule::AsRead, 0, 0},
    {0x8827, Rule::AsRead, 0, 0},          {0x8828, Rule::AsRead, 0, 0},
    {0x9000, Rule::Version, 0, 0},         {0x9003, Rule::AsRead, 0, 0},
    {0x9004, Rule::AsRead, 0, 0},          {0x9101, Rule::Components, 0, 0},
    {0x9102, Rule::AsRead, 0, 0},          {0x9201, Rule::ShutterSpeed, 0, 0},
    {0x9202, Rule::Aperture, 0, 0},        {0x9203, Rule::AsRead, 0, 0},
    {0x9204, Rule::AsRead, 0, 0},          {0x9205, Rule::Aperture, 0, 0},
    {0x9206, Rule::AsRead, 0, 0},          {0x9207, Rule::Lookup, 130, 6},
    {0x9208, Rule::Lookup, 140, 24},       {0x9209, Rule::Flash, 0, 0},
    {0x920A, Rule::AsRead, 0, 0},          {0x9214, Rule::AsRead, 0, 0},
    {0x927C, Rule::MakerNote, 0, 0},       {0x9286, Rule::AsRead, 0, 0},
    {0x9290, Rule::AsRead, 0, 0},          {0x9291, Rule::AsRead, 0, 0},
    {0x9292, Rule::AsRead, 0, 0},          {0xA000, Rule::Version, 0, 0},
    {0xA001, Rule::ColorSpace, 0, 0},      {0xA002, Rule::AsRead, 0, 0},
    {0xA003, Rule::AsRead, 0, 0},          {0xA004, Rule::AsRead, 0, 0},
    {0xA005, Rule::InteropPointer, 0, 0},  {0xA20B, Rule::AsRead, 0, 0},
    {0xA20C, Rule::AsRead, 0, 0},          {0xA20E, Rule::AsRead, 0, 0},
    {0xA20F, Rule::AsRead, 0, 0},          {0xA210, Rule::Lookup, 205, 3},
    {0xA214, Rule::AsRead, 0, 0},          {0xA215, Rule::AsRead, 0, 0},
    {0xA217, Rule::Lookup, 250, 8},        {0xA300, Rule::FileSource, 0, 0},
    {0xA301, Rule::Lookup, 229, 1},        {0xA302, Rule::AsRead, 0, 0},
    {0xA401, Rule::Lookup, 225, 1},        {0xA402, Rule::Lookup, 210, 2},
    {0xA403, Rule::Lookup, 182, 1},        {0xA404, Rule::AsRead, 0, 0},
    {0xA405, Rule::FocalLength35mm, 0, 0}, {0xA406, Rule::Lookup, 215, 3},
    {0xA407, Rule::Lookup, 240, 4},        {0xA408, Rule::Lookup, 190, 2},
    {0xA409, Rule::Lookup, 220, 2},        {0xA40A, Rule::Lookup, 196, 2},
    {0xA40B, Rule::AsRead, 0, 0},          {0xA40C, Rule::Lookup, 200, 3},
    {0xA420, Rule::AsRead, 0, 0},
};

// The text's leading decimal number; false when it has none.
bool TextNumber(const std::string& text, double& number)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // Parsing stops at the first character that can't belong to a number, so end == begin means
    // empty or non-numeric text. The finiteness test also turns away "inf", "nan" and numbers too
    // large for a double.
    number = std::strtod(begin, &end);
    return end != begin && std::isfinite(number);
}

std::string ExposureTimeText(const Entry& entry)
{
    // Taken from the rational itself, not from the rounded decimal text, so
    // that 1/3200 stays 1/3200.
    if (entry.type == kRational && entry.count == 1) {
        const uint32_t num = entry.numerator;
        const uint32_t den = entry.denominator;
        // A zero on either side has no usable reciprocal, and times of a second or more stay
        // decimal. Otherwise 10/1250 gives 1250 / 10 = 125, shown as "1/125".
        if (num == 0 || den == 0 || num >= den)
            return entry.text;
        return "1/" + FixedText(static_cast<double>(den) / num, 0);
    }
    // Reached for other types and for several rationals. A text of "0.5" becomes "1/2", while a
    // list such as "1/250,1/60" parses as 1 and is returned unchanged.
    double x = 0;
    if (!TextNumber(entry.text, x) || x >= 1 || x <= 0)
        return entry.text; // no reciprocal of 0 or of a non-number
    return "1/" + FixedText(1 / x, 0);
}

std::string FlashText(const StringTable& strings, const Entry& entry)
{
    int k;
    // The values in a group of three differ only in bits 1 and 2, the strobe return bits, so they
    // share a text: 9, 13 and 15 all give string 172. Unlisted values, and a missing string, keep
    // the text as read.
    switch (entry.value) {
    case 0: k = 0; break;
    case 1: case 5: case 7: k = 1; break;
    case 9: case 13: case 15: k = 2; break;
    case 16: k = 3; break;
    case 24: k = 4; break;
    case 25: case 29: case 31: k = 5; break;
    case 32: k = 6; break;
    case 65: case 69: case 71: k = 7; break;
    case 73: case 77: case 79: k = 8; break;
    case 89: case 93: case 95: k = 9; break;
    default: return entry.text;
    }
    std::string text;
    return strings.find(170 + k, text) ? text : entry.text;
}

std::string FinalText(const StringTable& strings, const MainSlot& slot, const Entry& entry, MainState& state)
{
    double number = 0;
    switch (slot.rule) {
    case Rule::AsRead:
        return entry.text;
    case Rule::Lookup:
        // The value is added to the slot's base: 2 for tag 0x0128 selects string 205 + 2 = 207.
        return LookupText(strings, slot.base, slot.maximum, entry.value);
    case Rule::Make:
        // Only the saved copy is cut; the slot shows the full text. A shorter or empty make is
        // fine, since substr from position 0 doesn't throw.
        state.make = entry.text.substr(0, 7);
        return entry.text;
    case Rule::Model:
        state.model = entry.text.substr(0, 7);
        return entry.text;
    case Rule::ExifPointer:
        // An offset left at 0 means there is no such directory, and ReadExif then doesn't try to
        // read it.
        state.exifOffset = entry.value;
        return entry.text;
    case Rule::InteropPointer:
        state.interopOffset = entry.value;
        return entry.text;
    case Rule::MakerNote:
        // A note of more than four bytes lies outside the entry, so the value is its offset. From
        // 128 bytes up the content isn't loaded here at all, and the slot shows count and offset.
        state.makerNoteOffset = entry.value;
        return entry.text;
    case Rule::ExposureTime:
        return ExposureTimeText(entry);
    case Rule::Version:
        return VersionText(entry.text);
    case Rule::Components:
        // Compared on the raw bytes because the text ends at the first zero byte. The explicit
        // length 4 keeps the trailing zero in the pattern.
        if (entry.bytes.compare(0, 4, std::string("\x01\x02\x03\x00", 4)) == 0)
            return "YCbCr";
        if (entry.bytes.compare(0, 4, std::string("\x04\x05\x06\x00", 4)) == 0)
            return "RGB";
        return entry.text;
    case Rule::ShutterSpeed: {
        if (!TextNumber(entry.text, number))
            return entry.text;
        const double t = std::pow(2.0, number);
        // Extreme exponents overflow to infinity or underflow to 0, which would break the division
        // below.
        if (!std::isfinite(t) || t == 0)
            return entry.text;
        // t is the reciprocal of the time in seconds: 8 gives 256 and "1/256", -2 gives 0.25 and
        // "4.00", and 0 gives "1.00".
        return t > 1 ? "1/" + FixedText(t, 0) : FixedText(1 / t, 2);
    }
    case Rule::Aperture: {
        if (!TextNumber(entry.text, number))
            return entry.text;
        // For example, 3 gives about 2.83, shown as "2.8".
        const double f = std::pow(1.4142, number); // the program's own constant, not sqrt(2)
        return std::isfinite(f) ? FixedText(f, 1) : entry.text;
    }
    case Rule::Flash:
        return FlashText(strings, entry);
    case Rule::ColorSpace:
        if (entry.value == 1)
            return "sRGB";
        if (entry.value == 0xFFFF) {
            std::string text;
            return strings.find(101, text) ? text : entry.text;
        }
        return entry.text;
    case Rule::FileSource:
        // For a single inline byte, readEntry has masked off the three padding bytes, so stray
        // data there can't spoil this comparison.
        return entry.value == 3 ? std::string("DSC") : entry.text;
    case Rule::FocalLength35mm:
        if (entry.value != 0)
            return Printf("%d mm", static_cast<int32_t>(entry.value));
        // With maximum 0 and value 0 this can select only string 120, the same text that value 0
        // of tag 0x8822 gets.
        return LookupText(strings, 120, 0, 0);
    }
    return entry.text;
}

} // namespace

void FileMainEntry(const StringTable& strings, const Entry& entry, MainState& state, ExifData& data)
{
    // The slots by tag, sorted once: every entry of every file is looked up.
    struct TagSlot {
        uint16_t tag;
        int slot;
    };
    // kMainSlots is in slot order, not tag order (0x8822 follows 0x829D), so the binary search
    // needs this sorted copy.
    static const std::array<TagSlot, kMainSlotCount> byTag = [] {
        std::array<TagSlot, kMainSlotCount> table{};
        for (int s = 0; s < kMainSlotCount; ++s)
            table[static_cast<size_t>(s)] = {kMainSlots[s].tag, s};
        std::sort(table.begin(), table.end(), [](const TagSlot& a, const TagSlot& b) { return a.tag < b.tag; });
        return table;
    }();
    const auto it = std::lower_bound(byTag.begin(), byTag.end(), entry.tag,
                                     [](const TagSlot& a, uint16_t tag) { return a.tag < tag; });
    // lower_bound stops at the first tag not below the one sought, so equality must still be
    // checked. Tags without a slot are dropped.
    if (it == byTag.end() || it->tag != entry.tag)
        return;
    // Both directories share these slots, so a repeated tag replaces the earlier text.
    data.mainValues[static_cast<size_t>(it->slot)] = FinalText(strings, kMainSlots[it->slot], entry, state);
}

} // namespace tagloom
