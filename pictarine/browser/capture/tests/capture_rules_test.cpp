/*
 * Runs the capture rules on plain data: held key codes, poll sequences, table indexes and tick
 * counts are passed in, so no keyboard, timer or screen is needed. The hotkey tests follow the way
 * a press travels: HotkeyDown reduces key codes to one held state, and StepHotkey turns successive
 * held states into single firings. Tests with a table loop over its rows and set a SCOPED_TRACE on
 * each pass, so a failure names its row. Rows are independent of each other; only the polls within
 * one StepHotkey row depend on their order.
 */
#include "capture/capture_rules.h"

#include "forms/exceptions.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Windows virtual-key codes; a letter's code is the ASCII value of its capital, hence 82 for R.
constexpr int kCtrl = 17, kAlt = 18, kShift = 16, kR = 82;

TEST(HotkeyDown, AsksForEveryCodeOfTheCombination)
{
    const struct {
        const char* label;
        TCaptureKeys keys;
        // Codes the fake keyboard reports as held; a code missing from the set counts as up.
        std::set<int> down;
        bool expected;
    } rows[] = {
        {"Ctrl+R held", {kCtrl, 0, kR}, {kCtrl, kR}, true},
        {"R alone", {kCtrl, 0, kR}, {kR}, false},
        {"Ctrl alone", {kCtrl, 0, kR}, {kCtrl}, false},
        {"second code 0 ignores the rest", {kCtrl, 0, kR}, {kCtrl, kAlt, kShift, kR}, true},
        {"Ctrl+Alt+R held", {kCtrl, kAlt, kR}, {kCtrl, kAlt, kR}, true},
        {"Ctrl+Alt+R without Alt", {kCtrl, kAlt, kR}, {kCtrl, kR}, false},
        {"key 0 never down", {kCtrl, 0, 0}, {kCtrl, 0}, false},
        {"all 0 never down", {0, 0, 0}, {0}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // The lambda answers true for code 0 in the last two rows, so their false result must come
        // from the rule itself, not from the keyboard. In the Ctrl+R row 0 is not in the set, yet
        // the result is true: a zero second code is skipped, not asked for.
        EXPECT_EQ(HotkeyDown(row.keys, [&](int code) { return row.down.count(code) != 0; }), row.expected);
    }
}

TEST(StepHotkey, AHoldFiresOnceAndAReleaseOfAnyKeyRearms)
{
    const TCaptureKeys keys{kCtrl, kShift, kR};
    const struct {
        const char* label;
        // One set of held codes per poll. The list of expected firings is read with the same
        // index, so both must have the same length.
        std::vector<std::set<int>> polls;
        std::vector<bool> fires;
    } rows[] = {
        {"a long hold fires once", {{kCtrl, kShift, kR}, {kCtrl, kShift, kR}, {kCtrl, kShift, kR}}, {true, false, false}},
        {"releasing the key re-arms",
         {{kCtrl, kShift, kR}, {kCtrl, kShift}, {kCtrl, kShift, kR}},
         {true, false, true}},
        {"releasing a modifier re-arms",
         {{kCtrl, kShift, kR}, {kShift, kR}, {kCtrl, kShift, kR}},
         {true, false, true}},
        {"nothing held never fires", {{}, {kR}, {kCtrl}}, {false, false, false}},
        {"the modifiers after the key still fire", {{kR}, {kR, kCtrl}, {kR, kCtrl, kShift}}, {false, false, true}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // Each row starts from a released hotkey, so the first poll with all keys down fires.
        bool pressed = false;
        for (size_t i = 0; i < row.polls.size(); ++i) {
            const bool down = HotkeyDown(keys, [&](int code) { return row.polls[i].count(code) != 0; });
            // Fires on the change from up to down: a hold polled as down, down, down gives true,
            // false, false, while down, up, down gives true, false, true.
            const THotkeyStep step = StepHotkey(down, pressed);
            EXPECT_EQ(step.Fire, row.fires[i]) << "poll " << i;
            EXPECT_EQ(step.Pressed, down) << "poll " << i;
            // The caller carries the state between polls. Were it left false, a long hold would
            // fire at every poll.
            pressed = step.Pressed;
        }
    }
}

TEST(HotkeyFromIndexes, ReadsBothTablesAndRefusesIndexesOutsideThem)
{
    // The accepted rows reach modifier index 5 and key index 58, and the refused ones step just
    // outside: -1 and 6, -1 and 59. One bad index zeroes all three codes even when the other is
    // good, and HotkeyDown never reports a combination with key 0 as down.
    const struct {
        int modifier, key;
        int m1, m2, code;
    } rows[] = {
        {0, 28, kCtrl, 0, kR},   {3, 0, kCtrl, kAlt, 192}, {4, 1, kCtrl, kShift, 48}, {5, 58, kShift, kAlt, 111},
        {2, 37, kShift, 0, 45},  {1, 43, kAlt, 0, 112},    {-1, 28, 0, 0, 0},         {6, 28, 0, 0, 0},
        {0, -1, 0, 0, 0},        {0, 59, 0, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.modifier) + "," + std::to_string(row.key));
        const TCaptureKeys k = HotkeyFromIndexes(row.modifier, row.key);
        EXPECT_EQ(k.Modifier1, row.m1);
        EXPECT_EQ(k.Modifier2, row.m2);
        EXPECT_EQ(k.Key, row.code);
    }
}

TEST(Armed, OnlyACaptureMadeWhileArmedKeepsItArmed)
{
    // Staying armed takes both flags: an armed press with multiple off disarms, so the next
    // capture has to be armed again.
    const struct {
        bool armed, multiple, after;
    } presses[] = {
        {true, true, true},
        {true, false, false},
        {false, true, false}, // a press while unarmed must not arm
        {false, false, false},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(std::string("armed ") + (p.armed ? "1" : "0") + " multiple " + (p.multiple ? "1" : "0"));
        EXPECT_EQ(ArmedAfterPress(p.armed, p.multiple), p.after);
    }
    // Accepting the settings arms the hotkey method only; a delay capture has no key to wait for.
    EXPECT_TRUE(ArmedAfterOk(TCaptureMethod::Hotkey));
    EXPECT_FALSE(ArmedAfterOk(TCaptureMethod::Delay));
}

TEST(CaptureDelaySeconds, AcceptsOneToSixHundredSeconds)
{
    const struct {
        const char* text;
        int seconds; // 0: refused
        // Null in the accepted rows, where it is not read because the loop continues before the
        // try block.
        const char* message;
    } rows[] = {
        {"5", 5, nullptr},
        {"1", 1, nullptr},
        {"600", 600, nullptr},
        {" 12", 12, nullptr},
        {"0", 0, "The delay must be 1 to 600 seconds, not 0"},
        {"601", 0, "The delay must be 1 to 600 seconds, not 601"},
        {"-3", 0, "The delay must be 1 to 600 seconds, not -3"},
        {"abc", 0, "'abc' is not a valid integer value"},
        {"", 0, "'' is not a valid integer value"},
        {"99999999999", 0, "'99999999999' is not a valid integer value"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // Zero can mark a refusal because it lies outside the accepted range of 1 to 600.
        if (row.seconds) {
            EXPECT_EQ(CaptureDelaySeconds(row.text), row.seconds);
            continue;
        }
        try {
            // Both kinds of refusal arrive as EConvertError and differ in the message: 601 parses
            // but is out of range, while 99999999999 does not fit 32 bits and is reported as no
            // integer at all.
            CaptureDelaySeconds(row.text);
            // Reached only when nothing was thrown; without it a wrongly accepted text would pass
            // unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), row.message);
        }
    }
}

TEST(CaptureFileName, IsTheUnsignedTickCountWithItsExtension)
{
    // The first row has the top bit set: 0xFFFFFFF0 must print as 4294967280, where a signed
    // conversion would give -16. The others show that the extension is matched in either case and
    // written in lower case, and that an empty one becomes .jpg.
    const struct {
        uint32_t ticks;
        const char* extension;
        const char* expected;
    } rows[] = {
        {0xFFFFFFF0u, ".bmp", "C:\\Caps\\4294967280.bmp"},
        {0, ".bmp", "C:\\Caps\\0.bmp"},
        {12345, ".BMP", "C:\\Caps\\12345.bmp"},
        {12345, ".Bmp", "C:\\Caps\\12345.bmp"},
        {12345, ".jpg", "C:\\Caps\\12345.jpg"},
        {12345, ".JPG", "C:\\Caps\\12345.jpg"},
        {12345, "", "C:\\Caps\\12345.jpg"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.expected);
        EXPECT_EQ(CaptureFileName("C:\\Caps", row.ticks, row.extension), row.expected);
    }
    // The folder is taken as it stands, in any script.
    EXPECT_EQ(CaptureFileName("C:\\Bilder \xC3\xA9t\xC3\xA9\\\xE6\x88\xAA\xE5\x9B\xBE", 7, ".bmp"),
              "C:\\Bilder \xC3\xA9t\xC3\xA9\\\xE6\x88\xAA\xE5\x9B\xBE\\7.bmp");
}

TEST(QualityCaption, ReadsThePosition)
{
    // The position is printed as it is, without padding or scaling, at both ends of the range too.
    EXPECT_EQ(QualityCaption(90), "Quality 90%");
    EXPECT_EQ(QualityCaption(1), "Quality 1%");
    EXPECT_EQ(QualityCaption(100), "Quality 100%");
}

TEST(CaptureEnables, FollowTheThreeChoices)
{
    const struct {
        const char* label;
        bool desktop;
        TCaptureMethod method;
        bool jpeg;
        // Filled by position, in the order the fields are declared. Reordering them would shift
        // these flags without a compile error.
        TCaptureEnables e;
    } rows[] = {
        {"desktop, delay, bmp", true, TCaptureMethod::Delay, false, {false, true, true, false, false, false}},
        {"window, delay, jpg", false, TCaptureMethod::Delay, true, {true, false, true, false, false, true}},
        {"desktop, hotkey, jpg", true, TCaptureMethod::Hotkey, true, {false, true, false, true, true, true}},
        {"window, hotkey, bmp", false, TCaptureMethod::Hotkey, false, {true, false, false, true, true, false}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // Each choice drives its own fields: the area sets ClientArea or HideSelf, the method sets
        // Delay or the pair Hotkey and MultipleCapture, and jpeg alone sets Quality.
        const TCaptureEnables e = CaptureEnables(row.desktop, row.method, row.jpeg);
        EXPECT_EQ(e.ClientArea, row.e.ClientArea);
        EXPECT_EQ(e.HideSelf, row.e.HideSelf);
        EXPECT_EQ(e.Delay, row.e.Delay);
        EXPECT_EQ(e.Hotkey, row.e.Hotkey);
        EXPECT_EQ(e.MultipleCapture, row.e.MultipleCapture);
        EXPECT_EQ(e.Quality, row.e.Quality);
    }
}

} // namespace
