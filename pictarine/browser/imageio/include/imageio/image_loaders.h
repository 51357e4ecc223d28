// The browser's two doors to image files: the thumbnail loader and the
// full-image loader (at full size or fitted into a box). Both choose the
// reader by the file's extension (image_files.h), fill a bitmap the caller
// owns with 24 bits per pixel, never raise and report success as a boolean.
// They keep no state, so worker threads call them freely.
//
//     TBitmap thumb;
//     int32_t w = 0, h = 0;
//     uint8_t bits = 0;
//     if (LoadThumbnailImage("photo.jpg", thumb, 120, 100, w, h, bits, nullptr, nullptr))
//         ...  // thumb fits 120 x 100; w x h and bits are the file's own
#pragma once

#include "imageio/resample.h"

#include "formats/reader_progress.h"

#include "forms/colors.h"

#include <cstdint>
#include <string>

class TBitmap;
class TGifPicture; // the GIF picture class, which receives a whole animation

// Makes the thumbnail of FileName in Thumb (at most BoxWidth x BoxHeight, on
// white): JPEG files are decoded at 1/2, 1/4 or 1/8 by the decoder, other
// large images first shrunk by 2, 4 or 8, then all are fitted and resampled
// into the box and sharpened once when the size changed; icons and
// metafiles are drawn onto white and only fitted. Width and Height receive
// the image's own size, BitsPerPixel its depth in the file. False when the
// file cannot be read, is empty or has no reader here. OnReaderProgress
// also hears of the steps of a JPEG decode and can stop it; a stopped
// decode still gives true, as a stopped reader does.
bool LoadThumbnailImage(const std::string& FileName, TBitmap& Thumb, int32_t BoxWidth, int32_t BoxHeight,
                        int32_t& Width, int32_t& Height, uint8_t& BitsPerPixel,
                        const TResampleProgressEvent& OnResampleProgress,
                        const TReaderProgressEvent& OnReaderProgress);

// Loads FileName into Dest: an exact copy with ActualSize, else fitted into
// MaxWidth x MaxHeight (JPEG and the target readers decode straight into
// Dest; bitmaps, icons and metafiles are averaged on BackColor, the others on
// white). Width and Height receive the image's own size. OnTargetProgress
// follows the decoders that fill Dest, OnReaderProgress the readers that
// decode into themselves. A GIF picture goes whole into AnimGIF when given;
// Dest then receives it only when it has one frame. Without AnimGIF, Dest
// receives frame 0 of an animation.
// A stop asked by a callback still gives true; failures give false, and Dest
// may then hold part of a picture.
bool LoadImageFile(const std::string& FileName, TBitmap& Dest, TGifPicture* AnimGIF, TColor BackColor,
                   int32_t MaxWidth, int32_t MaxHeight, int32_t& Width, int32_t& Height, bool ActualSize,
                   const TResampleProgressEvent& OnResampleProgress, const TReaderProgressEvent& OnTargetProgress,
                   const TReaderProgressEvent& OnReaderProgress);
