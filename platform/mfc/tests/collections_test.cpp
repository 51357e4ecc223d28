// CPtrList and CPtrArray: positions, insertion and removal at every place,
// and the removal-while-walking idiom the framework's users write.
#include "mfc/collections.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The numbers are only stored and compared as pointer values, never dereferenced. V(0) is the null
// pointer, the same value that pads a grown array.
void* V(uintptr_t n) { return reinterpret_cast<void*>(n); }

std::vector<uintptr_t> Forward(const CPtrList& list)
{
    std::vector<uintptr_t> out;
    // GetNext returns the item at pos and moves pos on to the next one; past the tail pos becomes
    // null, which ends the loop.
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(reinterpret_cast<uintptr_t>(list.GetNext(pos)));
    return out;
}

// Walks from the tail but puts each item in front of those already found, so the result reads head
// to tail. One expected sequence then serves both walks, and a wrong backward link shows up as a
// difference.
std::vector<uintptr_t> Backward(const CPtrList& list)
{
    std::vector<uintptr_t> out;
    for (POSITION pos = list.GetTailPosition(); pos;)
        out.insert(out.begin(), reinterpret_cast<uintptr_t>(list.GetPrev(pos)));
    return out;
}

std::vector<uintptr_t> Items(const CPtrArray& array)
{
    std::vector<uintptr_t> out;
    for (int i = 0; i < array.GetSize(); ++i)
        out.push_back(reinterpret_cast<uintptr_t>(array[i]));
    return out;
}

using Seq = std::vector<uintptr_t>;

TEST(CPtrListTest, EditsKeepBothDirectionsConsistent)
{
    // Each edit starts from the list 1, 2, 3, and indexes count from zero, so FindIndex(1) is the
    // item 2. The self-append and self-prepend rows pass a CPtrList pointer, which selects the
    // overload that adds a whole list; it has to stop after the original three items, although the
    // list grows while being copied.
    struct Row {
        const char* label;
        void (*edit)(CPtrList&);
        Seq want;
    } rows[] = {
        {"add tail", [](CPtrList& l) { l.AddTail(V(4)); }, {1, 2, 3, 4}},
        {"add head", [](CPtrList& l) { l.AddHead(V(0)); }, {0, 1, 2, 3}},
        {"remove head", [](CPtrList& l) { EXPECT_EQ(l.RemoveHead(), V(1)); }, {2, 3}},
        {"remove tail", [](CPtrList& l) { EXPECT_EQ(l.RemoveTail(), V(3)); }, {1, 2}},
        {"remove middle", [](CPtrList& l) { l.RemoveAt(l.FindIndex(1)); }, {1, 3}},
        {"remove first by position", [](CPtrList& l) { l.RemoveAt(l.GetHeadPosition()); }, {2, 3}},
        {"remove last by position", [](CPtrList& l) { l.RemoveAt(l.GetTailPosition()); }, {1, 2}},
        {"insert before head", [](CPtrList& l) { l.InsertBefore(l.GetHeadPosition(), V(9)); }, {9, 1, 2, 3}},
        {"insert before middle", [](CPtrList& l) { l.InsertBefore(l.FindIndex(2), V(9)); }, {1, 2, 9, 3}},
        {"insert after tail", [](CPtrList& l) { l.InsertAfter(l.GetTailPosition(), V(9)); }, {1, 2, 3, 9}},
        {"insert after middle", [](CPtrList& l) { l.InsertAfter(l.FindIndex(0), V(9)); }, {1, 9, 2, 3}},
        {"insert before null is at the head", [](CPtrList& l) { l.InsertBefore(nullptr, V(9)); }, {9, 1, 2, 3}},
        {"insert after null is at the tail", [](CPtrList& l) { l.InsertAfter(nullptr, V(9)); }, {1, 2, 3, 9}},
        {"set at", [](CPtrList& l) { l.SetAt(l.FindIndex(1), V(7)); }, {1, 7, 3}},
        {"write through GetAt", [](CPtrList& l) { l.GetAt(l.GetTailPosition()) = V(8); }, {1, 2, 8}},
        {"remove all", [](CPtrList& l) { l.RemoveAll(); }, {}},
        {"remove all then add", [](CPtrList& l) { l.RemoveAll(); l.AddTail(V(5)); }, {5}},
        {"append itself", [](CPtrList& l) { l.AddTail(&l); }, {1, 2, 3, 1, 2, 3}},
        {"prepend itself", [](CPtrList& l) { l.AddHead(&l); }, {1, 2, 3, 1, 2, 3}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        // A fresh list for every row keeps one edit from affecting the next.
        CPtrList list(10);
        for (uintptr_t n = 1; n <= 3; ++n)
            list.AddTail(V(n));
        r.edit(list);
        EXPECT_EQ(Forward(list), r.want);
        EXPECT_EQ(Backward(list), r.want);
        EXPECT_EQ(list.GetCount(), int(r.want.size()));
        EXPECT_EQ(list.IsEmpty(), r.want.empty());
        // An empty sequence has no front or back to read, so the ends are compared only when items
        // are expected.
        if (!r.want.empty()) {
            EXPECT_EQ(list.GetHead(), V(r.want.front()));
            EXPECT_EQ(list.GetTail(), V(r.want.back()));
        }
    }
}

TEST(CPtrListTest, RemovingWhileWalking)
{
    // Drop every even value: the idiom keeps the current position, steps on,
    // then removes the kept one.
    CPtrList list;
    for (uintptr_t n = 0; n < 10; ++n)
        list.AddTail(V(n));
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // GetNext must run before RemoveAt, because it reads the link out of the node about to go.
        // With 0 at the head, current stays on 0, pos moves to 1, and removing 0 leaves pos valid.
        POSITION current = pos;
        if (reinterpret_cast<uintptr_t>(list.GetNext(pos)) % 2 == 0)
            list.RemoveAt(current);
    }
    EXPECT_EQ(Forward(list), (Seq{1, 3, 5, 7, 9}));
}

