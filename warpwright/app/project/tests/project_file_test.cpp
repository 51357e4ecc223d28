// The ".mor" project file: its exact bytes, the round trip, the rule for the
// stored image paths, the ".Mor" name rule and the refusal of damaged files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/project_file.h"
#include "testsupport/files.h"
#include "testsupport/scratch.h"

namespace {

// Appends v as four bytes, lowest byte first, whatever the byte order of the machine: 300 becomes
// 2C 01 00 00.
void Put32(std::vector<uint8_t>& out, int32_t v)
{
    // The value is made unsigned before the shift, so a negative number is stored as its two's
    // complement bytes. -1 gives FF FF FF FF, which the damaged-file rows rely on.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

// A project file put together field by field: two paths, N, and the points
// as given (which need not be N pairs).
std::vector<uint8_t> ProjectBytes(const std::string& source, const std::string& target, int32_t n,
                                  const std::vector<int32_t>& coordinates)
{
    // Two path fields of 256 bytes each. The zero fill supplies both the padding and the
    // terminators, so a caller must pass paths shorter than 256 characters to keep each field
    // terminated.
    std::vector<uint8_t> out(512, 0);
    std::copy(source.begin(), source.end(), out.begin());
    std::copy(target.begin(), target.end(), out.begin() + 256);
    // N is written as given and not derived from the coordinates, which lets a test state a count
    // that disagrees with the data after it.
    Put32(out, n);
    // All source points come first, then all target points, each as x and then y. With N = 1, {1,
    // 2, 3, 4} means source (1, 2) and target (3, 4); one pair takes 16 bytes.
    for (int32_t c : coordinates)
        Put32(out, c);
    return out;
}

// The size follows from the layout: 512 bytes of paths, 4 for N and 3 pairs of 16 bytes, 512 + 4 +
// 48 = 564.
TEST(ProjectFile, ThreePairsAreExactly564Bytes)
{
    // 300 needs a second byte and 65535 fills the 16 bits a packed coordinate has, so a cut-off
    // high byte or a sign extension would show in the bytes.
    const std::vector<uint32_t> source{PackControlPoint(1, 2), PackControlPoint(300, 4), PackControlPoint(5, 65535)};
    const std::vector<uint32_t> target{PackControlPoint(7, 8), PackControlPoint(9, 10), PackControlPoint(65535, 0)};
    std::vector<uint8_t> bytes;
    ASSERT_EQ(BuildProjectFile("a.bmp", "C:\\pics\\b.jpg", source, target, bytes), ProjectFault::None);

    std::vector<uint8_t> expected(564, 0);
    const std::string a = "a.bmp", b = "C:\\pics\\b.jpg";
    std::copy(a.begin(), a.end(), expected.begin());       // source path at 0, zero-padded to 256
    std::copy(b.begin(), b.end(), expected.begin() + 256); // target path at 256
    const uint8_t tail[] = {
        3, 0, 0, 0,                                  // N = 3 at 512
        1, 0, 0, 0, 2, 0, 0, 0,                      // source (1, 2) at 516
        0x2C, 1, 0, 0, 4, 0, 0, 0,                   // (300, 4)
        5, 0, 0, 0, 0xFF, 0xFF, 0, 0,                // (5, 65535)
        7, 0, 0, 0, 8, 0, 0, 0,                      // target (7, 8) at 540
        9, 0, 0, 0, 10, 0, 0, 0,                     // (9, 10)
        0xFF, 0xFF, 0, 0, 0, 0, 0, 0,                // (65535, 0)
    };
    // The tail is 4 + 48 = 52 bytes and ends exactly at 564, the end of the buffer. A change to
    // the table has to change the size above as well.
    std::copy(std::begin(tail), std::end(tail), expected.begin() + 512);
    // Comparing whole vectors also checks the length and every padding byte after the two paths.
    EXPECT_EQ(bytes, expected);
}

TEST(ProjectFile, RoundTrip)
{
    std::vector<uint32_t> source, target;
    // 1000 pairs are accepted, while the damaged-file test shows 1001 refused, so this runs at the
    // limit. The sum 999 is odd, so x and y of a source point are never equal and swapping them
    // would be noticed.
    for (uint32_t i = 0; i < 1000; ++i) {
        source.push_back(PackControlPoint(i, 999 - i));
        target.push_back(PackControlPoint(i * 3, i / 2));
    }
    std::vector<uint8_t> bytes;
    ASSERT_EQ(BuildProjectFile("src.png", "D:\\x\\tgt.bmp", source, target, bytes), ProjectFault::None);
    MorphProjectFile project;
    ASSERT_EQ(ParseProjectFile(bytes.data(), bytes.size(), project), ProjectFault::None);
    EXPECT_EQ(project.sourceField, "src.png");
    EXPECT_EQ(project.targetField, "D:\\x\\tgt.bmp");
    EXPECT_EQ(project.sourcePoints, source);
    EXPECT_EQ(project.targetPoints, target);

    // Through a file, replacing an older project and leaving no temporary file.
    testsupport::TempFolder folder("project_round_trip");
    const std::string path = (folder / "p.mor").string();
    // The older file holds 10000 bytes and the new one 516 + 16 * 1000 = 16516. The comparison
    // after saving fails if any of the old content survives.
    testsupport::WriteFile(path, std::vector<uint8_t>(10000, 0xAA));
    ASSERT_EQ(SaveProjectFile(path, bytes), ProjectFault::None);
    EXPECT_EQ(testsupport::ReadFile(path), bytes);
    // The save may use this name beside the target while it writes, but after a success it must be
    // gone.
    EXPECT_FALSE(testsupport::FileExists(path + ".saving"));
    MorphProjectFile loaded;
    ASSERT_EQ(LoadProjectFile(path, loaded), ProjectFault::None);
    EXPECT_EQ(loaded.sourcePoints, source);
    EXPECT_EQ(loaded.targetPoints, target);

    // The folder "none" was never made, so this expects saving to report the failure and not to
    // create missing folders.
    EXPECT_EQ(SaveProjectFile((folder / "none" / "p.mor").string(), bytes), ProjectFault::CannotWrite);
    EXPECT_EQ(LoadProjectFile((folder / "none.mor").string(), loaded), ProjectFault::CannotRead);
}

TEST(ProjectFile, PairsAreTheShorterListsLength)
{
    const std::vector<uint32_t> three{PackControlPoint(1, 1), PackControlPoint(2, 2), PackControlPoint(3, 3)};
    const std::vector<uint32_t> two{PackControlPoint(4, 4), PackControlPoint(5, 5)};
    // Both directions are tried, because a count taken from one fixed list would pass in one of
    // them and fail in the other.
    for (bool targetLonger : {false, true}) {
        SCOPED_TRACE(targetLonger ? "target list longer" : "source list longer");
        std::vector<uint8_t> bytes;
        ASSERT_EQ(BuildProjectFile("a", "b", targetLonger ? two : three, targetLonger ? three : two, bytes),
                  ProjectFault::None);
        MorphProjectFile project;
        ASSERT_EQ(ParseProjectFile(bytes.data(), bytes.size(), project), ProjectFault::None);
        EXPECT_EQ(bytes.size(), 516u + 2 * 16);
        EXPECT_EQ(project.sourcePoints.size(), 2u);
        // Index 1 is the last pair kept. Pairs are matched from the front and the surplus is
        // dropped from the end, so (2, 2) stays paired with (5, 5) and (3, 3) is lost.
        EXPECT_EQ(project.sourcePoints[1], targetLonger ? two[1] : three[1]);
        EXPECT_EQ(project.targetPoints[1], targetLonger ? three[1] : two[1]);
    }
}

TEST(ProjectFile, PathsThatDoNotFitTheirFieldAreRefused)
{
    // The buffer is never empty when a refused call starts: it holds this byte first and then the
    // result of the accepted call. That makes the check for emptiness prove that a refusal clears
    // its output.
    std::vector<uint8_t> bytes{1};
    // 255 characters and the terminator fill the 256-byte field exactly. Empty point lists are
    // allowed too and give N = 0.
    EXPECT_EQ(BuildProjectFile(std::string(255, 'a'), "b", {}, {}, bytes), ProjectFault::None);
    EXPECT_EQ(BuildProjectFile(std::string(256, 'a'), "b", {}, {}, bytes), ProjectFault::PathTooLong);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(BuildProjectFile("a", std::string(300, 'b'), {}, {}, bytes), ProjectFault::PathTooLong);
}

TEST(ProjectFile, StoredImagePaths)
{
    // An image lying directly in the project's folder is stored by its bare name, and any other
    // image by its full path, even one in a subfolder. The folders are compared with case, so
    // "C:\Work" does not match "C:\work". Either path without a folder is refused.
    struct Row {
        const char* project;
        const char* image;
        const char* field; // nullptr: refused
        ProjectFault fault;
    } rows[] = {
        {"C:\\work\\p.mor", "C:\\work\\a.bmp", "a.bmp", ProjectFault::None},
        {"C:\\work\\p.mor", "C:\\work\\sub\\a.bmp", "C:\\work\\sub\\a.bmp", ProjectFault::None},
        {"C:\\work\\p.mor", "C:\\Work\\a.bmp", "C:\\Work\\a.bmp", ProjectFault::None}, // folders differ in case
        {"C:\\work\\p.mor", "c:\\work\\a.bmp", "c:\\work\\a.bmp", ProjectFault::None}, // from the drive letter on
        {"C:\\work\\p.mor", "D:\\work\\a.bmp", "D:\\work\\a.bmp", ProjectFault::None},
        {"C:\\p.mor", "C:\\a.bmp", "a.bmp", ProjectFault::None},
        {"p.mor", "C:\\work\\a.bmp", nullptr, ProjectFault::NoFolder},
        {"C:\\work\\p.mor", "a.bmp", nullptr, ProjectFault::NoFolder},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.project) + " with " + r.image);
        std::string field;
        EXPECT_EQ(ProjectImageField(r.project, r.image, field), r.fault);
        // A refused row has a null field, which must not reach the string comparison; for such
        // rows the fault alone is checked.
        if (r.field) {
            EXPECT_EQ(field, r.field);
        }
    }
    // A full path of 255 characters fits its field with the terminator; 256 does not.
    std::string field;
    // The image's folder differs from the project's, so the full path is stored and has to fit: 5
    // characters of "C:\x\" and 250 more make 255.
    EXPECT_EQ(ProjectImageField("C:\\p.mor", "C:\\x\\" + std::string(250, 'a'), field), ProjectFault::None);
    EXPECT_EQ(ProjectImageField("C:\\p.mor", "C:\\x\\" + std::string(251, 'a'), field), ProjectFault::PathTooLong);
}

