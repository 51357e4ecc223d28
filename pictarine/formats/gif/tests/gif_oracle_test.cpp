// The GIF object model against giflib, gifsicle, ImageMagick, netpbm and
// Pillow: files they write decode to the indices `gifbuild -d` dumps and the
// colours `giftopnm` gives; files we write read back the same in every tool;
// giflib's and gifsicle's files save back byte for byte.
#include "gif/gif_picture.h"

#include "gif_oracle_support.h"

#include "testsupport/files.h"
#include "testsupport/scratch.h"
#include "testsupport/tool.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

using namespace gif_oracle;
using testsupport::RunTool;

namespace {

// A failing command is recorded but does not stop the test, and its output is still returned, so a
// parser may go on to throw on truncated text.
std::string Shell(const std::string& Command)
{
    bool ok = false;
    std::string out = RunTool(Command, &ok);
    EXPECT_TRUE(ok) << Command;
    return out;
}

std::unique_ptr<TGifPicture> LoadFile(const std::string& Path)
{
    auto p = std::make_unique<TGifPicture>();
    p->LoadFromFile(Path);
    return p;
}

// Only sub-images with pixels, so that positions line up with the images the tools report. The
// pointers belong to the picture and must not outlive it.
std::vector<TGifSubImage*> Pictures(TGifPicture& P)
{
    std::vector<TGifSubImage*> v;
    for (int32_t i = 0; i < P.Images()->Count(); ++i)
        if (!P.Images()->Items(i)->IsEmpty())
            v.push_back(P.Images()->Items(i));
    return v;
}

// Our tree against giflib's dump and netpbm's colours.
void CompareWithOracles(TGifPicture& P, const std::string& Path)
{
    // The file at Path must hold the same picture as P: the tools read the file, while our side is
    // taken from memory. A fatal assertion in here leaves only this function, and the caller
    // carries on.
    const Dump d = ParseGifbuildDump(Shell("gifbuild -d " + Quote(Path)));
    EXPECT_EQ(P.Width(), d.Width);
    EXPECT_EQ(P.Height(), d.Height);
    const auto frames = Pictures(P);
    ASSERT_EQ(frames.size(), d.Frames.size());
    const auto ppms = ParsePpmStream(Shell("giftopnm -image=all " + Quote(Path) + " 2>/dev/null"));
    ASSERT_EQ(ppms.size(), frames.size());
    // The first loop extension in any sub-image counts. -1 stands for none, as it does in Dump.
    int loop = -1;
    for (int32_t i = 0; i < P.Images()->Count(); ++i)
        for (int32_t e = 0; e < P.Images()->Items(i)->Extensions()->Count(); ++e)
            if (auto* l = dynamic_cast<TGifAppExtNSLoop*>(P.Images()->Items(i)->Extensions()->Items(e)); l && loop < 0)
                loop = l->Loops;
    EXPECT_EQ(loop, d.Loop);
    for (size_t k = 0; k < frames.size(); ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        TGifSubImage* f = frames[k];
        const DumpFrame& o = d.Frames[k];
        EXPECT_EQ(f->Left, o.Left);
        EXPECT_EQ(f->Top, o.Top);
        ASSERT_EQ(f->Width, o.Width);
        ASSERT_EQ(f->Height, o.Height);
        // The sizes were asserted equal just before, so the dump's Width * Height indices cover
        // the whole frame.
        EXPECT_TRUE(std::equal(o.Indices.begin(), o.Indices.end(), f->Data())) << "indices";
        if (auto* g = f->GraphicControlExtension()) {
            EXPECT_EQ(g->Disposal(), o.Disposal);
            EXPECT_EQ(g->Delay(), o.Delay);
            // The dump has no separate flag and gives -1 for "no transparent index", so our flag
            // and index are folded into one number.
            EXPECT_EQ(g->Transparent() ? g->TransparentColorIndex() : -1, o.Transparent);
        } else {
            // The parser leaves Delay at -1 when no control block came before the image.
            EXPECT_EQ(o.Delay, -1);
        }
        const testsupport::Pnm& ppm = ppms[k];
        ASSERT_EQ(ppm.Width, f->Width);
        TGifColorMap* map = f->EffectiveColorMap();
        // Counted rather than expected pixel by pixel, so a wrong frame gives one failure and not
        // thousands.
        int bad = 0;
        for (int32_t y = 0; y < f->Height; ++y)
            for (int32_t x = 0; x < f->Width; ++x) {
                const uint8_t i = f->Data()[size_t(y) * f->Width + x];
                // An index beyond the colour table is compared as a default TGifColor instead of
                // being looked up.
                const TGifColor c = i < map->Count() ? map->Entry(i) : TGifColor{};
                bad += c.Red != ppm.At(x, y, 0) || c.Green != ppm.At(x, y, 1) || c.Blue != ppm.At(x, y, 2);
            }
        EXPECT_EQ(bad, 0) << "colours";
    }
}

void SaveFile(TGifPicture& P, const std::string& Path)
{
    P.SaveToFile(Path);
}

std::vector<uint8_t> Bytes(const std::string& Path)
{
    return testsupport::ReadFile(Path);
}

// Creates one folder of sample files for the whole suite. The tests also write their own results
// there, and a name such as ours.gif is reused, so each test must write a file before it reads it.
class GifOracle : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new testsupport::TempFolder("gif_oracles");
        const std::string d = Quote(s_dir->Path().string());
        // "set -e" stops the script at the first command that fails, so the single `ok` below
        // covers all of them. The gifsicle lines use files made by the convert lines and must stay
        // after them. The quoted 'PY' keeps the shell from expanding anything in the Python text,
        // whose line breaks and indentation matter.
        std::string script = "set -e; cd " + d + ";"
            "convert -delay 10 -dispose None -size 40x30 xc:red -dispose Background -page 40x30+10+5 -size 20x15 xc:blue "
            "-dispose Previous -page +0+0 -size 10x10 xc:lime -loop 3 im_anim.gif;"
            "convert -size 64x48 gradient:red-blue -interlace GIF im_interlace.gif;"
            "convert -size 30x20 xc:none -fill red -draw 'circle 15,10 15,3' im_transparent.gif;"
            "convert -size 10x10 xc:green -set comment 'hello there' im_comment.gif;"
            "for n in 2 4 8 16 32 64 128 256; do convert -seed 7 -size 33x17 plasma:fractal +dither -colors $n im_bits$n.gif; done;"
            "gifsicle --delay 20 --loopcount=5 --disposal=background im_bits4.gif im_bits16.gif -o gs_local.gif;"
            "gifsicle --interlace im_bits256.gif -o gs_interlace.gif;"
            "gifsicle -O2 im_anim.gif -o gs_opt.gif;"
            "ffmpeg -loglevel error -f lavfi -i testsrc=size=64x48:rate=5 -frames:v 6 ff_anim.gif;"
            "/usr/bin/python3 - <<'PY'\n"
            "from PIL import Image\n"
            "frames=[]\n"
            "for k in range(3):\n"
            "    im=Image.new('P',(24,16),0)\n"
            "    im.putpalette([(i*37+k*50)%256 for i in range(48)]+[0]*(768-48))\n"
            "    im.putdata([(x+y+k)%16 for y in range(16) for x in range(24)])\n"
            "    frames.append(im)\n"
            "frames[0].save('pil_anim.gif',save_all=True,append_images=frames[1:],duration=[70,120,30],loop=0,disposal=[0,2,1],transparency=3)\n"
            "im=Image.new('1',(19,7)); im.putdata([(x*y)%3==0 for y in range(7) for x in range(19)]); im.save('pil_1bit.gif')\n"
            "PY\n";
        bool ok = false;
        RunTool(script, &ok);
        ASSERT_TRUE(ok) << "making the oracle files";
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    static std::string Path(const std::string& Name) { return (s_dir->Path() / Name).string(); }
    // Static because SetUpTestSuite is static and gtest makes a new fixture object for every test.
    static testsupport::TempFolder* s_dir;
};
testsupport::TempFolder* GifOracle::s_dir = nullptr;

