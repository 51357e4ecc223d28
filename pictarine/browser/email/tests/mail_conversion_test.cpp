// The JPEG copies of an e-mail's pictures against ImageMagick: made by
// convert, read back by identify and convert. Pictures named in Latin-1,
// Chinese and with spaces, below a hidden folder.
#include "email/mail_conversion.h"

#include "forms/exceptions.h"

#include "testsupport/files.h"
#include "testsupport/pnm.h"
#include "testsupport/scratch.h"
#include "testsupport/tool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The real ImageMagick 6, named in full: another convert may come first on PATH.
const std::string kConvert = "/usr/bin/convert-im6.q16";
const std::string kIdentify = "/usr/bin/identify-im6.q16";

// The single quotes keep the shell from splitting a name at its blanks and from reading "[0]" as a
// pattern. S must not hold a single quote itself.
std::string Quoted(const std::string& S)
{
    return "'" + S + "'";
}

// ASSERT_TRUE returns only from the function it stands in, so after a failed command the caller
// goes on, with the test already marked as failed.
void RunOk(const std::string& Command)
{
    bool ok = false;
    testsupport::RunTool(Command + " 2>&1", &ok);
    ASSERT_TRUE(ok) << Command;
}

// Writes the decoded picture beside File, "a.bmp" to "a.bmp.ppm", so that a copy and its source in
// one folder do not overwrite each other's pixels. Frame, such as "[0]", belongs to the input name
// only.
testsupport::Pnm Decoded(const std::string& File, const std::string& Frame = "")
{
    const std::string ppm = File + ".ppm";
    RunOk(kConvert + " " + Quoted(File + Frame) + " -depth 8 " + Quoted("ppm:" + ppm));
    return testsupport::ReadPnm(ppm);
}

// The mean difference of the samples; -1 for another size.
double MeanDifference(const testsupport::Pnm& A, const testsupport::Pnm& B)
{
    // Callers check for at least 0 before the upper bound, as -1 would pass the upper bound alone.
    if (A.Width != B.Width || A.Height != B.Height || A.Channels != B.Channels)
        return -1;
    double sum = 0;
    for (size_t i = 0; i < A.Px.size(); ++i)
        sum += std::abs(int(A.Px[i]) - int(B.Px[i]));
    // Samples 10 and 20 against 13 and 19 give (3 + 1) / 2 = 2.
    return sum / double(A.Px.size());
}

class MailCopies : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a machine without the
        // tools fails here with the tool's name.
        ASSERT_TRUE(testsupport::HaveTool(kConvert)) << kConvert;
        ASSERT_TRUE(testsupport::HaveTool(kIdentify)) << kIdentify;
        std::filesystem::create_directories(pictures);
        std::filesystem::create_directories(other);
        std::filesystem::create_directories(temp);
    }
    std::string Picture(const std::string& Name) const { return (pictures / Name).string(); }
    // Declared first because the initialisers of the folders below read it, and members are
    // initialised in the order they are declared.
    testsupport::TempFolder root{".hidden mail"};
    std::filesystem::path pictures = root / "\xC3\x89t\xC3\xA9 \xE5\x9B\xBE\xE7\x89\x87";
    std::filesystem::path other = root / "other pictures";
    std::filesystem::path temp = root / "temp \xE4\xB8\xB4\xE6\x97\xB6";
    // Ends in a slash because the copies' names are joined to it as plain text.
    std::string tempDir = temp.string() + "/";
};

TEST_F(MailCopies, ABitmapGoesAsACopyAtTheQualityAskedAndAJpgFileAsItIs)
{
    const std::string a = Picture("caf\xC3\xA9 a.bmp"), b = Picture("b.jpg");
    // Smooth, so that the JPEG's loss stays small at either quality.
    RunOk(kConvert + " -size 61x47 gradient:'rgb(220,40,20)'-'rgb(20,60,230)' -type TrueColor " + Quoted("bmp3:" + a));
    RunOk(kConvert + " -seed 4 -size 30x20 plasma:green-yellow -quality 80 " + Quoted(b));
    const std::vector<std::string> before = {a, b};
    // In the second round the copy of the first is already on disk, yet the same name is expected:
    // a file in the temporary folder takes a name only when it is in the list sent.
    for (int quality : {37, 90}) {
        SCOPED_TRACE(quality);
        const std::vector<std::string> sent = ConvertMailFiles(before, tempDir, quality);
        const std::string copy = tempDir + "caf\xC3\xA9 a.jpg";
        EXPECT_EQ(sent, (std::vector<std::string>{copy, b}));
        // %Q is the quality identify estimates from the JPEG itself, so this shows that the number
        // asked for reached the encoder.
        EXPECT_EQ(testsupport::RunTool(kIdentify + " -format '%m %w %h %Q' " + Quoted(copy)),
                  "JPEG 61 47 " + std::to_string(quality));
        const double off = MeanDifference(Decoded(copy), Decoded(a));
        EXPECT_GE(off, 0);
        EXPECT_LT(off, quality > 50 ? 2 : 4);
    }
}

