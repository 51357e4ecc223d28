// The EXIF reader: walks a JPEG to its APP1 "Exif" segment, reads the TIFF
// directories and maker note, and turns every entry into a name and a text.
#pragma once

#include "tagloom/byte_source.h"
#include "tagloom/string_table.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tagloom {

constexpr int kMainSlotCount = 89;
constexpr unsigned kMainNameBase = 1000; // slot s is named by string 1000 + s

// Status codes handed to the client as they stand.
enum ExifStatus : int {
    kStatusNoExif = -1,        // no APP1 "Exif", failed skip or unknown byte order
    kStatusNotJpeg = -2,       // no FF D8 at the start
    kStatusCannotOpen = -3,    // path too short, open failed or URL not opened
    kStatusNoInternet = -4,    // the internet handle could not be opened
    kStatusNothingRead = -5,   // required data missing, or IFD0 unreadable
    kStatusMain = 1,           // IFD0 read
    kStatusThumbnail = 101,    // IFD0 and IFD1 read
    kStatusMakerNoteAdded = 10 // added when a maker note was decoded
};

struct ExifData {
    // Main value texts by slot (index 0 is slot 1); empty where a tag is absent.
    std::array<std::optional<std::string>, kMainSlotCount> mainValues;
    // Names and texts of the last directory read; no arrays before one was read.
    bool hasMakerArrays = false;
    std::vector<std::optional<std::string>> makerNames;
    std::vector<std::optional<std::string>> makerValues;
    int makerCount = 0;
};

// Runs the whole read over `source` (positioned at the file's first byte) and
// returns the status; `data` is reset first.
int ReadExif(ByteSource& source, const StringTable& strings, ExifData& data);

} // namespace tagloom
