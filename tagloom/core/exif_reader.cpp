// The reading run: JPEG segment walk, TIFF header, the chain of directories
// and the maker note. The APP1 segment is read into memory once; every
// offset is then checked against it.
#include "exif_internal.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace tagloom {

namespace {

constexpr uint8_t kMarkerPrefix = 0xFF;
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kApp1 = 0xE1;
constexpr uint8_t kStartOfScan = 0xDA;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr size_t kExifIdBytes = 6;    // "Exif\0\0"
constexpr size_t kTiffHeaderBytes = 8;
constexpr size_t kEntryBytes = 12;
constexpr size_t kMaxTextChars = 128; // values needing more are shown by count and offset

struct TypeInfo {
    uint32_t elementBytes;
    uint32_t textSpace; // per element; byte types: count + 1 in all
};

// Index = type; 0 means the type is skipped.
const TypeInfo kTypes[11] = {
    {0, 0},  {1, 1},  {1, 1}, {2, 7}, {4, 12}, {8, 24},
    {1, 1},  {1, 1},  {2, 7}, {4, 12}, {8, 24},
};

bool IsByteType(uint16_t type)
{
    return type == kByte || type == kAscii || type == kSByte || type == kUndefined;
}


// The TIFF data of the APP1 segment with its byte order.
class TiffReader {
public:
    TiffReader(const StringTable& strings, const std::vector<uint8_t>& tiff, ExifData& data)
        : strings_(strings), tiff_(tiff), data_(data) {}

    bool intel = true;
    MainState state;

    bool has(uint64_t pos, uint64_t sizeBytes) const
    {
        return pos <= tiff_.size() && sizeBytes <= tiff_.size() - pos;
    }
    uint16_t u16(uint64_t pos) const { return ReadU16(&tiff_[pos], intel); } // caller checked has(pos, 2)
    uint32_t u32(uint64_t pos) const { return ReadU32(&tiff_[pos], intel); } // caller checked has(pos, 4)

    // Reads the directory at basePos + offset and files its entries; on
    // success nextPos is where the next-directory offset lies.
    bool readDirectory(uint64_t basePos, uint32_t offset, const std::string& label, uint64_t* nextPos = nullptr);

private:
    bool readEntry(uint64_t entryPos, uint64_t basePos, Entry& entry);
    bool readValueAt(uint64_t pos, Entry& entry, uint64_t sizeBytes);

