// Small runtime helpers for file names and texts, as the image code uses them.
#pragma once

#include <cstdint>
#include <string>

bool FileExists(const std::string& FileName);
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
