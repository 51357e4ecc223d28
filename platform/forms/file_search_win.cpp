// The folder search over FindFirstFileW, with UTF-8 patterns and names.
#include "forms/file_search.h"

#include "utf8names/utf8_names.h"

#include <windows.h>

namespace {

// Rec is overwritten field by field from the system's record. FileTime keeps the full UTC write
// time, while Time holds the same moment in local time at the two-second steps of the DOS format.
void Fill(const WIN32_FIND_DATAW& Data, TSearchRec& Rec)
{
    Rec.Name = WideToUtf8(Data.cFileName);
    Rec.Size = static_cast<int64_t>((uint64_t(Data.nFileSizeHigh) << 32) | Data.nFileSizeLow);
    Rec.Attr = Data.dwFileAttributes;
    Rec.FileTime = (uint64_t(Data.ftLastWriteTime.dwHighDateTime) << 32) | Data.ftLastWriteTime.dwLowDateTime;
    FILETIME local{};
    WORD date = 0, time = 0;
    Rec.Time = 0;
    // The date goes in the upper 16 bits and the time in the lower: noon on 1 January 2024 gives
    // 0x5821 and 0x6000, so 0x58216000. Time stays 0 if either conversion fails, as for years
    // before 1980.
    if (FileTimeToLocalFileTime(&Data.ftLastWriteTime, &local) && FileTimeToDosDateTime(&local, &date, &time))
        Rec.Time = (uint32_t(date) << 16) | time;
}

} // namespace

bool TFileSearch::First(const std::string& Pattern, TSearchRec& Rec)
{
    // Ends any earlier search, so one object can be reused. If the new search finds nothing, the
    // handle stays null and Next returns false.
    Close();
    WIN32_FIND_DATAW data{};
    HANDLE h = FindFirstFileW(Utf8ToWide(Pattern).c_str(), &data);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    FHandle = h;
    Fill(data, Rec);
    return true;
}

bool TFileSearch::Next(TSearchRec& Rec)
{
    if (!FHandle)
        return false;
    WIN32_FIND_DATAW data{};
    // False means the end of the matches or an error alike; Rec is then unchanged and the handle
    // stays open until Close or another First.
    if (!FindNextFileW(static_cast<HANDLE>(FHandle), &data))
        return false;
    Fill(data, Rec);
    return true;
}

void TFileSearch::Close()
{
    if (FHandle)
        FindClose(static_cast<HANDLE>(FHandle));
    FHandle = nullptr;
}

bool FindFile(const std::string& Path, TSearchRec& Rec)
{
    // Wildcards would name another file.
    if (Path.empty() || Path.find_first_of("*?") != std::string::npos)
        return false;
    TFileSearch search;
    return search.First(Path, Rec);
}
