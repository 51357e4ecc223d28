// Colour reduction by properties the test computes on its own: the lookups'
// formulas, exact pictures, a plain two-dimensional error diffusion written
// from the weights, means kept, octree leaves, and ReduceToPalette over
// every method and dither code.
#include "gif/color_lookup.h"
#include "dib_access.h"
#include "dither_engines.h"
#include "gif/gif_errors.h"
#include "octree_quantizer.h"
#include "gif/reduce_to_palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <tuple>
#include <set>
#include <string>

namespace {

// ---- pictures

struct Rgb {
    // Plain ints, so that the tests' sums and differences do not wrap at a byte.
    int R, G, B;
};

// Makes a 24-bit picture by asking F for each pixel. F has to stay within 0..255, because the
// casts keep only the low eight bits.
std::unique_ptr<TBitmap> Picture(int32_t W, int32_t H, const std::function<Rgb(int32_t, int32_t)>& F)
{
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    b->SetSize(W, H);
    for (int32_t y = 0; y < H; ++y) {
        auto* row = static_cast<uint8_t*>(b->ScanLine(y));
        for (int32_t x = 0; x < W; ++x) {
            const Rgb c = F(x, y);
            // Rows hold blue first, then green and red.
            row[x * 3] = uint8_t(c.B);
            row[x * 3 + 1] = uint8_t(c.G);
            row[x * 3 + 2] = uint8_t(c.R);
        }
    }
    return b;
}

// Gives the colour a viewer would see: the pixel's index is resolved through the colour table. It
// works on 8-bit bitmaps only, and at() throws for an index beyond the table.
Rgb Shown(const TBitmap& B, int32_t x, int32_t y)
{
    const uint8_t i = static_cast<const uint8_t*>(B.ScanLine(y))[x];
    const RGBQUAD& q = B.ColorTable().at(i);
    return Rgb{q.rgbRed, q.rgbGreen, q.rgbBlue};
}

// ---- lookups

TEST(ColorLookups, Formulas)
{
    struct Row {
        const char* Label;
        int Kind; // 0 cube, 1 grey, 2 mono
        Rgb In;
        int Index;
        Rgb Out;
    };
    // The pairs 47/48 and 32512/32513 sit on either side of a threshold. The mixed cube row
    // expects 200 at level 3 (153) although 204 is nearer, so the cube lookup is not held to the
    // nearest entry. The first grey row works out as 31850 >> 8 = 124.
    const Row rows[] = {
        {"cube: 47 is level 0", 0, {47, 47, 47}, 0, {0, 0, 0}},
        {"cube: 48 is level 1", 0, {48, 0, 0}, 36, {51, 0, 0}},
        {"cube: white", 0, {255, 255, 255}, 215, {255, 255, 255}},
        {"cube: mixed", 0, {100, 200, 30}, 36 * 2 + 6 * 3 + 0, {102, 153, 0}},
        {"grey: weights 77, 150, 29", 1, {200, 100, 50}, (77 * 200 + 150 * 100 + 29 * 50) >> 8, {0, 0, 0}},
        {"grey: white", 1, {255, 255, 255}, 255, {255, 255, 255}},
        {"mono: 32512 is black", 2, {127, 127, 127}, 0, {0, 0, 0}},
        {"mono: 32513 is white", 2, {128, 127, 126}, 1, {255, 255, 255}},
    };
    TNetscapeColorLookup cube;
    TGrayScaleLookup grey;
    TMonochromeLookup mono;
    // Kind is the index into this array, so the order must stay cube, grey, mono.
    TColorLookup* lookups[] = {&cube, &grey, &mono};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Label);
        int R, G, B;
        EXPECT_EQ(lookups[r.Kind]->Lookup(r.In.R, r.In.G, r.In.B, R, G, B), r.Index);
        // Grey rows leave Out unused: the colour expected there is the index itself in all three
        // channels.
        const Rgb out = r.Kind == 1 ? Rgb{r.Index, r.Index, r.Index} : r.Out;
        EXPECT_EQ(R, out.R);
        EXPECT_EQ(G, out.G);
        EXPECT_EQ(B, out.B);
    }
    EXPECT_EQ(cube.Colors(), 216);
    EXPECT_EQ(grey.Colors(), 256);
    EXPECT_EQ(mono.Colors(), 2);
}

