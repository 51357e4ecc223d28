// A whole movie as Warpwright makes one, as one process for
// morph_vs_imagemagick.sh to time: the two images loaded, every frame rendered
// by the morph engine's three passes at its frame position, cut into the
// frame image and written by the movie output, which finishes the AVI file,
// or the animated GIF through rookwell.
//   movie_bench <source.bmp> <target.bmp> <points.txt> avi|gif <movie> <frames> <fps>
// points.txt: one "sx sy tx ty" line per control point pair. The AVI stream
// gets "Full Frames (Uncompressed)", the choice Video for Windows' dialog
// starts with; the finished movie is not handed to the shell.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "frame/frame_rules.h"
#include "morph/morph_engine.h"
#include "morph_point_pairs.h"
#include "app/morph_frame_image.h"
#include "movie/movie_frames.h"
#include "movie/movie_output_win.h"
#include "imagelib/raster_image.h"

namespace {

bool ChooseFullFrames(HWND, PAVISTREAM, AVICOMPRESSOPTIONS* options)
{
    options->fccType = streamtypeVIDEO;
    options->fccHandler = mmioFOURCC('D', 'I', 'B', ' ');
    options->dwFlags = AVICOMPRESSF_VALID;
    return true;
}

int Fail(const std::string& text)
{
    std::fprintf(stderr, "movie_bench: %s\n", text.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 8) {
        std::fprintf(stderr, "usage: movie_bench source.bmp target.bmp points.txt avi|gif movie frames fps\n");
        return 2;
    }
    const std::string kind = argv[4];
    if (kind != "avi" && kind != "gif")
        return Fail("the format is avi or gif");
    CRasterImage sourceImage;
    CRasterImage targetImage;
    if (!sourceImage.Load(argv[1], RASTER_FORMAT_BMP) || !targetImage.Load(argv[2], RASTER_FORMAT_BMP))
        return Fail("cannot read the images");
    const MorphImageBuffer source = MakeMorphRecord(sourceImage);
    const MorphImageBuffer target = MakeMorphRecord(targetImage);
    if (source.width < 1 || source.width != target.width || source.height != target.height)
        return Fail("the images are empty or differ in size");

    const std::unique_ptr<ControlPointPairs> pairs = ReadMorphPointPairs(argv[3]);

    MovieRequest request;
    request.name = argv[5];
    request.format = kind == "avi" ? MOVIE_AVI : MOVIE_GIF;
    request.frames = std::atoi(argv[6]);
    request.fps = std::atoi(argv[7]);
    request.width = source.width;
    request.height = source.height;
    MovieServices services;
    services.chooseCompressor = ChooseFullFrames;
    services.openResult = [](const std::string&) { return true; };
    CMovieOutput movie(request, services);
    if (movie.Begin(nullptr) != MovieStart::Ok)
        return Fail(movie.LastError());

    // The project as it starts: the advance bar's default curves, no crop.
    CMorphEngine engine(source.width, source.height);
    const MorphSettingsBlock settings = MakeSettingsBlock(DefaultAdvanceBarSettings());
    const MorphCanvas canvas;
    CNeverCancel never;
    for (int number = 1; number <= request.frames; ++number) {
        engine.SetSettings(settings);
        engine.Prepare(&source, &target, *pairs, 100, MovieFramePosition(number, request.frames),
                       kRenderMorphMerge);
        engine.FitWarps();
        engine.RenderCoarse(never);
        engine.RenderMedium(never);
        engine.RenderFine(never);
        std::unique_ptr<CRasterImage> frame(MakeMorphFrameImage(engine.MorphBuffer(), canvas));
        if (!frame)
            return Fail("frame " + std::to_string(number) + " was not rendered");
        if (!movie.WriteFrame(number, *frame))
            return Fail(movie.LastError());
    }
    if (movie.Finish() != MovieFinish::Opened)
        return Fail(movie.LastError());
    return 0;
}
