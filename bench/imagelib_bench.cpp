// Times the raster library on one large BMP: decode, encode, resample
// (nearest and bilinear) and rotation. Prints "<operation> <milliseconds>",
// the best of a few runs, for bench/imagelib_vs_imagemagick.sh.
//   imagelib_bench IN.bmp OUT.bmp
#include "bench_timing.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "imagelib/byte_stream.h"
#include "imagelib/raster_image.h"

namespace {

const int kRuns = 3;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: imagelib_bench IN.bmp OUT.bmp\n");
        return 2;
    }
    // The file's bytes in memory, so that decoding is timed, not the disk.
    FILE* f = fopen(argv[1], "rb");
    if (!f) {
        fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    CMemoryStream file;
    file.Open();
    BYTE chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof(chunk), f)) > 0)
        file.Write(chunk, 1, n);
    fclose(f);
    const long size = file.Size();
    BYTE* bytes = file.GetBuffer();

    CRasterImage image;
    auto nothing = [] { return true; };
    auto fresh = [&] { return image.Decode(bytes, static_cast<DWORD>(size), RASTER_FORMAT_BMP); };

    printf("decode %.1f\n", BestMs(kRuns, nothing, fresh));
    printf("encode %.1f\n", BestMs(kRuns, fresh, [&] { return image.Save(argv[2], RASTER_FORMAT_BMP); }));
    // Half size by nearest neighbour; one and a half times by bilinear (mode 0 enlarging).
    printf("resample_nearest %.1f\n", BestMs(kRuns, fresh, [&] {
               return image.Resample(static_cast<long>(image.GetWidth() / 2), static_cast<long>(image.GetHeight() / 2), 1);
           }));
    printf("resample_bilinear %.1f\n", BestMs(kRuns, fresh, [&] {
               return image.Resample(static_cast<long>(image.GetWidth() * 3 / 2),
                                     static_cast<long>(image.GetHeight() * 3 / 2), 0);
           }));
    printf("resample_area %.1f\n", BestMs(kRuns, fresh, [&] {
               return image.Resample(static_cast<long>(image.GetWidth() / 4), static_cast<long>(image.GetHeight() / 4), 0);
           }));
    printf("rotate_90 %.1f\n", BestMs(kRuns, fresh, [&] { return image.RotateRight(); }));
    printf("rotate_33 %.1f\n", BestMs(kRuns, fresh, [&] { return image.Rotate(33); }));
    free(bytes);
    return 0;
}
