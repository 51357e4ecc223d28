// The JPEG copies that keep an e-mail small: every picture but a ".jpg" file
// is loaded at its full size (an animation's first frame) and written as a
// JPEG into the temporary folder, under a name no other file of the message
// takes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Whether FileName goes out as a JPEG copy: every extension but ".jpg",
// compared without case (".jpeg" files are copied too).
bool NeedsMailConversion(const std::string& FileName);

// TempDir (with its trailing separator) and FileName's name with ".jpg"; when
// that path is one of Taken (compared without case), " (2)", " (3)", ...
// before ".jpg" until it is none of them.
std::string MailTempName(const std::string& TempDir, const std::string& FileName,
                         const std::vector<std::string>& Taken);

// Loads Source at its full size and writes it to Dest as a JPEG of Quality
// (1 to 100). Raises Exception naming Source when it cannot be loaded, and
// the writer's error when Dest cannot be written.
void ConvertForMail(const std::string& Source, const std::string& Dest, int32_t Quality);

// Files with every file that needs it replaced by its JPEG copy in TempDir,
// in their order; the copies' names are apart from each other and from the
// files kept. Raises at the first file that cannot be converted.
std::vector<std::string> ConvertMailFiles(const std::vector<std::string>& Files, const std::string& TempDir,
                                          int32_t Quality);
