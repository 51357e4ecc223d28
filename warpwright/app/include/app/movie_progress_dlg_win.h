// CMovieProgressDlg: "Movie Generating...", which drives the render command
// frame by frame with a 10 ms timer and writes each frame once its render is
// complete, the first at the source (0) and the last at the target (100).
#pragma once

#include "mfc/mfc_win.h"

#include <memory>

#include "movie/movie_output_win.h"

class CRasterImage;

// What the movie asks of the window that renders: the main frame, or a test.
class IMovieRenderHost {
public:
    virtual ~IMovieRenderHost() = default;
    // Moves the frame slider, which the next render takes its position from.
    virtual void SetFramePosition(int position) = 0;
    // Posts the render command.
    virtual void RequestRender() = 0;
    // True once when the last render is complete; the flag is reset.
    virtual bool TakeRenderComplete() = 0;
    // The rendered image, null when there is none.
    virtual CRasterImage* RenderedImage() = 0;
    virtual void SetMovieRunning(int running) = 0;
};

class CMovieProgressDlg : public CDialog {
public:
    // The request's size is taken from the rendered image when the dialog
    // starts.
    CMovieProgressDlg(CWnd* parentWnd, IMovieRenderHost& host, MovieRequest request,
                      MovieServices services = MovieServices()) noexcept;
    ~CMovieProgressDlg() noexcept override;

    // ---- attributes
    int current = 0;   // the frame being rendered, from 1
    int total = 0;
    // After the dialog: what ended the movie.
    enum class Outcome { Running, Finished, Cancelled, Failed } outcome = Outcome::Running;
    std::string error;   // the message shown: the failure, or why a finished movie was not opened

    static constexpr UINT_PTR kFrameTimer = 100;

protected:
    BOOL OnInitDialog() noexcept override;
    void OnCancel() noexcept override;
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ShowPosition(int position);
    void ShowNumbers();
    void End(Outcome how, const std::string& text = std::string());

    IMovieRenderHost& host;
    MovieRequest request;
    MovieServices services;
    std::unique_ptr<CMovieOutput> output;
    int ready = 0;   // 1: the timer may look for a finished frame
};
