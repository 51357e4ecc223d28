// Which file a name opens, and names in the code page.
#include "testsupport/file_identity_win.h"

#include "utf8names/utf8_names.h"

#include <windows.h>

namespace testsupport {

namespace {

// Takes ownership of the handle: it is closed here whether or not the query succeeds, so callers
// pass a fresh CreateFile result straight in. Volume serial and both index halves joined by
// colons, such as "7:0:42", are the same for two names that open one file. A failed open and a
// failed query both give an empty string.
std::string IdentityOf(HANDLE file)
{
    if (file == INVALID_HANDLE_VALUE)
        return "";
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL ok = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    return ok ? std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(info.nFileIndexHigh) + ":" +
            std::to_string(info.nFileIndexLow)
              : "";
}

} // namespace

std::string FileIdentity(const std::string& utf8)
{
    return IdentityOf(
        CreateFileW(Utf8ToWide(utf8).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
}

std::string CodePageFileIdentity(const std::string& name)
{
    return IdentityOf(CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
}

// Converts with best-fit substitutes turned off, so a character the code page lacks sets the lossy
// flag instead of quietly becoming a lookalike. In that case the result is empty.
std::string ExactlyInCodePage(const std::string& utf8)
{
    const std::wstring wide = Utf8ToWide(utf8);
    BOOL lossy = FALSE;
    // Room for four bytes per UTF-16 unit; the call returns the length really written, and the
    // string is cut to that.
    std::string out(wide.size() * 4, '\0');
    out.resize(static_cast<size_t>(WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(),
                                                       static_cast<int>(wide.size()), &out[0],
                                                       static_cast<int>(out.size()), nullptr, &lossy)));
    return lossy ? "" : out;
}

} // namespace testsupport
