// The values of Pictarine.ini, loaded and saved by walking the settings
// table over a store. Each key lives in a plain value until the control that
// owns it binds it: a bound key is handed to its control when read and taken
// from it when written; an unbound one is written back as it was read.
//
//     TSettings settings;
//     settings.Load(ini, rsCreate);           // the main window's keys
//     settings.Bind("EMail", "SaveQuality", {get, set});
//     settings.Load(ini, rsShow);             // the dialogs' keys
//     settings.Save(ini);                     // every key, in file order
#pragma once

#include "settings/settings_table.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Where the values are read from and written to: the INI file on Windows,
// INI text in memory for tests. Writes raise the store's error.
class TSettingsStore {
public:
    virtual ~TSettingsStore() = default;
    virtual std::string ReadString(const std::string& Section, const std::string& Key,
                                   const std::string& Default) const = 0;
    virtual void WriteString(const std::string& Section, const std::string& Key, const std::string& Value) = 0;
};

// One key's value: Text for strings; Number for integers, colours, booleans
// (0 or 1) and words (the index of the word, -1 when none is chosen, which
// writes nothing).
struct TSettingValue {
    std::string Text;
    int32_t Number = 0;
    bool operator==(const TSettingValue& O) const { return Text == O.Text && Number == O.Number; }
};

// A control's side of a key; either half may be empty.
struct TSettingBinding {
    std::function<TSettingValue()> Get;
    std::function<void(const TSettingValue&)> Set;
};

// A stored text as the row's kind reads it, with its range rule applied.
TSettingValue ParseSetting(const TSettingRow& Row, const std::string& Text);
// Text as written for a string key: in double quotes when the blanks around
// it or the quotes that enclose it would otherwise be lost on reading.
std::string QuotedIniValue(const std::string& Text);
// A value as the row's kind writes it; false when nothing is to be written.
bool FormatSetting(const TSettingRow& Row, const TSettingValue& Value, std::string& Text);

class TSettings {
public:
    // Every value at its default.
    TSettings();

    // Reads the keys whose steps include Step, in table order.
    void Load(const TSettingsStore& Store, TReadSteps Step);
    // Writes every key, section by section in the save order; the store's
    // error stops it, and the keys after it are not written.
    void Save(TSettingsStore& Store) const;

    // The plain value of a key (the value as last read or set); a key that is
    // not in the table raises std::out_of_range.
    const TSettingValue& Value(const std::string& Section, const std::string& Key) const;
    void SetValue(const std::string& Section, const std::string& Key, const TSettingValue& Value);
    void Bind(const std::string& Section, const std::string& Key, TSettingBinding Binding);
    bool Bound(const std::string& Section, const std::string& Key) const;

private:
    size_t Row(const std::string& Section, const std::string& Key) const;
    std::vector<TSettingValue> FValues;     // one per table row
    std::vector<TSettingBinding> FBindings; // one per table row
};