    const StringTable& strings_;
    const std::vector<uint8_t>& tiff_; // the APP1 payload after "Exif\0\0"
    ExifData& data_;
};

bool TiffReader::readDirectory(uint64_t basePos, uint32_t offset, const std::string& label, uint64_t* nextPos)
{
    const uint64_t pos = basePos + offset;
    if (!has(pos, 2))
        return false;
    const uint32_t n = u16(pos);
    // The entry count comes from the file: a directory that would reach past
    // the segment is refused before anything is allocated for it.
    if (!has(pos + 2, uint64_t{n} * kEntryBytes))
        return false;

    // Built aside and put in place only when the whole directory was read: a
    // directory that fails half-way leaves the arrays of the one before.
    std::vector<std::optional<std::string>> names(n), values(n);
    int count = static_cast<int>(n);
    const bool mainDirectory = label == "IFD0" || label == "SUIFD";
    const MakerKind make = mainDirectory ? MakerKind::None : MakerKindOf(label, state.model);
    size_t filed = 0;
    for (uint32_t i = 0; i < n; ++i) {
        Entry entry;
        if (!readEntry(pos + 2 + uint64_t{i} * kEntryBytes, basePos, entry)) {
            if (entry.type == 0 || entry.type >= std::size(kTypes)) {
                --count; // skipped type: no name, no text
                continue;
            }
            return false;
        }
        if (mainDirectory) {
            FileMainEntry(strings_, entry, state, data_);
            continue;
        }
        DecodeMakerEntry(strings_, make, entry);
        // Filed one after another, so that skipped entries leave no holes
        // before the bound the client reads up to.
        names[filed] = MakerEntryName(strings_, make, entry.tag);
        values[filed] = entry.text;
        ++filed;
    }
    data_.hasMakerArrays = true;
    data_.makerNames = std::move(names);
    data_.makerValues = std::move(values);
    data_.makerCount = count;
    if (nextPos)
        *nextPos = pos + 2 + uint64_t{n} * kEntryBytes;
    return true;
}

// False with a skipped type, or when an out-of-line value cannot be read.
bool TiffReader::readEntry(uint64_t entryPos, uint64_t basePos, Entry& entry)
{
    entry.tag = u16(entryPos);
    entry.type = u16(entryPos + 2);
    entry.count = u32(entryPos + 4);
    const uint8_t* field = &tiff_[entryPos + 8];
    entry.value = u32(entryPos + 8);
    if (entry.type == 0 || entry.type >= std::size(kTypes))
        return false;

    const TypeInfo& info = kTypes[entry.type];
    // In 64 bits: a count near 2^32 must not wrap into a small text space.
    const uint64_t textSpace = IsByteType(entry.type) ? uint64_t{entry.count} + 1
                                                      : uint64_t{entry.count} * info.textSpace;
    const uint64_t sizeBytes = textSpace > kMaxTextChars ? 0 : uint64_t{entry.count} * info.elementBytes;

    if (sizeBytes == 0) {
        entry.text = Printf("(%d Bytes, Offset:%d)", static_cast<int32_t>(entry.count),
                            static_cast<int32_t>(entry.value));
        return true;
    }
    if (sizeBytes > 4)
        return readValueAt(basePos + entry.value, entry, sizeBytes);

    // The value lies inside the field.
    switch (entry.type) {
    case kByte: case kAscii: case kSByte: case kUndefined: {
        entry.bytes.assign(reinterpret_cast<const char*>(field), 4);
        std::fill(entry.bytes.begin() + entry.count, entry.bytes.end(), '\0');
        entry.text.assign(entry.bytes.c_str());
        entry.value = ReadU32(field, true);
        if (entry.type != kAscii && entry.count < 4)
            entry.value &= (1u << (8 * entry.count)) - 1;
        break;
    }
    case kShort: case kSShort: {
        const uint16_t first = u16(entryPos + 8);
        const uint16_t second = u16(entryPos + 10);
        const bool isSigned = entry.type == kSShort;
        if (entry.count == 1) {
            // The SHORT itself in both byte orders, so that look-ups work in
            // big-endian files too.
            entry.value = first;
            if (isSigned)
                AppendSigned(entry.text, static_cast<int16_t>(first));
            else
                AppendUnsigned(entry.text, first);
        } else {
            // The second value of the file comes first in the text.
            entry.value = uint32_t{second} << 16 | first;
            entry.text = isSigned ? Printf("%d,%d", static_cast<int16_t>(second), static_cast<int16_t>(first))
                                  : Printf("%u,%u", second, first);
        }
        break;
    }
    case kLong:
        AppendUnsigned(entry.text, entry.value);
        break;
    case kSLong:
        AppendSigned(entry.text, static_cast<int32_t>(entry.value));
        break;
    default:
        break;
    }
    return true;
}

bool TiffReader::readValueAt(uint64_t pos, Entry& entry, uint64_t sizeBytes)
{
    if (!has(pos, sizeBytes))
        return false;
    const uint32_t count = entry.count;
    std::string& text = entry.text;
    switch (entry.type) {
    case kByte: case kAscii: case kSByte: case kUndefined:
        entry.bytes.assign(reinterpret_cast<const char*>(&tiff_[pos]), sizeBytes);
        text.assign(entry.bytes.c_str());
        break;
    case kShort: case kSShort:
        for (uint32_t i = 0; i < count; ++i) {
            const uint16_t v = u16(pos + 2 * i);
            if (i > 0)
                text += ',';
            if (entry.type == kShort)
                AppendUnsigned(text, v);
            else
                AppendSigned(text, static_cast<int16_t>(v));
        }
        break;
    case kLong: case kSLong:
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t v = u32(pos + 4 * i);
            if (i > 0)
                text += ',';
            if (entry.type == kLong)
                AppendUnsigned(text, v);
            else
                AppendSigned(text, static_cast<int32_t>(v));
        }
        break;
    case kRational: case kSRational: {
        const bool isSigned = entry.type == kSRational;
        if (count == 1) {
            entry.numerator = u32(pos);
            entry.denominator = u32(pos + 4);
            text = SingleRationalText(entry.numerator, entry.denominator, isSigned);
            break;
        }
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t num = u32(pos + 8 * i);
            const uint32_t den = u32(pos + 8 * i + 4);
            if (i > 0)
                text += ',';
            if (isSigned) {
                AppendSigned(text, static_cast<int32_t>(num));
                text += '/';
                AppendSigned(text, static_cast<int32_t>(den));
            } else {
                AppendUnsigned(text, num);
                text += '/';
                AppendUnsigned(text, den);
            }
        }
        break;
    }
    default:
        break;
    }
    return true;
}

