// Which commands the listing, the selection and the copy buttons enable: the
// four cases of the listing at the first, a middle and the last file with
// one file or many, each from all-on and all-off so that what a case leaves
// alone shows.
#include "commands/command_states.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Compares the flags that UpdateCommandStates and SelectionChanged leave behind with a copy built
// independently here. AllStates makes two equal starting values; one goes through the code under
// test, while Put lays a row's Want values over the other, and the two are then compared as whole
// structs. A Want of Same keeps the starting value, so it matches only if the code under test left
// that flag as it was. The copy-button checks are simpler and read single flags after each call.
enum Want { Off, On, Same };

// A flag not listed here keeps its default in both runs, and then the tables can no longer show
// whether a case leaves it alone. A new flag in TCommandStates therefore belongs in this list too.
TCommandStates AllStates(bool On)
{
    TCommandStates s;
    s.btnPrev = s.btnNext = s.btnSlideShow = s.btnEdit = s.btnPrint = s.btnWallpaper = On;
    s.btnContactSheet = s.btnEMail = s.btnExport = s.btnPlus = s.btnMinus = s.btnClear = On;
    s.btnSizes.fill(On);
    s.muEdit = s.muEMail = s.muPrint = s.muWallpaper = s.muContactSheet = s.muCopy = s.muCopyImage = On;
    s.muDelete = s.muFirst = s.muPrevious = s.muNext = s.muLast = s.muSlideShow = On;
    s.viewerFirst = s.viewerPrevious = s.viewerNext = s.viewerLast = s.viewerSlideShow = On;
    return s;
}

// Off writes false and On writes true. Same returns with Field untouched, so the caller must pass
// a field that already holds its starting value.
void Put(bool& Field, Want W)
{
    if (W != Same)
        Field = W == On;
}

// The groups of the command table, written out field by field.
struct Groups {
    // The rows of kCases fill these by position, so moving or inserting a member shifts the
    // meaning of the values after it without a compile error.
    Want file, nav, prev, next, copy, viewerNav, viewerPrev, viewerNext;
};

// The state comes in by value, so the overlay works on a private copy and the pointers taken below
// stay valid until the return.
TCommandStates Expected(TCommandStates s, const Groups& g)
{
    for (bool* f : {&s.btnPrint, &s.btnEdit, &s.btnWallpaper, &s.btnContactSheet, &s.btnEMail, &s.muPrint,
                    &s.muEdit, &s.muWallpaper, &s.muContactSheet, &s.muEMail, &s.muCopy, &s.muCopyImage,
                    &s.muDelete})
        Put(*f, g.file);
    for (bool* f : {&s.muFirst, &s.muLast, &s.muSlideShow, &s.btnSlideShow})
        Put(*f, g.nav);
    // The viewer window has groups of its own because it parts from the main window when no file
    // is current: an empty folder turns nav Off but leaves viewerNav Same.
    for (bool* f : {&s.viewerFirst, &s.viewerLast, &s.viewerSlideShow})
        Put(*f, g.viewerNav);
    Put(s.muPrevious, g.prev);
    Put(s.btnPrev, g.prev);
    Put(s.viewerPrevious, g.viewerPrev);
    Put(s.muNext, g.next);
    Put(s.btnNext, g.next);
    Put(s.viewerNext, g.viewerNext);
    for (bool* f : {&s.btnExport, &s.btnPlus, &s.btnMinus, &s.btnClear})
        Put(*f, g.copy);
    for (bool& f : s.btnSizes)
        Put(f, g.copy);
    return s;
}

// The position counts from 1, and 0 means that no file is current.
struct Case {
    const char* label;
    int32_t count, position;
    Groups groups;
};

// Read "many, last" (5 files, position 5) as: file commands on, first/last on, previous on, next
// off, copy buttons left alone, then the same on, on, off for the viewer window.
const Case kCases[] = {
    // Position > 0, Count > 1
    {"many, first", 5, 1, {On, On, Off, On, Same, On, Off, On}},
    {"many, middle", 5, 3, {On, On, On, On, Same, On, On, On}},
    {"many, last", 5, 5, {On, On, On, Off, Same, On, On, Off}},
    {"two, last", 2, 2, {On, On, On, Off, Same, On, On, Off}},
    // Position > 0, Count <= 1: first, middle and last are one file
    {"one file", 1, 1, {On, Off, Off, Off, Same, Off, Off, Off}},
    // Position = 0, Count > 1
    {"many, none current", 5, 0, {Off, On, Same, Same, Off, On, Same, Same}},
    // Position = 0, Count <= 1: the viewer window keeps its own
    {"one file, none current", 1, 0, {Off, Off, Off, Off, Off, Same, Same, Same}},
    {"empty folder", 0, 0, {Off, Off, Off, Off, Off, Same, Same, Same}},
};

