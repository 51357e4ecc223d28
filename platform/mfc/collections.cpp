// CPtrList as a doubly linked chain of nodes; CPtrArray as one growable block.
#include "mfc/collections.h"

#include <cassert>
#include <cstring>
#include <limits>
#include <new>

// ============================================================ CPtrList

// A POSITION is the node itself, as in the framework: stepping costs nothing
// and a position stays valid until its own element is removed.
struct CPtrList::Node : CPositionTag {
    // Null at the head, as next is at the tail; the list is not circular.
    Node* prev;
    Node* next;
    void* value;
};

// An unchecked cast back from the tag to the node that derives from it, so a position must come
// from a CPtrList. Null stays null.
#define NODE(pos) static_cast<Node*>(pos)

// The block size has no effect, as nodes are allocated one at a time.
CPtrList::CPtrList(int /*blockSize*/) : m_head(nullptr), m_tail(nullptr), m_count(0) {}

CPtrList::~CPtrList() { RemoveAll(); }

// Sets the new node's own links and the count. The neighbours, m_head and m_tail are left for the
// caller to join up.
CPtrList::Node* CPtrList::NewNode(Node* prev, Node* next, void* value)
{
    Node* node = new Node;
    node->prev = prev;
    node->next = next;
    node->value = value;
    ++m_count;
    return node;
}

// Does not unlink: the caller must have taken the node out of the chain first.
void CPtrList::FreeNode(Node* node)
{
    delete node;
    --m_count;
}

// Gives a reference, so the caller can replace the stored pointer. The list must not be empty,
// which is checked by an assert alone.
void*& CPtrList::GetHead()
{
    assert(m_head);
    return m_head->value;
}

void* CPtrList::GetHead() const
{
    assert(m_head);
    return m_head->value;
}

void*& CPtrList::GetTail()
{
    assert(m_tail);
    return m_tail->value;
}

void* CPtrList::GetTail() const
{
    assert(m_tail);
    return m_tail->value;
}

void* CPtrList::RemoveHead()
{
    assert(m_head);
    // Read before RemoveAt frees the node.
    void* value = m_head->value;
    RemoveAt(m_head);
    return value;
}

void* CPtrList::RemoveTail()
{
    assert(m_tail);
    void* value = m_tail->value;
    RemoveAt(m_tail);
    return value;
}

POSITION CPtrList::AddHead(void* value) { return InsertBefore(m_head, value); }

POSITION CPtrList::AddTail(void* value) { return InsertAfter(m_tail, value); }

void CPtrList::AddHead(const CPtrList* other)
{
    // Walk backwards so the other list's order is kept; adding a list to
    // itself sees only the elements present at the start.
    int left = other->m_count;
    // With A, B added to itself, B and then A go in front, giving A B A B. By then the first A has
    // a new node before it, and the count is what ends the walk.
    for (Node* node = other->m_tail; node && left > 0; node = node->prev, --left)
        AddHead(node->value);
}

void CPtrList::AddTail(const CPtrList* other)
{
    // Needed when a list is added to itself: each step appends one more node, so a walk to the
    // null link would never end.
    int left = other->m_count;
    for (Node* node = other->m_head; node && left > 0; node = node->next, --left)
        AddTail(node->value);
}

void CPtrList::RemoveAll()
{
    Node* node = m_head;
    while (node) {
        // Fetched first, because node cannot be read once it is deleted.
        Node* next = node->next;
        delete node;
        node = next;
    }
    m_head = m_tail = nullptr;
    m_count = 0;
}

POSITION CPtrList::GetHeadPosition() const { return m_head; }

POSITION CPtrList::GetTailPosition() const { return m_tail; }

void*& CPtrList::GetNext(POSITION& pos)
{
    Node* node = NODE(pos);
    assert(node);
    // The position moves on before the value is returned and is null after the last element. A
    // caller that kept the old position may remove that element and carry on.
    pos = node->next;
    return node->value;
}

void* CPtrList::GetNext(POSITION& pos) const
{
    Node* node = NODE(pos);
    assert(node);
    pos = node->next;
    return node->value;
}