TEST(ColorLookups, FastLookupAnswersUnknownKeysWithTheNearestEntry)
{
    const TPaletteColors palette{{0, 0, 0}, {250, 10, 10}, {10, 250, 10}, {10, 10, 250}, {128, 128, 128},
                                 {129, 129, 129}, {200, 200, 0}};
    // An independent nearest search by the sum of channel differences. The strict comparison keeps
    // the first entry on a tie.
    auto l1 = [&](const TRGBColor& c) {
        int best = 1 << 30, index = -1;
        for (size_t i = 0; i < palette.size(); ++i) {
            const int d = std::abs(palette[i].Red - c.Red) + std::abs(palette[i].Green - c.Green) +
                          std::abs(palette[i].Blue - c.Blue);
            if (d < best) {
                best = d;
                index = int(i);
            }
        }
        return index;
    };
    TFastColorLookup fast(palette);
    EXPECT_EQ(fast.Colors(), 7);
    int R, G, B;
    // Entries 4 and 5 share a key: the first of them answers it.
    EXPECT_EQ(fast.Lookup(129, 129, 129, R, G, B), 4);
    EXPECT_EQ((Rgb{R, G, B}.R), 128);
    // A colour whose key no entry has: the nearest entry, then the same for
    // every colour of that key.
    const TRGBColor probe{70, 190, 30};
    // This is entry 2, (10, 250, 10), at distance 60 + 60 + 20 = 140; the next best is entry 6 at
    // 170.
    const int expected = l1(probe);
    EXPECT_EQ(fast.Lookup(probe.Red, probe.Green, probe.Blue, R, G, B), expected);
    EXPECT_EQ((TRGBColor{uint8_t(R), uint8_t(G), uint8_t(B)}), palette[size_t(expected)]);
    for (int dr = 0; dr < 8; ++dr)
        for (int db = 0; db < 8; ++db) {
            // The mask keeps the upper five bits and the loops fill the lower three: red runs over
            // 64..71 and blue over 24..31, while green stays at 184. All 64 colours have to get
            // the probe's answer.
            const int r = (probe.Red & 0xF8) | dr, b = (probe.Blue & 0xF8) | db, g = probe.Green & 0xF8;
            EXPECT_EQ(fast.Lookup(r, g, b, R, G, B), expected);
        }
    // Other colours, each the first time its key is asked.
    for (int i = 0; i < 300; ++i) {
        const TRGBColor c{uint8_t(i * 37 % 256), uint8_t(i * 91 % 256), uint8_t(i * 53 % 256)};
        // A new lookup for each colour, because a used one could answer from an earlier colour
        // that shares the key.
        TFastColorLookup fresh(palette);
        EXPECT_EQ(fresh.Lookup(c.Red, c.Green, c.Blue, R, G, B), l1(c)) << i;
    }
}

// ---- engines against a plain two-dimensional error diffusion

struct Kernel {
    const char* Name;
    // The dither code handed to MakeDitherEngine.
    int Method;
    int Divisor;
    std::vector<std::array<int, 3>> Weights; // row, offset in the scan direction, weight
};

// The weights of each kernel add up to its divisor, for example 7 + 3 + 5 + 1 = 16, so inside the
// picture the whole error is passed on. A changed weight must keep that sum, or the kept means
// tested further down would drift.
const Kernel kKernels[] = {
    {"Floyd-Steinberg", 1, 16, {{0, 1, 7}, {1, -1, 3}, {1, 0, 5}, {1, 1, 1}}},
    {"Stucki", 2, 42, {{0, 1, 8}, {0, 2, 4}, {1, -2, 2}, {1, -1, 4}, {1, 0, 8}, {1, 1, 4}, {1, 2, 2},
                       {2, -2, 1}, {2, -1, 2}, {2, 0, 4}, {2, 1, 2}, {2, 2, 1}}},
    {"Sierra", 3, 32, {{0, 1, 5}, {0, 2, 3}, {1, -2, 2}, {1, -1, 4}, {1, 0, 5}, {1, 1, 4}, {1, 2, 2},
                       {2, -1, 2}, {2, 0, 3}, {2, 1, 2}}},
    {"Jarvis-Judice-Ninke", 4, 48, {{0, 1, 7}, {0, 2, 5}, {1, -2, 3}, {1, -1, 5}, {1, 0, 7}, {1, 1, 5},
                                    {1, 2, 3}, {2, -2, 1}, {2, -1, 3}, {2, 0, 5}, {2, 1, 3}, {2, 2, 1}}},
    {"Stevenson-Arce", 5, 200, {{0, 2, 32}, {1, -3, 12}, {1, -1, 26}, {1, 1, 30}, {1, 3, 16}, {2, -2, 12},
                                {2, 0, 26}, {2, 2, 12}, {3, -3, 5}, {3, -1, 12}, {3, 1, 12}, {3, 3, 5}}},
    {"Burkes", 6, 32, {{0, 1, 8}, {0, 2, 4}, {1, -2, 2}, {1, -1, 4}, {1, 0, 8}, {1, 1, 4}, {1, 2, 2}}},
};

