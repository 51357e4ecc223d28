// The one table of Pictarine.ini: every key with its section, kind, default,
// the step that reads it and the control or value it belongs to. Loading at
// creation, loading the dialogs on the first show and saving at close all
// walk this table, so that they cannot drift apart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class TSettingKind : uint8_t {
    String,  // the text as it stands
    Integer, // decimal, or "0x" hexadecimal; anything else gives the default
    Boolean, // an integer, non-zero meaning true; written "1" or "0"
    Colour,  // an integer holding 0x00BBGGRR, written in decimal
    Word,    // one of Words, compared without regard to case
};

// The step that reads a key: C while the main window is created, S on its
// first show (the dialogs exist only then).
using TReadSteps = uint8_t;
enum : TReadSteps { rsCreate = 1, rsShow = 2 };

// What becomes of an integer outside Min..Max when it is read.
enum class TRangeRule : uint8_t {
    None,
    Clamp,   // the control takes the nearest end (track bars)
    Default, // the default stands (item indexes into fixed tables)
};

struct TSettingRow {
    const char* Section;
    const char* Key;
    TSettingKind Kind;
    const char* Default; // as written in the file
    TReadSteps Steps;
    const char* Binding; // the control or value that holds it
    TRangeRule Rule = TRangeRule::None;
    int32_t Min = 0, Max = 0;
    // Word: the words in the order their buttons are looked at; a text that
    // matches none selects Fallback.
    std::vector<const char*> Words = {};
    int32_t Fallback = 0;
};

// Every key, grouped by section in the order LoadSettings and
// LoadDialogSettings read them, keys in their order within the section.
const std::vector<TSettingRow>& SettingsTable();

// The sections in the order SaveSettings writes them.
const std::vector<const char*>& SettingsSaveOrder();

// The row of Section/Key (names compared without regard to case), or -1.
int SettingRowIndex(const std::string& Section, const std::string& Key);
