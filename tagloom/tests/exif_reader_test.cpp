// The reading run over built files: status codes, value formats in both byte
// orders, the main table's rules and hostile directories.
#include "exif_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tagloom_test;
using tagloom::ExifData;

namespace {

// Slots used below (string 1000 + slot names them).
constexpr int kSlotImageWidth = 1, kSlotDescription = 6, kSlotMake = 7, kSlotResolutionUnit = 17;
// Both table-driven tests decide by slot number where an entry goes: 33 and above into the Exif
// sub-directory, lower ones into IFD0. Exposure time, 33, is the smallest slot on the Exif side
// and white point, 22, the largest used on the IFD0 side, so a new constant has to fit that split.
constexpr int kSlotWhitePoint = 22, kSlotExposureTime = 33, kSlotFNumber = 34, kSlotExposureProgram = 35;
constexpr int kSlotIso = 37, kSlotExifVersion = 39, kSlotComponents = 42, kSlotShutter = 44;
constexpr int kSlotAperture = 45, kSlotBrightness = 46, kSlotExposureBias = 47, kSlotMaxAperture = 48;
constexpr int kSlotLightSource = 51, kSlotFlash = 52, kSlotFocalLength = 53, kSlotSubjectArea = 54;
constexpr int kSlotFlashpix = 60, kSlotColorSpace = 61, kSlotPixelX = 62, kSlotSensing = 73;
constexpr int kSlotFileSource = 74, kSlotSceneType = 75, kSlotFocal35 = 81, kSlotContrast = 84;

// One input file with the status it must give. A negative status also promises that no main value
// was stored, which the loop checks.
struct StatusCase {
    const char* label;
    Bytes file;
    int status;
};

// The explicit length 14 is needed because the payload contains zero bytes. Built from the bare
// literal, the string would end after the four letters.
Bytes Jfif() { return Segment(0xE0, std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14)); }

// Joins the parts in the order given. An empty part adds nothing, so optional pieces can be passed
// as they are.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Pins the status numbers: -2 for a foreign signature, -5 when the data ends too soon or IFD0
// cannot be reached, -1 when no usable EXIF block is found, 1 for a main directory that was read.
// A thumbnail directory adds 100, hence 101.
TEST(ExifReadStatus, CodesForEachWayOfFailingAndSucceeding)
{
    const Bytes soi = {0xFF, 0xD8};
    const Bytes eoi = {0xFF, 0xD9};
    ExifBuilder plain;
    plain.add(ExifBuilder::IFD0, plain.w.shorts(0x0112, {1}));
    // This is a copy, so the IFD1 added to it leaves the plain builder alone, and the TIFF block
    // taken from that one below still has IFD0 only.
    ExifBuilder withThumb = plain;
    withThumb.withIfd1().add(ExifBuilder::IFD1, plain.w.shorts(0x0103, {6}));
    const Bytes tiff = plain.tiff();
    Bytes noNextOffset = tiff; // IFD0 ends the data: no room for the IFD1 offset
    // The offset is the last four bytes of the block. The case built from this expects 1, so a
    // missing offset counts as having no IFD1 and not as an error.
    noNextOffset.resize(noNextOffset.size() - 4);
    Bytes badOrder = tiff;
    badOrder[0] = badOrder[1] = 'X';
    Bytes farIfd0 = tiff;
    // Byte 4 is the low byte of the little-endian IFD0 offset. It changes from 8 to 240, beyond
    // the end of this one-entry block, and the read must end with -5.
    farIfd0[4] = 0xF0; // IFD0 offset past the segment

    // A JPEG segment length counts its own two bytes, so 0 and 1 are impossible and must not make
    // the scan step backwards or stand still. 0x8000 is the first length that turns negative in a
    // signed 16-bit variable; it points past the end here and gives -1. The cases with segments
    // before the EXIF one check that the scan passes over them, including an APP1 segment that
    // holds XMP instead.
    const std::vector<StatusCase> cases = {
        {"empty file", {}, -5},
        {"one byte", {0xFF}, -5},
        {"PNG signature", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, -2},
        {"SOI only", soi, -5},
        {"no APP1 before the image data", Concat({soi, Jfif(), Segment(0xDB, std::string(67, '\1')), Segment(0xDA, "xx"), eoi}), -1},
        {"only an XMP APP1", Concat({soi, Segment(0xE1, "http://ns.adobe.com/xap/1.0/\0<x/>"), eoi}), -1},
        {"XMP APP1 before the EXIF one", JpegWithExif(tiff, Segment(0xE1, "http://ns.adobe.com/xap/1.0/\0<x/>")), 1},
        {"segment length 0", Concat({soi, {0xFF, 0xE0, 0x00, 0x00}, Jfif()}), -1},
        {"segment length 1", Concat({soi, {0xFF, 0xE0, 0x00, 0x01}, Jfif()}), -1},
        {"segment length 0x8000 past the end", Concat({soi, {0xFF, 0xE0, 0x80, 0x00, 1, 2, 3}}), -1},
        {"segment that is not a marker", Concat({soi, {0x12, 0x34, 0x00, 0x10}}), -1},
        {"byte order neither II nor MM", JpegWithExif(badOrder), -1},
        {"TIFF header cut short", JpegWithExif({'I', 'I', 42, 0}), -5},
        {"IFD0 outside the segment", JpegWithExif(farIfd0), -5},
        {"IFD0 without the next-directory offset", JpegWithExif(noNextOffset), 1},
        {"IFD0 only", JpegWithExif(tiff), 1},
        {"IFD0 after other segments", JpegWithExif(tiff, Concat({Jfif(), Segment(0xE2, "ICC_PROFILE")})), 1},
        {"IFD0 and IFD1", JpegWithExif(withThumb.tiff()), 101},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh result for each case, so a text left by an earlier successful read cannot upset
        // the check for empty values.
        ExifData data;
        EXPECT_EQ(Read(c.file, data), c.status);
        if (c.status < 0) {
            for (const auto& v : data.mainValues)
                EXPECT_FALSE(v.has_value());
        }
    }
}

