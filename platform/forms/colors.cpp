// Colour conversion that needs no system: everything but the system colours.
#include "forms/colors.h"

#include "colors_system.h"

uint32_t ColorToRGB(TColor Color)
{
    if (Color == clNone || Color == clDefault)
        return 0;
    if (Color < 0)
        return SystemColorRGB(static_cast<int>(Color & 0xFF));
    return static_cast<uint32_t>(Color) & 0xFFFFFF;
}
