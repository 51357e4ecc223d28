// One job of the GIF module per process, so that it is timed as a whole
// process like the tool it is measured against:
//   gif_painter_bench compose anim.gif    every frame rendered and composed
//                                         by a painter onto a 24-bit bitmap
//   gif_painter_bench thumbs list.txt     the thumbnail (120 x 100) of each
//                                         GIF file named in the list
// Prints the job's own time in ms and what it made.
#include "bench_timing.h"
#include "gif/gif_painter_win.h"
#include "gif/gif_picture.h"
#include "imageio/image_loaders.h"

#include "forms/bitmap.h"
#include "forms/canvas_win.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The painter shows every frame at once: frames are composed, not waited for.
class NoWaits : public TGifPainterClock {
public:
    uint32_t Now() override { return 0; }
    bool WaitEvent(HANDLE, const TGifPainterWait&) override { return false; }
    void Sleep(int32_t) override {}
};

std::vector<std::string> Lines(const char* Path)
{
    std::vector<std::string> out;
    if (FILE* f = std::fopen(Path, "r")) {
        char line[1024];
        while (std::fgets(line, sizeof line, f)) {
            std::string s(line);
            while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
                s.pop_back();
            if (!s.empty())
                out.push_back(s);
        }
        std::fclose(f);
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: gif_painter_bench compose anim.gif | thumbs list.txt\n");
        return 2;
    }
    const std::string job = argv[1];
    try {
        if (job == "compose") {
            NoWaits clock;
            SetGifPainterClock(&clock);
            int frames = 0;
            std::printf("ms %.2f\n", BestMs(1, [&] {
                            TGifPicture picture;
                            picture.LoadFromFile(argv[2]);
                            TBitmap target;
                            target.SetPixelFormat(pf24bit);
                            target.SetSize(picture.Width(), picture.Height());
                            picture.OnPaintFrameDone = [&](TObject*) { ++frames; };
                            TGifPainter* ref = nullptr;
                            picture.CreatePainter(&ref, *target.Canvas(), goAnimate | goTransparent,
                                                  TRect{0, 0, picture.Width(), picture.Height()});
                        }));
            std::printf("frames %d\n", frames);
        } else if (job == "thumbs") {
            int made = 0;
            const std::vector<std::string> files = Lines(argv[2]);
            std::printf("ms %.2f\n", BestMs(1, [&] {
                            for (const std::string& f : files) {
                                TBitmap thumb;
                                int32_t w = 0, h = 0;
                                uint8_t bits = 0;
                                made += LoadThumbnailImage(f, thumb, 120, 100, w, h, bits, nullptr, nullptr);
                            }
                        }));
            std::printf("made %d\n", made);
        } else {
            std::fprintf(stderr, "gif_painter_bench: unknown job %s\n", job.c_str());
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gif_painter_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
