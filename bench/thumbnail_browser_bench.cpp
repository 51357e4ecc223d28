// Times the thumbnail browser over a folder: from SetFolder until OnComplete
// (listing, every thumbnail on the maker thread, the EXIF probe of each file
// through Tagloom), then a refresh with nothing changed. Prints the file
// count, how many carry EXIF, and the times in ms.
#include "thumbnails/thumbnailer_win.h"

#include "forms/application_win.h"
#include "forms/form_win.h"

#include <objbase.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

double RunUntilComplete(TThumbnail& Grid, int& Completes, const std::function<void()>& Start)
{
    const int before = Completes;
    const auto start = std::chrono::steady_clock::now();
    Start();
    while (Completes == before || Grid.ThreadRunning()) {
        Application->ProcessMessages();
        HANDLE sync = Application->SyncEvent();
        MsgWaitForMultipleObjects(1, &sync, FALSE, 5, QS_ALLINPUT);
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: thumbnail_browser_bench windows_folder\n");
        return 2;
    }
    if (FAILED(CoInitialize(nullptr)))
        return 1;
    int completes = 0;
    int rc = 0;
    {
        TForm* form = new TForm(Application);
        form->SetBounds(0, 0, 1024, 768);
        form->AfterConstruction();
        auto* grid = new TThumbnail(form);
        grid->SetParent(form);
        grid->SetAlign(TAlign::alClient);
        grid->OnComplete = [&](TObject*) { ++completes; };
        ShowWindow(form->Handle(), SW_SHOWNOACTIVATE);
        Application->ProcessMessages();
        const std::string folder = argv[1];   // a Windows path
        const double full = RunUntilComplete(*grid, completes, [&] { grid->SetFolder(folder); });
        int made = 0, exif = 0;
        for (int32_t i = 0; i < grid->Count(); ++i) {
            const ThumbRecord r = grid->Record(i);
            made += r.ThumbMade ? 1 : 0;
            exif += r.HasExif ? 1 : 0;
        }
        const double refresh = RunUntilComplete(*grid, completes, [&] { grid->Refresh(); });
        std::printf("files %d\nmade %d\nexif %d\ntotal %.1f\nper_image %.2f\nrefresh %.2f\n", grid->Count(), made,
                    exif, full, grid->Count() ? full / grid->Count() : 0.0, refresh);
        rc = made == grid->Count() ? 0 : 1;
        delete form;
    }
    CoUninitialize();
    return rc;
}