// Every file the set-up script makes, under exactly the same name. A file added there is tested
// only once it is listed here.
const char* const kCorpus[] = {"im_anim.gif", "im_interlace.gif", "im_transparent.gif", "im_comment.gif",
                               "im_bits2.gif", "im_bits4.gif", "im_bits8.gif", "im_bits16.gif", "im_bits32.gif",
                               "im_bits64.gif", "im_bits128.gif", "im_bits256.gif", "gs_local.gif",
                               "gs_interlace.gif", "gs_opt.gif", "pil_anim.gif", "pil_1bit.gif",
                               "ff_anim.gif"};

TEST_F(GifOracle, OtherToolsFilesDecodeAsGiflibAndNetpbmSay)
{
    for (const char* name : kCorpus) {
        SCOPED_TRACE(name);
        auto p = LoadFile(Path(name));
        CompareWithOracles(*p, Path(name));
    }
}

// The first save may differ from the other tool's file in its bytes, but from then on loading and
// saving must change nothing.
TEST_F(GifOracle, LoadSaveLoadKeepsTreeAndPixelsAndASecondSaveEqualsTheFirst)
{
    for (const char* name : kCorpus) {
        SCOPED_TRACE(name);
        auto p = LoadFile(Path(name));
        const std::string once = Path(std::string("once_") + name), twice = Path(std::string("twice_") + name);
        SaveFile(*p, once);
        auto q = LoadFile(once);
        // The saved file goes to the outside tools too, since a mistake shared by our reader and
        // writer would cancel out in a comparison between p and q.
        CompareWithOracles(*q, once);
        ASSERT_EQ(q->Images()->Count(), p->Images()->Count());
        for (int32_t i = 0; i < p->Images()->Count(); ++i) {
            TGifSubImage* a = p->Images()->Items(i);
            TGifSubImage* b = q->Images()->Items(i);
            // Extensions are compared by number only; the picture data below is compared in full.
            EXPECT_EQ(a->Extensions()->Count(), b->Extensions()->Count());
            EXPECT_EQ(a->BoundsRect(), b->BoundsRect());
            ASSERT_EQ(a->DataSize(), b->DataSize());
            EXPECT_TRUE(std::equal(a->Data(), a->Data() + a->DataSize(), b->Data()));
        }
        SaveFile(*q, twice);
        // q was loaded from the first save, so equal bytes show that nothing the writer uses was
        // lost or altered on the way through the reader.
        EXPECT_EQ(Bytes(once), Bytes(twice));
    }
}

