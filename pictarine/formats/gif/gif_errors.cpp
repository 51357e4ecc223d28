// The one place GIF errors are raised.
#include "gif/gif_errors.h"

void GifError(const char* Text)
{
    throw GIFException(Text);
}
