// The Pellow entry: reads the JPEG files and builds one movie from them.
#include "pellow/pellow_export.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <exception>
#include <vector>

#include "swf_buffer.h"
#include "swf_movie.h"
#include "swf_tags.h"

namespace {

constexpr int kTwipsPerPixel = 20;
// A JPEG frame header states each side in 16 bits.
constexpr int kMaxSidePixels = 65535;
// Image i takes character ids 2i+1 and 2i+2, which must stay below 0xFFFF
// (the "no bitmap" id); this also keeps the frame count within its UI16.
constexpr size_t kMaxImages = 32767;
// SOI marker: every JPEG file starts with FF D8.
constexpr uint8_t kJpegSoi0 = 0xFF;
constexpr uint8_t kJpegSoi1 = 0xD8;

// Reads a whole file that starts like a JPEG; false when it cannot be read
// or is something else.
bool ReadJpegFile(const char* path, std::vector<uint8_t>& data)
{
    if (!path)
        return false;
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    bool ok = size >= 2 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        data.resize(static_cast<size_t>(size));
        ok = std::fread(data.data(), 1, data.size(), file) == data.size();
    }
    std::fclose(file);
    return ok && data[0] == kJpegSoi0 && data[1] == kJpegSoi1;
}

void BuildAndSave(const char* path, int count, int fps, int width, int height, char** jpegPaths)
{
    // Nothing sensible can be drawn for such sizes; write no file.
    if (width < 1 || height < 1 || width > kMaxSidePixels || height > kMaxSidePixels)
        return;

    // The images that could be read, in order; the movie's chunks point into
    // them, so they live until after Save.
    std::vector<std::vector<uint8_t>> images;
    uint64_t totalBytes = 0;
    for (int i = 0; i < count && jpegPaths && images.size() < kMaxImages; ++i) {
        std::vector<uint8_t> data;
        if (!ReadJpegFile(jpegPaths[i], data))
            continue;
        totalBytes += data.size();
        images.push_back(std::move(data));
        // Such a movie cannot be saved (Save refuses it); stop reading.
        if (totalBytes > kMaxSwfFileBytes)
            break;
    }

    CSwfMovie movie;
    movie.SetFrameRate(fps);
    const int32_t widthTwips = width * kTwipsPerPixel;
    const int32_t heightTwips = height * kTwipsPerPixel;
    // The first picture stays under all later frames; picture k is placed in
    // frame k above it and removed in frame k + 1, so the last one stays.
    std::unique_ptr<CSwfJpegPicture> first;
    const int last = static_cast<int>(images.size()) - 1;
    for (int k = 0; k <= last; ++k) {
        const std::vector<uint8_t>& jpeg = images[static_cast<size_t>(k)];
        auto picture = std::make_unique<CSwfJpegPicture>(0, 0, widthTwips, heightTwips, width,
                                                         height, jpeg.data(), jpeg.size());
        picture->SetRequestedDepth(k + 1);
        movie.GetFrame(k).Place(*picture);
        if (k == 0) {
            first = std::move(picture);
        } else if (k != last) {
            movie.GetFrame(k + 1).Remove(*picture);
        }
    }
    first.reset();
    movie.Save(path);
}

}  // namespace

extern "C" int PELLOW_CALL Pellow(const char* path, int count, int fps, int width, int height,
                                  char** jpegPaths)
{
    try {
        BuildAndSave(path, count, fps, width, height, jpegPaths);
    } catch (const std::exception&) {
        // Out of memory while reading or building: no file, and no
        // exception may cross into the caller.
    }
    ResetCharacterId();
    return 1;
}

extern "C" {
int nPellow = 0;
}

extern "C" int PELLOW_CALL fnPellow(void)
{
    return 42;
}

CPellow::CPellow() : m_value(0) {}

CPellow& CPellow::operator=(const CPellow& other)
{
    m_value = other.m_value;
    return *this;
}