TEST(ProjectFile, ResolvedImagePaths)
{
    // The reverse of the stored-path rule: a bare name is joined to the folder the project is in
    // now, and a field that has a folder of its own is used unchanged. The joined path may have at
    // most 259 characters.
    struct Row {
        std::string project, field, path;
        ProjectFault fault;
    } rows[] = {
        {"C:\\work\\p.mor", "a.bmp", "C:\\work\\a.bmp", ProjectFault::None},
        {"E:\\moved\\p.mor", "a.bmp", "E:\\moved\\a.bmp", ProjectFault::None}, // the folder moved with its project
        {"C:\\work\\p.mor", "D:\\pics\\a.bmp", "D:\\pics\\a.bmp", ProjectFault::None},
        {"p.mor", "a.bmp", "", ProjectFault::NoFolder},
        {"C:\\" + std::string(250, 'f') + "\\p.mor", "abc.bmp", "C:\\" + std::string(250, 'f') + "\\abc.bmp",
         ProjectFault::None}, // 3 + 250 + 1 + 7 = 261 characters
        {"C:\\" + std::string(250, 'f') + "\\p.mor", "abcd.bmp", "", ProjectFault::PathTooLong},
    };
    // The loop sees row 4 only after these two assignments, so its expected result is the refusal.
    // The index counts from 0, and a row inserted above it would shift the change to another case.
    rows[4].fault = ProjectFault::PathTooLong; // 261 is beyond 259
    rows[4].path = "";
    for (const Row& r : rows) {
        // The long folder names are cut to 20 characters to keep failure messages readable.
        SCOPED_TRACE(r.project.substr(0, 20) + " with " + r.field);
        std::string path;
        EXPECT_EQ(ResolveProjectImagePath(r.project, r.field, path), r.fault);
        if (r.fault == ProjectFault::None) {
            EXPECT_EQ(path, r.path);
        }
    }
    std::string path;
    EXPECT_EQ(ResolveProjectImagePath("C:\\" + std::string(245, 'f') + "\\p.mor", "abcd.bmp", path),
              ProjectFault::None); // 3 + 245 + 1 + 8 = 257 characters
}

