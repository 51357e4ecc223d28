// Small runtime helpers for file names and texts, as the image code uses them.
#pragma once

#include <cstdint>
#include <string>

// Names are UTF-8.
bool FileExists(const std::string& FileName);
// A trailing separator is allowed.
bool DirectoryExists(const std::string& Directory);
// The extension with its dot ("photo.JPG" gives ".JPG"), or "" when none.
std::string ExtractFileExt(const std::string& FileName);
std::string ExtractFileName(const std::string& FileName);
std::string ExtractFilePath(const std::string& FileName); // with the trailing separator
// Replaces the extension (Extension includes its dot; "" removes it).
std::string ChangeFileExt(const std::string& FileName, const std::string& Extension);
// ASCII letters only, as the framework's plain case functions do.
std::string UpperCase(const std::string& S);
std::string LowerCase(const std::string& S);
bool SameText(const std::string& A, const std::string& B);
std::string IntToStr(int64_t Value);
// A decimal integer of 32 bits, with leading blanks and a sign allowed;
// anything else raises EConvertError "'Text' is not a valid integer value".
int32_t StrToInt(const std::string& Text);
// Value in a number format of digit placeholders and one decimal point:
// "0" always gives a digit, "#" only a significant one ("0.00" gives
// "25.40", "#.##" gives "25.4"). The last digit is rounded; a result that
// rounds to zero carries no sign. A format with other characters raises
// EConvertError.
std::string FormatFloat(const std::string& Format, double Value);

// A packed file date and time as the file search reports it: the date in the
// high 16 bits (years since 1980 in 7 bits, month in 4, day in 5), the time
// in the low 16 (hours in 5, minutes in 6, seconds / 2 in 5).
struct TDosDateTime {
    int Year = 1980;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};
TDosDateTime DecodeDosDateTime(uint32_t Packed);
