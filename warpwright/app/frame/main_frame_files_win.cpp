// The main frame's movies: "&Produce Animation" asks for the movie's options,
// then the progress dialog renders and writes it through the frame's render
// command. (The project files are in main_frame_project_file_win.cpp.)
#include "main_frame_win.h"

#include <commctrl.h>
#include <shlobj.h>

#include "app/movie_options_dlg_win.h"
#include "app/movie_progress_dlg_win.h"
#include "imagelib/raster_image.h"
#include "movie/movie_format.h"
#include "frame/warpwright_app_win.h"
#include "app/warpwright_doc_win.h"
#include "app/warpwright_ids.h"
#include "app/warpwright_view_win.h"
#include "utf8names/utf8_names.h"

namespace {

// The frame as the movie sees it: its slider, its render command and the
// morph document's image.
class FrameRenderHost : public IMovieRenderHost {
public:
    explicit FrameRenderHost(CMainFrame& frame) : frame(frame) {}

    void SetFramePosition(int position) override
    {
        if (HWND slider = ::GetDlgItem(frame.dialogBar.m_hWnd, IDC_FRAME_SLIDER))
            ::SendMessageA(slider, TBM_SETPOS, TRUE, position);
    }
    void RequestRender() override { frame.PostMessage(WM_COMMAND, ID_RENDER_FRAME, 0); }
    bool TakeRenderComplete() override
    {
        if (frame.state.renderComplete != 1)
            return false;
        frame.state.renderComplete = 0;
        return true;
    }
    CRasterImage* RenderedImage() override
    {
        CWarpwrightView* view = frame.GetMorphView();
        return view && view->GetDocument() ? view->GetDocument()->GetImage() : nullptr;
    }
    void SetMovieRunning(int running) override { frame.movieRunning = running; }

private:
    CMainFrame& frame;
};

// The user's documents folder; empty when the system names none.
std::string DocumentsFolder()
{
    // As UTF-8, as the movie's name is.
    wchar_t path[MAX_PATH] = L"";
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path))) {
        return std::string();
    }
    return WideToUtf8(path);
}

}  // namespace

void CMainFrame::OnProduceAnimation()
{
    if (!engine || !GetMorphView()) {
        return;
    }
    CMovieOptionsDlg options(this);
    if (options.DoModal() != IDOK) {
        return;
    }
    MovieRequest request;
    // A name without a folder goes beside the project, else into the
    // documents, never into whatever folder a file dialog left current.
    request.name = MovieFullPath(options.storedName, MovieFolderFor(state.projectPath, DocumentsFolder()));
    request.format = options.format;
    request.frames = options.frames;
    request.fps = options.fps;
    // The movie renders through the render command, which renders only with
    // the auto preview on: it is on for the movie's duration.
    CWarpwrightApp* app = WarpwrightApp();
    const int32_t autoPreview = app ? app->settings.enableAutoPreview : 1;
    if (app) {
        app->settings.enableAutoPreview = 1;
    }
    FrameRenderHost host(*this);
    CMovieProgressDlg progress(this, host, request, movieServices ? *movieServices : MovieServices());
    progress.DoModal();
    if (app) {
        app->settings.enableAutoPreview = autoPreview;
    }
}
