// Loading and saving Warpwright's settings.
#include "frame/settings_table.h"

#include <string>

namespace {

// Moves the settings between the struct and a store of named values. The struct must hold the
// defaults before LoadSettings runs: a number that cannot be read keeps its value and is written
// to the store, while a file name that cannot be read is left alone and not written.
void ReadDwordSetting(ISettingsStore& store, const char* name, int32_t& value)
{
    uint32_t stored = 0;
    if (store.ReadDword(name, &stored)) {
        value = static_cast<int32_t>(stored);
    } else {
        store.WriteDword(name, static_cast<uint32_t>(value));
    }
}

std::string RecentFileName(int index) { return "RecentFile" + std::to_string(index + 1); }

} // namespace

void LoadSettings(ISettingsStore& store, WarpwrightRegistrySettings& settings)
{
    ReadDwordSetting(store, "ShowTutorilWindow", settings.showTutorialWindow);
    ReadDwordSetting(store, "ControlPointStyle", settings.controlPointStyle);
    ReadDwordSetting(store, "EnableAutoPreview", settings.enableAutoPreview);
    ReadDwordSetting(store, "RecentFileNum", settings.recentFileNum);
    for (int i = 0; i < kRecentProjectCount; ++i) {
        // A count of 2 reads RecentFile1 and RecentFile2; zero or less reads none, and the loop
        // bound caps larger counts.
        if (settings.recentFileNum >= i + 1) {
            std::string text;
            if (store.ReadString(RecentFileName(i).c_str(), &text)) {
                settings.recentFiles[i] = text;
            }
        }
    }
}

void SaveSettings(ISettingsStore& store, const WarpwrightRegistrySettings& settings)
{
    store.WriteDword("ControlPointStyle", static_cast<uint32_t>(settings.controlPointStyle));
    store.WriteDword("EnableAutoPreview", static_cast<uint32_t>(settings.enableAutoPreview));
    // The name must match the one in LoadSettings, spelling included, or the saved choice would
    // not be found again.
    store.WriteDword("ShowTutorilWindow", static_cast<uint32_t>(settings.showTutorialWindow));
    for (int i = 0; i < kRecentProjectCount; ++i) {
        if (settings.recentFileNum >= i + 1) {
            store.WriteString(RecentFileName(i).c_str(), settings.recentFiles[i]);
        }
    }
}
