// The settings table over a store of recorded values: defaults written back,
// values of the wrong type replaced, recent strings by their count, and the
// count never written.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "frame/settings_table.h"

namespace {

// A key of named values: DWORDs, strings, and names whose value has a type
// the settings do not read (kept as "other").
class FakeStore final : public ISettingsStore {
public:
    // A name lives in at most one of the two maps after a write, as a registry value has one type.
    // Tests that fill the maps directly keep to that themselves.
    std::map<std::string, uint32_t> dwords;
    std::map<std::string, std::string> strings;
    // Names in the order of the write calls, DWORDs and strings together, so a test can check both
    // what was written and when.
    std::vector<std::string> writes;

    bool ReadDword(const char* name, uint32_t* value) override
    {
        // A name held only in `strings` is also not found here, which is how a value of the wrong
        // type looks to the reader. Using find, not [], keeps a read from adding an entry.
        auto it = dwords.find(name);
        if (it == dwords.end()) {
            return false;
        }
        *value = it->second;
        return true;
    }
    bool ReadString(const char* name, std::string* text) override
    {
        auto it = strings.find(name);
        if (it == strings.end()) {
            return false;
        }
        *text = it->second;
        return true;
    }
    bool WriteDword(const char* name, uint32_t value) override
    {
        // Writing one type drops the other, so the new value replaces the old one instead of
        // standing beside it.
        strings.erase(name);
        dwords[name] = value;
        writes.push_back(name);
        return true;
    }
    bool WriteString(const char* name, const std::string& text) override
    {
        dwords.erase(name);
        strings[name] = text;
        writes.push_back(name);
        return true;
    }
};

TEST(SettingsTable, AFirstStartWritesTheFourDefaults)
{
    FakeStore store;
    WarpwrightRegistrySettings settings;
    LoadSettings(store, settings);
    EXPECT_EQ(store.writes,
              (std::vector<std::string>{"ShowTutorilWindow", "ControlPointStyle", "EnableAutoPreview", "RecentFileNum"}));
    // Comparing the whole map also shows that no further DWORD was added.
    EXPECT_EQ(store.dwords, (std::map<std::string, uint32_t>{
                                {"ShowTutorilWindow", 1}, {"ControlPointStyle", 1}, {"EnableAutoPreview", 1},
                                {"RecentFileNum", 0}}));
    EXPECT_TRUE(store.strings.empty()) << "missing strings keep their defaults unwritten";
}

TEST(SettingsTable, AStringWhereADwordBelongsBecomesTheDefault)
{
    FakeStore store;
    // The stored zeros differ from the defaults of 1 checked in the first-start test, so they show
    // that a value which is present is kept.
    store.dwords = {{"ShowTutorilWindow", 0}, {"EnableAutoPreview", 0}, {"RecentFileNum", 0}};
    store.strings = {{"ControlPointStyle", "2"}};
    WarpwrightRegistrySettings settings;
    LoadSettings(store, settings);
    EXPECT_EQ(settings.controlPointStyle, 1);
    // [] would add a 0 for a missing name, so the 1 proves that the default was really written.
    EXPECT_EQ(store.dwords["ControlPointStyle"], 1u);
    EXPECT_EQ(store.strings.count("ControlPointStyle"), 0u);
    EXPECT_EQ(settings.showTutorialWindow, 0);
    EXPECT_EQ(settings.enableAutoPreview, 0);
}

TEST(SettingsTable, RecentStringsAreReadAndWrittenUpToTheirCount)
{
    FakeStore store;
    store.dwords = {{"ShowTutorilWindow", 1}, {"ControlPointStyle", 2}, {"EnableAutoPreview", 1}, {"RecentFileNum", 3}};
    // RecentFile3 is left out within the count of 3, and RecentFile4 is present beyond it, so one
    // load covers both edges.
    store.strings = {{"RecentFile1", "a.mor"}, {"RecentFile2", "b.mor"}, {"RecentFile4", "d.mor"}};
    WarpwrightRegistrySettings settings;
    LoadSettings(store, settings);
    EXPECT_EQ(settings.recentFileNum, 3);
    EXPECT_EQ(settings.recentFiles[0], "a.mor");
    EXPECT_EQ(settings.recentFiles[1], "b.mor");
    EXPECT_EQ(settings.recentFiles[2], "Morph Project3") << "missing: the default";
    EXPECT_EQ(settings.recentFiles[3], "Morph Project4") << "beyond the count: not read";
    // The default taken for RecentFile3 stays in memory only; loading does not write it back.
    EXPECT_TRUE(store.writes.empty());

    SaveSettings(store, settings);
    // The save writes three recent strings for a count of 3, the missing third among them, and
    // RecentFileNum is not in the list.
    EXPECT_EQ(store.writes, (std::vector<std::string>{"ControlPointStyle", "EnableAutoPreview", "ShowTutorilWindow",
                                                      "RecentFile1", "RecentFile2", "RecentFile3"}));
    EXPECT_EQ(store.dwords["RecentFileNum"], 3u) << "the count is kept as it was";
    EXPECT_EQ(store.strings["RecentFile3"], "Morph Project3");
    EXPECT_EQ(store.strings["RecentFile4"], "d.mor");
}

} // namespace
