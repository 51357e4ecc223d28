// Maker notes: where each make keeps its directory, the entry names and the
// per-make decoders, in both byte orders of the file.
#include "exif_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tagloom_test;
using tagloom::ExifData;

namespace {

// One name/text pair, checked against makerNames and makerValues at the same index. "<empty>" in
// either field stands for an element that holds no value.
struct Expect {
    std::string name;
    std::string text;
};

// One note and what reading it must give. The note is a function, not fixed bytes, because its
// out-of-line values are addressed by offsets that depend on the file's byte order and on where
// the note lands.
struct MakeCase {
    const char* label;
    std::string make;
    std::string model;
    // The note's bytes for a file of the given byte order, at noteOffset.
    std::function<Bytes(const Writer& file, uint32_t noteOffset)> note;
    // 11 in the rows whose note is decoded, 1 in the rows where it is not.
    int status;
    std::vector<Expect> entries;
};

// Takes a std::string so that zero bytes survive, but only if the caller gives the length: a plain
// literal "Nikon\0\1\0" would stop after "Nikon".
Bytes Str(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Join(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

using R = std::vector<std::pair<uint32_t, uint32_t>>;

std::vector<MakeCase> Cases()
{
    std::vector<MakeCase> cases;
    // Fuji: little-endian whatever the file's order, offsets from the note's start.
    cases.push_back({"Fuji", "FUJIFILM", "FinePix", [](const Writer&, uint32_t) {
        // Fixed to little-endian, so the MM run proves that the reader does not use the file's
        // order for this note.
        const Writer le(true);
        Bytes note = Str("FUJIFILM");
        // The directory's offset: 8 bytes of "FUJIFILM" plus the 4 of this number make 12, the
        // same position that is passed to directory() below.
        le.u32(note, 12);
        // A tag appears twice to check both a known value and the fallback to the plain number:
        // 0x1001 gives "Normal" for 3 and "9" for 9. "FINE" with its blanks is longer than the 4
        // bytes an entry holds, so it also tests that offsets count from the note's start.
        return Join(note, le.directory({
            le.bytes(0, 7, "0130"),
            le.shorts(0x1001, {3}),
            le.shorts(0x1001, {9}),
            le.shorts(0x1002, {1024}),
            le.shorts(0x1003, {256}),
            le.shorts(0x1010, {3}),
            le.shorts(0x1031, {0x0300}),
            le.shorts(0x1032, {1}),
            le.shorts(0x1300, {1}),
            le.ascii(0x8000, "FINE    "),
        }, 12));
    }, 11, {{"Version", "1.3"}, {"Sharpness", "Normal"}, {"Sharpness", "9"}, {"White balance", "Incandescent light"},
            {"Color", "High"}, {"Flash mode", "Red-eye reduction"}, {"Picture mode", "Manual exposure"},
            {"Mulriple exposure", "Off"}, {"Blur warning", "Blur warning"}, {"0x8000", "FINE    "}}});

    for (const char* make : {"OLYMPUS OPTICAL CO.,LTD", "SANYO Electric Co.,Ltd."}) {
        // Five letters of the make and three bytes make an 8-byte header, "OLYMP" or "SANYO"
        // first. The explicit length 3 is needed because the second literal starts with a zero
        // byte.
        const std::string header = std::string(make).substr(0, 5) + std::string("\0\1\0", 3);
        // The header is captured by copy, since the function is called after this loop's variable
        // is gone.
        cases.push_back({make, make, "C3030Z", [header](const Writer& w, uint32_t at) {
            // The directory starts after the 8-byte header, but its offsets count on from the
            // note's place in the file, hence at + 8. The rationals take 8 bytes each and so
            // depend on that: 3/2 gives "1.5 X", and 0/100 gives "Not used".
            return Join(Str(header), w.directory({
                w.shorts(0x0201, {2}),
                w.shorts(0x0201, {0}),
                w.shorts(0x0202, {1}),
                w.rationals(0x0204, R{{3, 2}}),
                w.rationals(0x0204, R{{0, 100}}),
                w.ascii(0x0207, "SX351"),
                w.shorts(0x0300, {5}),
            }, at + 8));
        }, 11, {{"JPEG quality", "High"}, {"JPEG quality", "0"}, {"Macro", "On"}, {"Digital zoom ratio", "1.5 X"},
                {"Digital zoom ratio", "Not used"}, {"Software release", "SX351"}, {"0x0300", "5"}}});
    }

    // This header selects other tag meanings than the Nikon notes below: the sensitivity is tag 6
    // here and tag 2 there. A zoom of 200/100 gives "2 X", and 0/100 means unused.
    cases.push_back({"Nikon E series", "NIKON", "E950", [](const Writer& w, uint32_t at) {
        return Join(Str(std::string("Nikon\0\1\0", 8)), w.directory({
            w.shorts(3, {5}),
            w.shorts(4, {2}),
            w.shorts(6, {1}),
            w.shorts(6, {2}),
            w.shorts(7, {6}),
            w.rationals(10, R{{0, 100}}),
            w.rationals(10, R{{200, 100}}),
            w.shorts(11, {1}),
        }, at + 8));
    }, 11, {{"Quality", "SXGA Normal"}, {"Color mode", "Monochrome"}, {"CCD Sensitivity", "1"},
            {"CCD Sensitivity", "ISO 160"}, {"White balance", "SpeedLight"}, {"Digital zoom", "Not used"},
            {"Digital zoom", "2 X"}, {"Fisheye used", "Used"}}});

    cases.push_back({"Nikon without header", "NIKON CORPORATION", "E5000", [](const Writer& w, uint32_t at) {
        // No header, so the directory begins at the note's first byte. Of the two shorts in tag 2
        // the second is the ISO number. The bytes 0, 7 in tag 0x88 must give 1792 (7 * 256) in
        // both file orders, so they are not read in the file's order. Here an unused zoom is 1/1,
        // not 0/100.
        return w.directory({
            w.bytes(1, 7, std::string("\0\2\1\0", 4)),
            w.shorts(2, {0, 200}),
            w.shorts(2, {0, 1600}),
            w.bytes(0x88, 7, std::string("\0\1\0\0", 4)),
            w.bytes(0x88, 7, std::string("\0\7\0\0", 4)),
            w.rationals(0x86, R{{1, 1}}),
            w.rationals(0x86, R{{3, 2}}),
            w.ascii(0x95, "OFF"),
        }, at);
    }, 11, {{"Version", "2.1"}, {"ISO Setting", "200"}, {"ISO Setting", "1600"}, {"Auto focus position", "Top"},
            {"Auto focus position", "1792"}, {"Digital zoom", "Not used"}, {"Digital zoom", "1.5 X"},
            {"Noise reduction", "OFF"}}});

    // Newer notes carry their own TIFF header; its offsets count from there.
    cases.push_back({"Nikon with its own header", "NIKON CORPORATION", "NIKON D70", [](const Writer&, uint32_t) {
        const Writer mm(false);
        // Ten bytes of Nikon header, then an 8-byte big-endian TIFF header whose last field, 8,
        // places the directory right behind it. The 8 passed to directory() therefore counts from
        // "MM", not from the note's start.
        Bytes note = Str(std::string("Nikon\0\2\x10\0\0MM\0\x2A\0\0\0\x08", 18));
        return Join(note, mm.directory({
            mm.bytes(1, 7, "0210"),
            mm.shorts(2, {0, 400}),
            mm.ascii(0x95, "NORMAL"),
        }, 8));
    }, 11, {{"Version", "2.1"}, {"ISO Setting", "400"}, {"Noise reduction", "NORMAL"}}});

    cases.push_back({"Casio", "CASIO", "QV-3000EX", [](const Writer& w, uint32_t at) {
        // The zoom is a LONG: 0x10000 means unused and 0x10001 gives "2X". Tags 5 and 0x19 share
        // the name "Flash intensity", so the result is a list in entry order and not a map by
        // name.
        return w.directory({
            w.shorts(1, {2}),
            w.shorts(2, {0}),
            w.shorts(3, {3}),
            w.shorts(5, {13}),
            w.shorts(5, {11}),
            w.shorts(5, {15}),
            w.shorts(7, {129}),
            w.longs(10, {0x10000}),
            w.longs(10, {0x10001}),
            w.shorts(11, {16}),
            w.shorts(12, {2}),
            w.shorts(0x17, {3}),
            w.shorts(0x18, {14}),
            w.shorts(0x19, {1}),
        }, at);
    }, 11, {{"Recording mode", "Panorama"}, {"Quality", "0"}, {"Focusing mode", "Auto focus"},
            {"Flash intensity", "Normal"}, {"Flash intensity", "Weak"}, {"Flash intensity", "Strong"},
            {"White balance", "Manual"}, {"Digital zoom", "Not used"}, {"Digital zoom", "2X"},
            {"Sharpness", "Normal"}, {"Contrast", "High"}, {"Filter", "Sepia"}, {"Focus area", "middel right"},
            {"Flash intensity", "Normal"}}});

    cases.push_back({"Canon", "Canon", "Canon EOS", [](const Writer& w, uint32_t at) {
        // A tag without a name is shown as four hex digits, and several values are joined by
        // commas: 1, 2, 3 under tag 1 gives "0x0001" and "1,2,3".
        return w.directory({
            w.shorts(1, {1, 2, 3}),
            w.longs(0x83, {7}),
            w.shorts(0x0E00, {1}),
        }, at);
    }, 11, {{"0x0001", "1,2,3"}, {"Average", "7"}, {"PrintIM IFD", "1"}}});

    cases.push_back({"Sony", "SONY", "DSC-F828", [](const Writer& w, uint32_t at) {
        // "SONY DSC " is 9 characters and three zero bytes follow, so the directory starts 12
        // bytes into the note.
        return Join(Str(std::string("SONY DSC \0\0\0", 12)), w.directory({w.shorts(0x2000, {4})}, at + 12));
    }, 11, {{"0x2000", "4"}}});

    // A make outside the table: no note is read and the arrays stay as the
    // Exif sub-directory left them.
    cases.push_back({"unknown make", "PENTAX", "K10D", [](const Writer& w, uint32_t at) {
        // The note is a well-formed directory, so only the make can be the reason that it is not
        // read.
        return w.directory({w.shorts(1, {1})}, at);
    }, 1, {{"<empty>", "<empty>"}, {"<empty>", "<empty>"}}});

    // An entry count of "Ni" (20073) read as a directory fails, and the
    // status says no note was decoded.
    cases.push_back({"Casio note that is not a directory", "CASIO", "QV", [](const Writer&, uint32_t) {
        // Read little-endian, the same two bytes count 26958 entries. At 12 bytes an entry either
        // count runs far past these ten bytes.
        return Str(std::string("Ni\x4E\x69kon\0\1\0", 10));
    }, 1, {{"<empty>", "<empty>"}, {"<empty>", "<empty>"}}});
    return cases;
}

// The parameter is the file's byte order: true for little-endian (II), false for big-endian (MM).
class MakerNotes : public ::testing::TestWithParam<bool> {};

TEST_P(MakerNotes, EachMakeIsLocatedNamedAndDecoded)
{
    const bool intel = GetParam();
    for (const MakeCase& c : Cases()) {
        SCOPED_TRACE(std::string(c.label) + " " + OrderName(intel));
        ExifBuilder b(intel);
        b.add(ExifBuilder::IFD0, b.w.ascii(0x010F, c.make));
        b.add(ExifBuilder::IFD0, b.w.ascii(0x0110, c.model));
        // Gives the Exif sub-directory an entry of its own besides the note.
        b.add(ExifBuilder::EXIF, b.w.shorts(0x8827, {100}));
        const Writer file = b.w;
        auto note = c.note;
        // The builder passes in the note's offset. The writer and the note function are captured
        // by copy, so the callback does not depend on b or c.
        b.makerNote([file, note](uint32_t at) { return note(file, at); });
        ExifData data;
        ASSERT_EQ(Read(JpegWithExif(b.tiff()), data), c.status);
        EXPECT_EQ(Slot(data, 7), c.make);
        // Must hold before the loop, which indexes both arrays up to the expected count. A failed
        // ASSERT leaves the whole test, so the makes after it are not run.
        ASSERT_EQ(data.makerCount, static_cast<int>(c.entries.size()));
        for (size_t i = 0; i < c.entries.size(); ++i) {
            SCOPED_TRACE("element " + std::to_string(i + 1));
            EXPECT_EQ(data.makerNames[i].value_or("<empty>"), c.entries[i].name);
            EXPECT_EQ(data.makerValues[i].value_or("<empty>"), c.entries[i].text);
        }
    }
}

// Covers each TEST_P of this fixture, including the one below, and ends the test names in II or
// MM.
INSTANTIATE_TEST_SUITE_P(BothByteOrders, MakerNotes, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return OrderName(info.param); });

// A note whose directory fails after some entries were read leaves the
// arrays of the directory read before it (here IFD1), not a half-read note,
// and the status says that no note was decoded.
TEST_P(MakerNotes, ANoteThatFailsHalfWayLeavesThePreviousArrays)
{
    ExifBuilder b(GetParam());
    b.add(ExifBuilder::IFD0, b.w.ascii(0x010F, "CASIO"));
    b.add(ExifBuilder::IFD1, b.w.longs(0x0201, {4000}));
    b.add(ExifBuilder::IFD1, b.w.longs(0x0202, {1234}));
    const Writer w = b.w;
    b.makerNote([w](uint32_t at) {
        // The second entry breaks the note: three LONGs need 12 bytes, more than an entry holds,
        // so its value is taken as an offset. The entry before it is good, which makes the failure
        // come half way.
        return w.directory({
            w.shorts(1, {2}),        // read and decoded ("Recording mode" "Panorama")
            w.raw(2, 4, 3, 0xFFFFFF00), // three LONGs at an offset far past the segment
            w.shorts(3, {3}),
        }, at);
    });
    ExifData data;
    ASSERT_EQ(Read(JpegWithExif(b.tiff()), data), 101);
    ASSERT_EQ(data.makerCount, 2);
    // The vector must have IFD1's size as well, not that of the three-entry note.
    ASSERT_EQ(data.makerNames.size(), 2u);
    EXPECT_EQ(data.makerNames[0].value_or("<empty>"), "0x0201");
    EXPECT_EQ(data.makerValues[0].value_or("<empty>"), "4000");
    EXPECT_EQ(data.makerNames[1].value_or("<empty>"), "0x0202");
    EXPECT_EQ(data.makerValues[1].value_or("<empty>"), "1234");
}

TEST(MakerNoteMake, IsNotCarriedOverToTheNextFile)
{
    ExifBuilder nikon;
    nikon.add(ExifBuilder::IFD0, nikon.w.ascii(0x010F, "NIKON"));
    const Writer w = nikon.w;
    // One note for both files. It has no header, so nothing in its bytes names the make.
    auto note = [w](uint32_t at) { return w.directory({w.shorts(2, {0, 200})}, at); };
    nikon.makerNote(note);
    ExifBuilder noMake;
    // Any entry but 0x010F will do: IFD0 has content but no make.
    noMake.add(ExifBuilder::IFD0, noMake.w.shorts(0x0112, {1}));
    noMake.makerNote(note);

    // Shared by both reads on purpose: a make left over from the first file would get the second
    // file's note decoded and give 11. The first read also proves that the note is decodable when
    // the make is known.
    ExifData data;
    ASSERT_EQ(Read(JpegWithExif(nikon.tiff()), data), 11);
    EXPECT_EQ(Read(JpegWithExif(noMake.tiff()), data), 1);
    EXPECT_EQ(Slot(data, 7), "<absent>");
}

} // namespace