// A file that ends inside the EXIF segment still counts as read once IFD0 is complete. The segment
// header promises more bytes than the file has, so the reader must work with what it got.
TEST(ExifReadStatus, TruncatedInsideTheSegmentKeepsWhatWasRead)
{
    ExifBuilder b;
    // Eight letters and the closing zero take nine bytes, more than the four an entry can hold, so
    // this text is stored out of line and must be found ahead of the cut.
    b.add(ExifBuilder::IFD0, b.w.ascii(0x010F, "Cutshort"));
    b.add(ExifBuilder::EXIF, b.w.shorts(0x8827, {400}));
    Bytes file = JpegWithExif(b.tiff());
    // A directory entry takes 12 bytes. Even if four of the ten bytes dropped are a next-directory
    // offset, the other six belong to the ISO entry, which is then incomplete and must stay
    // absent.
    file.resize(file.size() - 2 - 10); // drop EOI and the end of the Exif sub-directory
    ExifData data;
    EXPECT_EQ(Read(file, data), 1);
    EXPECT_EQ(Slot(data, kSlotMake), "Cutshort");
    EXPECT_EQ(Slot(data, kSlotIso), "<absent>");
}

// The entry is a function because its bytes depend on the byte order, which is known only when the
// test body has built its writer. The slot says both where to look for the text and which
// directory gets the entry.
struct FormatCase {
    const char* label;
    std::function<TestEntry(const Writer&)> entry;
    int slot;
    std::string text;
};

// The parameter is true for Intel (little-endian) order and false for big-endian. It is handed to
// the builder, whose writer then encodes the entries.
class ValueFormats : public ::testing::TestWithParam<bool> {};

