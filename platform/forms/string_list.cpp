// String lists.
#include "forms/string_list.h"

#include "forms/exceptions.h"
#include "forms/streams.h"

#include <algorithm>
#include <cctype>

// Keeps strings, each with an attached object pointer, in a vector that can be held sorted.
// Sorting, searching and name lookup share Compare, so the case setting governs them alike. While
// FSorted is set, Find locates strings by halving the range, and AddObject uses it to choose the
// insertion place and to apply the duplicate rule. Operations that could break the order are
// refused or followed by a new sort. Name=Value access and the line-based text form are built on
// the same items, and loading and saving go through the text form.
void TStringList::Check(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        throw EStringListError("List index out of bounds (" + std::to_string(Index) + ")");
}

// Without case, bytes are compared one by one in upper case, and a string that is a prefix of the
// other comes first: "ab" before "ABC". Only the sign of the result has meaning.
int TStringList::Compare(const std::string& a, const std::string& b) const
{
    if (FCaseSensitive)
        return a.compare(b);
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int ca = std::toupper(static_cast<unsigned char>(a[i]));
        const int cb = std::toupper(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Copies the strings and object pointers but keeps this list's own settings, so a sorted list must
// sort again: the source may be in another order.
void TStringList::Assign(const TPersistent* Source)
{
    if (const auto* s = dynamic_cast<const TStringList*>(Source)) {
        if (s == this)
            return;
        FItems = s->FItems;
        if (FSorted)
            Sort();
        return;
    }
    TPersistent::Assign(Source);
}

const std::string& TStringList::Strings(int32_t Index) const
{
    Check(Index);
    return FItems[static_cast<size_t>(Index)].String;
}

// Refused on a sorted list, where a new text in the old place could break the order Find depends
// on.
void TStringList::SetStrings(int32_t Index, const std::string& S)
{
    if (FSorted)
        throw EStringListError("Operation not allowed on sorted list");
    Check(Index);
    FItems[static_cast<size_t>(Index)].String = S;
}

TObject* TStringList::Objects(int32_t Index) const
{
    Check(Index);
    return FItems[static_cast<size_t>(Index)].Object;
}

// Allowed on a sorted list, because the order depends on the strings alone.
void TStringList::SetObjects(int32_t Index, TObject* Object)
{
    Check(Index);
    FItems[static_cast<size_t>(Index)].Object = Object;
}

// The items must already be in Compare order. Index receives the match, or on a miss the place
// where S belongs: "bb" in a, b, c gives 2.
bool TStringList::Find(const std::string& S, int32_t& Index) const
{
    int32_t lo = 0;
    int32_t hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const int c = Compare(FItems[static_cast<size_t>(mid)].String, S);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // With duplicates excluded one hit is enough, and this ends the loop at mid. With
                // dupAccept the search goes on to the left for the first equal item: "b" in a, b,
                // b, c gives 1.
                if (FDuplicates != dupAccept)
                    lo = mid;
            }
        }
    }
    Index = lo;
    return found;
}

// An unsorted list appends without looking for duplicates. On a sorted one, dupIgnore returns the
// existing item's index and leaves its object alone, dupError throws, and dupAccept inserts before
// the equal items.
int32_t TStringList::AddObject(const std::string& S, TObject* Object)
{
    int32_t index = Count();
    if (FSorted) {
        if (Find(S, index)) {
            if (FDuplicates == dupIgnore)
                return index;
            if (FDuplicates == dupError)
                throw EStringListError("String list does not allow duplicates");
        }
    }
    FItems.insert(FItems.begin() + index, Item{S, Object});
    return index;
}

void TStringList::Insert(int32_t Index, const std::string& S)
{
    if (FSorted)
        throw EStringListError("Operation not allowed on sorted list");
    // An Index equal to Count appends.
    if (Index != Count())
        Check(Index);
    FItems.insert(FItems.begin() + Index, Item{S, nullptr});
}

void TStringList::Delete(int32_t Index)
{
    Check(Index);
    FItems.erase(FItems.begin() + Index);
}

void TStringList::Exchange(int32_t Index1, int32_t Index2)
{
    Check(Index1);
    Check(Index2);
    std::swap(FItems[static_cast<size_t>(Index1)], FItems[static_cast<size_t>(Index2)]);
}

