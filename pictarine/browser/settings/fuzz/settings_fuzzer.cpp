// Hostile settings files: whatever the text, loading gives values of the
// right kinds within their ranges, and saving them and loading again gives
// the same values, whether written over the file or into an empty one.
#include "settings/settings.h"
#include "settings/settings_stores.h"
#include "settings/window_bounds.h"

#include <cstdlib>
#include <string>

namespace {

// Feeds the input bytes as INI text to an in-memory store, loads both read steps into settings
// with no bindings, and aborts when a value breaks its row's limits. The window rules are then run
// on the loaded numbers against a 1280 by 1024 screen. The first load stays the reference for the
// two round trips that follow. Both steps must be loaded, or the dialog keys would be compared at
// their defaults.
TSettings LoadAll(const TSettingsStore& Store)
{
    TSettings s;
    s.Load(Store, rsCreate);
    s.Load(Store, rsShow);
    return s;
}

void Check(bool Condition)
{
    if (!Condition)
        std::abort();
}

void CheckSame(const TSettings& A, const TSettings& B)
{
    for (const TSettingRow& row : SettingsTable())
        Check(A.Value(row.Section, row.Key) == B.Value(row.Section, row.Key));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    // The length is passed because the input has no closing zero and may hold zero bytes.
    TMemSettingsStore file(std::string(reinterpret_cast<const char*>(Data), Size));
    const TSettings first = LoadAll(file);
    for (const TSettingRow& row : SettingsTable()) {
        const TSettingValue& v = first.Value(row.Section, row.Key);
        if (row.Rule != TRangeRule::None)
            Check(v.Number >= row.Min && v.Number <= row.Max);
        // Loading never leaves a word at -1, since unmatched text takes the row's Fallback index.
        if (row.Kind == TSettingKind::Word)
            Check(v.Number >= 0 && static_cast<size_t>(v.Number) < row.Words.size());
        Check(v.Text.size() <= TMemIniFile::kMaxValueChars);
    }
    const TWindowBounds b = ClampMainBounds({first.Value("Self", "Left").Number, first.Value("Self", "Top").Number,
                                             first.Value("Self", "Width").Number,
                                             first.Value("Self", "Height").Number},
                                            1280, 1024);
    Check(b.Width >= kMinMainWidth && b.Width <= 1280 && b.Left >= 0 && b.Left <= 1280);
    Check(b.Height >= kMinMainHeight && b.Height <= 1024 && b.Top >= 0 && b.Top <= 1024);
    ClampTreePaneHeight(first.Value("Sub", "Height").Number, b.Height);
    ClampLeftColumnWidth(first.Value("Sub", "Width").Number, b.Width);

    // Saving over the input tests replacement among odd lines, while the empty store below tests
    // that every key is written.
    first.Save(file);
    CheckSame(first, LoadAll(file));
    TMemSettingsStore fresh;
    first.Save(fresh);
    CheckSame(first, LoadAll(fresh));
    return 0;
}