// Serpentine diffusion over a whole error plane; errors leaving the picture
// are dropped.
std::vector<int> PlainDiffusion(const Kernel& K, TColorLookup& L, int W, int H,
                                const std::function<Rgb(int, int)>& F)
{
    // acc holds weighted errors before division, three channels per pixel for the whole picture.
    // Dividing once, when a pixel is reached, rounds the total and not each share.
    std::vector<int> acc(size_t(W) * H * 3, 0), out(size_t(W) * H);
    for (int y = 0; y < H; ++y) {
        const int d = y % 2 ? -1 : 1;
        for (int i = 0; i < W; ++i) {
            // Odd rows are walked from the right edge, yet out is still filled at the true column.
            const int x = d > 0 ? i : W - 1 - i;
            const Rgb c = F(x, y);
            // t is the pixel plus its collected error, divided with rounding and clamped to
            // 0..255. Integer division cuts towards zero: with divisor 16, (700 + 8) / 16 adds 44
            // and (-777 + 8) / 16 takes away 48.
            int t[3] = {c.R, c.G, c.B}, o[3];
            for (int ch = 0; ch < 3; ++ch)
                t[ch] = std::clamp(t[ch] + (acc[(size_t(y) * W + x) * 3 + ch] + K.Divisor / 2) / K.Divisor, 0, 255);
            out[size_t(y) * W + x] = L.Lookup(t[0], t[1], t[2], o[0], o[1], o[2]);
            for (const auto& w : K.Weights) {
                // Multiplying by d mirrors the kernel on right-to-left rows, so a positive offset
                // points ahead in the scan direction.
                const int yy = y + w[0], xx = x + w[1] * d;
                if (yy < H && xx >= 0 && xx < W)
                    for (int ch = 0; ch < 3; ++ch)
                        acc[(size_t(yy) * W + xx) * 3 + ch] += w[2] * (t[ch] - o[ch]);
            }
        }
    }
    return out;
}

// Drives an engine by the same loop as ReduceToPalette and returns the indices in picture order.
// The start value -1 marks pixels never visited, which then differ from any real index.
std::vector<int> EngineIndices(int Method, TColorLookup& L, int W, int H, const std::function<Rgb(int, int)>& F)
{
    auto e = MakeDitherEngine(Method, W, &L);
    std::vector<int> out(size_t(W) * H, -1);
    for (int y = 0; y < H; ++y) {
        EXPECT_EQ(e->Direction(), y % 2 ? -1 : 1);
        int visited = 0, r, g, b;
        // Column is asked again after every Dither, as the engine keeps the position itself; the
        // loop only stops when that leaves the row.
        for (int x = e->Column(); x >= 0 && x < W; x = e->Column(), ++visited) {
            const Rgb c = F(x, y);
            out[size_t(y) * W + x] = e->Dither(c.R, c.G, c.B, r, g, b);
        }
        // Together with the -1 marks this catches an engine that skips a column or takes one
        // twice.
        EXPECT_EQ(visited, W);
        e->NextLine();
    }
    return out;
}