TEST(CommandStates, FourCasesOfTheListing)
{
    for (const Case& c : kCases) {
        for (bool start : {false, true}) {
            // The comparison below reports only that two structs differ, so this label is what
            // tells which row and which start failed.
            SCOPED_TRACE(std::string(c.label) + (start ? ", from all on" : ", from all off"));
            TCommandStates s = AllStates(start);
            UpdateCommandStates(s, c.count, c.position);
            EXPECT_TRUE(s == Expected(AllStates(start), c.groups));
        }
    }
}

TEST(CommandStates, TheCaptureButtonAndViewerWindowNeverGoOffWithoutAFile)
{
    // After an empty folder the viewer's own navigation is what it was.
    TCommandStates s;
    // File 2 of 3 has neighbours on both sides, so this call turns previous and next on. Without
    // it the viewer checks below would only be testing the default values.
    UpdateCommandStates(s, 3, 2);
    UpdateCommandStates(s, 0, 0);
    EXPECT_TRUE(s.viewerPrevious);
    EXPECT_TRUE(s.viewerNext);
    EXPECT_FALSE(s.btnPrev);
    EXPECT_FALSE(s.btnNext);
}

TEST(CommandStates, Selection)
{
    // Plus and minus need both a selection and a size that is down: 2 selected with no size down
    // gives Off, 1 selected with a size down gives On, and none selected gives Off even with a
    // size down. With none selected, noCurrent decides whether the e-mail, contact sheet and
    // export buttons are left alone or turned off.
    struct SelCase {
        const char* label;
        int32_t selected;
        bool noCurrent, sizeDown;
        Want copyDelete, emailSheet, exportBtn, sizes, plusMinus, clear;
    } cases[] = {
        {"selected, no size down", 2, false, false, On, On, Same, On, Off, On},
        {"selected, a size down", 1, true, true, On, On, Same, On, On, On},
        {"none selected, a current file", 0, false, true, Off, Same, Same, Off, Off, Off},
        {"none selected, no current file", 0, true, true, Off, Off, Off, Off, Off, Off},
    };
    for (const SelCase& c : cases) {
        for (bool start : {false, true}) {
            SCOPED_TRACE(std::string(c.label) + (start ? ", from all on" : ", from all off"));
            // Both start equal, so a column marked Same passes only when SelectionChanged did not
            // write that flag.
            TCommandStates s = AllStates(start), e = AllStates(start);
            SelectionChanged(s, c.selected, c.noCurrent, c.sizeDown);
            Put(e.muCopy, c.copyDelete);
            Put(e.muDelete, c.copyDelete);
            Put(e.btnEMail, c.emailSheet);
            Put(e.btnContactSheet, c.emailSheet);
            Put(e.btnExport, c.exportBtn);
            for (bool& f : e.btnSizes)
                Put(f, c.sizes);
            Put(e.btnPlus, c.plusMinus);
            Put(e.btnMinus, c.plusMinus);
            Put(e.btnClear, c.clear);
            EXPECT_TRUE(s == e);
        }
    }
}

TEST(CommandStates, CopyButtons)
{
    // The buttons start off so that the first call has to turn them on; the second call then has
    // to turn the same buttons off again.
    TCommandStates s = AllStates(false);
    SizeButtonClicked(s, true, 2);
    EXPECT_TRUE(s.btnPlus && s.btnMinus && s.btnClear);
    SizeButtonClicked(s, true, 0);
    EXPECT_FALSE(s.btnPlus || s.btnMinus || s.btnClear);
    // Starting from all on makes both results visible: plus and minus must be switched off, while
    // clear must survive.
    s = AllStates(true);
    SizeButtonClicked(s, false, 2);
    EXPECT_FALSE(s.btnPlus || s.btnMinus);
    EXPECT_TRUE(s.btnClear); // up leaves Clear alone

    // Only a total above 0 enables export; -1 is treated like 0.
    const struct {
        int64_t total;
        bool exportOn;
    } totals[] = {{0, false}, {1, true}, {8, true}, {-1, false}};
    for (const auto& t : totals) {
        SCOPED_TRACE(t.total);
        // The button starts at the opposite of the expected value, so a call that did nothing
        // would fail each row.
        TCommandStates c = AllStates(!t.exportOn);
        CopiesChanged(c, t.total);
        EXPECT_EQ(c.btnExport, t.exportOn);
    }
}

} // namespace
