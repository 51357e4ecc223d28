// Without a device there is nothing to draw on.
#include "gif_picture.h"

void TGifPicture::Draw(TCanvas&, const TRect&) {}
