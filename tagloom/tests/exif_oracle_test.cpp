// Our main texts against the raw values exiftool and exiv2 read from the same
// files: JPEGs drawn by ImageMagick and tagged by exiftool, in both byte orders.
#include "exif_builder.h"
#include "tagloom/exif_reader.h"
#include "stdio_source.h"
#include "testsupport/files.h"
#include "testsupport/scratch.h"
#include "testsupport/tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::RunTool;

// exiftool -n -args -G1: "-IFD0:Make=Canon" per line.
std::map<std::string, std::string> ExiftoolValues(const std::string& file)
{
    std::map<std::string, std::string> values;
    // -n gives raw values instead of descriptions, -G1 puts the exact group such as IFD0 or
    // ExifIFD before the name, and -a also lists duplicate tags. The path is quoted for the shell,
    // so it must not contain a single quote.
    std::istringstream lines(RunTool("exiftool -n -args -G1 -a '" + file + "'"));
    for (std::string line; std::getline(lines, line);) {
        // The first "=" ends the name, so a value may contain more of them. In "-IFD0:Make=Canon"
        // it is at 10, and the 9 characters after the dash are the key. When a name comes twice,
        // the later line wins.
        const size_t eq = line.find('=');
        if (line.size() > 1 && line[0] == '-' && eq != std::string::npos)
            values[line.substr(1, eq - 1)] = line.substr(eq + 1);
    }
    return values;
}

// exiv2 -pv: "0x829a Photo ExposureTime Rational 1  1/3200", keyed "Photo 0x829a".
std::map<std::string, std::string> Exiv2Values(const std::string& file)
{
    std::map<std::string, std::string> values;
    // Warnings are dropped, so only the table on standard output is parsed.
    std::istringstream lines(RunTool("exiv2 -pv '" + file + "' 2>/dev/null"));
    // Captures the tag, the group and the value, and skips the tag name, the type and the count.
    // The value may be empty or contain blanks. Lines of any other form don't match and are passed
    // over.
    const std::regex row(R"(^(0x[0-9a-f]{4})\s+(\S+)\s+\S+\s+\S+\s+\d+\s*(.*)$)");
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, row))
            values[m[2].str() + " " + m[1].str()] = m[3].str();
    }
    return values;
}

// Reads a fraction or a plain decimal number, because exiv2 prints rationals as "28/10" where
// exiftool prints 2.8. False means that the text doesn't start with a number.
bool Number(const std::string& text, double& value)
{
    const std::regex fraction(R"(^\s*(-?\d+)/(-?\d+)\s*$)");
    std::smatch m;
    // Fractions have to be tried first: strtod stops at the slash and would read "1/3200" as 1.
    if (std::regex_match(text, m, fraction)) {
        const double den = std::stod(m[2].str());
        // A zero denominator counts as the value 0 and not as a failure.
        value = den == 0 ? 0 : std::stod(m[1].str()) / den;
        return true;
    }
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // Text after the number is accepted, so "50 mm" reads as 50.
    return end != text.c_str();
}

// The tolerance is relative to b once b exceeds 1 and absolute below that. With 1e-6, a value of
// 3000 may be off by 0.003, but 0.5 only by 0.000001.
bool Near(double a, double b, double relative)
{
    return std::fabs(a - b) <= relative * std::max(1.0, std::fabs(b));
}

// How our text relates to the raw value. Agrees() has one case for each kind, and a new kind needs
// one there.
enum class Kind { Text, Number, List, ReversedPair, Exposure, ShutterApex, ApertureApex, Lookup, Version, Components, Flash, ColorSpace, Millimetres, FileSource };

// Ties one main text to the same tag in both tools. The keys must be spelled as ExiftoolValues and
// Exiv2Values build them.
struct Row {
    // Counted from 1, so the text is at mainValues[slot - 1].
    int slot;
    const char* exiftool; // group:name, or nullptr where only exiv2 prints the raw value
    const char* exiv2;    // group tag
    Kind kind;
    // For Kind::Lookup, the string number that stands for the value 0; value v uses base + v.
    unsigned base = 0;
    unsigned maximum = 0; // look-ups past it print the number
};