void*& CPtrList::GetPrev(POSITION& pos)
{
    Node* node = NODE(pos);
    assert(node);
    pos = node->prev;
    return node->value;
}

void* CPtrList::GetPrev(POSITION& pos) const
{
    Node* node = NODE(pos);
    assert(node);
    pos = node->prev;
    return node->value;
}

void*& CPtrList::GetAt(POSITION pos)
{
    assert(pos);
    return NODE(pos)->value;
}

void* CPtrList::GetAt(POSITION pos) const
{
    assert(pos);
    return NODE(pos)->value;
}

void CPtrList::SetAt(POSITION pos, void* value)
{
    assert(pos);
    NODE(pos)->value = value;
}

void CPtrList::RemoveAt(POSITION pos)
{
    Node* node = NODE(pos);
    assert(node);
    // A missing neighbour means the node was an end of the list, so that end moves instead. For a
    // sole element both ends become null.
    if (node->prev)
        node->prev->next = node->next;
    else
        m_head = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        m_tail = node->prev;
    FreeNode(node);
}

POSITION CPtrList::InsertBefore(POSITION pos, void* value)
{
    // A null position stands for the head, so the value goes to the front; AddHead relies on this
    // for an empty list.
    Node* at = pos ? NODE(pos) : m_head;
    if (!at) {   // empty list
        m_head = m_tail = NewNode(nullptr, nullptr, value);
        return m_head;
    }
    Node* node = NewNode(at->prev, at, value);
    // at->prev still names the old neighbour here and may be overwritten only after this test.
    if (at->prev)
        at->prev->next = node;
    else
        m_head = node;
    at->prev = node;
    return node;
}

POSITION CPtrList::InsertAfter(POSITION pos, void* value)
{
    // The mirror of InsertBefore: a null position stands for the tail, which is how AddTail
    // appends.
    Node* at = pos ? NODE(pos) : m_tail;
    if (!at) {
        m_head = m_tail = NewNode(nullptr, nullptr, value);
        return m_head;
    }
    Node* node = NewNode(at, at->next, value);
    if (at->next)
        at->next->prev = node;
    else
        m_tail = node;
    at->next = node;
    return node;
}

// Counts from the head, starting at 0, so the time grows with the index. An index out of range
// gives null.
POSITION CPtrList::FindIndex(int index) const
{
    if (index < 0 || index >= m_count)
        return nullptr;
    Node* node = m_head;
    while (index-- > 0)
        node = node->next;
    return node;
}

POSITION CPtrList::Find(void* value, POSITION startAfter) const
{
    // The search starts behind startAfter, so passing the last result back in finds the next
    // duplicate. Pointers are compared, not what they point to.
    Node* node = startAfter ? NODE(startAfter)->next : m_head;
    for (; node; node = node->next)
        if (node->value == value)
            return node;
    return nullptr;
}

#undef NODE

// ============================================================ CPtrArray

CPtrArray::CPtrArray() : m_data(nullptr), m_size(0), m_capacity(0), m_growBy(-1) {}

// Frees the block of pointers; the objects they point to remain the caller's.
CPtrArray::~CPtrArray() { delete[] m_data; }

// Enlarges the block and never shrinks it. The old block is freed only after the new one is
// filled, so on failure the array is unchanged.
BOOL CPtrArray::Reserve(int capacity)
{
    if (capacity <= m_capacity)
        return TRUE;
    // Room for the pointers must fit the address space; an int count keeps it
    // far below, but the product is checked in 64 bits anyway.
    const unsigned long long bytes = (unsigned long long)capacity * sizeof(void*);
    if (bytes > (unsigned long long)std::numeric_limits<ptrdiff_t>::max())
        return FALSE;
    void** fresh = new (std::nothrow) void*[size_t(capacity)];
    if (!fresh)
        return FALSE;
    if (m_size > 0)
        std::memcpy(fresh, m_data, size_t(m_size) * sizeof(void*));
    delete[] m_data;
    m_data = fresh;
    m_capacity = capacity;
    return TRUE;
}

