// The main frame's help and tutorial movie commands in-process under Wine:
// the files they hand to the shell are the ones beside the program, and a
// file the shell cannot open is reported while the frame and its project
// carry on.
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main_frame_fixture_win.h"
#include "testsupport/files.h"
#include "testsupport/scratch.h"
#include "utf8names/utf8_names.h"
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

// The first line the shell's recorder wrote into RECORD (UTF-8), once it is
// there; empty when it never comes.
std::string RecordedArgument(const std::filesystem::path& record)
{
    // The recorder puts RECORD in place by a rename, which may still hold it
    // for a moment after it appears.
    for (int i = 0; i < 600; ++i) {
        if (testsupport::FileExists(record)) {
            try {
                const std::vector<uint8_t> bytes = testsupport::ReadFile(record);
                const std::string text(bytes.begin(), bytes.end());
                return text.substr(0, text.find('\n'));
            } catch (const std::runtime_error&) {
            }
        }
        ::Sleep(50);
    }
    return std::string();
}

// A file type of this process's own whose "open" runs the recorder.
class RecordedFileType {
public:
    RecordedFileType(const std::wstring& recorder, const std::wstring& record)
        : extension(L".wwnames" + std::to_wstring(::GetCurrentProcessId())),
          progId(L"WarpwrightNamesTest" + std::to_wstring(::GetCurrentProcessId()))
    {
        Set(extension, progId);
        Set(progId + L"\\shell\\open\\command",
            L"\"" + recorder + L"\" \"" + record + L"\" \"%1\"");
    }
    ~RecordedFileType()
    {
        ::RegDeleteTreeW(HKEY_CLASSES_ROOT, (extension).c_str());
        ::RegDeleteTreeW(HKEY_CLASSES_ROOT, (progId).c_str());
    }
    const std::wstring extension, progId;

private:
    static void Set(const std::wstring& key, const std::wstring& value)
    {
        HKEY hKey = nullptr;
        ASSERT_EQ(::RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &hKey,
                                    nullptr),
                  ERROR_SUCCESS);
        ::RegSetValueExW(hKey, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                         static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        ::RegCloseKey(hKey);
    }
};

// The system's shell as the program hands it the tutorial movie and the help
// file: a program and a file named in Latin-1 and Chinese with spaces, below
// a hidden folder, arrive whole.
TEST_F(HelpAndTutorial, TheSystemShellTakesNamesOutsideTheCodePage)
{
    const std::filesystem::path folder = testsupport::ScratchFolder() / ".hidden shell" /
                                         std::filesystem::u8path("\xC3\x89t\xC3\xA9 \xE5\x9B\xBE\xE7\x89\x87");
    std::filesystem::create_directories(folder);
    const std::filesystem::path recorder = folder / std::filesystem::u8path("tutorial \xE5\x9B\xBE.exe");
    ASSERT_TRUE(::CopyFileW(Utf8ToWide(TestProgramFolder() + "\\shell_open_recorder.exe").c_str(),
                            recorder.wstring().c_str(), FALSE));
    const ProgramShell shell = SystemShell();

    const std::filesystem::path ran = folder / "ran";
    const std::string argument = folder.u8string() + "\\caf\xC3\xA9 \xE5\x9B\xBE";
    ASSERT_TRUE(shell.runProgram("\"" + recorder.u8string() + "\" \"" + ran.u8string() + "\" \"" + argument + "\""));
    EXPECT_EQ(RecordedArgument(ran), argument);

    const std::filesystem::path opened = folder / "opened";
    const RecordedFileType type(recorder.wstring(), opened.wstring());
    const std::filesystem::path help = folder / std::filesystem::u8path("aide \xC3\xA9t\xC3\xA9 \xE5\x9B\xBE" + WideToUtf8(type.extension));
    testsupport::WriteFile(help, {'h'});
    ASSERT_TRUE(shell.openFile(frameWindow, help.u8string()));
    EXPECT_EQ(LowerCase(RecordedArgument(opened)), LowerCase(help.u8string()));
}

} // namespace
