// The screen capture's rules.
#include "capture/capture_rules.h"

#include "browser/definition.h"

#include "forms/exceptions.h"
#include "forms/sysutils.h"

bool HotkeyDown(const TCaptureKeys& Keys, const std::function<bool(int)>& IsDown)
{
    // A combination without a key or first modifier is refused before IsDown is asked; a zero
    // Modifier2 just drops out of the test.
    if (Keys.Key == 0 || Keys.Modifier1 == 0)
        return false;
    return IsDown(Keys.Modifier1) && (Keys.Modifier2 == 0 || IsDown(Keys.Modifier2)) && IsDown(Keys.Key);
}

THotkeyStep StepHotkey(bool Down, bool Pressed)
{
    if (!Down)
        return {false, false};
    // Fires on the change from up to down only. With Pressed fed back, polls of up, down, down,
    // up, down fire at the second and the fifth.
    return {true, !Pressed};
}

TCaptureKeys HotkeyFromIndexes(int ModifierIndex, int KeyIndex)
{
    const auto& pairs = Definition::HotkeyModifierPairs;
    const auto& keys = Definition::HotkeyKeyCodes;
    // Negative indexes are ruled out first, as the cast would turn them into huge sizes.
    if (ModifierIndex < 0 || static_cast<size_t>(ModifierIndex) >= pairs.size() || KeyIndex < 0 ||
        static_cast<size_t>(KeyIndex) >= keys.size())
        return {};
    const auto& pair = pairs[static_cast<size_t>(ModifierIndex)];
    return {pair.First, pair.Second, keys[static_cast<size_t>(KeyIndex)]};
}

bool ArmedAfterPress(bool Armed, bool MultipleCapture)
{
    return Armed && MultipleCapture;
}

bool ArmedAfterOk(TCaptureMethod Method)
{
    return Method == TCaptureMethod::Hotkey;
}

int CaptureDelaySeconds(const std::string& Text)
{
    const int32_t seconds = StrToInt(Text);
    if (seconds < kMinCaptureDelay || seconds > kMaxCaptureDelay)
        throw EConvertError("The delay must be " + IntToStr(kMinCaptureDelay) + " to " + IntToStr(kMaxCaptureDelay) +
                            " seconds, not " + Text);
    return seconds;
}

std::string CaptureFileName(const std::string& Dir, uint32_t Ticks, const std::string& Extension)
{
    // SaveCapture picks the file format by the same comparison, so the two must change together.
    // Captures within one tick get the same name.
    return Dir + "\\" + std::to_string(Ticks) + (SameText(Extension, ".bmp") ? ".bmp" : ".jpg");
}

std::string QualityCaption(int Position)
{
    return "Quality " + std::to_string(Position) + "%";
}

TCaptureEnables CaptureEnables(bool Desktop, TCaptureMethod Method, bool Jpeg)
{
    TCaptureEnables e;
    // The client area applies to a window capture only, hiding to a desktop capture only.
    e.ClientArea = !Desktop;
    e.HideSelf = Desktop;
    e.Delay = Method == TCaptureMethod::Delay;
    e.Hotkey = Method == TCaptureMethod::Hotkey;
    e.MultipleCapture = e.Hotkey;
    e.Quality = Jpeg;
    return e;
}
