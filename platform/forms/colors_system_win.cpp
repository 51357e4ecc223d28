// System colours from the desktop.
#include "colors_system.h"

#include <windows.h>

uint32_t SystemColorRGB(int Index)
{
    return GetSysColor(Index);
}