// ResolutionUnit has base 205, so the value 2 stands for string 207. A row added here also needs
// its tag in the first tag set, since that run must compare every row.
const Row kRows[] = {
    {6, "IFD0:ImageDescription", "Image 0x010e", Kind::Text},
    {7, "IFD0:Make", "Image 0x010f", Kind::Text},
    {8, "IFD0:Model", "Image 0x0110", Kind::Text},
    {10, "IFD0:Orientation", "Image 0x0112", Kind::Number},
    {14, "IFD0:XResolution", "Image 0x011a", Kind::Number},
    {15, "IFD0:YResolution", "Image 0x011b", Kind::Number},
    {17, "IFD0:ResolutionUnit", "Image 0x0128", Kind::Lookup, 205, 3},
    {19, "IFD0:Software", "Image 0x0131", Kind::Text},
    {20, "IFD0:ModifyDate", "Image 0x0132", Kind::Text},
    {22, "IFD0:WhitePoint", "Image 0x013e", Kind::List},
    {26, "IFD0:YCbCrCoefficients", "Image 0x0211", Kind::List},
    {27, "IFD0:YCbCrSubSampling", "Image 0x0212", Kind::ReversedPair},
    {31, nullptr, "Image 0x8769", Kind::Number},
    {21, "IFD0:Artist", "Image 0x013b", Kind::Text},
    {28, "IFD0:YCbCrPositioning", "Image 0x0213", Kind::Number},
    {30, "IFD0:Copyright", "Image 0x8298", Kind::Text},
    {33, "ExifIFD:ExposureTime", "Photo 0x829a", Kind::Exposure},
    {34, "ExifIFD:FNumber", "Photo 0x829d", Kind::Number},
    {35, "ExifIFD:ExposureProgram", "Photo 0x8822", Kind::Lookup, 120, 8},
    {36, "ExifIFD:SpectralSensitivity", "Photo 0x8824", Kind::Text},
    {37, "ExifIFD:ISO", "Photo 0x8827", Kind::Number},
    {39, "ExifIFD:ExifVersion", "Photo 0x9000", Kind::Version},
    {40, "ExifIFD:DateTimeOriginal", "Photo 0x9003", Kind::Text},
    {41, "ExifIFD:CreateDate", "Photo 0x9004", Kind::Text},
    {42, "ExifIFD:ComponentsConfiguration", "Photo 0x9101", Kind::Components},
    {43, "ExifIFD:CompressedBitsPerPixel", "Photo 0x9102", Kind::Number},
    {44, "ExifIFD:ShutterSpeedValue", "Photo 0x9201", Kind::ShutterApex},
    {45, "ExifIFD:ApertureValue", "Photo 0x9202", Kind::ApertureApex},
    {46, "ExifIFD:BrightnessValue", "Photo 0x9203", Kind::Number},
    {47, "ExifIFD:ExposureCompensation", "Photo 0x9204", Kind::Number},
    {48, "ExifIFD:MaxApertureValue", "Photo 0x9205", Kind::ApertureApex},
    {49, "ExifIFD:SubjectDistance", "Photo 0x9206", Kind::Number},
    {50, "ExifIFD:MeteringMode", "Photo 0x9207", Kind::Lookup, 130, 6},
    {51, "ExifIFD:LightSource", "Photo 0x9208", Kind::Lookup, 140, 24},
    {52, "ExifIFD:Flash", "Photo 0x9209", Kind::Flash},
    {53, "ExifIFD:FocalLength", "Photo 0x920a", Kind::Number},
    {54, "ExifIFD:SubjectArea", "Photo 0x9214", Kind::List},
    {57, "ExifIFD:SubSecTime", "Photo 0x9290", Kind::Text},
    {58, "ExifIFD:SubSecTimeOriginal", "Photo 0x9291", Kind::Text},
    {59, "ExifIFD:SubSecTimeDigitized", "Photo 0x9292", Kind::Text},
    {60, "ExifIFD:FlashpixVersion", "Photo 0xa000", Kind::Version},
    {61, "ExifIFD:ColorSpace", "Photo 0xa001", Kind::ColorSpace},
    {62, "ExifIFD:ExifImageWidth", "Photo 0xa002", Kind::Number},
    {63, "ExifIFD:ExifImageHeight", "Photo 0xa003", Kind::Number},
    {64, "ExifIFD:RelatedSoundFile", "Photo 0xa004", Kind::Text},
    {66, "ExifIFD:FlashEnergy", "Photo 0xa20b", Kind::Number},
    {68, "ExifIFD:FocalPlaneXResolution", "Photo 0xa20e", Kind::Number},
    {69, "ExifIFD:FocalPlaneYResolution", "Photo 0xa20f", Kind::Number},
    {70, "ExifIFD:FocalPlaneResolutionUnit", "Photo 0xa210", Kind::Lookup, 205, 3},
    {71, "ExifIFD:SubjectLocation", "Photo 0xa214", Kind::ReversedPair},
    {72, "ExifIFD:ExposureIndex", "Photo 0xa215", Kind::Number},
    {73, "ExifIFD:SensingMethod", "Photo 0xa217", Kind::Lookup, 250, 8},
    {74, "ExifIFD:FileSource", "Photo 0xa300", Kind::FileSource},
    {75, "ExifIFD:SceneType", "Photo 0xa301", Kind::Lookup, 229, 1},
    {77, "ExifIFD:CustomRendered", "Photo 0xa401", Kind::Lookup, 225, 1},
    {78, "ExifIFD:ExposureMode", "Photo 0xa402", Kind::Lookup, 210, 2},
    {79, "ExifIFD:WhiteBalance", "Photo 0xa403", Kind::Lookup, 182, 1},
    {80, "ExifIFD:DigitalZoomRatio", "Photo 0xa404", Kind::Number},
    {81, "ExifIFD:FocalLengthIn35mmFormat", "Photo 0xa405", Kind::Millimetres},
    {82, "ExifIFD:SceneCaptureType", "Photo 0xa406", Kind::Lookup, 215, 3},
    {83, "ExifIFD:GainControl", "Photo 0xa407", Kind::Lookup, 240, 4},
    {84, "ExifIFD:Contrast", "Photo 0xa408", Kind::Lookup, 190, 2},
    {85, "ExifIFD:Saturation", "Photo 0xa409", Kind::Lookup, 220, 2},
    {86, "ExifIFD:Sharpness", "Photo 0xa40a", Kind::Lookup, 196, 2},
    {88, "ExifIFD:SubjectDistanceRange", "Photo 0xa40c", Kind::Lookup, 200, 3},
    {89, "ExifIFD:ImageUniqueID", "Photo 0xa420", Kind::Text},
};

