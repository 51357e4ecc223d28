// Lists of pointers: TList (owns nothing it points to), TObjectList (frees
// its objects when it owns them) and TThreadList, a TList behind a recursive
// lock for lists that several threads share.
#pragma once

#include "forms/objects.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class TList : public TObject {
public:
    const char* ClassName() const override { return "TList"; }

    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    // Items by index; an index outside 0..Count-1 raises EListError.
    void* Get(int32_t Index) const;
    void Put(int32_t Index, void* Item);
    void* operator[](int32_t Index) const { return Get(Index); }
    void* First() const { return Get(0); }
    void* Last() const { return Get(Count() - 1); }

    int32_t Add(void* Item); // returns the new index
    void Insert(int32_t Index, void* Item);
    void Delete(int32_t Index);
    int32_t Remove(void* Item); // first occurrence; returns its index or -1
    void* Extract(void* Item);  // removes and returns it, or none
    int32_t IndexOf(void* Item) const;
    void Exchange(int32_t Index1, int32_t Index2);
    void Move(int32_t CurIndex, int32_t NewIndex);
    void Clear() { FItems.clear(); }
    void Pack(); // drops the null entries
    // Sorts with a comparison that answers <0, 0 or >0.
    void Sort(const std::function<int(void*, void*)>& Compare);

private:
    void Check(int32_t Index) const;

    std::vector<void*> FItems; // not owned
};

// A list of objects that, while OwnsObjects is set (the default), frees an
// object when it is deleted, replaced or cleared, and all of them when the
// list goes. Extract hands one back without freeing it.
class TObjectList : public TObject {
public:
    explicit TObjectList(bool OwnsObjects = true) : FOwnsObjects(OwnsObjects) {}
    ~TObjectList() override { Clear(); }
    TObjectList(const TObjectList&) = delete;
    TObjectList& operator=(const TObjectList&) = delete;
    const char* ClassName() const override { return "TObjectList"; }

    int32_t Count() const { return FList.Count(); }
    TObject* Get(int32_t Index) const { return static_cast<TObject*>(FList.Get(Index)); }
    TObject* operator[](int32_t Index) const { return Get(Index); }
    void Put(int32_t Index, TObject* Item);
    int32_t Add(TObject* Item) { return FList.Add(Item); }
    void Insert(int32_t Index, TObject* Item) { FList.Insert(Index, Item); }
    void Delete(int32_t Index);
    int32_t Remove(TObject* Item);
    TObject* Extract(TObject* Item) { return static_cast<TObject*>(FList.Extract(Item)); }
    int32_t IndexOf(TObject* Item) const { return FList.IndexOf(Item); }
    void Exchange(int32_t Index1, int32_t Index2) { FList.Exchange(Index1, Index2); }
    void Move(int32_t CurIndex, int32_t NewIndex) { FList.Move(CurIndex, NewIndex); }
    void Clear();
    bool OwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

private:
    TList FList; // the objects, owned while FOwnsObjects is set
    bool FOwnsObjects;
};

class TThreadList {
public:
    TThreadList() = default;
    TThreadList(const TThreadList&) = delete;
    TThreadList& operator=(const TThreadList&) = delete;

    // Locks and gives the list; every LockList needs an UnlockList.
    TList* LockList();
    void UnlockList();
    void Add(void* Item);
    void Remove(void* Item);
    void Clear();

private:
    std::recursive_mutex FLock;
    TList FList;
};
