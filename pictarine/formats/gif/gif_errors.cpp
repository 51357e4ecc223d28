// The one place GIF errors are raised.
#include "gif_errors.h"

void GifError(const char* Text)
{
    throw GIFException(Text);
}