// Flash values used below and the strings they stand for.
const std::map<int, unsigned> kFlashStrings = {{0, 170}, {16, 173}, {25, 175}, {89, 179}};

// Takes the wording from the library's own table, so the Flash rows test which string is chosen
// and not how it is worded.
std::string StringNumber(unsigned id)
{
    std::string text;
    tagloom::BuiltinStrings().find(id, text);
    return text;
}

// exiv2 prints UNDEFINED versions as byte numbers ("48 50 51 48").
std::string BytesAsText(const std::string& numbers)
{
    // "48 50 51 48" becomes "0230", the form in which exiftool prints the same version.
    std::istringstream in(numbers);
    std::string text;
    for (int b; in >> b;)
        text += static_cast<char>(b);
    return text;
}

// Numbers of a list: ours joined by ",", the oracles' by blanks.
std::vector<double> Numbers(const std::string& text, char separator)
{
    std::vector<double> numbers;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, separator);) {
        double value = 0;
        // Empty items, as doubled blanks produce them, and items that aren't numbers are dropped.
        // Text without any number gives an empty list.
        if (!item.empty() && Number(item, value))
            numbers.push_back(value);
    }
    return numbers;
}

bool SameNumbers(const std::vector<double>& a, const std::vector<double>& b)
{
    // Two empty lists don't count as equal; otherwise texts that both failed to parse would pass
    // as agreement.
    if (a.size() != b.size() || a.empty())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!Near(a[i], b[i], 1e-6))
            return false;
    return true;
}

