// The value rules the effect dialogs share, apart from their windows: a scroll
// bar's label follows the thumb while a request goes out only when scrolling
// ends on a new value; and the small mappings from a control's state to the
// value a request carries.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

// The scroll codes a scroll bar reports, as far as the dialogs tell them apart.
enum class TToolScroll { Moving, Ended };

// One scroll bar of a dialog: its label prefix, its start value and the value
// last sent for it.
class TToolScrollValue {
public:
    TToolScrollValue(std::string Prefix, int32_t Start) : FPrefix(std::move(Prefix)), FStart(Start), FLastSent(Start) {}

    const std::string& Prefix() const { return FPrefix; }
    int32_t Start() const { return FStart; }
    int32_t LastSent() const { return FLastSent; }
    // The label for a position: the prefix followed by the decimal value.
    std::string LabelText(int32_t Position) const;
    // A new show: the start value counts as sent.
    void Reset() { FLastSent = FStart; }
    // Whether a scroll event sends a request: only at the end of scrolling
    // and only for a value other than the last one sent, which it becomes.
    bool Scrolled(TToolScroll Code, int32_t Position);

private:
    std::string FPrefix;
    int32_t FStart;
    int32_t FLastSent;
};

// The fisheye amount for a level of 1..100: (100 - level) x 0.007 + 0.66, in
// extended precision (1.353 at 1, 1.29 at 10, 0.66 at 100).
long double FisheyeAmount(int32_t Level);
// What the fisheye dialog sends when it opens, whatever the rule gives at its
// start level.
constexpr long double kFisheyeStartAmount = 1.29L;

// The sharpen dialog's items in their order ("Less", "Horizontal", "Normal",
// "Vertical", "More") and the mode each sends; -1 for no item.
int32_t SharpenModeOfItem(int32_t ItemIndex);

// The eight direction buttons of emboss and motion blur, in the order they
// are tested: up-left, up, up-right, right, down-right, down, down-left, left.
constexpr int kDirectionCount = 8;
// The index of the first button that is down (bit i set: button i down), or
// -1 when none is.
int32_t DirectionIndex(uint32_t DownButtons);

// Whether a click on a channel button of the brightness dialog sends: only
// when it changes the channel and brightness or contrast is not 0.
bool ChannelClickSends(int32_t OldChannel, int32_t NewChannel, int32_t Brightness, int32_t Contrast);