// A name that already ends in ".mor", in any mix of case, is kept as it is; otherwise ".Mor" is
// appended and nothing is replaced. The dot belongs to the ending, so "mor" becomes "mor.Mor", and
// a dot in a folder name does not count.
TEST(ProjectFile, MorExtension)
{
    const std::pair<const char*, const char*> rows[] = {
        {"proj", "proj.Mor"},          {"proj.mor", "proj.mor"}, {"PROJ.MOR", "PROJ.MOR"},
        {"proj.mo", "proj.mo.Mor"},    {"proj.MoR", "proj.MoR"}, {"mor", "mor.Mor"},
        {"C:\\a.b\\x", "C:\\a.b\\x.Mor"}, {".mor", ".mor"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(WithProjectExtension(r.first), r.second) << r.first;
}

TEST(ProjectFile, DamagedFilesAreRefused)
{
    const std::vector<int32_t> onePair{1, 2, 3, 4};
    // With N = 0 the file has its correct 516 bytes, so the missing terminator is the one thing
    // wrong with it. Filling all 256 bytes of the field leaves no zero in it.
    std::vector<uint8_t> unterminatedSource = ProjectBytes("", "b", 0, {});
    std::fill(unterminatedSource.begin(), unterminatedSource.begin() + 256, 'a');
    std::vector<uint8_t> unterminatedTarget = ProjectBytes("a", "", 0, {});
    std::fill(unterminatedTarget.begin() + 256, unterminatedTarget.begin() + 512, 'b');
    // Each row breaks one rule and keeps the checks before it satisfied. N = 1001 comes with all
    // its 4 * 1001 coordinates, so the length agrees and only the limit of 1000 can refuse it. N =
    // 2 with one pair has 532 bytes where 548 are needed, and a fifth coordinate makes 536 where
    // 532 are.
    struct Row {
        const char* label;
        std::vector<uint8_t> file;
        ProjectFault fault;
    } rows[] = {
        {"empty", {}, ProjectFault::TooShort},
        {"515 bytes", std::vector<uint8_t>(515, 0), ProjectFault::TooShort},
        {"N = -1", ProjectBytes("a", "b", -1, {}), ProjectFault::BadPointCount},
        {"N = 1001", ProjectBytes("a", "b", 1001, std::vector<int32_t>(4 * 1001, 1)), ProjectFault::BadPointCount},
        {"N beyond the file", ProjectBytes("a", "b", 2, onePair), ProjectFault::LengthMismatch},
        {"longer than 516 + 16N", ProjectBytes("a", "b", 1, {1, 2, 3, 4, 5}), ProjectFault::LengthMismatch},
        {"source path without terminator", unterminatedSource, ProjectFault::SourcePathUnterminated},
        {"target path without terminator", unterminatedTarget, ProjectFault::TargetPathUnterminated},
        {"source x = -1", ProjectBytes("a", "b", 1, {-1, 2, 3, 4}), ProjectFault::SourcePointOutside},
        {"source y = 70000", ProjectBytes("a", "b", 1, {1, 70000, 3, 4}), ProjectFault::SourcePointOutside},
        {"target x = 70000", ProjectBytes("a", "b", 1, {1, 2, 70000, 4}), ProjectFault::TargetPointOutside},
        {"target y = -1", ProjectBytes("a", "b", 1, {1, 2, 3, -1}), ProjectFault::TargetPointOutside},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        MorphProjectFile project;
        // For the empty row data() may be null, so the parser has to look at the size before it
        // reads anything.
        EXPECT_EQ(ParseProjectFile(r.file.data(), r.file.size(), project), r.fault);
        // This also holds for a bad target point, which comes last in the file: the source path
        // and points ahead of it must not be left in the result.
        EXPECT_TRUE(project.sourcePoints.empty() && project.sourceField.empty()) << "nothing is handed on";
        EXPECT_STRNE(ProjectFaultText(r.fault), "");
    }

    // The same through files; one far larger than any project is refused unread.
    testsupport::TempFolder folder("project_damaged");
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.label) + " as a file");
        const std::string path = (folder / "p.mor").string();
        testsupport::WriteFile(path, r.file);
        MorphProjectFile project;
        // An empty file opens normally, so it is reported as too short and not as unreadable.
        EXPECT_EQ(LoadProjectFile(path, project), r.fault);
    }
    const std::string big = (folder / "big.mor").string();
    // N = 1000 is allowed and would need 16516 bytes, but the 44000 coordinates make the file 516
    // + 176000 = 176516 bytes long, so the length is what refuses it.
    testsupport::WriteFile(big, ProjectBytes("a", "b", 1000, std::vector<int32_t>(4 * 1000 + 40000, 0)));
    MorphProjectFile project;
    EXPECT_EQ(LoadProjectFile(big, project), ProjectFault::LengthMismatch);
}

