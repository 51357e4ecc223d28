// Helpers for reading built files in the core tests.
#pragma once

#include "exif_builder.h"
#include "tagloom/exif_reader.h"

#include <string>

namespace tagloom_test {

inline int Read(const Bytes& file, tagloom::ExifData& data)
{
    tagloom::MemorySource source(file);
    tagloom::BuiltinStrings strings;
    return tagloom::ReadExif(source, strings, data);
}

// The main text of slot s (1..89), or "<absent>".
inline std::string Slot(const tagloom::ExifData& data, int s)
{
    const auto& v = data.mainValues[s - 1];
    return v ? *v : std::string("<absent>");
}

inline const char* OrderName(bool intel) { return intel ? "II" : "MM"; }

} // namespace tagloom_test