// Every value format, read from IFD0 or the Exif sub-directory, gives the
// same text in both byte orders.
TEST_P(ValueFormats, TextOfEachTypeAndCount)
{
    // The text limit shows in pairs of cases: 126 letters plus the closing zero make 127 and are
    // read, while 128 gives the placeholder. The placeholder prints the entry's count as a signed
    // number, not a size in bytes: 19 SHORTs take 38 bytes but show 19, and 0xFFFFFFFF shows -1.
    // The rational count 178956971 times 24 is 4294967304, just 8 above 2^32, so a size computed
    // that way in 32 bits would look tiny and pass a limit check.
    const std::vector<FormatCase> cases = {
        {"ASCII of 127 characters is read whole", [](const Writer& w) { return w.ascii(0x010E, std::string(126, 'a')); },
         kSlotDescription, std::string(126, 'a')},
        {"ASCII of 128 characters shows count and offset", [](const Writer& w) { return w.raw(0x010E, 2, 128, 1234); },
         kSlotDescription, "(128 Bytes, Offset:1234)"},
        {"ASCII inline", [](const Writer& w) { return w.ascii(0x010F, "Abc"); }, kSlotMake, "Abc"},
        {"count 0", [](const Writer& w) { return w.raw(0x010E, 2, 0, 0); }, kSlotDescription, "(0 Bytes, Offset:0)"},
        {"SHORT", [](const Writer& w) { return w.shorts(0x0100, {640}); }, kSlotImageWidth, "640"},
        {"LONG", [](const Writer& w) { return w.longs(0x0100, {4294967295u}); }, kSlotImageWidth, "4294967295"},
        {"SLONG", [](const Writer& w) { return w.longs(0x0100, {static_cast<uint32_t>(-5)}, 9); }, kSlotImageWidth, "-5"},
        {"SSHORT", [](const Writer& w) { return w.shorts(0x0100, {static_cast<uint16_t>(-7)}, 8); }, kSlotImageWidth, "-7"},
        {"two SHORTs print the second first", [](const Writer& w) { return w.shorts(0x9214, {2, 1}); }, kSlotSubjectArea, "1,2"},
        {"three SHORTs out of line", [](const Writer& w) { return w.shorts(0x9214, {10, 20, 30}); }, kSlotSubjectArea, "10,20,30"},
        {"four SSHORTs out of line", [](const Writer& w) { return w.shorts(0x9214, {1, 65535, 3, 4}, 8); }, kSlotSubjectArea, "1,-1,3,4"},
        {"18 SHORTs fit the text", [](const Writer& w) { return w.shorts(0x9214, std::vector<uint16_t>(18, 9)); }, kSlotSubjectArea,
         "9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9"},
        {"19 SHORTs do not", [](const Writer& w) { return w.raw(0x9214, 3, 19, 77); }, kSlotSubjectArea, "(19 Bytes, Offset:77)"},
        {"single rational 28/10", [](const Writer& w) { return w.rationals(0x829D, {{28, 10}}); }, kSlotFNumber, "2.8"},
        {"single rational 2/1", [](const Writer& w) { return w.rationals(0x920A, {{2, 1}}); }, kSlotFocalLength, "2"},
        {"single rational 10/1 keeps its zero", [](const Writer& w) { return w.rationals(0x920A, {{10, 1}}); }, kSlotFocalLength, "10"},
        {"zero numerator", [](const Writer& w) { return w.rationals(0x920A, {{0, 5}}); }, kSlotFocalLength, "0"},
        {"zero denominator", [](const Writer& w) { return w.rationals(0x920A, {{5, 0}}); }, kSlotFocalLength, "0"},
        {"SRATIONAL", [](const Writer& w) { return w.rationals(0x9204, {{static_cast<uint32_t>(-1), 3}}, 10); },
         kSlotExposureBias, "-0.333333"},
        {"several rationals", [](const Writer& w) { return w.rationals(0x013E, {{313, 1000}, {329, 1000}}); },
         kSlotWhitePoint, "313/1000,329/1000"},
        {"several SRATIONALs", [](const Writer& w) { return w.rationals(0x9203, {{static_cast<uint32_t>(-3), 2}, {1, 2}}, 10); },
         kSlotBrightness, "-3/2,1/2"},
        {"RATIONAL count that wraps 32 bits", [](const Writer& w) { return w.raw(0x920A, 5, 178956971, 8); },
         kSlotFocalLength, "(178956971 Bytes, Offset:8)"},
        {"BYTE count 0xFFFFFFFF", [](const Writer& w) { return w.raw(0x010E, 1, 0xFFFFFFFF, 8); },
         kSlotDescription, "(-1 Bytes, Offset:8)"},
        {"FLOAT is skipped", [](const Writer& w) { return w.raw(0x0100, 11, 1, 0x3F800000); }, kSlotImageWidth, "<absent>"},
        {"type 0 is skipped", [](const Writer& w) { return w.raw(0x0100, 0, 1, 1); }, kSlotImageWidth, "<absent>"},
        {"unknown tags are dropped", [](const Writer& w) { return w.shorts(0x0107, {1}); }, kSlotImageWidth, "<absent>"},
    };
    const bool intel = GetParam();
    // Single rationals become decimals without trailing zeros, yet 10/1 must stay 10 and not
    // shrink to 1. A zero denominator gives 0 instead of a division. Several rationals stay
    // fractions, separated by commas. Two SHORTs share the entry's four-byte field and come out
    // swapped, so {2, 1} gives 1,2, while three or more keep their stored order.
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + OrderName(intel));
        ExifBuilder b(intel);
        // 33 is the first slot whose entry is placed in the Exif sub-directory here. The expected
        // status is 1 for either directory.
        const bool exifDir = c.slot >= 33;
        b.add(exifDir ? ExifBuilder::EXIF : ExifBuilder::IFD0, c.entry(b.w));
        ExifData data;
        // A skipped type or an unknown tag is no failure: the status is still 1 and only the slot
        // stays empty. Being an ASSERT, a wrong status ends the test and leaves the remaining
        // cases unrun.
        ASSERT_EQ(Read(JpegWithExif(b.tiff()), data), 1);
        EXPECT_EQ(Slot(data, c.slot), c.text);
    }
}

