// Times what the browser does with GIF files: an animation decoded, each
// frame composed into the shown picture as the image view does; and the
// thumbnails of a folder of GIF files. Prints the best of N runs in ms.
#include "bench_timing.h"
#include "gif/gif_picture.h"
#include "imageio/image_loaders.h"
#include "viewer/gif_frames.h"
#include "viewer/gif_picture_frames.h"

#include "forms/bitmap.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: gif_view_bench anim.gif thumbs.list [runs]\n");
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    try {
        int frames = 0;
        // The work returns nothing, so BestMs has no failure answer to check; an exception is what
        // stops it, through the catch below. Loading from disk is inside the timed part.
        std::printf("compose %.2f\n", BestMs(runs, [&] {
                        auto picture = std::make_unique<TGifPicture>();
                        picture->LoadFromFile(argv[1]);
                        // The source takes over the picture, so the local pointer is empty from
                        // here on and frames are reached through the source alone.
                        auto source = MakeGifFrameSource(std::move(picture));
                        TBitmap image;
                        TGifComposer composer;
                        composer.Start(*source, image);
                        // Kept outside the lambda so that the count outlives the timing and can be
                        // printed.
                        frames = source->FrameCount();
                        for (int32_t i = 0; i < frames; ++i)
                            composer.Compose(*source, i, image);
                        composer.Finish();
                    }));
        std::printf("frames %d\n", frames);

        std::vector<std::string> files;
        // A list that cannot be opened leaves no names: the thumbnail pass then does nothing and
        // reports 0 made.
        if (FILE* list = std::fopen(argv[2], "r")) {
            char line[1024];
            while (std::fgets(line, sizeof line, list)) {
                std::string name(line);
                // fgets keeps the line end, so "a.gif\r\n" is cut back to "a.gif", and a blank
                // line becomes empty and is skipped.
                while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
                    name.pop_back();
                if (!name.empty())
                    files.push_back(name);
            }
            std::fclose(list);
        }
        int made = 0;
        std::printf("thumbnails %.2f\n", BestMs(runs, [&] {
                        // Reset in each run, so the count is that of one pass: ten thumbnails made
                        // in each of three runs print 10, not 30.
                        made = 0;
                        for (const std::string& f : files) {
                            TBitmap thumb;
                            int32_t w = 0, h = 0;
                            uint8_t bits = 0;
                            made += LoadThumbnailImage(f, thumb, 120, 100, w, h, bits, nullptr, nullptr);
                        }
                    }));
        std::printf("thumbnails_made %d\n", made);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gif_view_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
