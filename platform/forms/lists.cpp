// Pointer lists.
#include "forms/lists.h"

#include "forms/exceptions.h"

#include <algorithm>
#include <string>

// Implements lists of untyped pointers on a vector, with an owning variant and a locked variant
// layered on the same list. Access by index goes through one range check that throws EListError,
// while searches by value report a miss as -1 or null. The owning list removes or replaces an
// entry before it deletes the object, so a destructor never finds its own object still listed. The
// threaded list guards its inner list with a recursive mutex that callers may also hold across
// several calls.
void TList::Check(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

void* TList::Get(int32_t Index) const
{
    Check(Index);
    return FItems[static_cast<size_t>(Index)];
}

void TList::Put(int32_t Index, void* Item)
{
    Check(Index);
    FItems[static_cast<size_t>(Index)] = Item;
}

int32_t TList::Add(void* Item)
{
    FItems.push_back(Item);
    return Count() - 1;
}

// An Index equal to Count is allowed and appends; any other must name an existing item.
void TList::Insert(int32_t Index, void* Item)
{
    if (Index != Count())
        Check(Index);
    FItems.insert(FItems.begin() + Index, Item);
}

void TList::Delete(int32_t Index)
{
    Check(Index);
    FItems.erase(FItems.begin() + Index);
}

int32_t TList::IndexOf(void* Item) const
{
    const auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<int32_t>(it - FItems.begin());
}

int32_t TList::Remove(void* Item)
{
    const int32_t i = IndexOf(Item);
    if (i >= 0)
        Delete(i);
    return i;
}

void* TList::Extract(void* Item)
{
    return Remove(Item) >= 0 ? Item : nullptr;
}

// Both indexes are checked before the swap, so a bad one leaves the list unchanged.
void TList::Exchange(int32_t Index1, int32_t Index2)
{
    Check(Index1);
    Check(Index2);
    std::swap(FItems[static_cast<size_t>(Index1)], FItems[static_cast<size_t>(Index2)]);
}

// NewIndex is the item's final place, counted after its removal: in A B C D, moving 0 to 2 gives B
// C A D.
void TList::Move(int32_t CurIndex, int32_t NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    Check(CurIndex);
    Check(NewIndex);
    void* item = FItems[static_cast<size_t>(CurIndex)];
    FItems.erase(FItems.begin() + CurIndex);
    FItems.insert(FItems.begin() + NewIndex, item);
}

void TList::Pack()
{
    FItems.erase(std::remove(FItems.begin(), FItems.end(), nullptr), FItems.end());
}

// A negative Compare result puts its first argument earlier; items that compare equal keep their
// order.
void TList::Sort(const std::function<int(void*, void*)>& Compare)
{
    std::stable_sort(FItems.begin(), FItems.end(), [&](void* a, void* b) { return Compare(a, b) < 0; });
}

void TObjectList::Put(int32_t Index, TObject* Item)
{
    TObject* old = Get(Index);
    FList.Put(Index, Item);
    // Storing the same object again must not delete it.
    if (FOwnsObjects && old != Item)
        delete old;
}

void TObjectList::Delete(int32_t Index)
{
    TObject* item = Get(Index);
    FList.Delete(Index);
    if (FOwnsObjects)
        delete item;
}

int32_t TObjectList::Remove(TObject* Item)
{
    const int32_t i = IndexOf(Item);
    if (i >= 0)
        Delete(i);
    return i;
}

void TObjectList::Clear()
{
    // From the end, so that an object's destructor that looks at the list
    // sees the ones before it still in place.
    while (Count() > 0)
        Delete(Count() - 1);
}

// Each call needs an UnlockList on the same thread; meanwhile that thread may still call Add,
// Remove or Clear, because the mutex is recursive.
TList* TThreadList::LockList()
{
    FLock.lock();
    return &FList;
}

void TThreadList::UnlockList()
{
    FLock.unlock();
}

void TThreadList::Add(void* Item)
{
    std::lock_guard<std::recursive_mutex> lock(FLock);
    FList.Add(Item);
}

void TThreadList::Remove(void* Item)
{
    std::lock_guard<std::recursive_mutex> lock(FLock);
    FList.Remove(Item);
}

void TThreadList::Clear()
{
    std::lock_guard<std::recursive_mutex> lock(FLock);
    FList.Clear();
}