// Walks the segments up to the APP1 "Exif" one and reads its TIFF data into
// `tiff`; returns 0 or a status code.
int ReadExifSegment(ByteSource& source, std::vector<uint8_t>& tiff)
{
    uint8_t soi[2];
    if (ReadFully(source, soi, 2) != 2)
        return kStatusNothingRead;
    if (soi[0] != kMarkerPrefix || soi[1] != kStartOfImage)
        return kStatusNotJpeg;

    for (bool first = true;; first = false) {
        const int shortRead = first ? kStatusNothingRead : kStatusNoExif;
        uint8_t header[4]; // marker, 16-bit big-endian length
        if (ReadFully(source, header, 4) != 4)
            return shortRead;
        // The image data or a broken marker ends the search: past here lie
        // only entropy-coded bytes, and an internet source would be read whole.
        if (header[0] != kMarkerPrefix || header[1] == kStartOfScan || header[1] == kEndOfImage)
            return kStatusNoExif;
        const uint32_t length = ReadU16(header + 2, false); // unsigned: never moves backwards
        if (length < 2)
            return kStatusNoExif;
        uint32_t rest = length - 2;
        if (header[1] == kApp1 && rest >= kExifIdBytes) {
            uint8_t id[kExifIdBytes];
            if (ReadFully(source, id, kExifIdBytes) != kExifIdBytes)
                return shortRead;
            rest -= kExifIdBytes;
            if (std::memcmp(id, "Exif", 4) == 0) {
                tiff.resize(rest);
                // A file cut short inside the segment keeps what it has.
                tiff.resize(ReadFully(source, tiff.data(), rest));
                return 0;
            }
            // Another APP1 (XMP) may come before the EXIF one: keep looking.
        }
        if (!source.skip(rest))
            return kStatusNoExif;
    }
}

} // namespace

int ReadExif(ByteSource& source, const StringTable& strings, ExifData& data)
{
    data = ExifData();
    std::vector<uint8_t> tiff;
    if (const int failure = ReadExifSegment(source, tiff))
        return failure;

    TiffReader reader(strings, tiff, data);
    if (tiff.size() < kTiffHeaderBytes)
        return kStatusNothingRead;
    if (tiff[0] == 'I' && tiff[1] == 'I')
        reader.intel = true;
    else if (tiff[0] == 'M' && tiff[1] == 'M')
        reader.intel = false;
    else
        return kStatusNoExif;
    const uint32_t ifd0Offset = reader.u32(4);

    uint64_t ifd1OffsetPos = 0;
    if (!reader.readDirectory(0, ifd0Offset, "IFD0", &ifd1OffsetPos))
        return kStatusNothingRead;

    int status = kStatusMain;
    if (!reader.has(ifd1OffsetPos, 4))
        return status;
    const uint32_t ifd1Offset = reader.u32(ifd1OffsetPos);

    if (reader.state.exifOffset > 0)
        reader.readDirectory(0, reader.state.exifOffset, "SUIFD");
    if (reader.state.interopOffset > 0)
        reader.readDirectory(0, reader.state.interopOffset, "INIFD");
    if (ifd1Offset > 0) {
        reader.readDirectory(0, ifd1Offset, "IFD1");
        status = kStatusThumbnail;
    }

    MakerNoteLocation note;
    if (reader.state.makerNoteOffset > 0 && LocateMakerNote(reader.state, tiff.data(), tiff.size(), note)) {
        if (note.forceIntel)
            reader.intel = true;
        if (note.forceMotorola)
            reader.intel = false;
        // Counted only when the note's directory was really read.
        if (note.directoryPos >= note.basePos &&
            reader.readDirectory(note.basePos, static_cast<uint32_t>(note.directoryPos - note.basePos), note.label))
            status += kStatusMakerNoteAdded;
    }
    return status;
}

} // namespace tagloom
