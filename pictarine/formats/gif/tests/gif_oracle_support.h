// Reading what the GIF oracle tools print: giflib's `gifbuild -d` dump
// (descriptors, control extensions, loop count and pixel indices per image)
// and the stream of PPM images `giftopnm -image=all` writes.
#pragma once

#include "testsupport/pnm.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gif_oracle {

struct DumpFrame {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    int Disposal = -1, Delay = -1, Transparent = -1; // -1: no control extension
    std::vector<uint8_t> Indices;
};

struct Dump {
    int Width = 0, Height = 0;
    int Loop = -1;
    std::vector<DumpFrame> Frames;
};

Dump ParseGifbuildDump(const std::string& Text);

// The images of a stream of binary PPMs, in order.
std::vector<testsupport::Pnm> ParsePpmStream(const std::string& Bytes);

// Shell quoting for one path.
std::string Quote(const std::string& Path);

} // namespace gif_oracle
