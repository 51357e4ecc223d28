// Writes the blocks of rookwell's GIF89a movie.
#include "gif_movie_writer.h"

namespace rookwell {

namespace {

void Put16le(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Graphic control disposal methods (bits 2-4 of the packed byte).
const uint8_t kDisposeNone = 1;       // the next frame is drawn over this one
const uint8_t kDisposeBackground = 2; // the frame's area is cleared first

} // namespace

void AppendMovieHeader(std::vector<uint8_t>& out, bool loopForever)
{
    static const uint8_t kSignature[] = {'G', 'I', 'F', '8', '9', 'a'};
    out.insert(out.end(), kSignature, kSignature + sizeof kSignature);
    Put16le(out, 0); // screen width, set at the end
    Put16le(out, 0); // screen height
    out.push_back(0); // no global table: every frame carries its own
    out.push_back(0); // background index
    out.push_back(0); // aspect ratio
    if (loopForever) {
        // "NETSCAPE2.0" application extension, sub-block 1 with loop count 0 = forever.
        static const uint8_t kLoop[] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E',
                                        '2',  '.',  '0',  0x03, 0x01, 0x00, 0x00, 0x00};
        out.insert(out.end(), kLoop, kLoop + sizeof kLoop);
    }
}

void AppendMovieFrame(std::vector<uint8_t>& out, const GifSourceFrame& frame, uint16_t delayCs)
{
    // Graphic control extension. A frame with transparent pixels clears its
    // area first so that it shows as its input does, not over the last frame.
    const uint8_t disposal = frame.transparent ? kDisposeBackground : kDisposeNone;
    out.push_back(0x21);
    out.push_back(0xF9);
    out.push_back(0x04);
    out.push_back(static_cast<uint8_t>(disposal << 2 | (frame.transparent ? 1 : 0)));
    Put16le(out, delayCs);
    out.push_back(frame.transparent ? frame.transparentIndex : 0);
    out.push_back(0x00);

    // Image descriptor with the input's table as a local table.
    out.push_back(0x2C);
    Put16le(out, frame.left);
    Put16le(out, frame.top);
    Put16le(out, frame.width);
    Put16le(out, frame.height);
    out.push_back(static_cast<uint8_t>(0x80 | (frame.interlaced ? 0x40 : 0) | (frame.tableBits - 1)));
    out.insert(out.end(), frame.table.begin(), frame.table.end());
    out.push_back(frame.minCodeSize);
    out.insert(out.end(), frame.codedData.begin(), frame.codedData.end());
}

void AppendMovieTrailer(std::vector<uint8_t>& out)
{
    out.push_back(0x3B);
}

void ScreenSizeBytes(uint16_t width, uint16_t height, uint8_t bytes[4])
{
    bytes[0] = static_cast<uint8_t>(width & 0xFF);
    bytes[1] = static_cast<uint8_t>(width >> 8);
    bytes[2] = static_cast<uint8_t>(height & 0xFF);
    bytes[3] = static_cast<uint8_t>(height >> 8);
}

} // namespace rookwell