TEST(DitherEngines, MatchAPlainDiffusionOfTheirWeightsInBothDirections)
{
    // Each channel follows its own formula, so errors mixed up between channels would show.
    auto colourful = [](int x, int y) { return Rgb{(x * 37 + y * 11) % 256, (x * 5 + y * 29) % 256, (x * y * 3) % 256}; };
    auto flatGrey = [](int, int) { return Rgb{100, 100, 100}; };
    TNetscapeColorLookup cube;
    TMonochromeLookup mono;
    TFastColorLookup fast(TPaletteColors{{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}});
    // The widest kernel reaches three columns to the side and three rows down, so 1x1 and 3x2
    // pictures make errors fall off every edge they can, while 64x16 gives them room to travel.
    for (const Kernel& k : kKernels)
        for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {5, 7}, {17, 9}, {64, 16}}) {
            SCOPED_TRACE(std::string(k.Name) + " " + std::to_string(w) + "x" + std::to_string(h));
            // Engine and reference share one lookup object. The fast lookup keeps one answer per
            // key, so both sides get the same index for a key whichever colour asked for it first.
            for (TColorLookup* l : {static_cast<TColorLookup*>(&cube), static_cast<TColorLookup*>(&mono),
                                    static_cast<TColorLookup*>(&fast)}) {
                EXPECT_EQ(EngineIndices(k.Method, *l, w, h, colourful), PlainDiffusion(k, *l, w, h, colourful));
                EXPECT_EQ(EngineIndices(k.Method, *l, w, h, flatGrey), PlainDiffusion(k, *l, w, h, flatGrey));
            }
        }
}

// Floyd-Steinberg by hand: grey 100 onto black and white, 3 x 2.
// Row 0, left to right: 100 -> black (e 100); 100 + (700 + 8) / 16 = 144 ->
// white (e -111); 100 + (-777 + 8) / 16 = 52 -> black (e 52). Row 1, right to
// left, below errors 1*52 + 5*... : x2 gets (5*52 + 1*(-111)) = 149 -> 109,
// black (e 109); x1 gets -299 + 763 -> 129, white (e -126); x0 gets 167 - 882
// -> 56, black.
TEST(DitherEngines, FloydSteinbergWorkedByHand)
{
    TMonochromeLookup mono;
    const auto got = EngineIndices(1, mono, 3, 2, [](int, int) { return Rgb{100, 100, 100}; });
    // Indices are listed left to right in both rows, although row 1 was worked from the right.
    EXPECT_EQ(got, (std::vector<int>{0, 1, 0, 0, 1, 0}));
}

TEST(DitherEngines, NearestIsTheSameInEveryRowWhateverTheDirection)
{
    TNetscapeColorLookup cube;
    // The colour depends on x alone. Without diffusion nothing carries over from one pixel to the
    // next, so rows walked in opposite directions must come out equal.
    auto gradient = [](int x, int) { return Rgb{x * 255 / 99, 128, 255 - x * 255 / 99}; };
    const auto got = EngineIndices(0, cube, 100, 6, gradient);
    for (int y = 1; y < 6; ++y)
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + 100, got.begin() + y * 100)) << y;
}

// ---- ReduceToPalette

double MeanOf(const TBitmap& B, int Channel)
{
    // Averages the colours shown and not the indices. Channel 0 is red, 1 is green and any other
    // value is blue.
    double sum = 0;
    for (int32_t y = 0; y < B.Height(); ++y)
        for (int32_t x = 0; x < B.Width(); ++x) {
            const Rgb c = Shown(B, x, y);
            sum += Channel == 0 ? c.R : Channel == 1 ? c.G : c.B;
        }
    return sum / (double(B.Width()) * B.Height());
}

TEST(ReduceToPalette, ExactPicturesStayExactWithEveryEngine)
{
    const TPaletteColors cube = CubePaletteColors();
    auto cubePicture = [&](int x, int y) {
        // 18 x 16 gives 288 pixels, so all 216 cube colours occur and the first 72 occur twice.
        const TRGBColor& c = cube[size_t((x + y * 18) % 216)];
        return Rgb{c.Red, c.Green, c.Blue};
    };
    // x + y * 16 passes through all 256 greys.
    auto greyPicture = [](int x, int y) { return Rgb{(x + y * 16) % 256, (x + y * 16) % 256, (x + y * 16) % 256}; };
    for (int dither = 0; dither <= 6; ++dither) {
        SCOPED_TRACE(dither);
        // Each pixel is already a palette colour, so the error is 0 and no engine has anything to
        // spread. Method 9 takes the cube as a custom palette, which sends the same picture
        // through the fast lookup. The levels 0, 51, 102, 153, 204 and 255 differ in their upper
        // five bits, so no two entries share a key.
        for (auto [method, picture] : {std::pair<int, std::function<Rgb(int, int)>>{6, cubePicture}, {5, greyPicture},
                                       {9, cubePicture}}) {
            auto src = Picture(18, 16, picture);
            auto out = ReduceToPalette(*src, method, dither, 8, cube);
            ASSERT_EQ(out->PixelFormat(), pf8bit);
            int bad = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 18; ++x) {
                    const Rgb a = Shown(*out, x, y), b = picture(x, y);
                    bad += a.R != b.R || a.G != b.G || a.B != b.B;
                }
            EXPECT_EQ(bad, 0) << "method " << method;
        }
    }
}

