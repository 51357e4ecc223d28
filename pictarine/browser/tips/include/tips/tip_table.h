// The tips of the tips dialog, numbered 1 to kTipCount, and how the dialog
// moves between them: a start drawn from the program-wide generator, reseeded
// at each show, and "Next tip" going round from the last to the first.
#pragma once

#include <cstdint>

constexpr int32_t kTipCount = 20;

// The text of tip Number; "" for a number outside 1..kTipCount.
const char* TipText(int32_t Number);
// The tip after Number: Number + 1, and 1 after the last.
int32_t NextTip(int32_t Number);
// Reseeds the program-wide generator and draws a tip number in 1..kTipCount.
int32_t RandomTip();