// The rules of the main table that turn a value into a text.
TEST_P(ValueFormats, MainTableRules)
{
    using R = std::vector<std::pair<uint32_t, uint32_t>>;
    // Aperture values are powers of the square root of two: 3 gives 2.83, shown as 2.8, and 5
    // gives 5.66, shown as 5.7. Shutter speeds are negative powers of two: 8 gives 1/256 and -1
    // gives 2 seconds, shown as 2.00. Exposure times below a second are reduced to a numerator of
    // one, so 10/300 becomes 1/30.
    const std::vector<FormatCase> cases = {
        {"exposure 1/250", [](const Writer& w) { return w.rationals(0x829A, R{{1, 250}}); }, kSlotExposureTime, "1/250"},
        {"exposure 1/3200 exactly", [](const Writer& w) { return w.rationals(0x829A, R{{1, 3200}}); }, kSlotExposureTime, "1/3200"},
        {"exposure 1/6400", [](const Writer& w) { return w.rationals(0x829A, R{{1, 6400}}); }, kSlotExposureTime, "1/6400"},
        {"exposure 1/16000", [](const Writer& w) { return w.rationals(0x829A, R{{1, 16000}}); }, kSlotExposureTime, "1/16000"},
        {"exposure 10/300", [](const Writer& w) { return w.rationals(0x829A, R{{10, 300}}); }, kSlotExposureTime, "1/30"},
        {"exposure 2 seconds", [](const Writer& w) { return w.rationals(0x829A, R{{2, 1}}); }, kSlotExposureTime, "2"},
        {"exposure 0", [](const Writer& w) { return w.rationals(0x829A, R{{0, 1}}); }, kSlotExposureTime, "0"},
        {"F-number 28/10", [](const Writer& w) { return w.rationals(0x829D, R{{28, 10}}); }, kSlotFNumber, "2.8"},
        {"aperture value 3", [](const Writer& w) { return w.rationals(0x9202, R{{3, 1}}); }, kSlotAperture, "2.8"},
        {"max aperture value 5", [](const Writer& w) { return w.rationals(0x9205, R{{5, 1}}); }, kSlotMaxAperture, "5.7"},
        {"shutter speed 8", [](const Writer& w) { return w.rationals(0x9201, R{{8, 1}}, 10); }, kSlotShutter, "1/256"},
        {"shutter speed -1", [](const Writer& w) { return w.rationals(0x9201, R{{static_cast<uint32_t>(-1), 1}}, 10); },
         kSlotShutter, "2.00"},
        {"flash 0x19", [](const Writer& w) { return w.shorts(0x9209, {0x19}); }, kSlotFlash, "Flash fired, auto mode"},
        {"flash 0", [](const Writer& w) { return w.shorts(0x9209, {0}); }, kSlotFlash, "Flash did not fire"},
        {"flash 0x5F", [](const Writer& w) { return w.shorts(0x9209, {0x5F}); }, kSlotFlash,
         "Flash fired, auto mode, red-eye reduction mode"},
        {"flash 0x50 keeps its number", [](const Writer& w) { return w.shorts(0x9209, {0x50}); }, kSlotFlash, "80"},
        {"Exif version", [](const Writer& w) { return w.bytes(0x9000, 7, "0220"); }, kSlotExifVersion, "2.2"},
        {"Flashpix version", [](const Writer& w) { return w.bytes(0xA000, 7, "0100"); }, kSlotFlashpix, "1.0"},
        {"components YCbCr", [](const Writer& w) { return w.bytes(0x9101, 7, std::string("\1\2\3\0", 4)); }, kSlotComponents, "YCbCr"},
        {"components RGB", [](const Writer& w) { return w.bytes(0x9101, 7, std::string("\4\5\6\0", 4)); }, kSlotComponents, "RGB"},
        {"colour space sRGB", [](const Writer& w) { return w.shorts(0xA001, {1}); }, kSlotColorSpace, "sRGB"},
        {"colour space uncalibrated", [](const Writer& w) { return w.shorts(0xA001, {0xFFFF}); }, kSlotColorSpace, "Uncalibrated"},
        {"colour space 2", [](const Writer& w) { return w.shorts(0xA001, {2}); }, kSlotColorSpace, "2"},
        {"35 mm focal length", [](const Writer& w) { return w.shorts(0xA405, {50}); }, kSlotFocal35, "50 mm"},
        {"35 mm focal length 0", [](const Writer& w) { return w.shorts(0xA405, {0}); }, kSlotFocal35, "Unknow"},
        {"file source 3", [](const Writer& w) { return w.bytes(0xA300, 7, "\3"); }, kSlotFileSource, "DSC"},
        {"scene type 1", [](const Writer& w) { return w.bytes(0xA301, 7, "\1"); }, kSlotSceneType, "A directly photographed image"},
        {"scene type 0 has no string", [](const Writer& w) { return w.bytes(0xA301, 7, std::string(1, '\0')); }, kSlotSceneType, "0"},
        {"exposure program 2", [](const Writer& w) { return w.shorts(0x8822, {2}); }, kSlotExposureProgram, "Normal program"},
        {"exposure program 9 past the table", [](const Writer& w) { return w.shorts(0x8822, {9}); }, kSlotExposureProgram, "9"},
        {"light source 255", [](const Writer& w) { return w.shorts(0x9208, {255}); }, kSlotLightSource, "255"},
        {"light source 23 (stored D55)", [](const Writer& w) { return w.shorts(0x9208, {23}); }, kSlotLightSource, "D55"},
        {"resolution unit 2", [](const Writer& w) { return w.shorts(0x0128, {2}); }, kSlotResolutionUnit, "Inch"},
        {"sensing method 2", [](const Writer& w) { return w.shorts(0xA217, {2}); }, kSlotSensing, "One-chip color area sensor"},
        {"contrast 1", [](const Writer& w) { return w.shorts(0xA408, {1}); }, kSlotContrast, "Low"},
        {"pixel X dimension as LONG", [](const Writer& w) { return w.longs(0xA002, {3000}); }, kSlotPixelX, "3000"},
    };
    const bool intel = GetParam();
    // Codes without a text of their own fall back to the plain number: flash 0x50 gives 80,
    // exposure program 9 and light source 255 show themselves, and so does scene type 0. Such
    // cases guard the lookup at and beyond the edges of its tables.
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + OrderName(intel));
        ExifBuilder b(intel);
        // A single entry per file keeps the cases independent: no other entry can fill the slot
        // under test.
        b.add(c.slot >= 33 ? ExifBuilder::EXIF : ExifBuilder::IFD0, c.entry(b.w));
        ExifData data;
        ASSERT_EQ(Read(JpegWithExif(b.tiff()), data), 1);
        EXPECT_EQ(Slot(data, c.slot), c.text);
    }
}

