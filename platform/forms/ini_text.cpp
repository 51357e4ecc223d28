// INI text in memory with the private-profile rules, and the integer rule.
#include "forms/ini_text.h"

#include <cctype>

namespace {

// Parses INI text into sections of lines, looks values up and edits them, and joins the lines
// again. Each line keeps its raw text beside its parsed key, so lookups compare keys while
// comments and blank lines come back from Text as they were. Section 0 holds what precedes the
// first header; every later section starts with its header as a keyless line, and both searching
// and inserting depend on that layout.
bool SameName(const std::string& A, const std::string& B)
{
    if (A.size() != B.size())
        return false;
    for (size_t i = 0; i < A.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(A[i])) != std::tolower(static_cast<unsigned char>(B[i])))
            return false;
    return true;
}

std::string Trim(const std::string& S)
{
    size_t b = 0, e = S.size();
    while (b < e && (S[b] == ' ' || S[b] == '\t'))
        ++b;
    while (e > b && (S[e - 1] == ' ' || S[e - 1] == '\t'))
        --e;
    return S.substr(b, e - b);
}

} // namespace

int32_t IniTextToInteger(const std::string& Text, int32_t Default)
{
    if (Text.empty())
        return Default;
    int64_t value = 0;
    if (Text.size() > 2 && Text[0] == '0' && (Text[1] == 'x' || Text[1] == 'X')) {
        for (size_t i = 2; i < Text.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(Text[i]);
            // Index 10 would be a ninth digit after "0x". Eight digits fill 32 bits, so
            // "0xFFFFFFFF" is accepted and becomes -1.
            if (!std::isxdigit(c) || i >= 10)
                return Default; // not a number, or more than 32 bits
            value = value * 16 + (std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
        }
        return static_cast<int32_t>(static_cast<uint32_t>(value));
    }
    size_t i = 0;
    bool negative = false;
    if (Text[0] == '-' || Text[0] == '+') {
        negative = Text[0] == '-';
        i = 1;
    }
    if (i == Text.size())
        return Default;
    for (; i < Text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(Text[i]);
        if (!std::isdigit(c))
            return Default;
        value = value * 10 + (c - '0');
        // Checked after each digit, so a long text cannot overflow the 64-bit value. One above
        // INT32_MAX passes here because "-2147483648" needs it; without the minus sign the check
        // after the loop turns it down.
        if (value > static_cast<int64_t>(INT32_MAX) + 1)
            return Default;
    }
    value = negative ? -value : value;
    if (value > INT32_MAX)
        return Default;
    return static_cast<int32_t>(value);
}

TMemIniFile::TMemIniFile(const std::string& Text)
{
    FSections.push_back({});
    size_t at = 0;
    while (at < Text.size()) {
        size_t end = Text.find('\n', at);
        if (end == std::string::npos)
            end = Text.size();
        std::string raw = Text.substr(at, end - at);
        at = end + 1;
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        const std::string line = Trim(raw);
        if (!line.empty() && line[0] == '[') {
            // The name runs to the last closing bracket, or to the line's end.
            size_t close = line.rfind(']');
            // The header goes in as the section's first line with an empty key, so Text writes it
            // back and no key lookup matches it.
            FSections.push_back({Trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1)),
                                 {{"", raw}}});
            continue;
        }
        TLine l{"", raw};
        // Without an equals sign the whole line becomes the key, and reading it gives an empty
        // string, not Default.
        if (!line.empty() && line[0] != ';')
            l.Key = Trim(line.substr(0, line.find('=')));
        FSections.back().Lines.push_back(std::move(l));
    }
}

const TMemIniFile::TSection* TMemIniFile::FindSection(const std::string& Name) const
{
    // Starts at 1 so that an empty name cannot match the lines before the first header.
    for (size_t i = 1; i < FSections.size(); ++i)
        if (SameName(FSections[i].Name, Name))
            return &FSections[i];
    return nullptr;
}

TMemIniFile::TSection* TMemIniFile::FindSection(const std::string& Name)
{
    return const_cast<TSection*>(static_cast<const TMemIniFile*>(this)->FindSection(Name));
}

std::string TMemIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                    const std::string& Default) const
{
    const TSection* s = FindSection(Section);
    if (!s)
        return Default.substr(0, kMaxValueChars);
    for (const TLine& l : s->Lines) {
        if (l.Key.empty() || !SameName(l.Key, Ident))
            continue;
        const size_t eq = l.Raw.find('=');
        std::string v = eq == std::string::npos ? std::string() : Trim(l.Raw.substr(eq + 1));
        // The length test leaves a value that is a single quote character as it is.
        if (v.size() > 1 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0])
            v = v.substr(1, v.size() - 2);
        return v.substr(0, kMaxValueChars);
    }
    return Default.substr(0, kMaxValueChars);
}

void TMemIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value)
{
    // A default-constructed object has no sections yet; slot 0 must exist first, or FindSection
    // would skip the section added below.
    if (FSections.empty())
        FSections.push_back({});
    TSection* s = FindSection(Section);
    if (!s) {
        FSections.push_back({Section, {{"", "[" + Section + "]"}}});
        s = &FSections.back();
    }
    for (TLine& l : s->Lines) {
        if (!l.Key.empty() && SameName(l.Key, Ident)) {
            // Keeps the key's existing spelling, not the caller's.
            l.Raw = l.Key + "=" + Value;
            return;
        }
    }
    // After the section's last key, before any blank lines that end it.
    size_t at = s->Lines.size();
    // Stops at 1 to stay below the header: with "[A]", "x=1" and a blank line, the new key goes in
    // at index 2, before the blank.
    while (at > 1 && Trim(s->Lines[at - 1].Raw).empty())
        --at;
    s->Lines.insert(s->Lines.begin() + static_cast<ptrdiff_t>(at), TLine{Ident, Ident + "=" + Value});
}

std::string TMemIniFile::Text() const
{
    std::string out;
    for (const TSection& s : FSections)
        for (const TLine& l : s.Lines)
            out += l.Raw + "\r\n";
    return out;
}
