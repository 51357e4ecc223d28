// What a CSwfBuffer writes to a file, chunks included, as bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "swf_buffer.h"

namespace swftest {

inline std::vector<uint8_t> FileBytes(const CSwfBuffer& buffer)
{
    FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    if (!file)
        return {};
    buffer.WriteToFile(file);
    std::rewind(file);
    std::vector<uint8_t> out;
    int c;
    while ((c = std::fgetc(file)) != EOF)
        out.push_back(static_cast<uint8_t>(c));
    std::fclose(file);
    return out;
}

}  // namespace swftest
