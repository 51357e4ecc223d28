// ThumbRecord: what the thumbnail browser keeps of one image file of its
// folder, and the merge of a new folder listing with the records it has.
#pragma once

#include "browser/definition.h"

#include "forms/bitmap.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One file as the folder search reports it.
struct TListedFile {
    std::string Name;
    int64_t Size = 0;
    uint32_t PackedTime = 0; // local date and time, two-second resolution
    uint64_t FullTime = 0;   // last write in 100 ns units
    uint32_t Attributes = 0;
};

using TCopyCounts = std::array<int32_t, Definition::kPhotoSizeCount>;

struct ThumbRecord {
    std::string FileName;     // without folder
    uint32_t FileTime = 0;    // packed, as listed
    uint64_t FileTimeFull = 0; // compared to tell a rewrite within one packed slot
    int64_t FileSize = 0;
    // The thumbnail; replaced whole (never changed in place), so an earlier
    // listing may share it while it is shown.
    std::shared_ptr<const TBitmap> Bitmap;
    int32_t Width = 0; // the image's own size, set with the thumbnail
    int32_t Height = 0;
    uint8_t BitsPerPixel = 0;
    uint8_t FormatIndex = 0;
    bool Selected = false;
    bool ThumbMade = false;
    bool Present = true;
    bool HasExif = false;
    TCopyCounts Copies{}; // never negative
};

// The records after a listing, with what the listing message reports.
struct TMergedListing {
    std::vector<ThumbRecord> Records;
    // For each record, the index of the record it continues in the old
    // array, or -1 for a new file: the browser carries the selection and the
    // copy counts over from there when it takes the new array.
    std::vector<int32_t> SourceIndex;
    int64_t Total = 0; // bytes of all records
    int32_t Done = 0;  // records whose thumbnail is still good
};

// Attribute bits of the folder search that keep an entry off the grid:
// folders and volume labels.
constexpr uint32_t kSkippedAttributes = 0x10 | 0x08;

// Keeps the records of the files still listed, in their order, followed by
// new records for the files listed for the first time, in listing order.
// Names match without regard to letter case (a rename of the case alone
// keeps the record and takes the new spelling); a record whose size or full
// time differs keeps its place but needs a new thumbnail. Entries that are
// folders or volume labels, or that have no image extension, are skipped.
TMergedListing MergeListing(const std::vector<ThumbRecord>& Old, const std::vector<TListedFile>& Listing);

// Done x 100 div Count, the percentage each made thumbnail reports; it can
// pass 100 when failed files are tried again.
int32_t MadePercent(int32_t Done, int32_t Count);