TEST(ReduceToPalette, DiffusionKeepsTheMeanOfFlatFieldsAndGradients)
{
    // The flat colours lie between cube levels. Blue 77 sits between 51 and 102, so taking one
    // level throughout would miss the mean by at least 25, far beyond the tolerance of 1.5.
    const std::function<Rgb(int, int)> pictures[] = {
        [](int, int) { return Rgb{100, 150, 77}; },
        [](int, int) { return Rgb{130, 60, 200}; },
        [](int x, int) { return Rgb{x * 255 / 127, 128, 255 - x * 255 / 127}; },
        [](int x, int y) { return Rgb{(x + y) * 255 / 254, y * 2, 90}; },
    };
    for (int dither = 1; dither <= 6; ++dither)
        for (size_t p = 0; p < std::size(pictures); ++p) {
            SCOPED_TRACE("dither " + std::to_string(dither) + " picture " + std::to_string(p));
            auto src = Picture(128, 128, pictures[p]);
            // The wanted mean is summed from the formula itself, so it does not rest on the
            // bitmap, which the reduction may convert.
            double want[3] = {0, 0, 0};
            for (int y = 0; y < 128; ++y)
                for (int x = 0; x < 128; ++x) {
                    const Rgb c = pictures[p](x, y);
                    want[0] += c.R;
                    want[1] += c.G;
                    want[2] += c.B;
                }
            auto out = ReduceToPalette(*src, 6, dither, 8, {});
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(MeanOf(*out, c), want[c] / (128 * 128), 1.5) << "channel " << c;
        }
}

TEST(ReduceToPalette, EveryMethodAndDitherCode)
{
    auto src = [] { return Picture(37, 23, [](int x, int y) { return Rgb{x * 7, y * 11, (x * y) % 256}; }); };
    const TPaletteColors custom{{10, 20, 30}, {200, 100, 50}, {0, 0, 0}};
    const TPaletteColors system = SystemPaletteColors();
    // Both ranges run past the known codes, to method 10 and to dither -1 and 7, to cover the
    // unknown ones.
    for (int method = 0; method <= 10; ++method)
        for (int dither = -1; dither <= 7; ++dither) {
            SCOPED_TRACE("method " + std::to_string(method) + " dither " + std::to_string(dither));
            // A fresh source for each pair, so that no run sees a bitmap handled by an earlier
            // one.
            auto s = src();
            auto out = ReduceToPalette(*s, method, dither, 3, custom);
            // The 24-bit copy is made before the dither code is looked at, so even -1 and 7
            // succeed here.
            if (method == 0) {
                EXPECT_EQ(out->PixelFormat(), pf24bit);
                EXPECT_EQ(out->Width(), 37);
                continue;
            }
            EXPECT_EQ(s->PixelFormat(), pf24bit) << "the source is converted in place";
            // Method 2 counts as known only where the platform has a halftone palette; without one
            // the result has to be empty.
            const bool known = method <= 9 && dither >= 0 && dither <= 6 && !(method == 2 && HalftonePaletteColors().empty());
            if (!known) {
                EXPECT_TRUE(out->Empty());
                continue;
            }
            ASSERT_EQ(out->PixelFormat(), pf8bit);
            ASSERT_EQ(out->Width(), 37);
            ASSERT_EQ(out->Height(), 23);
            const auto& table = out->ColorTable();
            ASSERT_EQ(table.size(), 256u);
            TPaletteColors expected;
            switch (method) {
            case 1: expected = system; break;
            case 2: expected = HalftonePaletteColors(); break;
            case 3: expected = Gray4PaletteColors(); break;
            case 4: expected = MonochromePaletteColors(); break;
            case 5: expected = GrayPaletteColors(); break;
            case 6: expected = CubePaletteColors(); break;
            case 9: expected = custom; break;
            // Methods 7 and 8 leave expected empty, as their palettes depend on the picture; they
            // get their own checks below.
            default: break;
            }
            // used is the highest index plus one. QuantizeBits is 3 in this test, so the indices
            // must stay within 0..7.
            if (method == 7) {
                int used = 0;
                for (int y = 0; y < 23; ++y)
                    for (int x = 0; x < 37; ++x)
                        used = std::max(used, int(static_cast<const uint8_t*>(out->ScanLine(y))[x]) + 1);
                EXPECT_LE(used, 8) << "2^3 colours";
            }
            // Samples one channel at each end: red for entries 0..9, and blue for 246..255, which
            // hold system colours 10..19.
            if (method == 8) {
                ASSERT_EQ(system.size(), 20u);
                for (int i = 0; i < 10; ++i) {
                    EXPECT_EQ(table[size_t(i)].rgbRed, system[size_t(i)].Red);
                    EXPECT_EQ(table[size_t(246 + i)].rgbBlue, system[size_t(10 + i)].Blue);
                }
            }
            for (size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(table[i].rgbRed, expected[i].Red) << i;
                EXPECT_EQ(table[i].rgbGreen, expected[i].Green) << i;
                EXPECT_EQ(table[i].rgbBlue, expected[i].Blue) << i;
            }
            // The table has 256 entries, but pixels may only use the real ones: with the custom
            // palette an index must be below 3.
            for (int y = 0; y < 23 && !expected.empty(); ++y) {
                for (int x = 0; x < 37; ++x) {
                    ASSERT_LT(static_cast<const uint8_t*>(out->ScanLine(y))[x], expected.size());
                }
            }
        }
}