// Halves the range when sorted and scans from the front otherwise; -1 means not found.
int32_t TStringList::IndexOf(const std::string& S) const
{
    if (FSorted) {
        int32_t index;
        return Find(S, index) ? index : -1;
    }
    for (int32_t i = 0; i < Count(); ++i)
        if (Compare(FItems[static_cast<size_t>(i)].String, S) == 0)
            return i;
    return -1;
}

void TStringList::Sort()
{
    std::stable_sort(FItems.begin(), FItems.end(),
                     [this](const Item& a, const Item& b) { return Compare(a.String, b.String) < 0; });
}

// Turning sorting off leaves the items in their present order.
void TStringList::SetSorted(bool Value)
{
    if (Value && !FSorted)
        Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value)
{
    FCaseSensitive = Value;
    // The setting changes what Compare returns, so the old order may no longer suit Find.
    if (FSorted)
        Sort();
}

std::string TStringList::Names(int32_t Index) const
{
    const std::string& s = Strings(Index);
    const size_t eq = s.find('=');
    return eq == std::string::npos ? std::string() : s.substr(0, eq);
}

// Splits at the first equals sign: "a=b=c" has the name "a" and the value "b=c". An item without
// the sign gives an empty string.
std::string TStringList::ValueFromIndex(int32_t Index) const
{
    const std::string& s = Strings(Index);
    const size_t eq = s.find('=');
    return eq == std::string::npos ? std::string() : s.substr(eq + 1);
}

// Scans even a sorted list, since the order is that of whole strings, not names. Items without an
// equals sign are skipped.
int32_t TStringList::IndexOfName(const std::string& Name) const
{
    for (int32_t i = 0; i < Count(); ++i) {
        const std::string& s = FItems[static_cast<size_t>(i)].String;
        const size_t eq = s.find('=');
        if (eq != std::string::npos && Compare(s.substr(0, eq), Name) == 0)
            return i;
    }
    return -1;
}

// A missing name and an empty value look the same to the caller; IndexOfName tells them apart.
std::string TStringList::Values(const std::string& Name) const
{
    const int32_t i = IndexOfName(Name);
    return i < 0 ? std::string() : ValueFromIndex(i);
}

// An empty Value removes the first item with that name, or does nothing if there is none.
void TStringList::SetValue(const std::string& Name, const std::string& Value)
{
    const int32_t i = IndexOfName(Name);
    if (Value.empty()) {
        if (i >= 0)
            Delete(i);
        return;
    }
    if (i < 0) {
        Add(Name + "=" + Value);
    } else if (FSorted) {
        // The new value may sort elsewhere, so the item is taken out and added again instead of
        // being changed in place.
        Delete(i);
        Add(Name + "=" + Value);
    } else {
        FItems[static_cast<size_t>(i)].String = Name + "=" + Value;
    }
}

// Each item ends with a line break, the last one too; SetText does not turn that final break into
// an extra empty item.
std::string TStringList::Text() const
{
    std::string text;
    for (const Item& item : FItems) {
        text += item.String;
        text += "\r\n";
    }
    return text;
}

// Accepts CR, LF or CR LF as a line break, also mixed. Empty lines are kept: "a\r\n\r\nb" gives
// "a", "" and "b".
void TStringList::SetText(const std::string& Value)
{
    Clear();
    size_t start = 0;
    while (start < Value.size()) {
        size_t end = Value.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            Add(Value.substr(start));
            break;
        }
        Add(Value.substr(start, end - start));
        start = end + 1;
        if (Value[end] == '\r' && start < Value.size() && Value[start] == '\n')
            ++start;
    }
}

// Reads from the current position to the end, not from the start; with nothing left the list
// becomes empty.
void TStringList::LoadFromStream(TStream& Stream)
{
    const int64_t left = Stream.Size() - Stream.Position();
    std::string text(static_cast<size_t>(left > 0 ? left : 0), '\0');
    if (!text.empty())
        Stream.ReadBuffer(&text[0], static_cast<int64_t>(text.size()));
    SetText(text);
}

void TStringList::SaveToStream(TStream& Stream) const
{
    const std::string text = Text();
    Stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

void TStringList::LoadFromFile(const std::string& FileName)
{
    TFileStream f(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(f);
}

void TStringList::SaveToFile(const std::string& FileName) const
{
    TFileStream f(FileName, fmCreate);
    SaveToStream(f);
}
