// The link label's texts and rules that need no window: the error texts for
// a link that would not open, the command line built from a browser's open
// command, the text colour of a state and where a fitted label goes.
#pragma once

#include <string>

#include "controls/icon_button_look.h"   // Box

namespace warpwright {

// The text for a ShellExecute or WinExec result of 32 or less.
std::string LinkErrorText(long code);

// The open command of the browser's file type with its "%1" cut off and the
// link appended, quoted so that blanks and quotes in it stay one argument.
std::string LinkOpenCommand(const std::string& registryCommand, const std::string& url);

struct LinkColours {
    unsigned long link = 0x00EE0000, visited = 0x008B1A55, hover = 0x000000FF;
};
unsigned long LinkTextColour(const LinkColours& colours, bool overLink, bool visited);

// The window rectangle of a label sized to its text: the old top-left
// corner, or centred vertically and horizontally or kept right-aligned
// around the old rectangle, as its alignment styles ask.
struct LinkAlignment {
    bool centreVertically = false;   // SS_CENTERIMAGE
    bool centre = false;             // SS_CENTER
    bool right = false;              // SS_RIGHT
};
Box FitLinkRect(const Box& old, int width, int height, const LinkAlignment& align);

}  // namespace warpwright
