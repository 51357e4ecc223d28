// The program's own path and arguments outside ASCII and the system's code
// page: a probe program, copied into a folder of such a name, is started with
// such arguments through the wide API and writes what it read.
#include "testsupport/files.h"
#include "testsupport/paths.h"
#include "testsupport/scratch.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::vector<uint8_t>& Bytes)
{
    std::istringstream in(std::string(Bytes.begin(), Bytes.end()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(CommandLine, ArgumentsAndTheProgramPathArriveWhole)
{
    testsupport::TempFolder folder("command line");
    const std::filesystem::path home = folder.Path() / L"\u00C9t\u00E9 \u56FE"; // "Été 图"
    std::filesystem::create_directory(home);
    const std::filesystem::path probe = home / L"probe.exe";
    ASSERT_TRUE(CopyFileW(testsupport::Utf8Path(COMMAND_LINE_PROBE).wstring().c_str(), probe.wstring().c_str(), FALSE));
    const std::filesystem::path out = folder.Path() / L"out.txt";
    std::wstring line = L"\"" + probe.wstring() + L"\" \"" + out.wstring() +
                        L"\" \"C:\\\u00C9t\u00E9 2004\\\u56FE\u7247\" caf\u00E9 \"a b\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(probe.wstring().c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    ASSERT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    ASSERT_EQ(code, 0u);

    const std::vector<std::string> want = {
        "4",
        probe.u8string(),
        out.u8string(),
        "C:\\\xC3\x89t\xC3\xA9 2004\\\xE5\x9B\xBE\xE7\x89\x87", // "C:\Été 2004\图片"
        "caf\xC3\xA9",
        "a b",
    };
    EXPECT_EQ(Lines(testsupport::ReadFile(out)), want);
}

} // namespace