BOOL CPtrArray::SetSize(int newSize, int growBy)
{
    // A negative growBy keeps the present step.
    if (growBy >= 0)
        m_growBy = growBy;
    if (newSize < 0)
        return FALSE;
    if (newSize > m_capacity) {
        int capacity = newSize;
        // A fixed step is used when it goes beyond what is needed: with capacity 10 and a step of
        // 5, size 11 gives 15, while size 20 gives exactly 20.
        if (m_growBy > 0) {
            const long long stepped = (long long)m_capacity + m_growBy;
            if (stepped > capacity && stepped <= std::numeric_limits<int>::max())
                capacity = int(stepped);
        } else if (m_capacity > 0 && m_capacity <= std::numeric_limits<int>::max() / 2 && m_capacity * 2 > capacity) {
            // Without a step the block doubles, so repeated adding seldom copies: capacity 8 and
            // size 9 give 16. The first allocation is exact.
            capacity = m_capacity * 2;
        }
        if (!Reserve(capacity))
            return FALSE;
    }
    // Cleared even when the block was large enough, as shrinking leaves old pointers behind that
    // would otherwise reappear.
    for (int i = m_size; i < newSize; ++i)
        m_data[i] = nullptr;
    m_size = newSize;
    return TRUE;
}

void* CPtrArray::GetAt(int index) const
{
    assert(index >= 0 && index < m_size);
    return m_data[index];
}

void CPtrArray::SetAt(int index, void* value)
{
    assert(index >= 0 && index < m_size);
    m_data[index] = value;
}

void*& CPtrArray::ElementAt(int index)
{
    assert(index >= 0 && index < m_size);
    return m_data[index];
}

int CPtrArray::Add(void* value)
{
    const int index = m_size;
    SetAtGrow(index, value);
    return index;
}

void CPtrArray::SetAtGrow(int index, void* value)
{
    assert(index >= 0);
    // Writing past the end fills the gap with nulls: size 2 and index 5 give size 6 with slots 2
    // to 4 null.
    if (index >= m_size && !SetSize(index + 1))
        return;
    m_data[index] = value;
}

void CPtrArray::InsertAt(int index, void* value, int count)
{
    assert(index >= 0 && count > 0);
    // For size 3, index 5 and count 2 the new size is 7, with slots 3 and 4 null.
    if (index >= m_size) {
        // Inserting past the end grows the array with nulls up to the index.
        if (!SetSize(index + count))
            return;
    } else {
        const int oldSize = m_size;
        if (!SetSize(m_size + count))
            return;
        // The ranges can overlap, hence memmove. The old size is needed because m_size already
        // counts the new slots: with 4 elements, index 1 and count 2, three pointers move from
        // slot 1 to slot 3.
        std::memmove(m_data + index + count, m_data + index, size_t(oldSize - index) * sizeof(void*));
    }
    for (int i = 0; i < count; ++i)
        m_data[index + i] = value;
}

void CPtrArray::RemoveAt(int index, int count)
{
    assert(index >= 0 && count >= 0 && index + count <= m_size);
    // Closes the gap by moving the tail down. The capacity stays, so later additions can use the
    // room.
    std::memmove(m_data + index, m_data + index + count, size_t(m_size - index - count) * sizeof(void*));
    m_size -= count;
}

void CPtrArray::RemoveAll()
{
    // Gives the block back, unlike SetSize(0), which keeps it. The growth step is kept.
    delete[] m_data;
    m_data = nullptr;
    m_size = 0;
    m_capacity = 0;
}

void CPtrArray::FreeExtra()
{
    if (m_size == m_capacity)
        return;
    // An empty array needs no block at all, so it goes back to a null pointer and zero capacity.
    if (m_size == 0) {
        RemoveAll();
        return;
    }
    // If the smaller block cannot be had, the array keeps the larger one and loses nothing.
    void** fresh = new (std::nothrow) void*[size_t(m_size)];
    if (!fresh)
        return;
    std::memcpy(fresh, m_data, size_t(m_size) * sizeof(void*));
    delete[] m_data;
    m_data = fresh;
    m_capacity = m_size;
}