// A gifbuild description: a 256-entry table, control extension, comment,
// loop, and frames of runs of few colours or of random indices; with
// EveryColor each frame shows all 256 entries, so that gifsicle keeps the
// whole table.
std::string GifbuildText(int W, int H, int Frames, uint32_t Seed, bool EveryColor)
{
    // A fixed seed gives the same text on every run, so a failure can be repeated.
    std::mt19937 rng(Seed);
    std::ostringstream t;
    t << "screen width " << W << "\nscreen height " << H << "\nscreen colors 256\nscreen background 3\n"
      << "pixel aspect byte 0\n\nscreen map\n\tsort flag off\n";
    // Blue is the index itself, so all 256 entries differ and a wrong index always shows as a
    // wrong colour. Entry 100 is 188, 155, 100.
    for (int i = 0; i < 256; ++i)
        t << "\trgb " << i << " " << (i * 7) % 256 << " " << 255 - i << " is " << i << "\n";
    t << "end\n\n";
    for (int f = 0; f < Frames; ++f) {
        // The frames run through disposals 0 to 3, and delays count up from 7. Odd frames have
        // transparent index 4, even ones -1 for none.
        t << "graphics control\n\tdisposal mode " << f % 4 << "\n\tuser input flag off\n\tdelay " << 7 + f
          << "\n\ttransparent index " << (f % 2 ? 4 : -1) << "\nend\n\n";
        // Written after frame 0's control block and before its image, and only when there is
        // something to loop.
        if (f == 0 && Frames > 1)
            t << "netscape loop 5\n\n";
        if (f == 1)
            t << "comment\nsecond frame\nend\n\n";
        t << "image # " << f + 1 << "\nimage left 0\nimage top 0\nimage bits " << W << " by " << H << " hex\n";
        // Few colours in runs for some frames, all 256 for others.
        const int colors = f % 2 ? 256 : 5;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                char hex[3];
                // 7 and 256 share no factor, so any 256 consecutive pixels take every index once,
                // and a frame needs at least 256 pixels to show them all. Otherwise even frames
                // draw runs of four equal pixels from five colours, and odd frames random indices.
                const unsigned v = EveryColor ? unsigned((y * W + x) * 7 + f) % 256
                                   : unsigned(f % 2 ? rng() % 256 : (x / 4 + y) % colors);
                std::snprintf(hex, sizeof hex, "%02x", v);
                t << hex;
            }
            t << "\n";
        }
        t << "\n";
    }
    return t.str();
}

