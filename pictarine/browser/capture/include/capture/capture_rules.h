// The screen capture's rules, free of windows: when the hot key counts as
// pressed, when a press captures and keeps the key armed, the capture dialog's
// enable rules and quality caption, the delay it accepts and the name a
// capture is saved under.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Virtual-key codes of the hot key: two modifiers (the second 0 when there is
// none) and the key (0: never down).
struct TCaptureKeys {
    int Modifier1 = 0;
    int Modifier2 = 0;
    int Key = 0;
};

// Whether the whole combination is down, asking IsDown about each code.
bool HotkeyDown(const TCaptureKeys& Keys, const std::function<bool(int Code)>& IsDown);

// One poll of the detector: the combination down or not, and whether it was
// already held at the last poll.
struct THotkeyStep {
    bool Pressed = false; // held at this poll
    bool Fire = false;    // a new press to hand over
};
THotkeyStep StepHotkey(bool Down, bool Pressed);

// The hot key of the dialog's two lists; an index outside its table gives
// the combination that is never down.
TCaptureKeys HotkeyFromIndexes(int ModifierIndex, int KeyIndex);

enum class TCaptureMethod { Delay, Hotkey };

// Whether a hot-key press captures is whether it is armed; afterwards only a
// capture made while armed keeps it armed, and then only with "Multiple
// capture".
bool ArmedAfterPress(bool Armed, bool MultipleCapture);
// "&Ok" arms the hot key in its own mode and disarms it in Delay mode.
bool ArmedAfterOk(TCaptureMethod Method);

// The delay's text in whole seconds, 1 to 600. Text that is no integer
// raises the conversion error, another number EConvertError in words.
constexpr int kMinCaptureDelay = 1;
constexpr int kMaxCaptureDelay = 600;
int CaptureDelaySeconds(const std::string& Text);

// Dir + "\" + the tick count in unsigned decimal, with ".bmp" when Extension
// is ".bmp" in any case and ".jpg" otherwise.
std::string CaptureFileName(const std::string& Dir, uint32_t Ticks, const std::string& Extension);

// "Quality " + Position + "%".
std::string QualityCaption(int Position);

// Which of the dialog's controls are enabled, by the three choices.
struct TCaptureEnables {
    bool ClientArea = false;
    bool HideSelf = false;
    bool Delay = false;          // the delay edit and its up-down
    bool Hotkey = false;         // the two lists and the "+" label
    bool MultipleCapture = false;
    bool Quality = false;        // the quality label and track bar
};
TCaptureEnables CaptureEnables(bool Desktop, TCaptureMethod Method, bool Jpeg);
