// CPtrList and CPtrArray: the framework's untyped pointer collections. The
// values are borrowed: neither collection frees what its pointers point to.
// Portable: the native build tests them under the sanitizers.
#pragma once

#include <cstddef>

#include "win_types.h"
#include "mfc/mfc_export.h"

// An opaque place in a list; null means "before the first" or "past the end".
struct CPositionTag {};
typedef CPositionTag* POSITION;

class MFC_API CPtrList {
public:
    // The block size of the framework's node pool is accepted for source
    // compatibility; nodes are allocated one by one.
    explicit CPtrList(int blockSize = 10);
    ~CPtrList();
    CPtrList(const CPtrList&) = delete;
    CPtrList& operator=(const CPtrList&) = delete;

    // ---- attributes
    int GetCount() const { return m_count; }
    int GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }

    // ---- head and tail (the list must not be empty)
    void*& GetHead();
    void* GetHead() const;
    void*& GetTail();
    void* GetTail() const;
    void* RemoveHead();
    void* RemoveTail();
    POSITION AddHead(void* value);
    POSITION AddTail(void* value);
    void AddHead(const CPtrList* other);   // keeps the other list's order
    void AddTail(const CPtrList* other);
    void RemoveAll();

    // ---- iteration: GetNext returns the value at pos and moves pos on,
    // to null after the last element
    POSITION GetHeadPosition() const;
    POSITION GetTailPosition() const;
    void*& GetNext(POSITION& pos);
    void* GetNext(POSITION& pos) const;
    void*& GetPrev(POSITION& pos);
    void* GetPrev(POSITION& pos) const;

    // ---- by position (pos must be a live position of this list)
    void*& GetAt(POSITION pos);
    void* GetAt(POSITION pos) const;
    void SetAt(POSITION pos, void* value);
    void RemoveAt(POSITION pos);
    POSITION InsertBefore(POSITION pos, void* value);   // null pos: at the head
    POSITION InsertAfter(POSITION pos, void* value);    // null pos: at the tail

    // ---- searching: null when not found or out of range
    POSITION FindIndex(int index) const;
    POSITION Find(void* value, POSITION startAfter = nullptr) const;

private:
    struct Node;
    Node* NewNode(Node* prev, Node* next, void* value);
    void FreeNode(Node* node);

    Node* m_head;    // owned chain
    Node* m_tail;    // last node of the chain
    int m_count;
};

class MFC_API CPtrArray {
public:
    CPtrArray();
    ~CPtrArray();
    CPtrArray(const CPtrArray&) = delete;
    CPtrArray& operator=(const CPtrArray&) = delete;

    // ---- attributes
    int GetSize() const { return m_size; }
    int GetCount() const { return m_size; }
    int GetUpperBound() const { return m_size - 1; }
    BOOL IsEmpty() const { return m_size == 0; }
    // New elements are null; growBy > 0 sets the growth step (the default
    // grows geometrically). Returns FALSE for a negative or impossible size.
    BOOL SetSize(int newSize, int growBy = -1);

    // ---- element access (index in [0, size))
    void* GetAt(int index) const;
    void SetAt(int index, void* value);
    void*& ElementAt(int index);
    void* operator[](int index) const { return GetAt(index); }
    void*& operator[](int index) { return ElementAt(index); }
    void** GetData() { return m_data; }
    const void* const* GetData() const { return m_data; }

    // ---- changes
    int Add(void* value);                         // index of the new element
    void SetAtGrow(int index, void* value);       // grows with nulls as needed
    void InsertAt(int index, void* value, int count = 1);   // index up to size; beyond it grows
    void RemoveAt(int index, int count = 1);      // the range must lie inside
    void RemoveAll();
    void FreeExtra();

private:
    BOOL Reserve(int capacity);

    void** m_data;     // owned block of m_capacity slots
    int m_size;
    int m_capacity;
    int m_growBy;      // <= 0: geometric growth
};