TEST_F(MailCopies, AnAnimationGoesAsItsFirstFrame)
{
    const std::string gif = Picture("\xE5\x9B\xBE anim.gif");
    RunOk(kConvert + " -delay 20 -size 40x30 xc:'rgb(200,40,40)' -size 40x30 xc:'rgb(40,40,200)' -loop 0 " +
        Quoted(gif));
    // %n is printed once for each frame, so "2 2 " proves that the source really is an animation.
    ASSERT_EQ(testsupport::RunTool(kIdentify + " -format '%n ' " + Quoted(gif)), "2 2 ");
    const std::vector<std::string> sent = ConvertMailFiles({gif}, tempDir, 90);
    ASSERT_EQ(sent, std::vector<std::string>{tempDir + "\xE5\x9B\xBE anim.jpg"});
    // The second frame would be (160 + 0 + 160) / 3, about 107, away from the first, far over the
    // limit of 4.
    const double off = MeanDifference(Decoded(sent[0]), Decoded(gif, "[0]"));
    EXPECT_GE(off, 0);
    EXPECT_LT(off, 4);
}

TEST_F(MailCopies, PicturesOfOneNameGoAsCopiesOfTheirOwn)
{
    // a.bmp and a.tif side by side, a.gif in another folder, and a.jpg
    // already in the temporary folder among the files sent.
    const struct {
        std::string file, colour;
    } files[] = {
        {Picture("a.bmp"), "rgb(220,30,30)"},
        {Picture("a.tif"), "rgb(30,200,30)"},
        {(other / "a.gif").string(), "rgb(30,30,220)"},
        {tempDir + "a.jpg", "rgb(240,240,0)"},
    };
    std::vector<std::string> list;
    for (const auto& f : files) {
        RunOk(kConvert + " -size 24x16 xc:'" + f.colour + "' " + Quoted(f.file));
        list.push_back(f.file);
    }
    // Read before the conversion, to show afterwards that no copy was written over it.
    const std::vector<uint8_t> kept = testsupport::ReadFile(tempDir + "a.jpg");
    const std::vector<std::string> sent = ConvertMailFiles(list, tempDir, 95);
    // The a.jpg sent as it is comes last in the list but still holds its name from the start, so
    // the first copy is already "a (2).jpg".
    EXPECT_EQ(sent, (std::vector<std::string>{tempDir + "a (2).jpg", tempDir + "a (3).jpg", tempDir + "a (4).jpg",
                                               tempDir + "a.jpg"}));
    EXPECT_EQ(testsupport::ReadFile(tempDir + "a.jpg"), kept) << "a file sent as it is stays as it is";
    // The fourth file is not a copy. The check of sent.size() is needed because EXPECT_EQ above
    // lets the test go on with a shorter list.
    for (size_t i = 0; i < sent.size() && i < 3; ++i) {
        SCOPED_TRACE(sent[i]);
        EXPECT_LT(MeanDifference(Decoded(sent[i]), Decoded(files[i].file)), 3) << "the copy of " << files[i].file;
    }
}

TEST_F(MailCopies, APictureThatCannotBeLoadedStopsTheCopiesWithItsName)
{
    const std::string good = Picture("good.bmp"), cut = Picture("cut short.bmp"), bad = Picture("not a picture.bmp");
    RunOk(kConvert + " -seed 5 -size 64x64 plasma: " + Quoted(good));
    RunOk(kConvert + " -seed 5 -size 64x64 plasma: -type TrueColor " + Quoted("bmp3:" + cut));
    std::vector<uint8_t> bytes = testsupport::ReadFile(cut);
    // The header stays whole, while most of the 64 * 64 * 3 = 12288 bytes of pixels are gone: the
    // file starts like a bitmap and fails only later.
    bytes.resize(bytes.size() / 3);
    testsupport::WriteFile(cut, bytes);
    testsupport::WriteFile(bad, std::vector<uint8_t>(100, 'x'));
    for (const std::string& failing : {cut, bad}) {
        SCOPED_TRACE(failing);
        try {
            // The good picture comes first, so the error has to name the second one and not simply
            // the head of the list.
            ConvertMailFiles({good, failing}, tempDir, 90);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(failing), std::string::npos) << e.Message();
        }
        // With an empty folder and nothing taken, MailTempName gives the bare name, "cut
        // short.jpg" for the first case, which is where the failed copy would have been.
        const std::string copy = tempDir + MailTempName("", failing, {});
        EXPECT_FALSE(testsupport::FileExists(copy)) << "no copy of the failed picture";
    }
}

} // namespace
