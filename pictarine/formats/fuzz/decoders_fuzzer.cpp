// libFuzzer target for the run-length and LZW decoders. The first byte picks
// the decoder (and the GIF code size or Targa pixel size), the next two the
// output size; the rest is the packed data, copied to a block of exactly its
// size so that any read past it is caught.
#include "formats/graphic_compression.h"

#include "forms/exceptions.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 3)
        return 0;
    const uint8_t pick = Data[0];
    const int32_t want = Data[1] | (Data[2] << 8);
    const size_t packed = Size - 3;
    std::unique_ptr<uint8_t[]> in(new uint8_t[packed ? packed : 1]);
    if (packed)
        std::memcpy(in.get(), Data + 3, packed);
    std::unique_ptr<uint8_t[]> out(new uint8_t[want ? size_t(want) : 1]);

    std::unique_ptr<TDecoder> decoder;
    switch (pick % 9) {
    case 0: decoder = std::make_unique<TTIFFLZW>(); break;
    case 1: {
        auto gif = std::make_unique<TGifLZW>();
        gif->InitialCodeSize = static_cast<uint8_t>(pick >> 4);
        decoder = std::move(gif);
        break;
    }
    case 2: decoder = std::make_unique<TPackbitsRLE>(); break;
    case 3: decoder = std::make_unique<TPCXRLE>(); break;
    case 4: {
        auto sgi = std::make_unique<TSGIRLE>();
        sgi->SampleSize = (pick >> 4) & 1 ? 2 : 1;
        decoder = std::move(sgi);
        break;
    }
    case 5: decoder = std::make_unique<TCUTRLE>(); break;
    case 6: decoder = std::make_unique<TRLADecoder>(); break;
    default: {
        static const int sizes[] = {8, 15, 16, 24, 32, 12};
        const int32_t used = DecodeTargaRLE(in.get(), static_cast<int32_t>(packed), out.get(), want,
                                            sizes[(pick >> 4) % 6]);
        if (used < 0 || size_t(used) > packed)
            __builtin_trap();
        return 0;
    }
    }
    try {
        const uint8_t* src = in.get();
        decoder->Decode(src, out.get(), static_cast<int32_t>(packed), want);
        if (src < in.get() || src > in.get() + packed)
            __builtin_trap();
    } catch (const Exception&) {
        // Invalid LZW codes are reported, not fatal.
    }
    return 0;
}