// Whether our text for a row agrees with a raw value as an oracle printed it.
::testing::AssertionResult Agrees(const Row& row, const std::string& ours, std::string raw, bool fromExiv2)
{
    // The tools print some tags differently even in raw form, so fromExiv2 selects the conversion
    // for shutter, aperture and version. raw must be the text from the matching tool.
    double value = 0, mine = 0;
    const auto fail = [&] {
        return ::testing::AssertionFailure() << "ours \"" << ours << "\", raw \"" << raw << "\"";
    };
    switch (row.kind) {
    case Kind::Text:
        return ours == raw ? ::testing::AssertionSuccess() : fail();
    case Kind::Number:
        // Compared as numbers because the spelling differs: "300/1" from exiv2 is 300 in our text.
        return Number(raw, value) && Number(ours, mine) && Near(mine, value, 1e-6) ? ::testing::AssertionSuccess() : fail();
    case Kind::List:
        return SameNumbers(Numbers(ours, ','), Numbers(raw, ' ')) ? ::testing::AssertionSuccess() : fail();
    case Kind::ReversedPair: {
        // Two SHORTs print the file's second value first.
        std::vector<double> file = Numbers(raw, ' ');
        // A file value of "2 1" has to appear as "1,2" in ours. Any count other than two fails,
        // since only pairs are reversed.
        std::reverse(file.begin(), file.end());
        return file.size() == 2 && SameNumbers(Numbers(ours, ','), file) ? ::testing::AssertionSuccess() : fail();
    }
    // From one second up, the text is a plain number such as "2"; below that it must start with
    // "1/". The short times need 1e-9: 1/3200 and 1/3195 differ by about 4.9e-7, which a tolerance
    // of 1e-6 would let through.
    case Kind::Exposure:
        if (!Number(raw, value) || value <= 0)
            return fail();
        if (value >= 1)
            return Number(ours, mine) && Near(mine, value, 1e-6) ? ::testing::AssertionSuccess() : fail();
        // Exactly the reciprocal: 1/3200 must not drift to 1/3195.
        return ours.rfind("1/", 0) == 0 && Number(ours.substr(2), mine) && Near(1 / mine, value, 1e-9)
            ? ::testing::AssertionSuccess() : fail();
    case Kind::ShutterApex: {
        if (!Number(raw, value))
            return fail();
        // An APEX shutter value v means 2^-v seconds, so about 11.64 is 1/3200. exiftool has
        // already converted it to seconds, even with -n.
        const double seconds = fromExiv2 ? std::pow(2.0, -value) : value; // exiv2 prints the APEX value
        if (ours.rfind("1/", 0) == 0)
            return Number(ours.substr(2), mine) && Near(1 / mine, seconds, 0.01) ? ::testing::AssertionSuccess() : fail();
        return Number(ours, mine) && Near(mine, seconds, 0.01) ? ::testing::AssertionSuccess() : fail();
    }
    case Kind::ApertureApex: {
        if (!Number(raw, value))
            return fail();
        // An APEX aperture value v means the f-number 2^(v/2), so about 2.97 is f/2.8.
        const double fNumber = fromExiv2 ? std::pow(2.0, value / 2) : value;
        // Rounding to one decimal can move a number by up to 0.05; the limit leaves just a little
        // more for floating-point error.
        return Number(ours, mine) && std::fabs(mine - fNumber) <= 0.051 ? ::testing::AssertionSuccess() : fail();
    }
    case Kind::Lookup: {
        if (!Number(raw, value))
            return fail();
        // The expected text comes from the same built-in table that the reader is given, so this
        // tests the step from value to string number and not the wording.
        std::string expected;
        // The maximum is tested before the table is searched, because the number past a tag's last
        // string belongs to another tag. LightSource 255 is above 24 and must print as "255".
        if (value > row.maximum || !tagloom::BuiltinStrings().find(row.base + static_cast<unsigned>(value), expected))
            expected = std::to_string(static_cast<int>(value));
        return ours == expected ? ::testing::AssertionSuccess() : fail();
    }
    case Kind::Version: {
        const std::string v = fromExiv2 ? BytesAsText(raw) : raw;
        // The middle two digits make the text: "0230" gives "2.3" and "0100" gives "1.0".
        return v.size() == 4 && ours == v.substr(1, 1) + "." + v.substr(2, 1) ? ::testing::AssertionSuccess() : fail();
    }
    case Kind::Components:
        // The two component orders in the tag sets; any other raw value fails, so a set with a new
        // order needs a case here.
        if (raw == "1 2 3 0")
            return ours == "YCbCr" ? ::testing::AssertionSuccess() : fail();
        if (raw == "4 5 6 0")
            return ours == "RGB" ? ::testing::AssertionSuccess() : fail();
        return fail();
    case Kind::Flash: {
        // Flash values have to be listed in kFlashStrings. One that is not listed fails here, even
        // if our text is right.
        const auto it = kFlashStrings.find(std::atoi(raw.c_str()));
        return it != kFlashStrings.end() && ours == StringNumber(it->second) ? ::testing::AssertionSuccess() : fail();
    }
    case Kind::ColorSpace:
        if (raw == "1")
            return ours == "sRGB" ? ::testing::AssertionSuccess() : fail();
        if (raw == "65535")
            return ours == "Uncalibrated" ? ::testing::AssertionSuccess() : fail();
        // Other values have no name and are printed as the number itself.
        return ours == raw ? ::testing::AssertionSuccess() : fail();
    case Kind::Millimetres:
        return ours == raw + " mm" ? ::testing::AssertionSuccess() : fail();
    case Kind::FileSource:
        return raw == "3" && ours == "DSC" ? ::testing::AssertionSuccess() : fail();
    }
    // Each case above returns, so this is reached only by a value outside the enumeration.
    return fail();
}

