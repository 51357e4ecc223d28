// The effect dialogs' value rules.
#include "tools/tool_values.h"

// Turns the state of the effect dialogs' controls into the values they stand for, and decides
// which scroll and channel events are worth sending. Only TToolScrollValue keeps state between
// calls; the other functions depend on their arguments alone.
std::string TToolScrollValue::LabelText(int32_t Position) const
{
    return FPrefix + std::to_string(Position);
}

bool TToolScrollValue::Scrolled(TToolScroll Code, int32_t Position)
{
    if (Code != TToolScroll::Ended || Position == FLastSent)
        return false;
    FLastSent = Position;
    return true;
}

long double FisheyeAmount(int32_t Level)
{
    // Level 10 gives 90 * 0.007 + 0.66 = 1.29, and level 100 gives 0.66.
    return static_cast<long double>(100 - Level) * 0.007L + 0.66L;
}

int32_t SharpenModeOfItem(int32_t ItemIndex)
{
    static const int32_t kModes[] = {0, 4, 1, 3, 2};
    if (ItemIndex < 0 || ItemIndex >= static_cast<int32_t>(sizeof kModes / sizeof kModes[0]))
        return -1;
    return kModes[ItemIndex];
}

int32_t DirectionIndex(uint32_t DownButtons)
{
    // The lowest set bit wins, so 0x82 gives 1; bits from kDirectionCount up are ignored.
    for (int32_t i = 0; i < kDirectionCount; ++i)
        if (DownButtons & (1u << i))
            return i;
    return -1;
}

bool ChannelClickSends(int32_t OldChannel, int32_t NewChannel, int32_t Brightness, int32_t Contrast)
{
    return NewChannel != OldChannel && (Brightness != 0 || Contrast != 0);
}
