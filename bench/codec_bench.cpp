// Times the raster library's codecs on one 12-megapixel picture per format:
// decode from memory and encode to memory, the best of a few runs. Prints
// "<format>_<decode|encode> <milliseconds>" for bench/codecs_vs_tools.sh. Encoding
// saves into DIR.
//   codec_bench DIR   (DIR holds in.jpg, in.png, in.gif, in.tif, in.tga, in.pcx)
#include "bench_timing.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "imagelib/byte_stream.h"
#include "imagelib/raster_image.h"

namespace {

const int kRuns = 3;

std::vector<BYTE> ReadFile(const std::string& path)
{
    std::vector<BYTE> data;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return data;
    BYTE chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof(chunk), f)) > 0)
        data.insert(data.end(), chunk, chunk + n);
    fclose(f);
    return data;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: codec_bench DIR\n");
        return 2;
    }
    const struct {
        const char* name;
        const char* file;
        DWORD format;
    } formats[] = {{"jpeg", "in.jpg", RASTER_FORMAT_JPEG}, {"png", "in.png", RASTER_FORMAT_PNG},
                   {"gif", "in.gif", RASTER_FORMAT_GIF},   {"tiff", "in.tif", RASTER_FORMAT_TIFF},
                   {"tga", "in.tga", RASTER_FORMAT_TGA},   {"pcx", "in.pcx", RASTER_FORMAT_PCX}};
    for (const auto& f : formats) {
        std::vector<BYTE> bytes = ReadFile(std::string(argv[1]) + "/" + f.file);
        if (bytes.empty()) {
            fprintf(stderr, "cannot read %s\n", f.file);
            return 1;
        }
        CRasterImage image;
        printf("%s_decode %.1f\n", f.name, BestMs(kRuns, [&] {
                   return image.Decode(bytes.data(), static_cast<DWORD>(bytes.size()), f.format);
               }));
        // Saved to a file, as the tools it is compared with do.
        const std::string out = std::string(argv[1]) + "/ours_" + f.file;
        printf("%s_encode %.1f\n", f.name, BestMs(kRuns, [&] { return image.Save(out.c_str(), f.format); }));
        fflush(stdout);
    }
    return 0;
}
