// The merge of a folder listing with the browser's records.
#include "thumbnails/thumb_record.h"

#include "imageio/image_files.h"

#include "forms/sysutils.h"

#include <unordered_map>

TMergedListing MergeListing(const std::vector<ThumbRecord>& Old, const std::vector<TListedFile>& Listing)
{
    // Names fold to lower case as the file system compares them; each old
    // record is claimed once, so two names that differ only in case (a
    // case-sensitive file system) keep two records.
    std::unordered_multimap<std::string, int32_t> byName;
    byName.reserve(Old.size());
    for (size_t i = 0; i < Old.size(); ++i)
        byName.emplace(LowerCase(Old[i].FileName), static_cast<int32_t>(i));

    std::vector<int32_t> listedAs(Old.size(), -1); // old index -> listing entry
    std::vector<size_t> fresh;                     // listing entries without a record
    for (size_t e = 0; e < Listing.size(); ++e) {
        const TListedFile& file = Listing[e];
        if ((file.Attributes & kSkippedAttributes) != 0 || !IsSupportedImageFile(file.Name))
            continue;
        const auto range = byName.equal_range(LowerCase(file.Name));
        int32_t found = -1;
        // An exact spelling wins over a match in another case.
        for (auto it = range.first; it != range.second; ++it)
            if (listedAs[it->second] < 0 && Old[it->second].FileName == file.Name)
                found = it->second;
        for (auto it = range.first; found < 0 && it != range.second; ++it)
            if (listedAs[it->second] < 0)
                found = it->second;
        if (found >= 0)
            listedAs[found] = static_cast<int32_t>(e);
        else
            fresh.push_back(e);
    }

    TMergedListing out;
    for (size_t i = 0; i < Old.size(); ++i) {
        if (listedAs[i] < 0)
            continue;
        const TListedFile& file = Listing[listedAs[i]];
        ThumbRecord r = Old[i];
        r.Present = true;
        r.FileName = file.Name;
        if (r.FileSize == file.Size && r.FileTimeFull == file.FullTime) {
            if (r.ThumbMade)
                ++out.Done;
        } else {
            r.ThumbMade = false;
            r.FileSize = file.Size;
        }
        r.FileTime = file.PackedTime;
        r.FileTimeFull = file.FullTime;
        out.Total += r.FileSize;
        out.Records.push_back(std::move(r));
        out.SourceIndex.push_back(static_cast<int32_t>(i));
    }
    for (size_t e : fresh) {
        const TListedFile& file = Listing[e];
        ThumbRecord r;
        r.FileName = file.Name;
        r.FileTime = file.PackedTime;
        r.FileTimeFull = file.FullTime;
        r.FileSize = file.Size;
        r.FormatIndex = ImageFormatIndex(ExtractImageExt(file.Name));
        out.Total += r.FileSize;
        out.Records.push_back(std::move(r));
        out.SourceIndex.push_back(-1);
    }
    return out;
}

int32_t MadePercent(int32_t Done, int32_t Count)
{
    if (Count <= 0)
        return 0;
    return static_cast<int32_t>(int64_t(Done) * 100 / Count);
}
