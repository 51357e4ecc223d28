// TIniFile: typed reads and writes of an INI file through the private-profile
// functions, with UTF-8 names and texts; a text outside the system's code
// page turns the file into UTF-16, which those functions keep. Integers read
// as decimal, or as hexadecimal when the text is longer than 2 characters and
// starts "0x"/"0X"; anything else gives the default. Booleans are integers,
// written "1" or "0". A failed write raises EIniFileException "Unable to
// write to <file>".
#pragma once

#include "forms/exceptions.h"
#include "forms/ini_text.h"

#include <cstdint>
#include <string>

class EIniFileException : public Exception { using Exception::Exception; };

class TIniFile {
public:
    explicit TIniFile(std::string FileName) : FFileName(std::move(FileName)) {}
    const std::string& FileName() const { return FFileName; }

    std::string ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) const;
    int32_t ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default) const;
    bool ReadBool(const std::string& Section, const std::string& Ident, bool Default) const;
    void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value);
    void WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value);
    void WriteBool(const std::string& Section, const std::string& Ident, bool Value);

private:
    std::string FFileName;
};