TEST(ProjectFile, PointsOutsideTheirImages)
{
    // Each image gets its first pixel and one far corner: (63, 47) is the last pixel of a 64 x 48
    // source, (99, 79) that of a 100 x 80 target. Parsing accepts them because it knows no image
    // sizes; that check is a separate call.
    const std::vector<uint8_t> bytes = ProjectBytes("a", "b", 2, {0, 0, 63, 47, 0, 0, 99, 79});
    MorphProjectFile project;
    ASSERT_EQ(ParseProjectFile(bytes.data(), bytes.size(), project), ProjectFault::None);
    // After the matching sizes, each row makes one dimension smaller by one, so a corner falls
    // outside along a single axis and the fault must name the right image.
    struct Row {
        uint32_t sw, sh, tw, th;
        ProjectFault fault;
    } rows[] = {
        {64, 48, 100, 80, ProjectFault::None},
        {63, 48, 100, 80, ProjectFault::SourcePointOutside}, // x = 63 is one past the last column
        {64, 47, 100, 80, ProjectFault::SourcePointOutside},
        {64, 48, 99, 80, ProjectFault::TargetPointOutside},
        {64, 48, 100, 79, ProjectFault::TargetPointOutside},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.sw << "x" << r.sh << " and " << r.tw << "x" << r.th);
        EXPECT_EQ(CheckProjectPoints(project, r.sw, r.sh, r.tw, r.th), r.fault);
    }
}

// The expected texts are written as byte escapes, so the encoding of this source file cannot
// change them. They are wrapped in std::string to compare contents, since EXPECT_EQ on two char
// pointers compares addresses.
TEST(ProjectFile, MessagesKeepTheirGbkBytes)
{
    // The GBK encodings of the three Chinese messages.
    EXPECT_EQ(std::string(ProjectFaultText(ProjectFault::CannotRead)),
              "\xB2\xBB\xC4\xDC\xB4\xF2\xBF\xAA\xCE\xC4\xBC\xFE");
    EXPECT_EQ(std::string(ProjectFaultText(ProjectFault::CannotWrite)),
              "\xB2\xBB\xC4\xDC\xB4\xB4\xBD\xA8\xB4\xCB\xCE\xC4\xBC\xFE");
    EXPECT_EQ(std::string(kProjectSourceImageText), "\xB4\xF2\xB2\xBB\xBF\xAA\xC6\xF0\xCA\xBC\xCE\xC4\xBC\xFE");
    EXPECT_EQ(std::string(kProjectTargetImageText), "Cannot Open Target Image!");
}

} // namespace
