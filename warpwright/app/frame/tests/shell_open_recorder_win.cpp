// Stands in for the program the shell opens a movie with, so that a test sees
// what Warpwright handed to the shell's "open" and nothing else starts. The
// test prefix associates the movie extensions with
//     shell_open_recorder.exe RECORD "%1"
// and the recorder writes RECORD, in UTF-8, one line per argument after
// RECORD, then "size N" (the size of the first one's file when it was
// opened, -1 when there is none), and exits. RECORD appears whole, by a
// rename, so a reader never sees half of it.
#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {

std::string Utf8(const wchar_t* text)
{
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1) {
        return std::string();
    }
    std::string out(static_cast<size_t>(bytes - 1), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], bytes, nullptr, nullptr);
    return out;
}

long long FileSize(const wchar_t* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path, GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return -1;
    }
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace

int main()
{
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (!argv || argc < 2) {
        return 2;
    }
    std::string text;
    for (int i = 2; i < argc; ++i) {
        text += Utf8(argv[i]) + "\n";
    }
    text += "size " + std::to_string(argc > 2 ? FileSize(argv[2]) : -1) + "\n";

    const std::wstring record = argv[1];
    const std::wstring partial = record + L".partial";
    HANDLE file = ::CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 3;
    }
    DWORD written = 0;
    const BOOL ok = ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(file);
    if (!ok || written != text.size() ||
        !::MoveFileExW(partial.c_str(), record.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        ::DeleteFileW(partial.c_str());
        return 4;
    }
    ::LocalFree(argv);
    return 0;
}