struct TagSet {
    const char* label;
    // A piece of a shell command line: arguments with blanks or parentheses are in single quotes.
    // A "#" after the tag name makes exiftool write the number as given, without looking it up as
    // a description.
    const char* tags;
};

// The first set has to hold a tag for every row of kRows, and the test checks this by its index 0.
// The last one has values above the look-up maximum, such as ExposureProgram 9 and MeteringMode
// 255, which must come out as numbers.
const TagSet kTagSets[] = {
    {"bright day",
     "-Make=Canon '-Model=Canon EOS 5D' -ExposureTime=1/3200 -FNumber=2.8 -ISO=400 -ExifIFD:Flash#=25 -FocalLength=50 "
     "-FocalLengthIn35mmFormat=75 -ExposureProgram#=2 -MeteringMode#=5 -LightSource#=4 -ColorSpace#=1 "
     "'-DateTimeOriginal=2024:01:02 03:04:05' -Orientation#=6 -XResolution=300 -YResolution=300 -ResolutionUnit#=2 "
     "-WhiteBalance#=1 -Contrast#=2 -Saturation#=1 -Sharpness#=2 -SceneCaptureType#=3 -ExposureMode#=1 "
     "-GainControl#=2 -SubjectDistanceRange#=2 -CustomRendered#=1 -SensingMethod#=2 -FileSource#=3 -SceneType#=1 "
     "-ExifVersion=0230 -ExposureCompensation=-1/3 -ApertureValue=2.8 -ShutterSpeedValue=1/3200 "
     "-MaxApertureValue=1.4 '-Software=Tagloom test' '-Artist=A. Person' '-Copyright=(c) us' "
     "'-ImageDescription=A gray card' -YCbCrPositioning#=1 '-ComponentsConfiguration#=1 2 3 0' -FlashpixVersion=0100 "
     "-ExifImageWidth=64 -ExifImageHeight=48 -DigitalZoomRatio=1.5 -SubjectDistance=3.5 -BrightnessValue=5.5 "
     "-ExposureIndex=400 -FocalPlaneXResolution=3000 -FocalPlaneResolutionUnit#=3 -SubSecTimeOriginal=42 "
     "-ImageUniqueID=0123456789abcdef '-ModifyDate=2024:02:03 04:05:06' '-WhitePoint=0.3127 0.329' "
     "'-YCbCrCoefficients=0.299 0.587 0.114' '-YCbCrSubSampling#=2 1' -SpectralSensitivity=narrow "
     "'-CreateDate=2024:01:02 03:04:06' -CompressedBitsPerPixel=3 '-SubjectArea#=10 20 30 40' -SubSecTime=1 "
     "-SubSecTimeDigitized=003 -RelatedSoundFile=SND00001.WAV -FlashEnergy=12.5 -FocalPlaneYResolution=2000 "
     "'-SubjectLocation#=32 24'"},
    {"night",
     "-Make=NIKON '-Model=E5000' -ExposureTime=2 -FNumber=5.6 -ISO=100 -ExifIFD:Flash#=16 -FocalLength=18 "
     "-FocalLengthIn35mmFormat=27 -ExposureProgram#=3 -MeteringMode#=2 -LightSource#=10 -ColorSpace#=65535 "
     "-Orientation#=1 -XResolution=72 -YResolution=72 -ResolutionUnit#=3 -WhiteBalance#=0 -Contrast#=1 "
     "-Saturation#=0 -Sharpness#=1 -SceneCaptureType#=1 -ExposureMode#=2 -GainControl#=0 -SubjectDistanceRange#=3 "
     "-CustomRendered#=0 -SensingMethod#=5 -FileSource#=3 -SceneType#=1 -ExifVersion=0221 "
     "-ExposureCompensation=+2/3 -ApertureValue=5.6 -ShutterSpeedValue=2 -MaxApertureValue=3.5 "
     "'-ComponentsConfiguration#=4 5 6 0' -FlashpixVersion=0100 -ExifImageWidth=64 -ExifImageHeight=48"},
    {"fast",
     "-Make=FUJIFILM -Model=X100 -ExposureTime=1/16000 -FNumber=16 -ExifIFD:Flash#=89 -LightSource#=255 "
     "-ShutterSpeedValue=1/6400 -ApertureValue=16 -ExposureProgram#=9 -MeteringMode#=255"},
};

