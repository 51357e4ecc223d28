// Helpers of the tests of the older formats' readers: the oracle folder that
// make_reader_oracles.sh filled, loading from bytes, and the comparison of a
// bitmap with ImageMagick's decode.
#pragma once

#include "reader_test_support.h"

#include "forms/bitmap.h"
#include "forms/streams.h"

#include <cstdint>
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

// Pixels of Bmp that differ from the PNM/PAM at Path by more than Tolerance
// in a colour channel (and in alpha when WithAlpha: the bitmap is 32 bits);
// the first few are reported as test failures.
int64_t CompareWithOracle(const TBitmap& Bmp, const std::string& Path, int Tolerance, bool WithAlpha = false);

// Little- and big-endian byte writers for hand-made files.
void Put16LE(std::vector<uint8_t>& B, uint16_t V);
void Put16BE(std::vector<uint8_t>& B, uint16_t V);
void Put32BE(std::vector<uint8_t>& B, uint32_t V);

} // namespace old_readers
