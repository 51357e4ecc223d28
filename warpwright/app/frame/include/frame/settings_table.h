// Warpwright's settings in the registry: which values there are, their
// defaults, and the rules for reading and writing them back, over a store
// that tests can stand in for.
#pragma once

#include <cstdint>
#include <string>

// The registry as the settings use it: one key, named values.
class ISettingsStore {
public:
    virtual bool ReadDword(const char* name, uint32_t* value) = 0;
    virtual bool ReadString(const char* name, std::string* text) = 0;
    virtual bool WriteDword(const char* name, uint32_t value) = 0;
    virtual bool WriteString(const char* name, const std::string& text) = 0;

protected:
    ~ISettingsStore() = default;
};

// The key under HKEY_LOCAL_MACHINE.
constexpr const char* kSettingsKey = "Software\\Corvalene\\Warpwright";
constexpr int kRecentProjectCount = 5;

struct WarpwrightRegistrySettings {
    int32_t showTutorialWindow = 1;  // 1: offer the tutorial at start
    int32_t controlPointStyle = 1;  // 0 cross, 1 circle, 2 rectangle
    int32_t enableAutoPreview = 1;  // 1: the render command renders
    int32_t recentFileNum = 0;  // how many of the strings below are stored
    std::string recentFiles[kRecentProjectCount] = {"Morph Project1", "Morph Project2", "Morph Project3",
                                                    "Morph Project4", "Morph Project5"};
};

// Reads every value in table order. A DWORD that is missing or of another
// type takes its default, which is written back at once under its name;
// a missing string keeps its default and is not written. A string is read
// only when the count reaches its number.
void LoadSettings(ISettingsStore& store, WarpwrightRegistrySettings& settings);
// Writes the three switches and the recent strings the count covers; the
// count itself is never written.
void SaveSettings(ISettingsStore& store, const WarpwrightRegistrySettings& settings);
