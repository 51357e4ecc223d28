// Without GDI: the system default palette's 20 colours as Windows documents
// them, and no halftone palette.
#include "gif/reduce_to_palette.h"

TPaletteColors SystemPaletteColors()
{
    return {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
            {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
            {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
            {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
}

TPaletteColors HalftonePaletteColors()
{
    return {};
}