// The parameters are the index into kTagSets and whether the file is written big-endian.
class ExifOracle : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(ExifOracle, MainTextsAgreeWithExiftoolAndExiv2)
{
    const TagSet& set = kTagSets[std::get<0>(GetParam())];
    const bool motorola = std::get<1>(GetParam());
    // Each combination has its own file, such as "oracle_0_mm.jpg", so the instances don't
    // overwrite each other.
    const std::string file = testsupport::ScratchPath("oracle_" + std::to_string(std::get<0>(GetParam())) +
                                                      (motorola ? "_mm" : "_ii") + ".jpg");
    bool made = false, tagged = false;
    RunTool("convert -size 64x48 xc:gray '" + file + "'", &made);
    // A missing or failing tool stops the test here; it is not skipped.
    ASSERT_TRUE(made);
    RunTool("exiftool -q -q -overwrite_original -ExifByteOrder=" + std::string(motorola ? "MM " : "II ") + set.tags +
                " '" + file + "'",
            &tagged);
    ASSERT_TRUE(tagged);

    const auto exiftool = ExiftoolValues(file);
    const auto exiv2 = Exiv2Values(file);
    // Confirms that exiftool took the requested byte order. Otherwise both variants could test the
    // same kind of file and still pass.
    ASSERT_EQ(exiftool.at("File:ExifByteOrder"), motorola ? "MM" : "II");

    tagloom_test::StdioSource source(file.c_str());
    ASSERT_TRUE(source.isOpen());
    tagloom::BuiltinStrings strings;
    tagloom::ExifData data;
    // These files have EXIF but no maker note, hence 1 and not the 11 expected in the maker-note
    // test.
    ASSERT_EQ(tagloom::ReadExif(source, strings, data), 1);

    int compared = 0;
    for (const Row& row : kRows) {
        SCOPED_TRACE(std::string(set.label) + (motorola ? " MM " : " II ") + row.exiv2);
        // nullopt means that our reader didn't find the tag.
        const auto& ours = data.mainValues[row.slot - 1];
        const auto fromExiv2 = exiv2.find(row.exiv2);
        // Both oracles see the tag exactly when we do.
        EXPECT_EQ(ours.has_value(), fromExiv2 != exiv2.end());
        // Presence and value are compared with exiftool apart from exiv2, so a failure shows which
        // of the two disagrees.
        if (row.exiftool) {
            const auto fromExiftool = exiftool.find(row.exiftool);
            EXPECT_EQ(ours.has_value(), fromExiftool != exiftool.end());
            if (ours && fromExiftool != exiftool.end())
                EXPECT_TRUE(Agrees(row, *ours, fromExiftool->second, false)) << "exiftool";
        }
        // A difference in presence was reported above; without both texts there is nothing to
        // compare, and the row is not counted.
        if (!ours || fromExiv2 == exiv2.end())
            continue;
        EXPECT_TRUE(Agrees(row, *ours, fromExiv2->second, true)) << "exiv2";
        ++compared;
    }
    // Keeps the test from passing when nearly nothing was compared, for example if the output of
    // the tools no longer parsed.
    EXPECT_GT(compared, 8);
    if (std::get<0>(GetParam()) == 0)
        EXPECT_EQ(compared, static_cast<int>(std::size(kRows))); // the first set has every row
}

