// libFuzzer target for one GIF frame's pixel data: width and height (1 to
// 256 each) and the interlace flag and fill value from the first three bytes,
// LZW data after them. What decodes is encoded again with both encoders and
// must decode to the same pixels.
#include "gif_encoder.h"
#include "gif_lzw_decoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> DecodeFrom(TStream& Stream, int32_t W, int32_t H, bool Interlaced, uint8_t Fill)
{
    std::vector<uint8_t> px(size_t(W) * size_t(H));
    TGifFrameView f;
    f.Width = W;
    f.Height = H;
    f.Interlaced = Interlaced;
    f.FillValue = Fill;
    f.Pixels = px.data();
    GifDecodePixels(f, Stream, nullptr);
    return px;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 3)
        return 0;
    const int32_t w = Data[0] + 1, h = Data[1] + 1;
    const bool interlaced = Data[2] & 1;
    const uint8_t fill = Data[2] >> 1;
    TMemoryStream in;
    if (Size > 3)
        in.WriteBuffer(Data + 3, static_cast<int64_t>(Size - 3));
    in.SetPosition(0);
    std::vector<uint8_t> px;
    try {
        px = DecodeFrom(in, w, h, interlaced, fill);
    } catch (const Exception&) {
        return 0;
    }
    for (TGifEncoding enc : {EncodeLZW, EncodeRunLength}) {
        TMemoryStream out;
        TGifFrameView f;
        f.Width = w;
        f.Height = h;
        f.Interlaced = interlaced;
        f.Pixels = px.data();
        f.BitsPerPixel = 8;
        f.MaxColor = 256;
        f.Encoding = enc;
        GifEncodePixels(f, out, nullptr);
        out.SetPosition(0);
        if (DecodeFrom(out, w, h, interlaced, 0) != px)
            std::abort(); // the encoders must give back what they were given
    }
    return 0;
}
