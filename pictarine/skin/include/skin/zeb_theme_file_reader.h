// The reader of theme files: a binary file of named records (bitmaps,
// integers, booleans, strings) that a TzebFileTheme loads in place of the
// built-in styles.
//
// Layout, little-endian: the header length at offset 12 (24), the offset of
// the first record at 20; records of 77 bytes anywhere in the file: a name of
// up to 64 bytes ended by NUL, the kind (0 bitmap, 1 integer, 2 boolean,
// 3 string) at 64, the data's offset at 65 and size at 69, the next record's
// offset at 73, where 0 ends the chain. The record that ends the chain is
// not loaded. Names match without regard to case; the first record of a name
// wins.
#pragma once

#include "forms/exceptions.h"
#include "forms/objects.h"
#include "forms/streams.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

// A theme file that cannot be read: the text names the file and the fault.
class EzebThemeFileError : public EReadError {
public:
    using EReadError::EReadError;
};

class TzebThemeFileReader : public TObject {
public:
    // Larger files are refused before they are read.
    static constexpr uint64_t MaxFileBytes = uint64_t(64) << 20;
    static constexpr uint32_t MinHeaderBytes = 24;
    static constexpr uint32_t RecordBytes = 77;
    static constexpr uint32_t NameBytes = 64;

    // Reads the file at once (read-only, others may read and write it).
    // Raises EFOpenError when it cannot be opened and EzebThemeFileError
    // when it breaks the format; nothing is kept then.
    explicit TzebThemeFileReader(const std::string& FileName);
    // The same from bytes in memory; SourceName names them in errors.
    TzebThemeFileReader(const uint8_t* Data, size_t Size, const std::string& SourceName);
    const char* ClassName() const override { return "TzebThemeFileReader"; }

    // The bitmap file stored under Name, positioned at its start; owned by
    // the reader. None when there is no such record.
    TMemoryStream* GetBitmap(const std::string& Name);
    // The integer, or -1 when there is no such record.
    int32_t GetInt(const std::string& Name) const;
    // The boolean, False when there is no such record.
    bool GetBool(const std::string& Name) const;
    // The string; "" when there is no such record. The controls read none.
    std::string GetString(const std::string& Name) const;

private:
    void Read(const uint8_t* Data, size_t Size, const std::string& SourceName);

    struct TNameLess {
        bool operator()(const std::string& A, const std::string& B) const;
    };
    std::map<std::string, std::unique_ptr<TMemoryStream>, TNameLess> FBitmaps; // streams owned
    std::map<std::string, int32_t, TNameLess> FIntegers;
    std::map<std::string, uint8_t, TNameLess> FBooleans;
    std::map<std::string, std::string, TNameLess> FStrings;
};
