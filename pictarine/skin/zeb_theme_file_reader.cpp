// Reading theme files: the header, then the chain of records, each checked
// against the file's size before its data is touched.
#include "skin/zeb_theme_file_reader.h"

#include "forms/byte_reader.h"
#include "forms/sysutils.h"

#include <set>
#include <vector>

namespace {

constexpr size_t kHeaderLengthAt = 12;
constexpr size_t kFirstRecordAt = 20;
// Enough to reach the end of the header length, a 4-byte number at 12.
constexpr size_t kHeaderStartBytes = 16; // read before the header length is known
// This offset and the ones below count from the start of a record, not of the file. The single
// kind byte leaves the 4-byte fields after it unaligned, so they are read through TByteReader.
constexpr size_t kKindAt = 64;
constexpr size_t kDataOffsetAt = 65;
constexpr size_t kDataSizeAt = 69;
constexpr size_t kNextAt = 73;

enum TRecordKind : uint8_t { rkBitmap = 0, rkInteger = 1, rkBoolean = 2, rkString = 3 };

// Every fault, each naming what it saw.
[[noreturn]] void Fail(const std::string& Source, const std::string& Fault)
{
    throw EzebThemeFileError("Theme file \"" + Source + "\": " + Fault);
}

std::string Bytes(uint64_t n)
{
    return IntToStr(static_cast<int64_t>(n)) + " bytes";
}

} // namespace

bool TzebThemeFileReader::TNameLess::operator()(const std::string& A, const std::string& B) const
{
    // Names that differ just in case count as equal: "MenuBarColor" and "MENUBARCOLOR" are one
    // key.
    return UpperCase(A) < UpperCase(B);
}

TzebThemeFileReader::TzebThemeFileReader(const std::string& FileName)
{
    TFileStream file(FileName, fmOpenRead | fmShareDenyNone);
    const int64_t size = file.Size();
    // The limit is checked before the buffer is allocated, so an oversized file costs no memory.
    if (size < 0 || static_cast<uint64_t>(size) > MaxFileBytes)
        Fail(FileName, "the file holds " + Bytes(static_cast<uint64_t>(size)) + ", more than the " +
                           Bytes(MaxFileBytes) + " a theme file may hold");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.ReadBuffer(bytes.data(), size);
    Read(bytes.data(), bytes.size(), FileName);
}

TzebThemeFileReader::TzebThemeFileReader(const uint8_t* Data, size_t Size, const std::string& SourceName)
{
    if (Size > MaxFileBytes)
        Fail(SourceName, "the file holds " + Bytes(Size) + ", more than the " + Bytes(MaxFileBytes) +
                             " a theme file may hold");
    Read(Data, Size, SourceName);
}

// Follows the chain from the first record's offset until a record's next offset is 0. What is kept
// is copied, so Data may go away afterwards. A fault throws out of the constructor, and the caller
// never gets a half-filled reader.
void TzebThemeFileReader::Read(const uint8_t* Data, size_t Size, const std::string& Source)
{
    const TByteReader file(Data, Size);
    const uint64_t size = Size;
    if (size < kHeaderStartBytes)
        Fail(Source, "the file ends after " + Bytes(size) + ", inside its header");
    const uint32_t headerLength = file.u32le(kHeaderLengthAt);
    // The lower bound of 24 also covers the first record's offset, 4 bytes at 20, which is read
    // next.
    if (headerLength < MinHeaderBytes || headerLength > size)
        Fail(Source, "the header length " + IntToStr(headerLength) + " lies outside 24.." + IntToStr(int64_t(size)));

    // A chain that comes back to a record, or holds more records than the
    // file has room for, would never end.
    const uint64_t maxRecords = size / RecordBytes;
    std::set<uint32_t> visited;
    uint32_t at = file.u32le(kFirstRecordAt);
    for (;;) {
        // The sum is made in 64 bits, because an offset close to the 32-bit limit would wrap round
        // to a small number and pass.
        if (uint64_t(at) + RecordBytes > size)
            Fail(Source, "the record at offset " + IntToStr(at) + " runs past the end of the file (" + Bytes(size) +
                             ")");
        if (!visited.insert(at).second)
            Fail(Source, "the record chain returns to the record at offset " + IntToStr(at));
        // Overlapping records at different offsets pass the test above and are stopped by this
        // one.
        if (visited.size() > maxRecords)
            Fail(Source, "the record chain holds more than the " + IntToStr(int64_t(maxRecords)) +
                             " records the file has room for");
        const uint32_t next = file.u32le(at + kNextAt);
        if (next == 0)
            break; // the record that ends the chain is not loaded

        const uint8_t* nameField = Data + at;
        size_t nameLength = 0;
        // A name that fills its field has no terminating null, so the field's length ends the
        // search too.
        while (nameLength < NameBytes && nameField[nameLength] != 0)
            ++nameLength;
        const std::string name(reinterpret_cast<const char*>(nameField), nameLength);
        const uint8_t kind = file.u8(at + kKindAt);
        const uint32_t dataAt = file.u32le(at + kDataOffsetAt);
        const uint32_t dataSize = file.u32le(at + kDataSizeAt);
        if (kind > rkString) {
            at = next; // unknown kinds are skipped, their data never looked at
            continue;
        }
        if (uint64_t(dataAt) + dataSize > size)
            Fail(Source, "the data of record \"" + name + "\" (" + Bytes(dataSize) + " at offset " +
                             IntToStr(dataAt) + ") runs past the end of the file (" + Bytes(size) + ")");
        const uint8_t* data = Data + dataAt;
        switch (kind) {
        case rkBitmap:
            // The first record of a name wins. Testing beforehand spares copying a bitmap that
            // would be dropped; emplace and try_emplace keep the first entry for the other kinds.
            if (FBitmaps.find(name) == FBitmaps.end()) {
                auto stream = std::make_unique<TMemoryStream>();
                stream->WriteBuffer(data, dataSize);
                FBitmaps.emplace(name, std::move(stream));
            }
            break;
        case rkInteger:
            // Only the format's own size: a value of another size is skipped.
            if (dataSize == 4)
                FIntegers.emplace(name, file.s32le(dataAt));
            break;
        case rkBoolean:
            if (dataSize == 1)
                FBooleans.emplace(name, data[0]);
            break;
        default: // rkString
            // The length comes from the record, so the text needs no terminating null and may be
            // empty.
            FStrings.try_emplace(name, reinterpret_cast<const char*>(data), dataSize);
            break;
        }
        at = next;
    }
}

TMemoryStream* TzebThemeFileReader::GetBitmap(const std::string& Name)
{
    auto it = FBitmaps.find(Name);
    if (it == FBitmaps.end())
        return nullptr;
    // Rewound because an earlier user may have left the stream at its end. The reader keeps
    // ownership, and callers asking for the same name share one stream and its position.
    it->second->SetPosition(0);
    return it->second.get();
}

int32_t TzebThemeFileReader::GetInt(const std::string& Name) const
{
    auto it = FIntegers.find(Name);
    // A missing name and a stored -1 look the same to the caller.
    return it == FIntegers.end() ? -1 : it->second;
}

bool TzebThemeFileReader::GetBool(const std::string& Name) const
{
    auto it = FBooleans.find(Name);
    return it != FBooleans.end() && it->second != 0;
}

std::string TzebThemeFileReader::GetString(const std::string& Name) const
{
    auto it = FStrings.find(Name);
    return it == FStrings.end() ? std::string() : it->second;
}