TEST(ReduceToPalette, QuantizeBitsAreTakenInOneToEight)
{
    // Values outside the range act like its nearest end: -5 and 0 allow 2 colours, while 9, 31 and
    // 1000 allow 256.
    for (int bits : {-5, 0, 1, 8, 9, 31, 1000}) {
        SCOPED_TRACE(bits);
        // All 400 pixels have different colours, more than the largest palette holds, so the limit
        // is put to use in every case.
        auto s = Picture(20, 20, [](int x, int y) { return Rgb{x * 12, y * 12, 7}; });
        auto out = ReduceToPalette(*s, 7, 0, bits, {});
        ASSERT_EQ(out->PixelFormat(), pf8bit);
        int used = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                used = std::max(used, int(static_cast<const uint8_t*>(out->ScanLine(y))[x]) + 1);
        EXPECT_LE(used, 1 << std::clamp(bits, 1, 8));
    }
}

// ---- octree

TEST(Octree, KColoursGiveExactlyThoseColours)
{
    const TPaletteColors colours{{255, 0, 0}, {0, 255, 0}, {10, 20, 30}, {200, 200, 200}, {1, 2, 3}};
    for (size_t k = 1; k <= colours.size(); ++k) {
        SCOPED_TRACE(k);
        // With 8 levels each distinct colour reaches its own leaf, and 256 allowed leaves mean
        // that nothing is folded.
        TColorQuantizer q(256, 8);
        for (int i = 0; i < 1000; ++i) {
            // The first k colours take turns, so each leaf averages equal values and the division
            // is exact.
            const TRGBColor& c = colours[size_t(i) % k];
            q.AddColor(c.Red, c.Green, c.Blue);
        }
        EXPECT_EQ(q.LeafCount(), int32_t(k));
        const TPaletteColors p = q.Palette();
        using ColourSet = std::set<std::tuple<int, int, int>>;
        // Sets, because the palette comes in tree order and not in the order the colours were
        // added.
        ColourSet got, want;
        for (const auto& c : p)
            got.insert({c.Red, c.Green, c.Blue});
        for (size_t i = 0; i < k; ++i)
            want.insert({colours[i].Red, colours[i].Green, colours[i].Blue});
        EXPECT_EQ(got, want);
        // The set would hide a colour listed twice; the size check does not.
        EXPECT_EQ(p.size(), k);
    }
}

