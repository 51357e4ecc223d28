#include "commands/slide_show.h"

int32_t SlideShowMode(bool SlideShowChecked, bool FilmShowChecked)
{
    return SlideShowChecked ? ssmSlideShow : FilmShowChecked ? ssmFilmShow : ssmCurrentMode;
}

void StartSlideShowAt(TSlideShowBrowser& Browser, bool FromFirst)
{
    if (FromFirst || Browser.NoneSelected())
        Browser.First();
}

namespace {

bool AtLast(TSlideShowBrowser& Browser)
{
    return Browser.CurrentIndex() == Browser.Count() - 1;
}

} // namespace

bool SlideShowTick(TSlideShowBrowser& Browser, bool Loop)
{
    if (Browser.Count() <= 0)
        return false;
    if (Loop) {
        if (AtLast(Browser))
            Browser.First();
        else
            Browser.Next();
        return true;
    }
    Browser.Next();
    return !AtLast(Browser);
}

int32_t FilmShowPreviewWidth(int32_t WorkAreaWidth, int32_t CellWidth, int32_t Spacing, int32_t ScrollBarWidth)
{
    return WorkAreaWidth - CellWidth - 3 * Spacing - ScrollBarWidth;
}
