// The folder search (Windows only): each entry's UTF-8 name, 64-bit size, packed
// local time, full last-write time and attributes.
//
//     TFileSearch search;
//     TSearchRec rec;
//     for (bool more = search.First("C:\\photos\\*.*", rec); more; more = search.Next(rec))
//         ...
#pragma once

#include <cstdint>
#include <string>

struct TSearchRec {
    std::string Name;
    int64_t Size = 0;
    uint32_t Time = 0;     // local date and time, packed (DecodeDosDateTime)
    uint64_t FileTime = 0; // last write, 100 ns units since 1601 (UTC)
    uint32_t Attr = 0;     // FILE_ATTRIBUTE_* bits
};

class TFileSearch {
public:
    TFileSearch() = default;
    ~TFileSearch() { Close(); }
    TFileSearch(const TFileSearch&) = delete;
    TFileSearch& operator=(const TFileSearch&) = delete;

    // The first entry matching Pattern; false when there is none or the
    // folder cannot be searched.
    bool First(const std::string& Pattern, TSearchRec& Rec);
    bool Next(TSearchRec& Rec);
    void Close();

private:
    void* FHandle = nullptr; // owned search handle
};

// The entry of one file or folder, or false when it cannot be found.
bool FindFile(const std::string& Path, TSearchRec& Rec);
