// Times the GIF module: loading a whole animation from memory, and
// ReduceToPalette of a large picture three ways (the cube with
// Floyd-Steinberg, an octree palette of 256 with the nearest colour, and with
// Stucki). Prints the best of N runs in ms.
#include "bench_timing.h"
#include "gif/gif_picture.h"
#include "gif/reduce_to_palette.h"

#include "forms/bitmap.h"
#include "forms/streams.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: gif_bench anim.gif photo.bmp [runs]\n");
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    try {
        TMemoryStream bytes;
        bytes.LoadFromFile(argv[1]);
        int frames = 0;
        std::printf("decode %.2f\n", BestMs(runs, [&] {
                        bytes.SetPosition(0);
                        TGifPicture picture;
                        picture.LoadFromStream(bytes);
                        frames = picture.Images()->Count();
                    }));
        std::printf("frames %d\n", frames);

        TBitmap photo;
        photo.LoadFromFile(argv[2]);
        photo.SetPixelFormat(pf24bit);
        struct Case {
            const char* Name;
            int Method, Dither;
        };
        for (const Case& c : {Case{"cube_fs", 6, 1}, Case{"octree_nearest", 7, 0}, Case{"octree_stucki", 7, 2}})
            std::printf("%s %.2f\n", c.Name,
                        BestMs(runs, [&] { return ReduceToPalette(photo, c.Method, c.Dither, 8, {})->Width() > 0; }));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gif_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
