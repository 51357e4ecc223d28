// Helpers of the tests of the older formats' readers: the oracle folder that
// make_reader_oracles.sh filled, loading from bytes (and failing with a text),
// the cases of oracle files, and the comparison of a bitmap with
// ImageMagick's decode.
#pragma once

#include "reader_test_support.h"

#include "forms/bitmap.h"
#include "forms/exceptions.h"
#include "forms/streams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace old_readers {

std::string Oracle(const std::string& Name);

// Loads Reader from a memory stream holding Bytes.
template <class Reader> void LoadBytes(Reader& R, const std::vector<uint8_t>& Bytes)
{
    TMemoryStream s;
    if (!Bytes.empty())
        s.WriteBuffer(Bytes.data(), int64_t(Bytes.size()));
    s.SetPosition(0);
    R.LoadFromStream(s);
}

// Loads R from Bytes and expects the load to fail with Message.
template <class Reader> void ExpectLoadError(Reader& R, const std::vector<uint8_t>& Bytes, const std::string& Message)
{
    try {
        LoadBytes(R, Bytes);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), Message);
    }
}

// An oracle file, the pixel format its reader must give, and how far its
// pixels may differ from ImageMagick's decode; printed and named by the file.
struct FileCase {
    const char* File;
    TPixelFormat Format;
    int Tolerance;
};
inline std::ostream& operator<<(std::ostream& os, const FileCase& c) { return os << c.File; }
inline std::string FileCaseName(const ::testing::TestParamInfo<FileCase>& i)
{
    const std::string n = i.param.File;
    return n.substr(0, n.find('.'));
}

// Pixels of Bmp that differ from the PNM/PAM at Path by more than Tolerance
// in a colour channel (and in alpha when WithAlpha: the bitmap is 32 bits);
// the first few are reported as test failures.
int64_t CompareWithOracle(const TBitmap& Bmp, const std::string& Path, int Tolerance, bool WithAlpha = false);

// Little- and big-endian byte writers for hand-made files.
void Put16LE(std::vector<uint8_t>& B, uint16_t V);
void Put16BE(std::vector<uint8_t>& B, uint16_t V);
void Put32BE(std::vector<uint8_t>& B, uint32_t V);

} // namespace old_readers
