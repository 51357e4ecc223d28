// Private: the value of a system colour by its COLOR_* index.
#pragma once

#include <cstdint>

uint32_t SystemColorRGB(int Index);
