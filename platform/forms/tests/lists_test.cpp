// Pointer lists and string lists.
#include "forms/exceptions.h"
#include "forms/lists.h"
#include "forms/streams.h"
#include "forms/string_list.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

TEST(List, IndexesAreCheckedAndOrderIsKept)
{
    int a = 1, b = 2, c = 3;
    TList list;
    EXPECT_EQ(list.Add(&a), 0);
    EXPECT_EQ(list.Add(&c), 1);
    // Inserting at 1 pushes c back, giving a, b, c.
    list.Insert(1, &b);
    EXPECT_EQ(list.IndexOf(&b), 1);
    EXPECT_EQ(list.Last(), &c);
    // The valid indexes are 0 to 2, so these are the nearest bad ones on either side.
    for (int32_t bad : {-1, 3}) {
        try {
            list.Get(bad);
            FAIL();
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(bad) + ")");
        }
    }
    // Move takes the item out and puts it back at the new index: a, b, c becomes b, c, a.
    list.Move(0, 2);
    EXPECT_EQ(list[2], &a);
    // Remove returns the index the item had, or -1 once it is gone.
    EXPECT_EQ(list.Remove(&b), 0);
    EXPECT_EQ(list.Remove(&b), -1);
    list.Add(nullptr);
    // Pack drops the null entry just added, leaving c and a.
    list.Pack();
    EXPECT_EQ(list.Count(), 2);
    // The sign of the result gives the order. Subtracting cannot overflow with values from 1 to 3.
    list.Sort([](void* x, void* y) { return *static_cast<int*>(x) - *static_cast<int*>(y); });
    EXPECT_EQ(list.First(), &a);
}

namespace {

// Counts living instances through a pointer, so the counter must outlive every object.
struct Counted : TObject {
    explicit Counted(int* alive) : Alive(alive) { ++*Alive; }
    ~Counted() override { --*Alive; }
    int* Alive;
};

} // namespace

TEST(ObjectList, OwnedObjectsAreFreedWhenDeletedReplacedClearedOrWithTheList)
{
    int alive = 0;
    {
        TObjectList list;
        for (int i = 0; i < 4; ++i)
            list.Add(new Counted(&alive));
        EXPECT_EQ(alive, 4);
        list.Delete(0);
        EXPECT_EQ(alive, 3);
        // Put frees the object it replaces: one is created and one destroyed, so three stay alive.
        list.Put(0, new Counted(&alive));
        EXPECT_EQ(alive, 3);
        // Extract gives the object up without freeing it, so the caller has to delete it.
        TObject* kept = list.Extract(list[1]);
        EXPECT_EQ(list.Count(), 2);
        EXPECT_EQ(alive, 3);
        delete kept;
        EXPECT_EQ(list.Remove(list[0]), 0);
        EXPECT_EQ(alive, 1);
        // Leaves two objects in the list for its destructor to free.
        list.Add(new Counted(&alive));
    }
    EXPECT_EQ(alive, 0);

    Counted stays(&alive);
    {
        // With false the list does not own its items. An owning list would delete an object that
        // lives on the stack.
        TObjectList borrowed(false);
        borrowed.Add(&stays);
        borrowed.Clear();
    }
    EXPECT_EQ(alive, 1);
}

TEST(ThreadList, ConcurrentAddsAreAllKept)
{
    TThreadList list;
    // Only the addresses matter, 4 * 500 = 2000 different ones.
    static int items[4][500];
    std::thread workers[4];
    for (int t = 0; t < 4; ++t)
        workers[t] = std::thread([&, t] {
            // t is captured by value because the outer loop goes on changing it while the threads
            // run.
            for (int i = 0; i < 500; ++i)
                list.Add(&items[t][i]);
        });
    for (auto& w : workers)
        w.join();
    TList* locked = list.LockList();
    // Locking again from the same thread must not block; each lock needs its own UnlockList.
    locked = list.LockList(); // the lock is recursive
    EXPECT_EQ(locked->Count(), 2000);
    list.UnlockList();
    list.UnlockList();
}

TEST(StringList, NamesAndValues)
{
    TStringList list;
    list.Add("Path=C:\\Pictures");
    list.Add("Width=640");
    list.Add("plain line");
    EXPECT_EQ(list.Names(0), "Path");
    EXPECT_EQ(list.ValueFromIndex(0), "C:\\Pictures");
    // A line without an equals sign has no name.
    EXPECT_EQ(list.Names(2), "");
    EXPECT_EQ(list.Values("width"), "640"); // names compare without case
    EXPECT_EQ(list.Values("Height"), "");
    list.SetValue("Width", "800");
    EXPECT_EQ(list.Strings(1), "Width=800");
    list.SetValue("Height", "600");
    EXPECT_EQ(list.Count(), 4);
    // Setting an empty value removes the line, so the count drops from 4 to 3.
    list.SetValue("Path", "");
    EXPECT_EQ(list.IndexOfName("Path"), -1);
    EXPECT_EQ(list.Count(), 3);
    list.Add("Key=a=b");
    // Only the first equals sign separates name and value.
    EXPECT_EQ(list.Values("Key"), "a=b");
}

TEST(StringList, SortedListsFindAndHandleDuplicates)
{
    TStringList list;
    list.SetSorted(true);
    for (const char* s : {"pear", "Apple", "fig", "apple"})
        list.Add(s);
    EXPECT_EQ(list.Count(), 3); // "apple" equals "Apple" and is ignored
    EXPECT_EQ(list[0], "Apple");
    EXPECT_EQ(list[2], "pear");
    int32_t at = -1;
    EXPECT_FALSE(list.Find("grape", at));
    // When nothing matches, Find reports where the text would go: after Apple and fig, so 2.
    EXPECT_EQ(at, 2);
    list.SetDuplicates(dupError);
    EXPECT_THROW(list.Add("FIG"), EStringListError);
    // A sorted list chooses positions itself, so inserting at an index is refused.
    EXPECT_THROW(list.Insert(0, "x"), EStringListError);
    list.SetCaseSensitive(true);
    list.SetDuplicates(dupAccept);
    list.Add("fig");
    // The list is now Apple, fig, fig, pear, and IndexOf finds the first of the equal entries.
    // Index 4 is just past the end.
    EXPECT_EQ(list.IndexOf("fig"), 1);
    EXPECT_THROW(list.Strings(4), EStringListError);
}

TEST(StringList, TextSplitsAtEveryLineBreakAndJoinsWithCrLf)
{
    TStringList list;
    list.SetText("one\r\ntwo\nthree\rfour");
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list[3], "four");
    // The last line gets a break too, and loading the text back must not turn that into a fifth,
    // empty line.
    EXPECT_EQ(list.Text(), "one\r\ntwo\r\nthree\r\nfour\r\n");
    TMemoryStream s;
    list.SaveToStream(s);
    s.SetPosition(0);
    TStringList back;
    back.LoadFromStream(s);
    EXPECT_EQ(back.Count(), 4);
    EXPECT_EQ(back[1], "two");
    list.SetText("");
    EXPECT_EQ(list.Count(), 0);
}
