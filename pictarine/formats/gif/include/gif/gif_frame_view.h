// The plain view of one frame that the pixel coders work on: its size, the
// interlace flag, the value unreached pixels keep, its pixel store and, for
// encoding, the code size, the colour limit and the coding.
#pragma once

#include <cstdint>

enum TGifEncoding : uint8_t { EncodeLZW = 0, EncodeRunLength = 1 };

struct TGifFrameView {
    int32_t Width = 0;
    int32_t Height = 0;
    bool Interlaced = false;
    uint8_t FillValue = 0;       // the transparent index of a transparent frame, else 0
    uint8_t* Pixels = nullptr;   // Width x Height bytes, rows top-down; not owned
    int32_t BitsPerPixel = 8;    // encoding: the LZW minimum code size (raised to 2)
    int32_t MaxColor = 256;      // encoding: every pixel must lie below this
    TGifEncoding Encoding = EncodeLZW;
};