TEST_F(GifOracle, GiflibAndGifsicleFilesSaveBackByteForByte)
{
    // One generated animation: its size, its number of frames and whether it also goes through
    // gifsicle.
    struct Row {
        int W, H, Frames;
        bool Gifsicle; // through gifsicle: every colour shown, and its LZW table never fills
    };
    // The gifsicle rows have 256 to 2000 pixels. LZW on 8-bit pixels has its first free code at
    // 258 and adds at most one code per pixel, so 50 x 40 ends at or below 2258, under the limit
    // of 4096. The random frame of 300 x 200 runs far past that limit and covers a full table.
    const Row rows[] = {{1, 1, 1, false}, {13, 7, 3, false}, {100, 60, 2, false}, {300, 200, 3, false},
                        {640, 100, 1, false}, {16, 16, 1, true}, {32, 16, 3, true}, {50, 40, 2, true}};
    uint32_t seed = 5;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.W) + "x" + std::to_string(r.H) + "x" + std::to_string(r.Frames));
        const std::string txt = Path("g.txt"), gif = Path("g.gif"), gs = Path("gs.gif"), ours = Path("ours.gif");
        testsupport::WriteFile(txt, [&] {
            // The seed rises with each row, so no two rows draw from the same random sequence.
            const std::string s = GifbuildText(r.W, r.H, r.Frames, seed++, r.Gifsicle);
            return std::vector<uint8_t>(s.begin(), s.end());
        }());
        Shell("gifbuild " + Quote(txt) + " > " + Quote(gif));
        auto p = LoadFile(gif);
        // Checked before the bytes, so a decoding error shows up as such and not just as a
        // difference between files.
        CompareWithOracles(*p, gif);
        SaveFile(*p, ours);
        EXPECT_EQ(Bytes(ours), Bytes(gif)) << "giflib's file";
        if (r.Gifsicle) {
            Shell("gifsicle " + Quote(gif) + " -o " + Quote(gs));
            // gifsicle writes its own file from giflib's, so this one is loaded afresh and held
            // against gifsicle's bytes, not against giflib's.
            auto q = LoadFile(gs);
            SaveFile(*q, ours);
            EXPECT_EQ(Bytes(ours), Bytes(gs)) << "gifsicle's file";
        }
    }
}

