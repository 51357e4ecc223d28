// The JPEG class's resource strings.
#include "jpeg_texts.h"

#include <initializer_list>

const char* JpegText(int Id)
{
    for (const TResourceString& s : {sChangeJPGSize, sJPEGError, sJPEGImageFile})
        if (s.Id == Id)
            return s.Text;
    return nullptr;
}