// Bool() yields false and true, so each parameterised test runs once per byte order. The lambda
// puts the order into the test name, which must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(BothByteOrders, ValueFormats, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return OrderName(info.param); });

// The main table is filled by tag, whichever directory the tag appears in. The image width tag in
// the Exif sub-directory therefore lands in the same slot as the one in IFD0, and being read later
// it wins.
TEST(ExifDirectories, LaterEntryForTheSameSlotReplacesTheEarlier)
{
    ExifBuilder b;
    b.add(ExifBuilder::IFD0, b.w.shorts(0x0100, {1}));
    b.add(ExifBuilder::EXIF, b.w.shorts(0x0100, {2}));
    ExifData data;
    ASSERT_EQ(Read(JpegWithExif(b.tiff()), data), 1);
    EXPECT_EQ(Slot(data, kSlotImageWidth), "2");
}

// The maker arrays are not reserved for maker notes: each directory read replaces their content.
// Their length here follows the last directory's entries: one for Exif, two for interoperability,
// three for IFD1. With both extra directories present, IFD1 is the last one read.
TEST(ExifDirectories, MakerArraysHoldTheLastDirectoryRead)
{
    struct Case {
        const char* label;
        bool interop, ifd1;
        std::vector<std::string> names;
    };
    // IFD1 tags are looked up directly as string numbers. 0x0101 is 257 and happens to hit the
    // sensor text, 0x011A is 282 and hits Low, while 0x0103 finds nothing and is shown in hex.
    // Interoperability tags appear in hex. Renumbering the strings would change these names.
    const std::vector<Case> cases = {
        // IFD0 and the Exif sub-directory leave empty elements.
        {"IFD0 and Exif only", false, false, {"<empty>"}},
        {"interoperability directory", true, false, {"0x0001", "0x0002"}},
        // IFD1 entries are named by string number = tag, coincidences included.
        {"IFD1", true, true, {"Trilinear sensor", "0x0103", "Low"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ExifBuilder b;
        b.add(ExifBuilder::IFD0, b.w.shorts(0x0112, {1}));
        b.add(ExifBuilder::EXIF, b.w.shorts(0x8827, {100}));
        if (c.interop) {
            b.add(ExifBuilder::INTEROP, b.w.ascii(0x0001, "R98"));
            b.add(ExifBuilder::INTEROP, b.w.bytes(0x0002, 7, "0100"));
        }
        if (c.ifd1) {
            b.withIfd1();
            b.add(ExifBuilder::IFD1, b.w.longs(0x0101, {120}));
            b.add(ExifBuilder::IFD1, b.w.shorts(0x0103, {6}));
            b.add(ExifBuilder::IFD1, b.w.rationals(0x011A, {{72, 1}}));
        }
        ExifData data;
        ASSERT_EQ(Read(JpegWithExif(b.tiff()), data), c.ifd1 ? 101 : 1);
        ASSERT_TRUE(data.hasMakerArrays);
        // An ASSERT, because the loop below indexes the array by the expected size and would run
        // past its end if it were shorter.
        ASSERT_EQ(data.makerNames.size(), c.names.size());
        EXPECT_EQ(data.makerCount, static_cast<int>(c.names.size()));
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(data.makerNames[i].value_or("<empty>"), c.names[i]) << "element " << i + 1;
    }
}

// The arrays are sized by the directory's four entries, but the count covers only the two that
// were stored. Stored values move up to the front, so 6 and 99 sit at indexes 0 and 1 and what
// follows the count is empty.
TEST(ExifDirectories, SkippedTypesLeaveNoHoleBeforeTheBound)
{
    ExifBuilder b;
    b.withIfd1();
    // A skipped type comes first on purpose: if the reader advanced its index for skipped entries,
    // element 0 would be empty.
    b.add(ExifBuilder::IFD1, b.w.raw(0x0200, 11, 1, 0));  // FLOAT
    b.add(ExifBuilder::IFD1, b.w.shorts(0x0103, {6}));
    b.add(ExifBuilder::IFD1, b.w.raw(0x0201, 12, 1, 0));  // DOUBLE (offset unread)
    b.add(ExifBuilder::IFD1, b.w.longs(0x0202, {99}));
    ExifData data;
    ASSERT_EQ(Read(JpegWithExif(b.tiff()), data), 101);
    EXPECT_EQ(data.makerCount, 2);
    ASSERT_EQ(data.makerValues.size(), 4u);
    EXPECT_EQ(data.makerValues[0].value_or("<empty>"), "6");
    EXPECT_EQ(data.makerValues[1].value_or("<empty>"), "99");
    EXPECT_FALSE(data.makerValues[2].has_value());
}

// 20073 entries of 12 bytes would need 240876 bytes, more than a JPEG segment can hold with its
// 16-bit length. The reader must give -5 and must not size the arrays by the claimed count, which
// the last check verifies with a generous bound.
TEST(ExifDirectories, HostileEntryCountIsRefused)
{
    for (uint16_t n : {uint16_t{20073}, uint16_t{0xFFFF}}) {
        SCOPED_TRACE(n);
        ExifBuilder b;
        b.add(ExifBuilder::IFD0, b.w.shorts(0x0112, {1}));
        Bytes tiff = b.tiff();
        // The low byte goes first: 20073 is 0x4E69, stored as 0x69 and then 0x4E. IFD0 starts at
        // offset 8, right behind the TIFF header.
        tiff[8] = n & 0xFF; // IFD0's entry count (little-endian)
        tiff[9] = n >> 8;
        ExifData data;
        EXPECT_EQ(Read(JpegWithExif(tiff), data), -5);
        EXPECT_TRUE(data.makerNames.size() < 100);
    }
}

// With a count of 0 at offset 8, the next-directory offset sits at 10. Reading it from anywhere
// else would miss IFD1, and the status would be 1 instead of 101.
TEST(ExifDirectories, EmptyDirectoryTakesTheNextOffsetRightAfterItsCount)
{
    ExifBuilder b;
    b.withIfd1();
    b.add(ExifBuilder::IFD1, b.w.shorts(0x0103, {6}));
    // IFD0 with no entries: its next-directory offset follows the count directly.
    ExifData data;
    ASSERT_EQ(Read(JpegWithExif(b.tiff()), data), 101);
    ASSERT_EQ(data.makerValues.size(), 1u);
    EXPECT_EQ(data.makerValues[0].value_or(""), "6");
}

// The same defect has different weight by directory: in IFD0 it fails the whole read with -5,
// while in IFD1 the status is still 101 and the texts from IFD0 stay.
TEST(ExifDirectories, OutOfLineValueOutsideTheSegmentAbandonsTheDirectory)
{
    ExifBuilder b;
    // Twenty bytes from 0x7FFFFFF0 end at 0x80000004, above the signed 32-bit range, so a bounds
    // check in signed arithmetic could see a negative end.
    b.add(ExifBuilder::IFD0, b.w.raw(0x010E, 2, 20, 0x7FFFFFF0));
    ExifData data;
    EXPECT_EQ(Read(JpegWithExif(b.tiff()), data), -5);
    b = ExifBuilder();
    b.add(ExifBuilder::IFD0, b.w.ascii(0x010F, "Kept"));
    b.withIfd1();
    // Here offset plus length passes 2^32 and wraps to 4, which looks inside the segment. The
    // range check has to hold without relying on that 32-bit sum.
    b.add(ExifBuilder::IFD1, b.w.raw(0x010E, 2, 20, 0xFFFFFFF0));
    EXPECT_EQ(Read(JpegWithExif(b.tiff()), data), 101);
    EXPECT_EQ(Slot(data, kSlotMake), "Kept");
}

} // namespace

namespace {

// Hands out at most 3 bytes per read and moves forward only by reading, as
// an internet handle does under Wine.
class TrickleSource : public tagloom::ByteSource {
public:
    // Keeps a reference and no copy, so the byte vector must outlive the source; a temporary would
    // leave it dangling.
    explicit TrickleSource(const Bytes& bytes) : bytes_(bytes) {}
    size_t read(void* buffer, size_t sizeBytes) override
    {
        // The count never exceeds what remains, so the position cannot pass the end and the
        // subtraction cannot wrap. At the end the result is 0, the sign that no data is left. The
        // 3 is written as size_t because all values in the list must have one type.
        const size_t n = std::min({sizeBytes, size_t{3}, bytes_.size() - pos_});
        std::copy_n(bytes_.begin() + pos_, n, static_cast<uint8_t*>(buffer));
        pos_ += n;
        ++reads;
        return n;
    }
    size_t position() const { return pos_; }
    int reads = 0;

private:
    const Bytes& bytes_;
    size_t pos_ = 0;
};

// Short reads must be repeated until a request is filled, and unwanted segments must be skipped by
// reading through them. The same file read from memory gives the reference, here in big-endian
// order with a maker note and a thumbnail directory.
TEST(ExifSource, TrickledReadsWithoutSeekingGiveTheSameTexts)
{
    ExifBuilder b(false);
    b.add(ExifBuilder::IFD0, b.w.ascii(0x010F, "NIKON"));
    b.add(ExifBuilder::EXIF, b.w.rationals(0x829A, {{1, 3200}}));
    b.withIfd1();
    b.add(ExifBuilder::IFD1, b.w.shorts(0x0103, {6}));
    const Writer w = b.w;
    // The writer is captured by value, so the callback does not depend on the builder. It receives
    // the note's position because the directory is written for a given offset.
    b.makerNote([w](uint32_t at) { return w.directory({w.shorts(2, {0, 200})}, at); });
    // Other segments first, and image data after the EXIF that must not be read.
    Bytes file = JpegWithExif(b.tiff(), Concat({Jfif(), Segment(0xE2, std::string(5000, 'p'))}));
    // Taken before the filler goes in: at this point only the two EOI bytes follow the EXIF
    // segment, so this is the offset where reading must stop.
    const size_t exifEnd = file.size() - 2;
    file.insert(file.end() - 2, 100000, 0x55);

    ExifData fromMemory, trickled;
    const int status = Read(file, fromMemory);
    TrickleSource source(file);
    tagloom::BuiltinStrings strings;
    EXPECT_EQ(tagloom::ReadExif(source, strings, trickled), status);
    // Fixes the value as well, since two equal failures would satisfy the comparison above. 111 is
    // the 101 of a file with IFD1 plus 10 for the maker note.
    EXPECT_EQ(status, 111);
    EXPECT_EQ(trickled.mainValues, fromMemory.mainValues);
    EXPECT_EQ(trickled.makerNames, fromMemory.makerNames);
    EXPECT_EQ(trickled.makerValues, fromMemory.makerValues);
    EXPECT_EQ(Slot(trickled, kSlotExposureTime), "1/3200");
    // Read only up to the end of the EXIF segment.
    EXPECT_EQ(source.position(), exifEnd);
}

} // namespace