// Pictures we build, written with either coding, read by every tool.
TEST_F(GifOracle, OurFilesReadTheSameInEveryTool)
{
    const int colorCounts[] = {2, 3, 16, 256};
    const std::pair<int, int> sizes[] = {{1, 1}, {7, 5}, {257, 33}, {1000, 700}};
    for (int n : colorCounts)
        for (auto [w, h] : sizes)
            for (TGifEncoding enc : {EncodeLZW, EncodeRunLength})
                for (bool interlaced : {false, true}) {
                    // 1000 x 700 is interlaced only with 256 colours. That drops 6 of the 64
                    // combinations and leaves 58.
                    if (w * h > 100000 && interlaced && n != 256)
                        continue;
                    SCOPED_TRACE(std::to_string(n) + " colours " + std::to_string(w) + "x" + std::to_string(h) +
                                 (enc == EncodeLZW ? " LZW" : " RLE") + (interlaced ? " interlaced" : ""));
                    TGifPicture p;
                    p.Encoding = enc;
                    // TColor keeps red in the lowest byte, then green, then blue. Blue is 255 - i,
                    // so no two entries are equal: entry 0 is 0, 0, 255 and entry 1 is 53, 11,
                    // 254.
                    for (int i = 0; i < n; ++i)
                        p.GlobalColorMap()->Add(TColor((i * 53 % 256) | ((i * 11 % 256) << 8) | ((255 - i) << 16)));
                    auto* f = new TGifSubImage(&p);
                    p.Images()->Add(f);
                    // The bounds come before the pixels, which the loop below writes as h rows of
                    // w.
                    f->SetBounds(0, 0, w, h);
                    f->SetInterlaced(interlaced);
                    std::mt19937 rng(uint32_t(n * 7 + w));
                    // Blocks of 5 x 3 equal pixels give both codings runs to work on, and about
                    // one pixel in four gets a random offset that breaks them. The remainder keeps
                    // each index below n: at x 12, y 7 the block value is 2 + 2 = 4, which is
                    // index 1 of 3 colours.
                    for (int32_t y = 0; y < h; ++y)
                        for (int32_t x = 0; x < w; ++x)
                            f->Data()[size_t(y) * w + x] =
                                uint8_t(((x / 5 + y / 3) + (rng() % 4 == 0 ? rng() : 0)) % uint32_t(n));
                    const std::string out = Path("ours.gif");
                    SaveFile(p, out);
                    // p is not reloaded, so the tools' decoding is held against the very indices
                    // written above and our reader plays no part.
                    CompareWithOracles(p, out);
                    // ImageMagick, and gifsicle's own decode re-written.
                    for (const std::string& cmd :
                         {"convert " + Quote(out) + " ppm:-", "gifsicle --no-interlace " + Quote(out) + " | giftopnm"}) {
                        // Both commands end in a PNM stream on standard output, so one parser
                        // serves them.
                        const auto ppm = ParsePpmStream(Shell(cmd + " 2>/dev/null"));
                        ASSERT_EQ(ppm.size(), 1u) << cmd;
                        int bad = 0;
                        for (int32_t y = 0; y < h; ++y)
                            for (int32_t x = 0; x < w; ++x) {
                                // The expected colour comes from the table in memory, so this
                                // checks the written colour table as well as the indices.
                                const TGifColor c = p.GlobalColorMap()->Entry(f->Data()[size_t(y) * w + x]);
                                bad += c.Red != ppm[0].At(x, y, 0) || c.Green != ppm[0].At(x, y, 1) ||
                                       c.Blue != ppm[0].At(x, y, 2);
                            }
                        EXPECT_EQ(bad, 0) << cmd;
                    }
                }
}

TEST_F(GifOracle, GifsicleSeesOurLoopsDelaysAndDisposals)
{
    TGifPicture p;
    // Four colours, so that index 3, the transparent one of frame 2, exists in the table.
    for (TColor c : {clRed, clLime, clBlue, clWhite})
        p.GlobalColorMap()->Add(c);
    for (int k = 0; k < 4; ++k) {
        auto* f = new TGifSubImage(&p);
        p.Images()->Add(f);
        if (k == 0) {
            auto* loop = new TGifAppExtNSLoop(f);
            loop->Loops = 4;
            f->Extensions()->Add(loop);
        }
        auto* g = new TGifGraphicControlExtension(f);
        f->Extensions()->Add(g);
        // k runs through disposals 0 to 3 and delays 12 to 15, so each frame has values of its own
        // and a mix-up between frames would show.
        g->SetDisposal(uint8_t(k));
        g->SetDelay(uint16_t(12 + k));
        if (k == 2) {
            g->SetTransparent(true);
            g->SetTransparentColorIndex(3);
        }
        f->SetBounds(k, k, 5, 4);
        // 20 is the 5 x 4 pixels of the bounds just set; the two must change together.
        for (int i = 0; i < 20; ++i)
            f->Data()[i] = uint8_t((i + k) % 4);
    }
    const std::string out = Path("anim.gif");
    SaveFile(p, out);
    const std::string info = Shell("gifsicle --xinfo " + Quote(out));
    // gifsicle prints hundredths as seconds, so 12 is 0.12s. Disposals 1, 2 and 3 appear as asis,
    // background and previous, while frame 0 has neither a disposal nor a position in its text
    // because both are zero.
    for (const char* expected : {"loop count 4", "+ image #0 5x4\n    delay 0.12s",
                                 "+ image #1 5x4 at 1,1\n    disposal asis delay 0.13s",
                                 "+ image #2 5x4 at 2,2 transparent 3\n    disposal background delay 0.14s",
                                 "+ image #3 5x4 at 3,3\n    disposal previous delay 0.15s"})
        EXPECT_NE(info.find(expected), std::string::npos) << expected << "\nin\n" << info;
}

} // namespace
