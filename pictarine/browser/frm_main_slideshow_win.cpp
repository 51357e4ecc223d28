// The main window's slide show: StartSlideShow sets the layout and the start,
// and each tick of tmSlideShow moves the thumbnail browser on. Esc and the
// modal commands stop it (frm_main_commands_win.cpp).
#include "browser/frm_main_win.h"

#include "commands/slide_show.h"
#include "browser/definition.h"

namespace {

class TBrowserOfShow : public TSlideShowBrowser {
public:
    explicit TBrowserOfShow(TThumbnail& Thumbnail) : FThumbnail(Thumbnail) {}
    int32_t Count() override { return FThumbnail.Count(); }
    int32_t CurrentIndex() override { return FThumbnail.CurrentIndex(); }
    bool NoneSelected() override { return FThumbnail.NoneSelected(); }
    void First() override { FThumbnail.First(); }
    void Next() override { FThumbnail.Next(); }

private:
    TThumbnail& FThumbnail;
};

int WorkAreaWidth()
{
    RECT r{};
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0))
        return r.right - r.left;
    return GetSystemMetrics(SM_CXSCREEN);
}

} // namespace

void TfrmMain::StartSlideShow(bool FromFirst, int Interval, int32_t Mode, bool FullScreen, bool Loop)
{
    SaveLayout();
    if (FromFirst && FThumbnail->CurrentIndex() != 0)
        ClearPreview();
    FSlideLoop = Loop;
    switch (Mode) {
    case ssmSlideShow:
        SetLayout(lyViewerOnly, FullScreen);
        break;
    case ssmFilmShow:
        tbarThumb->Hide();
        SetLayout(lyViewerBrowser, FullScreen);
        plLeftBackgroundBack->SetWidth(FilmShowPreviewWidth(WorkAreaWidth(), Definition::ThumbCellWidth,
                                                            Definition::ThumbSpacing,
                                                            Definition::ThumbScrollBarWidth));
        break;
    default:
        break; // the layout stays as it is
    }
    TBrowserOfShow browser(*FThumbnail);
    StartSlideShowAt(browser, FromFirst);
    // An interval of 0 (or below) starts a show that never advances.
    tmSlideShow->SetInterval(Interval > 0 ? static_cast<uint32_t>(Interval) : 0);
    tmSlideShow->SetEnabled(true);
}

void TfrmMain::tmSlideShowTimer(TObject*)
{
    TBrowserOfShow browser(*FThumbnail);
    if (!SlideShowTick(browser, FSlideLoop))
        tmSlideShow->SetEnabled(false);
}