TEST(Octree, NeverMoreLeavesThanAsked)
{
    // 1 forces folding up to the root when needed, and 236 is the count used when system colours
    // are reserved.
    for (int maxColors : {1, 2, 7, 16, 236, 256}) {
        SCOPED_TRACE(maxColors);
        TColorQuantizer q(maxColors, 8);
        for (int i = 0; i < 20000; ++i) {
            q.AddColor(uint8_t(i * 37), uint8_t(i * 101 >> 3), uint8_t(i * 7));
            // Checked after every colour, since AddColor has to fold before it returns and not
            // only at the end. One fold can remove several leaves, so the count may also fall
            // below the limit.
            ASSERT_LE(q.LeafCount(), maxColors);
        }
        EXPECT_LE(q.Palette().size(), size_t(maxColors));
    }
}

TEST(Octree, AWhitePictureOfNineMillionPixelsStaysWhite)
{
    // The same row is handed out 3000 times. All pixels land in one leaf, whose sums reach
    // 9,000,000 * 255 = 2,295,000,000, more than a signed 32-bit integer can hold.
    std::vector<uint8_t> row(3000 * 3, 255);
    const TPaletteColors p =
        MakeQuantizedPalette([&](int32_t) { return row.data(); }, 3000, 3000, 256, 8, nullptr);
    ASSERT_EQ(p.size(), 256u);
    EXPECT_EQ(p[0], (TRGBColor{255, 255, 255}));
    EXPECT_EQ(p[1], (TRGBColor{0, 0, 0})) << "entries beyond the leaves are black";
}

// ---- the writer

TEST(DIBWriter, FormatsAndSizes)
{
    // One bitmap is reused for all rows, so a successful case has to replace whatever size and
    // format was there before.
    TBitmap b;
    struct Row {
        TPixelFormat Format;
        int32_t W, H;
        // The exact message expected, or null where the writer must succeed.
        const char* Error;
    };
    const Row rows[] = {{pf4bit, 4, 4, "Unsupported PixelFormat"}, {pf1bit, 4, 4, "Unsupported PixelFormat"},
                        {pf32bit, 4, 4, "Unsupported PixelFormat"}, {pf8bit, 0, 4, "Invalid image dimensions"},
                        {pf24bit, 4, 0, "Invalid image dimensions"}, {pf8bit, 4, 4, nullptr},
                        {pf24bit, 3, 2, nullptr}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Error ? r.Error : "fine");
        try {
            // Height comes before width in the constructor. The palette has a single entry: red 1,
            // green 2, blue 3.
            TDIBWriter w(&b, {{1, 2, 3}}, r.H, r.W, r.Format);
            EXPECT_EQ(r.Error, nullptr);
            // Each row is filled with its own number, so the check of the last row below tells
            // top-down from bottom-up order.
            for (int32_t y = 0; y < r.H; ++y)
                std::memset(w.Scanline(y), y, size_t(r.W) * (r.Format == pf8bit ? 1 : 3));
            // Valid rows are 0 to H - 1, so H is the first one that must be refused.
            EXPECT_THROW(w.Scanline(r.H), EInvalidGraphicOperation);
            w.Finish();
            EXPECT_EQ(b.Width(), r.W);
            EXPECT_EQ(b.PixelFormat(), r.Format);
            EXPECT_EQ(static_cast<const uint8_t*>(b.ScanLine(r.H - 1))[0], r.H - 1) << "rows land top-down";
            if (r.Format == pf8bit) {
                // A 40-byte header plus 256 colour entries of 4 bytes: 40 + 1024 = 1064, although
                // the palette given has one entry.
                EXPECT_EQ(w.InfoSize(), 1064);
                EXPECT_EQ(b.ColorTable()[0].rgbBlue, 3);
            }
        } catch (const GIFException& e) {
            // An exception in a case that should succeed stops the test here and prints its
            // message.
            ASSERT_NE(r.Error, nullptr) << e.what();
            EXPECT_STREQ(e.what(), r.Error);
        }
    }
    // 40000 * 40000 * 3 is 4,800,000,000 bytes, beyond 32 bits. The exception may come from the
    // constructor or from Scanline, as both are in the expression.
    EXPECT_THROW(TDIBWriter(&b, {}, 40000, 40000, pf24bit).Scanline(0), GIFException) << "refused before allocation";
}

} // namespace
