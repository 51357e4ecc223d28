// Times the image view on a form with a 1280 x 1024 paint box: from the
// request of a file to its first band on screen, and to the complete fitted
// view painted. Prints the best and the median of each in ms.
//   viewer_bench file runs
#include "viewer/viewer_win.h"

#include "imageio/image_loaders.h"

#include "forms/application_win.h"
#include "forms/form_win.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point From, Clock::time_point To)
{
    return std::chrono::duration<double, std::milli>(To - From).count();
}

void Print(const char* Name, std::vector<double> Times)
{
    std::sort(Times.begin(), Times.end());
    std::printf("%s_best %.2f\n%s_median %.2f\n", Name, Times.front(), Name, Times[Times.size() / 2]);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: viewer_bench file runs\n");
        return 2;
    }
    const std::string file = argv[1];
    const int runs = std::max(1, std::atoi(argv[2]));

    auto* form = new TForm(Application);
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetBounds(0, 0, 1280, 1024);
    form->AfterConstruction();
    auto* viewer = new TViewer(form);
    viewer->SetParent(form);
    viewer->SetAlign(TAlign::alClient);
    ShowWindow(form->Handle(), SW_SHOWNOACTIVATE);
    Application->ProcessMessages();

    Clock::time_point start, firstBand, complete;
    bool banded = false, done = false;
    viewer->OnProgress = [&](TObject*, int32_t) {
        // Called once the band is on screen.
        if (!banded) {
            GdiFlush();
            firstBand = Clock::now();
            banded = true;
        }
    };
    viewer->OnLoaded = [&](TObject*) {
        viewer->PaintBox()->Update(); // the whole fitted picture painted
        GdiFlush();
        complete = Clock::now();
        done = true;
    };
    std::vector<double> first, whole;
    int failed = 0;
    for (int i = 0; i < runs; ++i) {
        viewer->Clear();
        Application->ProcessMessages();
        banded = done = false;
        start = Clock::now();
        viewer->LoadFile(file);
        while (!done)
            Application->HandleMessage();
        if (!banded || viewer->Image().GetEmpty()) {
            ++failed;
            continue;
        }
        first.push_back(Ms(start, firstBand));
        whole.push_back(Ms(start, complete));
    }
    std::printf("fitted_size %dx%d\nimage_size %dx%d\n", viewer->Image().Width(), viewer->Image().Height(),
                viewer->ImageWidth(), viewer->ImageHeight());
    delete form;
    if (failed || first.empty()) {
        std::fprintf(stderr, "viewer_bench: %d loads failed\n", failed);
        return 1;
    }
    Print("first_band", first);
    Print("complete", whole);
    // The loader alone on this thread, into the same box: what the view adds
    // is the thread, its reports and the drawing.
    std::vector<double> alone;
    for (int i = 0; i < runs; ++i) {
        TBitmap image;
        int32_t w = 0, h = 0;
        const Clock::time_point t = Clock::now();
        LoadImageFile(file, image, nullptr, TViewer::kBackColor, 1280, 1024, w, h, false, nullptr, nullptr, nullptr);
        alone.push_back(Ms(t, Clock::now()));
    }
    Print("loader_alone", alone);
    return 0;
}
