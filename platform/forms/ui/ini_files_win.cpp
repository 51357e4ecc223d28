// INI files over GetPrivateProfileStringW and WritePrivateProfileStringW, with
// UTF-8 texts. The profile functions keep a file in the system's code page
// unless it starts with a UTF-16 byte-order mark; a text that code page cannot
// hold first turns the file into UTF-16, so that nothing written is lost.
#include "forms/ini_files.h"

#include "filereplace/file_replace.h"
#include "utf8names/utf8_names.h"

#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

constexpr DWORD kValueBufferChars = 2048; // 2047 characters and the terminator
const unsigned char kUtf16Mark[] = {0xFF, 0xFE};

// Whether the system's code page holds the text as it is.
bool FitsCodePage(const std::wstring& Text)
{
    if (Text.empty() || GetACP() == CP_UTF8)
        return true;
    BOOL lossy = FALSE;
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, Text.data(), static_cast<int>(Text.size()),
                                      nullptr, 0, nullptr, &lossy);
    return n > 0 && !lossy;
}

std::vector<unsigned char> ReadAll(const std::string& Name, bool& Exists)
{
    std::vector<unsigned char> bytes;
    std::FILE* f = OpenUtf8File(Name, "rb");
    Exists = f != nullptr;
    if (!f)
        return bytes;
    unsigned char chunk[4096];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    return bytes;
}

// Rewrites a file in the system's code page as UTF-16 with its mark, beside
// it first and then in its place. False when it could not be done.
bool MakeUtf16(const std::string& Name)
{
    bool exists = false;
    const std::vector<unsigned char> bytes = ReadAll(Name, exists);
    if (exists && bytes.size() >= 2 && bytes[0] == kUtf16Mark[0] && bytes[1] == kUtf16Mark[1])
        return true;
    std::wstring text;
    if (!bytes.empty()) {
        const char* data = reinterpret_cast<const char*>(bytes.data());
        const int n = MultiByteToWideChar(CP_ACP, 0, data, static_cast<int>(bytes.size()), nullptr, 0);
        text.resize(static_cast<size_t>(n > 0 ? n : 0));
        if (n > 0)
            MultiByteToWideChar(CP_ACP, 0, data, static_cast<int>(bytes.size()), &text[0], n);
    }
    const SaveTarget<char> target = ResolveSaveTarget(Name.c_str());
    const std::string temp = target.inPlace ? target.path : target.path + ".saving";
    std::FILE* f = OpenUtf8File(temp, "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(kUtf16Mark, 1, sizeof kUtf16Mark, f) == sizeof kUtf16Mark;
    for (wchar_t c : text) {
        const unsigned char pair[2] = {static_cast<unsigned char>(c & 0xFF), static_cast<unsigned char>(c >> 8)};
        ok = ok && std::fwrite(pair, 1, 2, f) == 2;
    }
    ok = std::fclose(f) == 0 && ok;
    if (!target.inPlace) {
        ok = ok && ReplaceWithFinished(temp.c_str(), target.path.c_str());
        if (!ok)
            RemoveUtf8File(temp);
    }
    return ok;
}

} // namespace

std::string TIniFile::ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) const
{
    wchar_t buffer[kValueBufferChars];
    const DWORD n = GetPrivateProfileStringW(Utf8ToWide(Section).c_str(), Utf8ToWide(Ident).c_str(),
                                             Utf8ToWide(Default).c_str(), buffer, kValueBufferChars,
                                             Utf8ToWide(FFileName).c_str());
    return WideToUtf8(std::wstring(buffer, n));
}

int32_t TIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default) const
{
    return IniTextToInteger(ReadString(Section, Ident, ""), Default);
}

bool TIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) const
{
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value)
{
    const std::wstring section = Utf8ToWide(Section), ident = Utf8ToWide(Ident), value = Utf8ToWide(Value);
    const bool fits = FitsCodePage(section) && FitsCodePage(ident) && FitsCodePage(value);
    if ((!fits && !MakeUtf16(FFileName))
        || !WritePrivateProfileStringW(section.c_str(), ident.c_str(), value.c_str(), Utf8ToWide(FFileName).c_str()))
        throw EIniFileException("Unable to write to " + FFileName);
}

void TIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value)
{
    WriteString(Section, Ident, std::to_string(Value));
}

void TIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value)
{
    WriteString(Section, Ident, Value ? "1" : "0");
}
