/*
 * Works out the wording, command line, colour and rectangle a link label needs from plain values,
 * without window calls. The functions keep no state between calls and do not depend on each other;
 * the control passes in what it has read and applies the result.
 */
#include "controls/link_label_text.h"

namespace warpwright {

std::string LinkErrorText(long code)
{
    static const struct {
        long code;
        const char* text;
    } kTexts[] = {
        {0, "The operating system is out\nof memory or resources."},
        {2, "The specified file was not found."},
        {3, "The specified path was not found."},
        {5, "The operating system denied\naccess to the specified file."},
        {8, "There was not enough memory to complete the operation."},
        {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
        {26, "A sharing violation occurred. "},
        {27, "The filename association is\nincomplete or invalid."},
        {28, "The DDE transaction could not\nbe completed because the request timed out."},
        {29, "The DDE transaction failed."},
        {30, "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
        {31, "There is no application associated\nwith the given filename extension."},
        {32, "The specified dynamic-link library was not found."},
    };
    for (const auto& entry : kTexts)
        if (entry.code == code)
            return entry.text;
    // A code missing from the table still reaches the user as a number: 7 gives "Unknown Error (7)
    // occurred."
    return "Unknown Error (" + std::to_string(code) + ") occurred.";
}

std::string LinkOpenCommand(const std::string& registryCommand, const std::string& url)
{
    std::string command = registryCommand;
    // The quoted placeholder is tried first, as cutting at the bare %1 would leave its opening
    // quote behind. Whatever follows the placeholder is dropped too, and a command with neither
    // form just gets the link appended.
    std::string::size_type cut = command.find("\"%1\"");
    if (cut == std::string::npos)
        cut = command.find("%1");
    if (cut != std::string::npos)
        command.erase(cut);
    // A quote inside the link would end the argument early: encode it.
    std::string quoted = "\"";
    for (char c : url) {
        if (c == '"')
            quoted += "%22";
        else
            quoted += c;
    }
    quoted += '"';
    return command + " " + quoted;
}

unsigned long LinkTextColour(const LinkColours& colours, bool overLink, bool visited)
{
    return overLink ? colours.hover : visited ? colours.visited : colours.link;
}

// Centred wins over right when both are set. Old edges 10 and 110 with width 40 centre to 40 and
// 80; width 140 gives -10 and 130, so a wider text spills evenly over both sides.
Box FitLinkRect(const Box& old, int width, int height, const LinkAlignment& align)
{
    Box fitted{old.left, old.top, old.left + width, old.top + height};
    if (align.centreVertically) {
        fitted.top = old.top + (old.Height() - height) / 2;
        fitted.bottom = fitted.top + height;
    }
    if (align.centre) {
        fitted.left = old.left + (old.Width() - width) / 2;
        fitted.right = fitted.left + width;
    } else if (align.right) {
        fitted.right = old.right;
        fitted.left = old.right - width;
    }
    return fitted;
}

}  // namespace warpwright
