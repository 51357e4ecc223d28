// The movie progress dialog.
#include "app/movie_progress_dlg_win.h"

#include <commctrl.h>

#include "movie/movie_frames.h"
#include "imagelib/raster_image.h"
#include "app/warpwright_dialog_ids.h"

// Makes a movie frame by frame on a 10 ms timer. OnInitDialog begins the output and asks the host
// for the first render; OnTimer writes each finished render and asks for the next, until the last
// frame is in and the output is finished. `current` is the number, from 1, of the frame being
// rendered, and `ready` is 1 only while a tick may act. Failure, cancelling and success all close
// through End, which settles the output first.
BEGIN_MESSAGE_MAP(CMovieProgressDlg, CDialog)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CMovieProgressDlg::CMovieProgressDlg(CWnd* parentWnd, IMovieRenderHost& host, MovieRequest request,
                                     MovieServices services) noexcept
    : CDialog(IDD_MOVIE_PROGRESS, parentWnd),
      total(request.frames),
      host(host),
      request(std::move(request)),
      services(std::move(services))
{
}

CMovieProgressDlg::~CMovieProgressDlg() noexcept = default;

BOOL CMovieProgressDlg::OnInitDialog() noexcept
{
    CDialog::OnInitDialog();
    ::SendDlgItemMessageA(m_hWnd, IDC_MOVIE_PROGRESS_BAR, PBM_SETRANGE32, 0, 100);
    ShowNumbers();
    if (request.frames < 2) {
        End(Outcome::Failed, "A movie needs at least two frames.");
        return TRUE;
    }
    const CRasterImage* image = host.RenderedImage();
    if (image == nullptr || !image->IsValid()) {
        End(Outcome::Failed, "There is no rendered image to make the movie from.");
        return TRUE;
    }
    // The rendered image sets the movie's size, whatever the request held. It must be filled in
    // before the output is made from the request.
    request.width = static_cast<long>(image->GetWidth());
    request.height = static_cast<long>(image->GetHeight());
    output = std::make_unique<CMovieOutput>(request, services);
    switch (output->Begin(m_hWnd)) {
    case MovieStart::Ok:
        break;
    case MovieStart::Cancelled:
        End(Outcome::Cancelled);
        return TRUE;
    case MovieStart::Failed:
        End(Outcome::Failed, output->LastError());
        return TRUE;
    }
    ready = 1;
    host.SetMovieRunning(1);
    // The position is set before RequestRender, so that the first render shows position 0.
    ShowPosition(0);
    current = 1;
    ShowNumbers();
    host.RequestRender();
    ::SetTimer(m_hWnd, kFrameTimer, 10, nullptr);
    return TRUE;
}

void CMovieProgressDlg::OnTimer(UINT_PTR id)
{
    if (id != kFrameTimer || ready != 1)
        return;
    // Closed while this tick works: if messages are handled meanwhile, a further tick finds 0 and
    // leaves. With no render complete, it opens again below and the next tick looks once more.
    ready = 0;
    if (host.TakeRenderComplete()) {
        CRasterImage* image = host.RenderedImage();
        if (image == nullptr || !output->WriteFrame(current, *image)) {
            End(Outcome::Failed, image == nullptr ? "The rendered image is gone." : output->LastError());
            return;
        }
        if (current == request.frames) {
            ::KillTimer(m_hWnd, kFrameTimer);
            host.SetMovieRunning(0);
            // A movie the shell cannot open is still complete and stays;
            // the user is told where it is.
            const MovieFinish finish = output->Finish();
            End(finish == MovieFinish::Failed ? Outcome::Failed : Outcome::Finished,
                finish == MovieFinish::Opened ? std::string() : output->LastError());
            return;
        }
        // After frame 1 is written, the host moves to the position of frame 2 and `current`
        // becomes 2; only then is the render asked for.
        ShowPosition(MovieFramePosition(current + 1, request.frames));
        ++current;
        host.RequestRender();
    }
    ready = 1;
    ShowNumbers();
}

void CMovieProgressDlg::OnCancel() noexcept { End(Outcome::Cancelled); }

// Repeats two steps of End, for a window that is destroyed without passing through it.
void CMovieProgressDlg::OnDestroy()
{
    ::KillTimer(m_hWnd, kFrameTimer);
    host.SetMovieRunning(0);
    CDialog::OnDestroy();
}

void CMovieProgressDlg::ShowPosition(int position)
{
    host.SetFramePosition(position);
    ::SendDlgItemMessageA(m_hWnd, IDC_MOVIE_PROGRESS_BAR, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void CMovieProgressDlg::ShowNumbers()
{
    ::SetDlgItemInt(m_hWnd, IDC_MOVIE_CURRENT, static_cast<UINT>(current), FALSE);
    ::SetDlgItemInt(m_hWnd, IDC_MOVIE_TOTAL, static_cast<UINT>(total), FALSE);
}

// Every way out: the timer stops, an unfinished movie is abandoned or
// stopped (its temporary files removed), a failure or a finished movie's note is shown,
// and the dialog closes.
void CMovieProgressDlg::End(Outcome how, const std::string& text)
{
    ::KillTimer(m_hWnd, kFrameTimer);
    // KillTimer does not take back a WM_TIMER already queued, and the message boxes below handle
    // messages; with 0 here OnTimer ignores such a tick.
    ready = 0;
    host.SetMovieRunning(0);
    // A cancelled movie leaves nothing; a failed AVI keeps the frames it has.
    if (output && how == Outcome::Cancelled)
        output->Abandon();
    else if (output && how != Outcome::Finished)
        output->Stop();
    outcome = how;
    error = text;
    if (how == Outcome::Failed)
        AfxMessageBox(text.empty() ? "The movie could not be written." : text.c_str(), MB_ICONEXCLAMATION);
    else if (how == Outcome::Finished && !text.empty())
        AfxMessageBox(text.c_str(), MB_ICONINFORMATION);
    EndDialog(how == Outcome::Finished ? IDOK : IDCANCEL);
}
