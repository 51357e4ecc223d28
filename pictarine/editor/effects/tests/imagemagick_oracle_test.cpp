// The effects against ImageMagick where it computes the same thing: the
// image goes out as a PPM file, ImageMagick applies its own operation, and
// the result is compared pixel by pixel (inside the one-pixel border for the
// filters that keep the border).
#include "effects/functions.h"
#include "effects_test_support.h"
#include "testsupport/files.h"
#include "testsupport/pnm.h"
#include "testsupport/scratch.h"
#include "testsupport/tool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

// /usr/local/bin may shadow convert with a stand-in; call ImageMagick itself.
const char* const kConvert = "/usr/bin/convert-im6.q16";

// Runs ImageMagick with Operation on Input and returns its pixels.
std::vector<Bgr> ImageMagick(const TBitmap& Input, const std::string& Operation)
{
    testsupport::Pnm ppm;
    ppm.Width = Input.Width();
    ppm.Height = Input.Height();
    ppm.Channels = 3;
    for (const Bgr& p : Pixels(Input))
        ppm.Px.insert(ppm.Px.end(), {p.R, p.G, p.B});
    const std::string in = testsupport::ScratchPath("effects_in.ppm");
    const std::string out = testsupport::ScratchPath("effects_out.ppm");
    testsupport::WriteFile(in, testsupport::EncodePnm(ppm));
    std::remove(out.c_str());
    const std::string command = std::string(kConvert) + " " + in + " " + Operation + " -depth 8 -type TrueColor ppm:" +
                                out;
    bool ok = false;
    const std::string output = testsupport::RunTool(command + " 2>&1", &ok);
    if (!ok) {
        ADD_FAILURE() << "failed: " << command << "\n" << output;
        return {};
    }
    const testsupport::Pnm result = testsupport::ReadPnm(out);
    EXPECT_EQ(result.Width, Input.Width());
    EXPECT_EQ(result.Height, Input.Height());
    std::vector<Bgr> pixels;
    for (int32_t y = 0; y < result.Height; ++y)
        for (int32_t x = 0; x < result.Width; ++x) {
            const auto channel = [&](int c) { return result.At(x, y, result.Channels >= 3 ? c : 0); };
            pixels.push_back(Bgr{channel(2), channel(1), channel(0)});
        }
    return pixels;
}

struct OracleCase {
    const char* Name;
    std::function<void(TBitmap&)> Effect;
    std::string Operation;
    bool InteriorOnly; // the routine keeps the one-pixel border
    int Tolerance;     // ImageMagick rounds where the routine truncates
};

std::string Fx(const std::string& Expression) { return "-fx '" + Expression + "'"; }

// Per channel, normalised: the four gradients of sketch and crayon.
std::string Gradient(const std::string& c)
{
    return "abs(p[0,1]" + c + "-p" + c + ")+abs(p[-1,0]" + c + "-p[1,0]" + c + ")+abs(p[-1,-1]" + c + "-p[1,1]" + c +
           ")+abs(p[1,-1]" + c + "-p[-1,1]" + c + ")";
}

std::string EmbossFx(int Direction, int Depth)
{
    const int h = Depth >> 1, d = Depth - h;
    const int table[8][4] = {{d, d, -h, -h}, {0, d, 0, -h}, {-h, d, d, -h}, {-h, 0, d, 0},
                             {-h, -h, d, d}, {0, -h, 0, d}, {d, -h, -h, d}, {d, 0, -h, 0}};
    const int* t = table[Direction - 1];
    return "-virtual-pixel edge " + Fx("p[" + std::to_string(t[0]) + "," + std::to_string(t[1]) + "]-p[" +
                                       std::to_string(t[2]) + "," + std::to_string(t[3]) + "]+127/255");
}

std::string Offset(const char* Channel, int Value)
{
    return std::string("-channel ") + Channel + " " + Fx("min(max(u*255+(" + std::to_string(Value) + "),0),254)/255");
}

