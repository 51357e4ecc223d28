// The main frame's help and tutorial movie commands in-process under Wine:
// the files they hand to the shell are the ones beside the program, and a
// file the shell cannot open is reported while the frame and its project
// carry on.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main_frame_fixture_win.h"
#include "warpwright_resource.h"

namespace {

// The folder the build put this test program in, as Windows names it.
std::string TestProgramFolder()
{
    std::string folder = WARPWRIGHT_FRAME_TEST_DIR;
    std::replace(folder.begin(), folder.end(), '/', '\\');
    return folder;
}

std::string LowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(::tolower(c)); });
    return text;
}

// One call the frame made of the shell.
struct ShellCall {
    std::string how;  // "open" or "run"
    HWND owner;       // the open verb's window; null for a run
    std::string what;
    bool operator==(const ShellCall& other) const
    {
        return how == other.how && owner == other.owner && LowerCase(what) == LowerCase(other.what);
    }
};
void PrintTo(const ShellCall& call, std::ostream* out) { *out << call.how << " " << call.what; }

bool QuitAsked()
{
    MSG msg;
    return ::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
}

class HelpAndTutorial : public MainFrameFixture {
protected:
    void SetUp() override
    {
        systemShell = FrameTestApp().shell;
        FrameTestApp().shell.openFile = [this](HWND owner, const std::string& file) {
            calls.push_back({"open", owner, file});
            return shellSucceeds;
        };
        FrameTestApp().shell.runProgram = [this](const std::string& commandLine) {
            calls.push_back({"run", nullptr, commandLine});
            return shellSucceeds;
        };
        MainFrameFixture::SetUp();
    }
    void TearDown() override
    {
        MainFrameFixture::TearDown();
        FrameTestApp().shell = systemShell;
    }

    ProgramShell systemShell;
    std::vector<ShellCall> calls;
    bool shellSucceeds = true;
};

const std::string kHelpFile = "\\warpwright.hlp";
const std::string kTutorialMovie = "\\tutorial1.exe";

TEST_F(HelpAndTutorial, TheCommandsHandTheProgramFoldersFilesToTheShell)
{
    const std::string folder = TestProgramFolder();
    const struct {
        UINT command;
        ShellCall call;
    } rows[] = {
        {ID_HELP_CONTENTS, {"open", frameWindow, folder + kHelpFile}},
        // Quoted, so that a folder with a space runs no other program.
        {ID_TUTORIAL_MOVIE, {"run", nullptr, "\"" + folder + kTutorialMovie + "\""}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.command);
        calls.clear();
        frame->SendMessage(WM_COMMAND, row.command, 0);
        EXPECT_EQ(calls, std::vector<ShellCall>{row.call});
        EXPECT_TRUE(FrameTestApp().boxes.empty()) << FrameTestApp().boxes.front();
    }
}

TEST_F(HelpAndTutorial, AFileTheShellCannotOpenIsReportedAndTheProjectStays)
{
    const std::string folder = TestProgramFolder();
    const struct {
        const char* label;
        bool system;  // the system's shell on the missing file; else a refusing one
        UINT command;
        std::string box;
    } rows[] = {
        {"help, missing file", true, ID_HELP_CONTENTS, "Cannot open the help file:\n" + folder + kHelpFile},
        {"movie, missing file", true, ID_TUTORIAL_MOVIE, "Cannot start the tutorial movie:\n" + folder + kTutorialMovie},
        {"help, shell refuses", false, ID_HELP_CONTENTS, "Cannot open the help file:\n" + folder + kHelpFile},
        {"movie, shell refuses", false, ID_TUTORIAL_MOVIE,
         "Cannot start the tutorial movie:\n" + folder + kTutorialMovie},
    };
    ASSERT_EQ(::GetFileAttributesA((folder + kHelpFile).c_str()), INVALID_FILE_ATTRIBUTES);
    ASSERT_EQ(::GetFileAttributesA((folder + kTutorialMovie).c_str()), INVALID_FILE_ATTRIBUTES);
    StartProject(Oracle("source.bmp"), Oracle("target.bmp"));
    const ProgramShell recording = FrameTestApp().shell;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        FrameTestApp().shell = row.system ? systemShell : recording;
        shellSucceeds = false;
        FrameTestApp().boxes.clear();
        frame->SendMessage(WM_COMMAND, row.command, 0);
        FrameTestApp().shell = recording;
        ASSERT_EQ(FrameTestApp().boxes.size(), 1u);
        EXPECT_EQ(LowerCase(FrameTestApp().boxes[0]), LowerCase(row.box));
        EXPECT_TRUE(::IsWindow(frameWindow));
        EXPECT_FALSE(QuitAsked());
        EXPECT_NE(frame->engine, nullptr) << "the project stays open";
        EXPECT_EQ(ChildTitles().size(), 3u);
    }
}

} // namespace
