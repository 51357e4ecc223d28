// Drawing icons and metafiles needs GDI: without Windows loading one fails
// cleanly.
#include "picture_drawing.h"

#include "forms/exceptions.h"

void DrawIconOnWhite(const std::string&, TBitmap&, uint8_t&)
{
    throw EInvalidGraphic("Icons cannot be drawn here");
}

void DrawMetafileOnWhite(const std::string&, TBitmap&, int32_t, int32_t, int32_t&, int32_t&)
{
    throw EInvalidGraphic("Metafiles cannot be drawn here");
}