TEST(ImageMagickOracle, EffectsThatImageMagickComputesToo)
{
    std::vector<OracleCase> cases = {
        // 50.2 % of the range lies between 128 and 129: 128 stays.
        {"solarize", [](TBitmap& b) { ApplySolarize(b, nullptr); }, "-solarize 50.2%", false, 0},
        {"threshold 128", [](TBitmap& b) { ApplyThreshold(b, 128, nullptr); },
         Fx("floor((r+g+b)*255/3+1e-9)>=128"), false, 0},
        {"threshold 77", [](TBitmap& b) { ApplyThreshold(b, 77, nullptr); }, Fx("floor((r+g+b)*255/3+1e-9)>=77"),
         false, 0},
        {"colour offsets", [](TBitmap& b) { AdjustColorChannels(b, 40, -25, 0, 0, 0, 0, false, nullptr); },
         Offset("R", 40) + " " + Offset("G", -25) + " " + Offset("B", 0), false, 0},
        {"colour offsets negative", [](TBitmap& b) { AdjustColorChannels(b, -7, 0, 90, 0, 0, 0, true, nullptr); },
         Offset("R", -7) + " " + Offset("G", 0) + " " + Offset("B", 90) + " +channel -negate", false, 0},
        {"crayon", [](TBitmap& b) { ApplySketch(b, true, nullptr); }, Fx("min(2*(" + Gradient("") + "),1)"), true, 0},
        {"sketch", [](TBitmap& b) { ApplySketch(b, false, nullptr); },
         Fx("gr=min(255,round(255*(" + Gradient(".r") + "))); gg=min(255,round(255*(" + Gradient(".g") +
            "))); gb=min(255,round(255*(" + Gradient(".b") + "))); (255-min(255,floor((gr+gg+gb)/2)))/255"),
         true, 0},
        {"sharpen 3", [](TBitmap& b) { ApplySharpen(b, 3, nullptr); },
         "-morphology Convolve '3x3: 0,-1,0 -1,5,-1 0,-1,0'", true, 0},
        {"smooth 1", [](TBitmap& b) { ApplySmooth(b, 1, nullptr); },
         "-morphology Convolve '3x3: 0.03125,0.03125,0.03125 0.03125,0.75,0.03125 0.03125,0.03125,0.03125'", true, 1},
        {"smooth 2", [](TBitmap& b) { ApplySmooth(b, 2, nullptr); },
         "-morphology Convolve '3x3: 0.0625,0.0625,0.0625 0.0625,0.5,0.0625 0.0625,0.0625,0.0625'", true, 1},
        {"smooth 3", [](TBitmap& b) { ApplySmooth(b, 3, nullptr); },
         "-morphology Convolve '3x3: 0.125,0.125,0.125 0.125,0,0.125 0.125,0.125,0.125'", true, 1},
    };
    for (int direction = 1; direction <= 8; ++direction)
        for (int depth : {1, 2, 5, 15})
            cases.push_back({"emboss", [=](TBitmap& b) { ApplyEmboss(b, uint8_t(depth), uint8_t(direction), nullptr); },
                             EmbossFx(direction, depth), false, 0});

    for (const OracleCase& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + ": " + c.Operation);
        auto bmp = PatternBitmap(41, 29, 61);
        const auto expected = ImageMagick(*bmp, c.Operation);
        ASSERT_EQ(expected.size(), size_t(41 * 29));
        c.Effect(*bmp);
        int mismatches = 0;
        for (int32_t y = 0; y < 29; ++y)
            for (int32_t x = 0; x < 41; ++x) {
                if (c.InteriorOnly && (x == 0 || y == 0 || x == 40 || y == 28))
                    continue;
                const Bgr got = PixelAt(*bmp, x, y), want = expected[y * 41 + x];
                for (int ch = 0; ch < 3; ++ch)
                    if (std::abs(Channel(got, ch) - Channel(want, ch)) > c.Tolerance && ++mismatches <= 3)
                        ADD_FAILURE() << "at " << x << "," << y << " channel " << ch << ": " << int(Channel(got, ch))
                                      << " vs " << int(Channel(want, ch));
            }
        EXPECT_EQ(mismatches, 0);
    }
}

// Maximum and minimum inside the image: ImageMagick's statistic windows. A
// window of size s spans s + 1 pixels from s div 2 back; ImageMagick centres
// odd windows and starts even ones one pixel further back, so even windows
// are rolled by one pixel to line up.
TEST(ImageMagickOracle, MaximumAndMinimumInside)
{
    struct Case {
        int32_t SizeX, SizeY;
    };
    for (Case size : {Case{2, 2}, Case{4, 4}, Case{3, 3}, Case{2, 5}, Case{6, 0}}) {
        for (uint8_t mode : {rmMaximum, rmMinimum}) {
            const int wx = size.SizeX + 1, wy = size.SizeY + 1;
            std::string op = std::string("-statistic ") + (mode == rmMaximum ? "Maximum " : "Minimum ") +
                             std::to_string(wx) + "x" + std::to_string(wy);
            if (wx % 2 == 0 || wy % 2 == 0)
                op += " -roll " + std::string(wx % 2 == 0 ? "-1" : "+0") + (wy % 2 == 0 ? "-1" : "+0");
            SCOPED_TRACE(op);
            auto bmp = PatternBitmap(40, 30, 62);
            const auto expected = ImageMagick(*bmp, op);
            ASSERT_EQ(expected.size(), size_t(40 * 30));
            RankFilter(*bmp, size.SizeX, size.SizeY, mode, nullptr);
            // Full windows only: the rest is where the two edge rules differ.
            for (int32_t y = size.SizeY / 2; y + (size.SizeY - size.SizeY / 2) < 30; ++y)
                for (int32_t x = size.SizeX / 2; x + (size.SizeX - size.SizeX / 2) < 40; ++x)
                    ASSERT_EQ(PixelAt(*bmp, x, y), expected[y * 40 + x]) << x << "," << y;
        }
    }
}

} // namespace
