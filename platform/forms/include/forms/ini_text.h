// INI text in memory, read and written with the rules of the platform's
// private-profile functions: section and key names match without regard to
// case, the first of equal names wins, blanks around names and values are
// dropped, a value in matching quotes loses them, values are read up to 2047
// characters, and a write replaces a key in place or appends it to its
// section (the section to the text). The integer rule of the typed reads is
// here too, so that the portable code and the Windows INI file share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Decimal, or hexadecimal when the text is longer than 2 characters and
// starts "0x"/"0X"; anything else (and more than 32 bits) gives Default.
int32_t IniTextToInteger(const std::string& Text, int32_t Default);

class TMemIniFile {
public:
    // The longest value a read gives, as the platform's 2048-byte buffer holds.
    static constexpr size_t kMaxValueChars = 2047;

    TMemIniFile() = default;
    explicit TMemIniFile(const std::string& Text);

    // The value, or Default when the section or key is missing.
    std::string ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) const;
    void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value);
    // The whole text, lines ended by CR LF.
    std::string Text() const;

private:
    struct TLine {
        std::string Key; // empty for a line that holds no key (comments, blank lines)
        std::string Raw; // the line as it stands
    };
    struct TSection {
        std::string Name; // empty for the lines before the first section
        std::vector<TLine> Lines;
    };
    TSection* FindSection(const std::string& Name);
    const TSection* FindSection(const std::string& Name) const;
    std::vector<TSection> FSections;
};
