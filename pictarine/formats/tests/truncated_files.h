// Files cut short, checked cut by cut against what their reader states: a
// cut inside the header raises the header's error, a cut inside the data the
// data's error, or, where the reader keeps what arrived, loads a picture of
// the whole file's size whose rows, in the order the file stores them, are
// the whole picture's up to where the data ended and blank after it.
#pragma once

#include "forms/bitmap.h"
#include "forms/exceptions.h"
#include "testsupport/files.h"
#include "testsupport/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace truncated_files {

// What the rows the data do not reach hold.
enum class Blank {
    Zero,   // zero bytes: colour index 0, or black
    AsMade, // as a new bitmap of the format makes them (its fill colour)
};

struct CutCase {
    const char* File;
    size_t HeaderEnd;        // cuts shorter than this raise HeaderError
    const char* HeaderError;
    const char* DataError;   // the error of a longer cut that does not load
    bool KeepsWhatArrived;   // whether a cut past the header may load
    bool BottomUp = false;   // the file stores its bottom row first
    Blank Rows = Blank::Zero;
};
inline std::ostream& operator<<(std::ostream& os, const CutCase& c) { return os << c.File; }

// The bytes of each row that hold pixels, in the order the file stores them.
inline std::vector<uint8_t> StoredRows(const TBitmap& Bmp, bool BottomUp)
{
    const size_t bytes = (size_t(Bmp.Width()) * size_t(TBitmap::BitsPerPixel(Bmp.PixelFormat())) + 7) / 8;
    std::vector<uint8_t> out;
    for (int32_t i = 0; i < Bmp.Height(); ++i) {
        const auto* row = static_cast<const uint8_t*>(Bmp.ScanLine(BottomUp ? Bmp.Height() - 1 - i : i));
        out.insert(out.end(), row, row + bytes);
    }
    return out;
}

// One blank row of Whole's format and width.
inline std::vector<uint8_t> BlankRow(const TBitmap& Whole, Blank Rows)
{
    const size_t bytes = (size_t(Whole.Width()) * size_t(TBitmap::BitsPerPixel(Whole.PixelFormat())) + 7) / 8;
    if (Rows == Blank::Zero)
        return std::vector<uint8_t>(bytes, 0);
    TBitmap made;
    made.SetPixelFormat(Whole.PixelFormat());
    made.SetSize(Whole.Width(), 1);
    const auto* row = static_cast<const uint8_t*>(made.ScanLine(0));
    return std::vector<uint8_t>(row, row + bytes);
}

// Cuts the file at every Step-th length (and on both sides of the header's
// end) and checks each cut's outcome. Load(reader, bytes) loads a reader.
template <class Reader, class LoadFn>
void ExpectCutOutcomes(const CutCase& Case, const std::vector<uint8_t>& Bytes, size_t Steps, LoadFn Load)
{
    Reader whole;
    ASSERT_NO_THROW(Load(whole, Bytes)) << Case.File;
    const std::vector<uint8_t> wholeRows = StoredRows(whole, Case.BottomUp);
    const std::vector<uint8_t> blank = BlankRow(whole, Case.Rows);
    std::vector<size_t> cuts;
    for (size_t cut = 0; cut < Bytes.size(); cut += std::max<size_t>(1, Bytes.size() / Steps))
        cuts.push_back(cut);
    for (size_t cut : {Case.HeaderEnd - 1, Case.HeaderEnd})
        if (Case.HeaderEnd > 0 && cut < Bytes.size())
            cuts.push_back(cut);
    std::sort(cuts.begin(), cuts.end());
    bool loaded = false;
    size_t reached = 0; // bytes of the stored rows the last loaded cut gave
    for (size_t cut : cuts) {
        SCOPED_TRACE(std::string(Case.File) + " cut at " + std::to_string(cut));
        Reader reader;
        try {
            Load(reader, std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + long(cut)));
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), cut < Case.HeaderEnd ? Case.HeaderError : Case.DataError);
            EXPECT_FALSE(loaded) << "a shorter cut loaded";
            continue;
        }
        loaded = true;
        ASSERT_TRUE(Case.KeepsWhatArrived && cut >= Case.HeaderEnd) << "the cut file loaded";
        ASSERT_EQ(reader.Width(), whole.Width());
        ASSERT_EQ(reader.Height(), whole.Height());
        ASSERT_EQ(reader.PixelFormat(), whole.PixelFormat());
        const std::vector<uint8_t> rows = StoredRows(reader, Case.BottomUp);
        const size_t same = size_t(std::mismatch(rows.begin(), rows.end(), wholeRows.begin()).first - rows.begin());
        EXPECT_GE(same, reached) << "less of the picture than a shorter cut gave";
        reached = same;
        size_t wrong = 0, first = 0;
        for (size_t i = same; i < rows.size(); ++i)
            if (rows[i] != blank[i % blank.size()] && wrong++ == 0)
                first = i;
        EXPECT_EQ(wrong, 0u) << "bytes that are neither the picture's nor blank, the first at row "
                             << first / blank.size() << " byte " << first % blank.size() << " of the stored order";
    }
}

// The same for an oracle file read from Path.
template <class Reader, class LoadFn>
void ExpectCutOutcomes(const CutCase& Case, const std::string& Path, size_t Steps, LoadFn Load)
{
    ExpectCutOutcomes<Reader>(Case, testsupport::ReadFile(testsupport::Utf8Path(Path)), Steps, Load);
}

} // namespace truncated_files