TEST(CPtrListTest, FindAndFindIndex)
{
    CPtrList list;
    // The value 5 is stored twice so that the start position matters: a search begins after the
    // given position, so starting at first finds second, and starting at second finds nothing.
    const POSITION first = list.AddTail(V(5));
    list.AddTail(V(6));
    const POSITION second = list.AddTail(V(5));
    EXPECT_EQ(list.Find(V(5)), first);
    EXPECT_EQ(list.Find(V(5), first), second);
    EXPECT_EQ(list.Find(V(5), second), nullptr);
    EXPECT_EQ(list.Find(V(42)), nullptr);
    EXPECT_EQ(list.FindIndex(0), first);
    EXPECT_EQ(list.FindIndex(2), second);
    EXPECT_EQ(list.FindIndex(3), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
    EXPECT_EQ(CPtrList().GetHeadPosition(), nullptr);
    EXPECT_EQ(CPtrList().FindIndex(0), nullptr);

    // Adding a whole list at the head keeps its order: 1, 2 goes in front of 5, 6, 5 as 1, 2 and
    // not as 2, 1.
    CPtrList other;
    other.AddTail(V(1));
    other.AddTail(V(2));
    list.AddHead(&other);
    EXPECT_EQ(Forward(list), (Seq{1, 2, 5, 6, 5}));
}

TEST(CPtrArrayTest, InsertRemoveAndGrow)
{
    // Each edit starts from the array 1, 2, 3. Inserting at index 5 first fills slots 3 and 4 with
    // nulls, giving six items, and SetAtGrow(4) likewise leaves a null in slot 3. RemoveAt(3, 0)
    // shows that an index equal to the size is accepted when nothing is to be removed.
    struct Row {
        const char* label;
        void (*edit)(CPtrArray&);
        Seq want;
    } rows[] = {
        {"add", [](CPtrArray& a) { EXPECT_EQ(a.Add(V(4)), 3); }, {1, 2, 3, 4}},
        {"insert at the front", [](CPtrArray& a) { a.InsertAt(0, V(0)); }, {0, 1, 2, 3}},
        {"insert in the middle, twice", [](CPtrArray& a) { a.InsertAt(1, V(0), 2); }, {1, 0, 0, 2, 3}},
        {"insert at the end", [](CPtrArray& a) { a.InsertAt(3, V(9)); }, {1, 2, 3, 9}},
        {"insert past the end pads with nulls", [](CPtrArray& a) { a.InsertAt(5, V(9)); }, {1, 2, 3, 0, 0, 9}},
        {"remove the front", [](CPtrArray& a) { a.RemoveAt(0); }, {2, 3}},
        {"remove a range", [](CPtrArray& a) { a.RemoveAt(1, 2); }, {1}},
        {"remove nothing", [](CPtrArray& a) { a.RemoveAt(3, 0); }, {1, 2, 3}},
        {"grow with nulls", [](CPtrArray& a) { EXPECT_TRUE(a.SetSize(5)); }, {1, 2, 3, 0, 0}},
        {"shrink", [](CPtrArray& a) { EXPECT_TRUE(a.SetSize(1)); }, {1}},
        {"negative size refused", [](CPtrArray& a) { EXPECT_FALSE(a.SetSize(-1)); }, {1, 2, 3}},
        {"set at grow", [](CPtrArray& a) { a.SetAtGrow(4, V(7)); }, {1, 2, 3, 0, 7}},
        {"write through index", [](CPtrArray& a) { a[1] = V(8); }, {1, 8, 3}},
        {"free extra keeps contents", [](CPtrArray& a) { a.SetSize(2); a.FreeExtra(); }, {1, 2}},
        {"remove all", [](CPtrArray& a) { a.RemoveAll(); }, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        CPtrArray array;
        for (uintptr_t n = 1; n <= 3; ++n)
            array.Add(V(n));
        r.edit(array);
        EXPECT_EQ(Items(array), r.want);
        // The upper bound is the last valid index, so it is -1 for the emptied array.
        EXPECT_EQ(array.GetUpperBound(), int(r.want.size()) - 1);
    }
}

TEST(CPtrArrayTest, ShrinkingAndGrowingAgainGivesNulls)
{
    // A slot freed by shrinking must not bring its old pointer back.
    CPtrArray array;
    // Sets a growth step of 4 while the array is still empty, so the six additions below need more
    // than one step.
    array.SetSize(0, 4);
    for (uintptr_t n = 1; n <= 6; ++n)
        array.Add(V(n));
    array.SetSize(2);
    // Slots 2 to 5 held 3 to 6 before the shrink. Growing within storage that is still allocated
    // must clear them, or the old pointers would reappear.
    array.SetSize(6);
    EXPECT_EQ(Items(array), (Seq{1, 2, 0, 0, 0, 0}));
}

}   // namespace
