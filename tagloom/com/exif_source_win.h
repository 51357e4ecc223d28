// Opens a local file, a "file:" URL or an internet URL and runs the EXIF
// reader over it.
#pragma once

#include "exif_reader.h"

#include <string>

namespace tagloom_com {

// Returns the status code of ReadImage.
int OpenAndReadExif(const std::string& ansiPath, const tagloom::StringTable& strings, tagloom::ExifData& data);

} // namespace tagloom_com
