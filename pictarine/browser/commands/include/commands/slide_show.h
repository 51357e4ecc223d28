// The slide show's steps over the thumbnail browser, free of windows: where
// a show starts, what each tick of its timer does, and the film show's
// preview width. A show without loop ends when the current file is the last
// of the listing (by position, whatever else is selected); an empty listing
// ends any show.
#pragma once

#include <cstdint>
#include <string>

// The browser as the show moves it.
class TSlideShowBrowser {
public:
    virtual ~TSlideShowBrowser() = default;
    virtual int32_t Count() = 0;
    virtual int32_t CurrentIndex() = 0; // -1: none
    virtual bool NoneSelected() = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
};

enum : int32_t { ssmSlideShow = 0, ssmFilmShow = 1, ssmCurrentMode = 2 };

// The mode code of the dialog's choice.
int32_t SlideShowMode(bool SlideShowChecked, bool FilmShowChecked);

// The interval typed into the dialog as a decimal integer (blanks before it
// allowed, a sign, within 32 bits); false for anything else.
bool ParseSlideShowInterval(const std::string& Text, int32_t& Value);
// The message for text that is no integer.
std::string InvalidIntegerMessage(const std::string& Text);

// Where a show starts: where the browser is when starting from the current
// image with something selected, else at the first file.
void StartSlideShowAt(TSlideShowBrowser& Browser, bool FromFirst);

// One tick: true while the show goes on, false when its timer is to stop.
bool SlideShowTick(TSlideShowBrowser& Browser, bool Loop);

// The film show's preview column: the work area less one thumbnail column
// (a cell, three spacings and the scroll bar).
int32_t FilmShowPreviewWidth(int32_t WorkAreaWidth, int32_t CellWidth, int32_t Spacing, int32_t ScrollBarWidth);
