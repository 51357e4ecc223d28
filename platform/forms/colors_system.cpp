// System colours without a desktop: the classic Windows defaults, so that
// portable code that names a system colour still gets a sensible value.
#include "colors_system.h"

uint32_t SystemColorRGB(int Index)
{
    static const uint32_t kClassic[] = {
        0xC8D0D4, 0x984E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000,
        0x000000, 0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4,
        0x808080, 0x808080, 0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000,
        0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0xC0C0C0, 0xFF9933, 0xEFE9E3,
    };
    if (Index < 0 || Index >= static_cast<int>(sizeof(kClassic) / sizeof(kClassic[0])))
        return 0;
    return kClassic[Index];
}
