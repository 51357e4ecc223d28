// Loading and saving the settings table over a store.
#include "settings/settings.h"

#include "forms/ini_text.h"
#include "forms/sysutils.h"

#include <stdexcept>

// Turns table rows and stored text into typed values and back, and keeps one value and one binding
// per row, both indexed like the table. Text read from a store passes through ParseSetting into
// the plain value and then to the control's setter; saving asks the getter, or falls back on the
// plain value, and formats the result. Text that a kind cannot read never raises an error here but
// gives the row's default or fallback.
TSettingValue ParseSetting(const TSettingRow& Row, const std::string& Text)
{
    TSettingValue v;
    switch (Row.Kind) {
    case TSettingKind::String:
        v.Text = Text;
        break;
    case TSettingKind::Integer:
    case TSettingKind::Colour: {
        const int32_t fallback = IniTextToInteger(Row.Default, 0);
        v.Number = IniTextToInteger(Text, fallback);
        // With SaveQuality, "250" becomes 100 and "abc" the default 90; Hotkey2 given "-5" goes
        // back to 28.
        if (Row.Rule == TRangeRule::Clamp)
            v.Number = v.Number < Row.Min ? Row.Min : v.Number > Row.Max ? Row.Max : v.Number;
        else if (Row.Rule == TRangeRule::Default && (v.Number < Row.Min || v.Number > Row.Max))
            v.Number = fallback;
        break;
    }
    case TSettingKind::Boolean:
        v.Number = IniTextToInteger(Text, IniTextToInteger(Row.Default, 0)) != 0 ? 1 : 0;
        break;
    case TSettingKind::Word:
        // The fallback can differ from the default: a missing Target reads as "Desktop", index 0,
        // but an unknown word gives 1, "ActiveWindow".
        v.Number = Row.Fallback;
        for (size_t i = 0; i < Row.Words.size(); ++i) {
            if (SameText(Row.Words[i], Text)) {
                v.Number = static_cast<int32_t>(i);
                break;
            }
        }
        break;
    }
    return v;
}

// A read drops the blanks around a value and one pair of quotes that
// encloses it; a text that would lose either is written in double quotes,
// so that it reads back as it was.
std::string QuotedIniValue(const std::string& Text)
{
    if (Text.empty())
        return Text;
    const char first = Text.front(), last = Text.back();
    const bool blanks = first == ' ' || first == '\t' || last == ' ' || last == '\t';
    // A lone quote encloses nothing, hence the length test. The text 'a' is written as "'a'", and
    // reading strips only the outer pair.
    const bool quoted = Text.size() > 1 && (first == '"' || first == '\'') && last == first;
    return blanks || quoted ? '"' + Text + '"' : Text;
}

bool FormatSetting(const TSettingRow& Row, const TSettingValue& Value, std::string& Text)
{
    switch (Row.Kind) {
    case TSettingKind::String:
        Text = QuotedIniValue(Value.Text);
        return true;
    case TSettingKind::Integer:
    case TSettingKind::Colour:
        Text = std::to_string(Value.Number);
        return true;
    case TSettingKind::Boolean:
        Text = Value.Number ? "1" : "0";
        return true;
    case TSettingKind::Word:
        // The store is then not touched, so a line it already holds for the key stays.
        if (Value.Number < 0 || static_cast<size_t>(Value.Number) >= Row.Words.size())
            return false; // no button checked: the key is left out
        Text = Row.Words[static_cast<size_t>(Value.Number)];
        return true;
    }
    return false;
}

TSettings::TSettings()
{
    const auto& table = SettingsTable();
    FBindings.resize(table.size());
    for (const TSettingRow& row : table)
        FValues.push_back(ParseSetting(row, row.Default));
}

size_t TSettings::Row(const std::string& Section, const std::string& Key) const
{
    const int i = SettingRowIndex(Section, Key);
    // Tested before the cast, which would turn -1 into a huge index.
    if (i < 0)
        throw std::out_of_range("no setting [" + Section + "] " + Key);
    return static_cast<size_t>(i);
}

void TSettings::Load(const TSettingsStore& Store, TReadSteps Step)
{
    const auto& table = SettingsTable();
    for (size_t i = 0; i < table.size(); ++i) {
        const TSettingRow& row = table[i];
        // Steps is a bit mask: ShowTips carries both bits, so the second load reads it again and
        // replaces its value.
        if (!(row.Steps & Step))
            continue;
        FValues[i] = ParseSetting(row, Store.ReadString(row.Section, row.Key, row.Default));
        if (FBindings[i].Set)
            FBindings[i].Set(FValues[i]);
    }
}

void TSettings::Save(TSettingsStore& Store) const
{
    const auto& table = SettingsTable();
    for (const char* section : SettingsSaveOrder()) {
        for (size_t i = 0; i < table.size(); ++i) {
            const TSettingRow& row = table[i];
            if (!SameText(row.Section, section))
                continue;
            // The getter's value goes straight to the store; FValues is not updated, so Value()
            // can differ from what was saved.
            const TSettingValue value = FBindings[i].Get ? FBindings[i].Get() : FValues[i];
            std::string text;
            if (FormatSetting(row, value, text))
                Store.WriteString(row.Section, row.Key, text);
        }
    }
}

const TSettingValue& TSettings::Value(const std::string& Section, const std::string& Key) const
{
    return FValues[Row(Section, Key)];
}

// Neither checks the range nor calls the setter; for a key with a getter, Save writes the
// control's value instead.
void TSettings::SetValue(const std::string& Section, const std::string& Key, const TSettingValue& Value)
{
    FValues[Row(Section, Key)] = Value;
}

// Hands nothing to the control by itself, so bind before the Load that reads the key. A second
// call replaces both halves of the earlier binding.
void TSettings::Bind(const std::string& Section, const std::string& Key, TSettingBinding Binding)
{
    FBindings[Row(Section, Key)] = std::move(Binding);
}

bool TSettings::Bound(const std::string& Section, const std::string& Key) const
{
    const TSettingBinding& b = FBindings[Row(Section, Key)];
    return b.Get || b.Set;
}