// exiv2 -pv rows of one group, in file order: (tag, value).
std::vector<std::pair<std::string, std::string>> Exiv2Group(const std::string& file, const std::string& group)
{
    // A vector and not a map as in Exiv2Values, because the caller matches entries by position and
    // a map would sort them.
    std::vector<std::pair<std::string, std::string>> rows;
    std::istringstream lines(RunTool("exiv2 -pv '" + file + "' 2>/dev/null"));
    const std::regex row(R"(^(0x[0-9a-f]{4})\s+(\S+)\s+\S+\s+\S+\s+\d+\s*(.*)$)");
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        // The group must match exactly, which leaves out the rows of IFD0 and the EXIF directory.
        if (std::regex_match(line, m, row) && m[2].str() == group)
            rows.emplace_back(m[1].str(), m[3].str());
    }
    return rows;
}

// One maker-note format: the make and model written to IFD0 and the group under which exiv2 lists
// the entries once it recognizes the note.
struct NoteCase {
    const char* make;
    const char* model;
    const char* exiv2Group;
    // Builds the note's bytes. It gets the writer in the file's byte order and the note's offset,
    // for formats whose value offsets count from the file's TIFF header; formats with their own
    // base ignore both.
    std::function<tagloom_test::Bytes(const tagloom_test::Writer& file, uint32_t at)> note;
};

