// The link label's error texts, open command, colours and fitting.
#include "controls/link_label_text.h"

#include <gtest/gtest.h>

namespace warpwright {
namespace {

// Checks the link label's text and geometry rules without a window or the registry. The tests
// cover the message for a failed launch, the command line built from a registry entry and an
// address, the choice of text colour, and the rectangle left once the label is fitted to its text.
// They share no state, and the inputs are plain values, so a new case is usually one more table
// row.
TEST(LinkLabelText, ErrorTexts)
{
    struct Row {
        long code;
        const char* text;
    } rows[] = {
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
        {1, "Unknown Error (1) occurred."},
        {-7, "Unknown Error (-7) occurred."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        // Compared exactly, including line breaks and the blank that ends the text for 26. Codes
        // without a text of their own, such as 1 and -7, are printed as a number.
        EXPECT_EQ(LinkErrorText(row.code), row.text);
    }
}

TEST(LinkLabelText, OpenCommand)
{
    // The registry text is cut at its first %1, together with quotes around it, and whatever
    // follows is dropped: the fourth row loses -x %1. A blank and the quoted address are then
    // appended, so a blank before the placeholder leaves two.
    struct Row {
        const char* registry;
        const char* url;
        const char* command;
    } rows[] = {
        {"\"C:\\p.exe\" \"%1\"", "http://a.b/", "\"C:\\p.exe\"  \"http://a.b/\""},
        {"C:\\p.exe %1", "http://a.b/", "C:\\p.exe  \"http://a.b/\""},
        {"C:\\p.exe -nohome", "http://a.b/", "C:\\p.exe -nohome \"http://a.b/\""},
        {"\"C:\\p.exe\" -url \"%1\" -x %1", "x", "\"C:\\p.exe\" -url  \"x\""},
        {"C:\\p.exe %1", "http://a.b/?q=\"x\" & y", "C:\\p.exe  \"http://a.b/?q=%22x%22 & y\""},
        {"", "u", " \"u\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.registry);
        // Quotes inside the address become %22, as a bare one would end the quoted argument early.
        EXPECT_EQ(LinkOpenCommand(row.registry, row.url), row.command);
    }
    const std::string longUrl(5000, 'w');   // no fixed buffer to overflow
    // "p " gives 2, the added blank 1, the address 5000 and its quotes 2.
    EXPECT_EQ(LinkOpenCommand("p %1", longUrl).size(), 2 + 1 + 5000 + 2);
}

TEST(LinkLabelText, Colours)
{
    const LinkColours c;
    // The colours are in COLORREF order, with blue in the high byte and red in the low one:
    // 0x00EE0000 is a blue and 0x000000FF pure red.
    EXPECT_EQ(c.link, 0x00EE0000u);
    EXPECT_EQ(c.visited, 0x008B1A55u);
    EXPECT_EQ(c.hover, 0x000000FFu);
    EXPECT_EQ(LinkTextColour(c, false, false), c.link);
    EXPECT_EQ(LinkTextColour(c, false, true), c.visited);
    // The second argument is hovering and the third visited; hovering wins when both are set.
    EXPECT_EQ(LinkTextColour(c, true, true), c.hover);
    EXPECT_EQ(LinkTextColour(c, true, false), c.hover);
}

TEST(LinkLabelText, Fitting)
{
    // The old box is 100 x 40 and the text 40 x 16. Centring vertically gives a top of 20 + (40 -
    // 16) / 2 = 32, centring horizontally a left of 10 + (100 - 40) / 2 = 40, and right alignment
    // 110 - 40 = 70.
    const Box old{10, 20, 110, 60};
    struct Row {
        // The flags are vertical centring, horizontal centring and right alignment, in that order;
        // with none set the text keeps the top left corner.
        LinkAlignment align;
        Box fitted;
    } rows[] = {
        {{false, false, false}, {10, 20, 50, 36}},
        {{true, false, false}, {10, 32, 50, 48}},
        {{false, true, false}, {40, 20, 80, 36}},
        {{false, false, true}, {70, 20, 110, 36}},
        {{true, true, false}, {40, 32, 80, 48}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FitLinkRect(old, 40, 16, row.align), row.fitted);
}

}  // namespace
}  // namespace warpwright
