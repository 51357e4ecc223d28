/*
 * Reads the show's settings and moves a show through the browser interface. StartSlideShowAt sets
 * the starting file once, then SlideShowTick advances one step per timer tick until it returns
 * false. No state is kept between calls; the position is asked of the browser each time.
 */
#include "commands/slide_show.h"

#include <climits>

bool ParseSlideShowInterval(const std::string& Text, int32_t& Value)
{
    size_t i = 0;
    while (i < Text.size() && Text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < Text.size() && (Text[i] == '-' || Text[i] == '+'))
        negative = Text[i++] == '-';
    if (i == Text.size())
        return false;
    int64_t n = 0;
    for (; i < Text.size(); ++i) {
        if (Text[i] < '0' || Text[i] > '9')
            return false;
        n = n * 10 + (Text[i] - '0');
        // Checked at each digit, so n cannot overflow. 2147483648 passes here because
        // "-2147483648" is valid; without the minus the later test refuses it.
        if (n > int64_t(INT32_MAX) + 1)
            return false;
    }
    n = negative ? -n : n;
    if (n > INT32_MAX)
        return false;
    Value = static_cast<int32_t>(n);
    return true;
}

std::string InvalidIntegerMessage(const std::string& Text)
{
    return "'" + Text + "' is not a valid integer value";
}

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

// An empty listing would count as at its end (-1 == -1), so SlideShowTick tests Count first.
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
    // Moves before testing: from index 1 of 3 it shows the last file and returns false at once.
    Browser.Next();
    return !AtLast(Browser);
}

int32_t FilmShowPreviewWidth(int32_t WorkAreaWidth, int32_t CellWidth, int32_t Spacing, int32_t ScrollBarWidth)
{
    return WorkAreaWidth - CellWidth - 3 * Spacing - ScrollBarWidth;
}
