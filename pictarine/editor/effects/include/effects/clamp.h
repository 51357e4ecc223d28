// The clamp helpers shared by the effects and the browser's painters.
#pragma once

#include <cstdint>

inline uint8_t ClampByte(int32_t Value)
{
    return Value > 255 ? 255 : Value < 0 ? 0 : static_cast<uint8_t>(Value);
}

// The upper bound is tested first, so a range with Low > High gives High.
inline int32_t ClampRange(int32_t Value, int32_t Low, int32_t High)
{
    if (Value > High)
        return High;
    if (Value < Low)
        return Low;
    return Value;
}