// exiv2 reads our maker-note fixtures as notes of the same make, with the
// same entries in the same order; entries we leave undecoded keep exiv2's value.
TEST(MakerNoteOracle, Exiv2ReadsTheSameEntries)
{
    using namespace tagloom_test;
    using R = std::vector<std::pair<uint32_t, uint32_t>>;
    const NoteCase cases[] = {
        {"FUJIFILM", "FinePix", "Fujifilm", [](const Writer&, uint32_t) {
             // Little-endian in either kind of file, so in the MM round the note and the file
             // around it differ in byte order.
             const Writer le(true);
             Bytes note = {'F', 'U', 'J', 'I', 'F', 'I', 'L', 'M'};
             // The directory's offset from the start of the note: 8 bytes of signature and the 4
             // of this number make 12. The directory is built for the same position, so its value
             // offsets count from the note too.
             le.u32(note, 12);
             Bytes dir = le.directory({le.bytes(0, 7, "0130"), le.ascii(0x1000, "NORMAL "), le.shorts(0x1001, {3}),
                                       le.shorts(0x1010, {1}), le.shorts(0x1031, {0x0300})}, 12);
             note.insert(note.end(), dir.begin(), dir.end());
             return note;
         }},
        {"OLYMPUS OPTICAL CO.,LTD", "C3030Z", "Olympus", [](const Writer& w, uint32_t at) {
             Bytes note = {'O', 'L', 'Y', 'M', 'P', 0, 1, 0};
             // The directory follows the 8-byte header, and its offsets count from the file's TIFF
             // header, hence at + 8.
             Bytes dir = w.directory({w.longs(0x0200, {0, 1, 2}), w.shorts(0x0201, {2}), w.shorts(0x0202, {1}),
                                      w.rationals(0x0204, R{{3, 2}}), w.ascii(0x0207, "SX351")}, at + 8);
             note.insert(note.end(), dir.begin(), dir.end());
             return note;
         }},
        {"NIKON CORPORATION", "NIKON D70", "Nikon3", [](const Writer&, uint32_t) {
             // Big-endian in either kind of file, as the TIFF header inside the note declares.
             const Writer mm(false);
             // Ten bytes of signature and version, then a complete TIFF header of eight: "MM",
             // 0x002A and the directory offset 8. Value offsets count from that inner header, so
             // the directory is built at 8 and not at 18.
             Bytes note = {'N', 'i', 'k', 'o', 'n', 0, 2, 0x10, 0, 0, 'M', 'M', 0, 0x2A, 0, 0, 0, 8};
             Bytes dir = mm.directory({mm.bytes(1, 7, "0210"), mm.shorts(2, {0, 400}), mm.ascii(0x95, "NORMAL")}, 8);
             note.insert(note.end(), dir.begin(), dir.end());
             return note;
         }},
        {"CASIO", "QV-3000EX", "Casio", [](const Writer& w, uint32_t at) {
             // No header at all: the note starts with its directory, in the byte order of the file
             // and with offsets from its TIFF header.
             return w.directory({w.shorts(1, {2}), w.shorts(2, {3}), w.shorts(5, {13}), w.shorts(0x17, {3}),
                                 w.shorts(0x19, {1})}, at);
         }},
        {"Canon", "Canon EOS", "Canon", [](const Writer& w, uint32_t at) {
             return w.directory({w.ascii(0x06, "IMG:EOS JPEG"), w.longs(0x0C, {123456}), w.shorts(0x10, {7})}, at);
         }},
    };
    for (const NoteCase& c : cases) {
        // Each note is put into files of both byte orders, which shows whether a note with its own
        // order is read by that and not by the file's.
        for (const bool intel : {true, false}) {
            SCOPED_TRACE(std::string(c.make) + (intel ? " II" : " MM"));
            ExifBuilder b(intel);
            b.add(ExifBuilder::IFD0, b.w.ascii(0x010F, c.make));
            b.add(ExifBuilder::IFD0, b.w.ascii(0x0110, c.model));
            const Writer w = b.w;
            auto make = c.note;
            // The writer and the note function are captured by value, so the lambda doesn't depend
            // on the lifetime of the loop's variables.
            b.makerNote([w, make](uint32_t at) { return make(w, at); });
            const Bytes jpeg = JpegWithExif(b.tiff());
            // The same file is overwritten in each round, so it has to be written before exiv2
            // reads it below.
            const std::string file = testsupport::ScratchPath("note.jpg");
            testsupport::WriteFile(file, jpeg);

            tagloom::ExifData data;
            tagloom::MemorySource source(jpeg);
            // Read from memory, while exiv2 gets the same bytes from the file.
            ASSERT_EQ(tagloom::ReadExif(source, tagloom::BuiltinStrings(), data), 11);
            const auto rows = Exiv2Group(file, c.exiv2Group);
            // Must stop the test when it fails, since the loop uses the index of exiv2's rows for
            // our arrays as well.
            ASSERT_EQ(static_cast<size_t>(data.makerCount), rows.size());
            for (size_t i = 0; i < rows.size(); ++i) {
                const std::string name = data.makerNames[i].value_or("");
                char tag[8];
                // Brings our tag name to exiv2's spelling, four lower-case hex digits: "0x001A"
                // becomes "0x001a". The buffer holds these six characters and the terminator.
                std::snprintf(tag, sizeof tag, "0x%04x", static_cast<unsigned>(std::strtoul(name.c_str(), nullptr, 16)));
                if (name.rfind("0x", 0) != 0)
                    continue; // a decoded entry: its text is ours, not a raw value
                EXPECT_EQ(tag, rows[i].first);
                const auto ours = Numbers(data.makerValues[i].value_or(""), ',');
                // Without any number in exiv2's value, as for "NORMAL", the texts are compared as
                // they are. A pair that exiv2 prints as "0 400" is expected from us as "400,0",
                // and longer lists keep their order.
                const auto theirs = Numbers(rows[i].second, ' ');
                // Two SHORTs print the file's second value first.
                if (theirs.empty())
                    EXPECT_EQ(data.makerValues[i].value_or(""), rows[i].second);
                else if (ours.size() == 2 && theirs.size() == 2)
                    EXPECT_TRUE(SameNumbers(ours, {theirs[1], theirs[0]}));
                else
                    EXPECT_TRUE(SameNumbers(ours, theirs)) << data.makerValues[i].value_or("") << " / " << rows[i].second;
            }
        }
    }
}

// Range excludes its end, so the sets 0, 1 and 2 run in both byte orders, six tests in all. The 3
// has to grow with kTagSets, or a new set would not run.
INSTANTIATE_TEST_SUITE_P(TagSetsAndByteOrders, ExifOracle,
                         ::testing::Combine(::testing::Range(0, 3), ::testing::Bool()));

} // namespace
