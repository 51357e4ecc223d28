// TStringList: a list of strings, each with an optional object pointer, read
// also as "name=value" pairs; optionally sorted, comparing without case by
// default.
#pragma once

#include "forms/objects.h"

#include <cstdint>
#include <string>
#include <vector>

class TStream;

enum class TDuplicates { dupIgnore, dupAccept, dupError };
constexpr TDuplicates dupIgnore = TDuplicates::dupIgnore;
constexpr TDuplicates dupAccept = TDuplicates::dupAccept;
constexpr TDuplicates dupError = TDuplicates::dupError;

class TStringList : public TPersistent {
public:
    const char* ClassName() const override { return "TStringList"; }
    // From another string list: its strings and objects.
    void Assign(const TPersistent* Source) override;

    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    // Items by index; an index outside 0..Count-1 raises EStringListError.
    const std::string& Strings(int32_t Index) const;
    void SetStrings(int32_t Index, const std::string& S);
    const std::string& operator[](int32_t Index) const { return Strings(Index); }
    TObject* Objects(int32_t Index) const;
    void SetObjects(int32_t Index, TObject* Object);

    // Adds in order, or at the sorted place when Sorted; returns the index.
    int32_t Add(const std::string& S) { return AddObject(S, nullptr); }
    int32_t AddObject(const std::string& S, TObject* Object);
    void Insert(int32_t Index, const std::string& S); // not on a sorted list
    void Delete(int32_t Index);
    void Clear() { FItems.clear(); }
    void Exchange(int32_t Index1, int32_t Index2);
    int32_t IndexOf(const std::string& S) const;
    // Sorted lists: whether S is present, and where it is or would go.
    bool Find(const std::string& S, int32_t& Index) const;
    void Sort();

    // "name=value" pairs.
    std::string Names(int32_t Index) const;
    std::string ValueFromIndex(int32_t Index) const;
    int32_t IndexOfName(const std::string& Name) const;
    std::string Values(const std::string& Name) const;
    // Replaces the pair's value, adds the pair, or removes it for an empty value.
    void SetValue(const std::string& Name, const std::string& Value);

    // Lines joined with CR LF (each line ends with one); setting splits at
    // CR LF, LF or CR.
    std::string Text() const;
    void SetText(const std::string& Value);
    void LoadFromStream(TStream& Stream);
    void SaveToStream(TStream& Stream) const;
    void LoadFromFile(const std::string& FileName);
    void SaveToFile(const std::string& FileName) const;

    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }

private:
    struct Item {
        std::string String;
        TObject* Object = nullptr; // not owned
    };
    int Compare(const std::string& a, const std::string& b) const;
    void Check(int32_t Index) const;

    std::vector<Item> FItems;
    bool FSorted = false;
    bool FCaseSensitive = false;
    TDuplicates FDuplicates = dupIgnore;
};

using TStrings = TStringList;
