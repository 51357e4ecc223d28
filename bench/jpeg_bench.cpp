// Times the JPEG class on one file: the first full-size decode of the process,
// then full-size decode, one-eighth decode, and the fitted decode into a
// 1024 x 768 box. Prints the best of N runs in ms.
#include "bench_timing.h"
#include "formats/jpeg.h"

#include "forms/streams.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: jpeg_bench file.jpg [runs]\n");
        return 2;
    }
    const std::string file = argv[1];
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    try {
        TMemoryStream bytes;
        bytes.LoadFromFile(file);
        auto decode = [&](TJPEGScale scale, TBitmap* target) {
            bytes.SetPosition(0);
            TJpegPicture jpeg;
            jpeg.LoadFromStream(bytes);
            jpeg.SetScale(scale);
            if (target) {
                jpeg.TargetBitmap = target;
                jpeg.MaxWidth = 1024;
                jpeg.MaxHeight = 768;
            }
            jpeg.DIBNeeded();
        };
        TBitmap target;
        // The first decode of the process finds no memory kept from an
        // earlier picture: what opening the first photo costs.
        std::printf("full_first %.2f\n", BestMs(1, [&] { decode(TJPEGScale::jsFullSize, nullptr); }));
        std::printf("full %.2f\n", BestMs(runs, [&] { decode(TJPEGScale::jsFullSize, nullptr); }));
        std::printf("eighth %.2f\n", BestMs(runs, [&] { decode(TJPEGScale::jsEighth, nullptr); }));
        std::printf("fitted %.2f\n", BestMs(runs, [&] { decode(TJPEGScale::jsFullSize, &target); }));
        std::printf("fitted_size %dx%d\n", target.Width(), target.Height());
        // What sizing the full-size bitmap alone costs, inside the full decode.
        bytes.SetPosition(0);
        TJpegPicture header;
        header.LoadFromStream(bytes);
        std::printf("bitmap %.2f\n", BestMs(runs, [&] {
                        TBitmap bmp;
                        bmp.SetPixelFormat(pf24bit);
                        bmp.SetSize(header.Width(), header.Height());
                    }));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "jpeg_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
