// The GIF object model and file format on byte-built files: what loads, what
// raises, what warns, the bytes written back, colour tables and frames.
#include "gif/gif_picture.h"

#include "gif_file_builder.h"

#include "testsupport/largest_allocation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using gif_test::GifBytes;

namespace {

// What one load left behind: the picture, the message of the exception if one was raised, and the
// warnings in the order they came.
struct Loaded {
    std::unique_ptr<TGifPicture> Pic = std::make_unique<TGifPicture>();
    std::string Error;
    std::vector<std::string> Warnings;
};

// Loads a file from memory and turns a GIFException into text, so that a table row can expect
// either outcome. Any other exception passes through and fails the test.
Loaded Load(const std::vector<uint8_t>& bytes)
{
    Loaded l;
    // The handler refers to the local result, so it must be taken off again before the function
    // returns; otherwise a later warning could write through a dangling reference.
    l.Pic->OnWarning = [&l](TObject*, int severity, const std::string& m) {
        EXPECT_EQ(severity, 1);
        l.Warnings.push_back(m);
    };
    TMemoryStream s;
    if (!bytes.empty())
        s.WriteBuffer(bytes.data(), int64_t(bytes.size()));
    // Writing leaves the position at the end, and the loader reads from the current position.
    s.SetPosition(0);
    try {
        l.Pic->LoadFromStream(s);
    } catch (const GIFException& e) {
        l.Error = e.what();
    }
    l.Pic->OnWarning = nullptr;
    return l;
}

// Returns a copy of the written bytes, because the stream and its memory end with this function.
std::vector<uint8_t> Save(TGifPicture& p)
{
    TMemoryStream s;
    p.SaveToStream(s);
    const auto* m = static_cast<const uint8_t*>(s.Memory());
    return std::vector<uint8_t>(m, m + s.Size());
}

// Copies the decoded indices, top row first, so they can be compared with a plain vector.
std::vector<uint8_t> FramePixels(TGifSubImage* f)
{
    return std::vector<uint8_t>(f->Data(), f->Data() + f->DataSize());
}

const std::vector<uint8_t> kPx6{0, 1, 2, 3, 2, 1}; // a 3 x 2 frame

TEST(GifFile, LoaderTable)
{
    using V = std::vector<std::string>;
    struct Row {
        const char* Label;
        std::vector<uint8_t> File;
        std::string Error;   // empty: loads
        // Frames and Warnings are compared only for rows that load; in rows with an Error they are
        // placeholders.
        int Frames;
        V Warnings;
    };
    auto plain = [](const char* sig) { return GifBytes().Header(3, 2, 2, sig).Frame(0, 0, 3, 2, kPx6).Trailer().B; };
    // Puts n filler bytes, 0xA0 upwards, before a complete file. None of them is a letter of the
    // signature, so the loader cannot find it early. The rows expect exactly 4 bytes to be
    // skipped, with 3 and 5 both refused.
    auto junk = [&](int n) {
        GifBytes g;
        for (int i = 0; i < n; ++i)
            g.Raw({uint8_t(0xA0 + i)});
        auto b = plain("GIF89a");
        g.B.insert(g.B.end(), b.begin(), b.end());
        return g.B;
    };
    // Some frames are spelled out in bytes, with sizes low byte first: 0x30, 0x75 is 30000 and
    // 0xE8, 3 is 1000. Their data 0x4C, 0x01 holds three 3-bit codes read from the low end: 4
    // (clear), 1 (a pixel), 5 (end). One pixel for a 1000 x 1000 frame is what "cannot fill"
    // refers to. Such a frame raises when it comes first, but only warns once an earlier frame has
    // loaded.
    const Row rows[] = {
        {"plain", plain("GIF89a"), "", 1, {}},
        {"4 bytes before the signature", junk(4), "", 1, {}},
        {"3 bytes before the signature", junk(3), "Invalid GIF signature", 0, {}},
        {"5 bytes before the signature", junk(5), "Invalid GIF signature", 0, {}},
        {"lower case, any version", plain("gif12x"), "", 1, {}},
        {"short header", GifBytes().Str("GIF89a").U16(3).B, "Premature end of data", 0, {}},
        {"short global table", GifBytes().Str("GIF89a").U16(1).U16(1).Raw({0x81, 0, 0, 1, 2, 3}).B,
         "Premature end of data", 0, {}},
        {"zero bytes between blocks",
         GifBytes().Header(3, 2).Raw({0, 0}).Frame(0, 0, 3, 2, kPx6).Raw({0, 0, 0}).Comment("x").Frame(0, 0, 3, 2, kPx6).Trailer().B,
         "", 2, {}},
        {"extensions after the last frame make an empty frame",
         GifBytes().Header(3, 2).Frame(0, 0, 3, 2, kPx6).Comment("end").Trailer().B, "", 2, {}},
        {"no trailer", GifBytes().Header(3, 2).Frame(0, 0, 3, 2, kPx6).B, "", 1, {}},
        {"a stray byte where the trailer goes",
         GifBytes().Header(3, 2).Frame(0, 0, 3, 2, kPx6).Raw({0x77}).B, "", 1, {"Unknown GIF block type", "Invalid Image trailer"}},
        {"unknown extension label", GifBytes().Header(3, 2).Raw({0x21, 0x02, 0}).Frame(0, 0, 3, 2, kPx6).Trailer().B,
         "Unknown extension type", 0, {}},
        {"application block of size 12",
         GifBytes().Header(3, 2).Raw({0x21, 0xFF, 12}).Str("NETSCAPE2.0x").Raw({0}).Frame(0, 0, 3, 2, kPx6).Trailer().B,
         "Unsupported Application Extension block size", 0, {}},
        {"application block of size 9",
         GifBytes().Header(3, 2).Raw({0x21, 0xFF, 9}).Str("NETSCAPE2").Raw({0}).Frame(0, 0, 3, 2, kPx6).Trailer().B,
         "Unsupported Application Extension block size", 0, {}},
        {"graphic control block of size 5 skipped to its terminator",
         GifBytes().Header(3, 2).Raw({0x21, 0xF9, 5, 0, 10, 0, 0, 0xEE, 0}).Frame(0, 0, 3, 2, kPx6).Frame(0, 0, 3, 2, kPx6).Trailer().B,
         "", 2, {}},
        {"short graphic control block at the end",
         GifBytes().Header(3, 2).Frame(0, 0, 3, 2, kPx6).Raw({0x21, 0xF9, 4, 1}).B, "", 2, {"Premature end of data"}},
        {"only 0x2C starts a frame",
         GifBytes().Header(3, 2).Frame(0, 0, 3, 2, kPx6).Comment("c").Raw({0x2D}).B, "", 2,
         {"Invalid extension introducer", "Unknown GIF block type", "Invalid Image trailer"}},
        {"a frame of width 0 takes the screen's size",
         GifBytes().Header(3, 2).Frame(0, 0, 0, 5, kPx6).Trailer().B, "", 1, {"Image exceeds Logical Screen size"}},
        {"a frame beyond the screen grows it",
         GifBytes().Header(2, 1).Frame(0, 0, 3, 2, kPx6).Trailer().B, "", 1,
         {"Image width too small for contained frames", "Image height too small for contained frames",
          "Image exceeds Logical Screen size"}},
        {"a screen of 0 x 0 grows without a warning", GifBytes().Header(0, 0).Frame(1, 1, 3, 2, kPx6).Trailer().B, "", 1, {}},
        {"minimum code size 0 keeps the fill value; the next frame loads",
         GifBytes().Header(3, 2).Raw({0x2C, 0, 0, 0, 0, 3, 0, 2, 0, 0, 0, 2, 0xFF, 0xFF, 0}).Frame(0, 0, 3, 2, kPx6).Trailer().B,
         "", 2, {"Invalid LZW minimum code size"}},
        {"a huge frame its data cannot fill",
         GifBytes().Header(3, 2).Raw({0x2C, 0, 0, 0, 0, 0x30, 0x75, 0x30, 0x75, 0, 2, 2, 0x4C, 0x01, 0, 0x3B}).B,
         "Image is too large", 0, {}},
        {"a frame its data cannot fill",
         GifBytes().Header(3, 2).Raw({0x2C, 0, 0, 0, 0, 0xE8, 3, 0xE8, 3, 0, 2, 2, 0x4C, 0x01, 0, 0x3B}).B,
         "Image data cannot fill the frame", 0, {}},
        {"a screen far larger than its frames",
         GifBytes().Header(63777, 3076).Frame(0, 0, 3, 2, kPx6).Trailer().B, "Image is too large", 0, {}},
        {"a later frame its data cannot fill ends the list",
         GifBytes().Header(3, 2).Frame(0, 0, 3, 2, kPx6).Raw({0x2C, 0, 0, 0, 0, 0xE8, 3, 0xE8, 3, 0, 2, 2, 0x4C, 0x01, 0, 0x3B}).B,
         "", 1, {"Image data cannot fill the frame", "Invalid Image trailer"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Label);
        // Reset for each row, so that the limit below measures this load alone.
        testsupport::ResetLargestAllocation();
        Loaded l = Load(r.File);
        EXPECT_EQ(l.Error, r.Error);
        // No single allocation may reach 1 MiB, even for files that are refused. A 63777 x 3076
        // screen would need 196,178,052 bytes at one byte a pixel, so the size has to be judged
        // before any such store is made.
        EXPECT_LT(testsupport::LargestAllocation(), size_t(1) << 20);
        // After an error there is nothing further to compare: the row's frame count and warnings
        // say nothing about a failed load.
        if (!r.Error.empty())
            continue;
        EXPECT_EQ(l.Pic->Images()->Count(), r.Frames);
        EXPECT_EQ(l.Warnings, r.Warnings);
    }
}

TEST(GifFile, FramesReadAsTheBytesSay)
{
    {
        SCOPED_TRACE("zero-sized frame takes the screen and decodes");
        // Both sizes are 0 in the descriptor, so the loader has to take 3 x 2 from the screen
        // before decoding; the pixel check would fail if it decoded into an empty store.
        Loaded l = Load(GifBytes().Header(3, 2).Frame(0, 0, 0, 0, kPx6).Trailer().B);
        TGifSubImage* f = l.Pic->Images()->Items(0);
        EXPECT_EQ(f->Width, 3);
        EXPECT_EQ(f->Height, 2);
        EXPECT_EQ(FramePixels(f), kPx6);
    }
    {
        SCOPED_TRACE("growing screen");
        Loaded l = Load(GifBytes().Header(0, 0).Frame(1, 2, 3, 2, kPx6).Trailer().B);
        // The screen grows to hold the frame's far corner, not just its size: 1 + 3 = 4 across and
        // 2 + 2 = 4 down.
        EXPECT_EQ(l.Pic->Width(), 4);
        EXPECT_EQ(l.Pic->Height(), 4);
    }
    {
        SCOPED_TRACE("extensions: delay, disposal, transparency, loops");
        // Extensions belong to the frame that follows them, so the first loop and the control
        // block go to frame 0, the other two to frame 1. In the packed byte 0x09 the disposal sits
        // in bits 2 to 4, (9 >> 2) & 7 = 2, and bit 0 turns transparency on.
        Loaded l = Load(GifBytes()
                            .Header(3, 2)
                            .Loop("NETSCAPE2.0", 7)
                            .Gce(0x09, 44, 2) // disposal 2, transparent
                            .Frame(0, 0, 3, 2, kPx6)
                            .Loop("ANIMEXTS1.0", 3)
                            .Raw({0x21, 0xFF, 10})
                            .Str("ABCDEFGH12")
                            .Raw({2, 9, 8, 0})
                            .Frame(0, 0, 3, 2, kPx6)
                            .Trailer()
                            .B);
        ASSERT_EQ(l.Pic->Images()->Count(), 2);
        TGifSubImage* f0 = l.Pic->Images()->Items(0);
        ASSERT_EQ(f0->Extensions()->Count(), 2);
        auto* loop = dynamic_cast<TGifAppExtNSLoop*>(f0->Extensions()->Items(0));
        ASSERT_NE(loop, nullptr);
        EXPECT_EQ(loop->Loops, 7);
        TGifGraphicControlExtension* gce = f0->GraphicControlExtension();
        ASSERT_NE(gce, nullptr);
        EXPECT_EQ(gce->Delay(), 44);
        EXPECT_EQ(gce->Disposal(), 2);
        EXPECT_TRUE(f0->Transparent());
        EXPECT_EQ(gce->TransparentColorIndex(), 2);
        TGifSubImage* f1 = l.Pic->Images()->Items(1);
        // The other application name is read into the same loop type, so code looking for a repeat
        // count need not tell the two apart.
        auto* animexts = dynamic_cast<TGifAppExtNSLoop*>(f1->Extensions()->Items(0));
        ASSERT_NE(animexts, nullptr);
        EXPECT_EQ(animexts->Loops, 3);
        auto* unknown = dynamic_cast<TGifUnknownAppExtension*>(f1->Extensions()->Items(1));
        ASSERT_NE(unknown, nullptr);
        // The bytes 2, 9, 8, 0 are one sub-block of length 2 and the terminator, so a single block
        // with two data bytes remains.
        ASSERT_EQ(unknown->Blocks.size(), 1u);
        EXPECT_EQ(unknown->Blocks[0].Data, (std::vector<uint8_t>{9, 8}));
        // This identifier came in a block of 10 bytes, which fill positions 0 to 9; the eleventh
        // must read as zero rather than as a leftover.
        EXPECT_EQ(unknown->Identifier[10], 0);
        // Frame 1 has no control block of its own, and the transparency of frame 0 must not carry
        // over.
        EXPECT_FALSE(f1->Transparent());
    }
    {
        SCOPED_TRACE("short data: the transparent index fills the rest, the next frame loads");
        GifBytes g;
        g.Header(3, 2).Gce(0x01, 0, 3);
        g.Raw({0x2C, 0, 0, 0, 0, 3, 0, 2, 0, 0});
        lzw_test::CodePacker p(2);
        // With a minimum code size of 2, code 4 clears the table and 5 ends the data, so only the
        // pixels 1 and 2 are stored for a frame of six.
        for (int c : {4, 1, 2, 5}) // the end code after two pixels
            p.Put(c);
        const auto data = lzw_test::FrameData(2, p.Bytes());
        g.B.insert(g.B.end(), data.begin(), data.end());
        g.Frame(0, 0, 3, 2, kPx6).Trailer();
        Loaded l = Load(g.B);
        ASSERT_EQ(l.Pic->Images()->Count(), 2);
        // The four missing pixels take index 3, the transparent index from the control block, so
        // the part never sent stays see-through. The second frame shows that the reader still
        // stands at the right place afterwards.
        EXPECT_EQ(FramePixels(l.Pic->Images()->Items(0)), (std::vector<uint8_t>{1, 2, 3, 3, 3, 3}));
        EXPECT_EQ(FramePixels(l.Pic->Images()->Items(1)), kPx6);
    }
    {
        SCOPED_TRACE("loop buffer-size sub-block, and a loop sub-block too short");
        // Two sub-blocks follow the name. The first has 5 bytes: id 2, then 1, 2, 3, 4 as a
        // low-byte-first number, 0x04030201. The second has 3 bytes: id 1, then 9, 0, which is 9
        // loops. The last 0 ends the extension.
        Loaded l = Load(GifBytes().Header(3, 2).Raw({0x21, 0xFF, 11}).Str("NETSCAPE2.0").Raw({5, 2, 1, 2, 3, 4, 3, 1, 9, 0, 0})
                            .Frame(0, 0, 3, 2, kPx6).Trailer().B);
        auto* loop = dynamic_cast<TGifAppExtNSLoop*>(l.Pic->Images()->Items(0)->Extensions()->Items(0));
        ASSERT_NE(loop, nullptr);
        EXPECT_EQ(loop->BufferSize, 0x04030201u);
        EXPECT_EQ(loop->Loops, 9);
        // Here the loop sub-block has length 2: its id and one byte, half of the 16-bit count.
        // That is an error for the whole file, not a warning.
        Loaded bad = Load(GifBytes().Header(3, 2).Raw({0x21, 0xFF, 11}).Str("NETSCAPE2.0").Raw({2, 1, 9, 0})
                              .Frame(0, 0, 3, 2, kPx6).Trailer().B);
        EXPECT_EQ(bad.Error, "Invalid GIF data");
    }
}

TEST(GifFile, WritingFollowsTheTree)
{
    {
        SCOPED_TRACE("a file of this writer's form saves back byte for byte");
        // Byte equality holds only for input the writer would produce itself, so the builder's
        // choices matter here: an 89a signature because an extension is present, and a global
        // table of a full power of two.
        const auto file = GifBytes().Header(3, 2, 2, "GIF89a", 1).Gce(0x04, 10, 0).Frame(0, 0, 3, 2, kPx6).Trailer().B;
        Loaded l = Load(file);
        EXPECT_EQ(Save(*l.Pic), file);
    }
    {
        SCOPED_TRACE("87a without extensions, 89a with a comment");
        Loaded l = Load(GifBytes().Header(3, 2).Frame(0, 0, 3, 2, kPx6).Trailer().B);
        EXPECT_EQ(l.Pic->Version(), 1);
        // The temporary vector lives until the end of the whole expression, long enough for the
        // string to copy its six characters.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(Save(*l.Pic).data()), 6), "GIF87a");
        Loaded c = Load(GifBytes().Header(3, 2).Comment("hi").Frame(0, 0, 3, 2, kPx6).Trailer().B);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(Save(*c.Pic).data()), 6), "GIF89a");
    }
    {
        SCOPED_TRACE("a global table of 3 entries is written as 4, size bits 1");
        Loaded l = Load(GifBytes().Header(3, 2).Frame(0, 0, 3, 2, kPx6).Trailer().B);
        // Leaves three entries, a size the format cannot state, since table sizes are powers of
        // two.
        l.Pic->GlobalColorMap()->Delete(3);
        const auto b = Save(*l.Pic);
        // Byte 10 follows the six signature bytes and the two 16-bit sizes. Bit 7 announces the
        // table, the low three bits hold 1 for 2^(1 + 1) = 4 entries, and bits 4 to 6 carry the
        // colour resolution, also 1.
        EXPECT_EQ(b[10], 0x80 | (1 << 4) | 1);
        // The table starts at byte 13 and entries take 3 bytes, so the fourth lies at 13 + 9 and
        // is padded with black. The frame's 0x2C must follow directly; a table shorter than
        // announced would shift everything after it.
        EXPECT_EQ(std::vector<uint8_t>(b.begin() + 13 + 9, b.begin() + 13 + 12), (std::vector<uint8_t>{0, 0, 0}));
        EXPECT_EQ(b[13 + 12], 0x2C);
    }
    {
        SCOPED_TRACE("a frame with a local table is written without interlace; without one it keeps it");
        const std::vector<uint8_t> px{0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 2, 2};
        std::vector<uint8_t> stored; // rows 0, 4, 2, 1, 3, 5
        // Interlaced rows are stored in passes: every eighth from 0, every eighth from 4, every
        // fourth from 2, every second from 1. With six rows the first three passes give one row
        // each and the last gives 1, 3 and 5.
        for (int row : {0, 4, 2, 1, 3, 5})
            stored.insert(stored.end(), px.begin() + row * 2, px.begin() + row * 2 + 2);
        Loaded l = Load(GifBytes().Header(2, 6).Frame(0, 0, 2, 6, stored, 2, 2, true).Frame(0, 0, 2, 6, stored, 2, 0, true).Trailer().B);
        ASSERT_EQ(l.Pic->Images()->Count(), 2);
        // The loaded store is already in display order, so pixel code never has to deal with
        // interlacing; the flag matters only for reading and writing.
        EXPECT_EQ(FramePixels(l.Pic->Images()->Items(0)), px);
        const auto b = Save(*l.Pic);
        Loaded back = Load(b);
        EXPECT_FALSE(back.Pic->Images()->Items(0)->Interlaced());
        EXPECT_TRUE(back.Pic->Images()->Items(1)->Interlaced());
        // The flags differ after the round trip, but the pixels of both frames must not.
        EXPECT_EQ(FramePixels(back.Pic->Images()->Items(0)), px);
        EXPECT_EQ(FramePixels(back.Pic->Images()->Items(1)), px);
    }
    {
        SCOPED_TRACE("no frames: no version");
        TGifPicture empty;
        TMemoryStream s;
        try {
            empty.SaveToStream(s);
            // Reached only if saving did not raise.
            ADD_FAILURE();
        } catch (const GIFException& e) {
            EXPECT_STREQ(e.what(), "Unsupported GIF version");
        }
    }
    {
        SCOPED_TRACE("a 300-character comment: 255 + 45 + 0");
        TGifPicture p;
        auto* f = new TGifSubImage(&p);
        p.Images()->Add(f);
        auto* c = new TGifCommentExtension(f);
        f->Extensions()->Add(c);
        c->Text.Add(std::string(300, 'q'));
        const auto b = Save(p);
        // 13 bytes of header, 2 to introduce the comment, 1 + 255 and 1 + 45 for the text with its
        // length bytes, then the terminator and the trailer: 319 in all. Nothing is left for an
        // image descriptor, so a frame without pixels writes only its extensions.
        ASSERT_EQ(b.size(), 13u + 2 + 256 + 46 + 1 + 1);
        EXPECT_EQ(b[13 + 2], 255);
        EXPECT_EQ(b[13 + 2 + 256], 45);
        EXPECT_EQ(b[13 + 2 + 256 + 46], 0);
    }
}

TEST(GifColorTable, Operations)
{
    TGifPicture p;
    TGifGlobalColorMap* m = p.GlobalColorMap();
    std::vector<std::string> warnings;
    p.OnWarning = [&](TObject*, int, const std::string& w) { warnings.push_back(w); };
    // On an empty table even index 0 raises. On a filled one an index out of range only warns and
    // gives 0, as checked further down with 300.
    EXPECT_THROW(m->Colors(0), GIFException);
    // Pairs of entry count and the bits needed to index that many. Five entries need 3 bits
    // because 2 bits reach only four; 0 and 1 are listed because they do not follow the rounding
    // of the rest.
    const int32_t bits[][2] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {16, 4}, {17, 5}, {129, 8}, {256, 8}};
    // Pairs of entry count and room reserved. From 200 entries the room is 224, not 256, so it
    // grows in steps and does not double.
    const int32_t capacity[][2] = {{1, 16}, {16, 16}, {17, 32}, {33, 64}, {200, 224}, {256, 256}};
    // Each pass checks the table while it holds n entries and adds the next one afterwards. The
    // last pass, n = 256, checks the full table and adds nothing, so the overflow test below
    // starts from exactly 256.
    for (int32_t n = 0; n <= 256; ++n) {
        for (auto [count, b] : bits) {
            if (count == n) {
                EXPECT_EQ(m->BitsPerPixel(), b) << n;
            }
        }
        for (auto [count, c] : capacity) {
            if (count == n) {
                EXPECT_EQ(m->Capacity(), c) << n;
            }
        }
        // Each entry's value follows from its index, so a misplaced one is noticed: entry 5 is 5 |
        // 5 << 8 = 0x0505.
        if (n < 256)
            m->Add(TColor(n | (n << 8)));
    }
    try {
        m->Add(0);
        ADD_FAILURE();
    } catch (const GIFException& e) {
        EXPECT_STREQ(e.what(), "Color table overflow");
    }
    EXPECT_EQ(m->Colors(5), TColor(0x0505));
    EXPECT_EQ(m->Colors(300), TColor(0));
    // The whole list is compared, so filling the table and the failed Add may not have warned
    // either.
    EXPECT_EQ(warnings, std::vector<std::string>{"Invalid color index"});
    EXPECT_THROW(m->Delete(256), GIFException);
    m->Clear();
    // Red is put in twice, at 0 and 2, so that the two ways of searching give different answers.
    for (TColor c : {clRed, clBlue, clRed, clLime})
        m->Add(c);
    EXPECT_EQ(m->IndexOf(clRed), 2) << "unsorted: the last duplicate";
    // The flag alone changes which duplicate IndexOf finds. The entries stay where they are, as
    // lime, still at 3, shows below.
    m->SetOptimized(true);
    EXPECT_EQ(m->IndexOf(clRed), 0) << "sorted: the first";
    EXPECT_EQ(m->IndexOf(clWhite), -1);
    // AddUnique returns the place of a colour already present and appends only a new one: lime
    // stays at 3, white becomes entry 4.
    EXPECT_EQ(m->AddUnique(clLime), 3);
    EXPECT_EQ(m->AddUnique(clWhite), 4);
}

TEST(GifColorTable, OptimizeSortsByUse)
{
    // Expected values use the new numbering. ExpectedOrder maps back from new to old: {2, 0, 1}
    // says that old entry 2 now comes first.
    struct Row {
        const char* Label;
        std::vector<uint8_t> Pixels;          // 3 x 2, global table of 4
        int Transparent;                      // -1: none
        uint8_t Background;
        std::vector<uint8_t> ExpectedPixels;
        int ExpectedCount;
        int ExpectedTransparent;
        uint8_t ExpectedBackground;
        std::vector<int> ExpectedOrder;       // old index of each new entry
    };
    // Entries are ranked by how many pixels use them. In the second row index 2 is used three
    // times, 0 twice and 1 once, so 2 becomes 0, 0 becomes 1 and 1 becomes 2; the background,
    // formerly 1, becomes 2. In the last row entry 3 stays because it is the background, and entry
    // 0, which nothing uses, stays ahead of it.
    const Row rows[] = {
        {"already in order: nothing changes, unused entries stay", {0, 0, 0, 1, 1, 2}, -1, 0,
         {0, 0, 0, 1, 1, 2}, 4, -1, 0, {0, 1, 2, 3}},
        {"reordered, unused dropped, background follows", {2, 2, 2, 0, 0, 1}, -1, 1,
         {0, 0, 0, 1, 1, 2}, 3, -1, 2, {2, 0, 1}},
        {"ties keep their order", {3, 3, 1, 1, 0, 0}, -1, 0, {2, 2, 1, 1, 0, 0}, 3, -1, 0, {0, 1, 3}},
        {"an unused transparent index stays in the table", {2, 2, 2, 1, 1, 1}, 3, 0,
         {1, 1, 1, 0, 0, 0}, 4, 3, 2, {1, 2, 0, 3}},
        {"an unused background stays in the table", {2, 2, 2, 1, 1, 1}, -1, 3,
         {1, 1, 1, 0, 0, 0}, 4, -1, 3, {1, 2, 0, 3}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Label);
        GifBytes g;
        g.Header(3, 2, 2, "GIF89a", r.Background);
        if (r.Transparent >= 0)
            g.Gce(1, 0, uint8_t(r.Transparent));
        Loaded l = Load(g.Frame(0, 0, 3, 2, r.Pixels).Trailer().B);
        TGifGlobalColorMap* m = l.Pic->GlobalColorMap();
        // The colours are copied out first because Optimize reorders the table in place.
        std::vector<TColor> before;
        for (int i = 0; i < 4; ++i)
            before.push_back(m->Colors(i));
        EXPECT_TRUE(m->Optimize());
        EXPECT_TRUE(m->Optimized());
        TGifSubImage* f = l.Pic->Images()->Items(0);
        EXPECT_EQ(FramePixels(f), r.ExpectedPixels);
        EXPECT_EQ(m->Count(), r.ExpectedCount);
        for (size_t j = 0; j < r.ExpectedOrder.size(); ++j)
            EXPECT_EQ(m->Colors(int32_t(j)), before[size_t(r.ExpectedOrder[j])]) << j;
        // Without an expected index the frame has no control extension to ask, so the check is
        // skipped.
        if (r.ExpectedTransparent >= 0) {
            EXPECT_EQ(f->GraphicControlExtension()->TransparentColorIndex(), r.ExpectedTransparent);
        }
        EXPECT_EQ(l.Pic->Header()->BackgroundColorIndex, r.ExpectedBackground);
        // The colours the pixels show are unchanged.
        Loaded back = Load(Save(*l.Pic));
        // The original index looks up the original colour, the new index the colour in the
        // reloaded file. They agree only if pixels and table were renumbered together and both
        // were written that way.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(back.Pic->GlobalColorMap()->Colors(back.Pic->Images()->Items(0)->Data()[i]), before[r.Pixels[size_t(i)]]);
    }
}

TEST(GifFrame, BoundsPixelsAndScreen)
{
    TGifPicture p;
    std::vector<std::string> warnings;
    p.OnWarning = [&](TObject*, int, const std::string& w) { warnings.push_back(w); };
    auto* f = new TGifSubImage(&p);
    p.Images()->Add(f);
    f->SetBounds(0, 0, 4, 3);
    EXPECT_TRUE(warnings.empty()) << "an empty screen grows silently";
    EXPECT_EQ(p.Width(), 4);
    EXPECT_EQ(f->DataSize(), 12);
    f->SetPixel(3, 2, 9);
    EXPECT_EQ(f->Pixels(3, 2), 9);
    // Pixel (3, 2) is the last of the 12 bytes, 2 * 4 + 3 = 11, so Scanline and Pixels must agree
    // on row order and stride.
    EXPECT_EQ(f->Scanline(2)[3], 9);
    // One point just outside each edge: x may reach 3 and y may reach 2, and negative values must
    // raise as well.
    for (auto [x, y] : {std::pair{4, 0}, {-1, 0}, {0, 3}, {0, -1}}) {
        try {
            f->Pixels(x, y);
            ADD_FAILURE() << x << "," << y;
        } catch (const GIFException& e) {
            EXPECT_STREQ(e.what(), "Invalid pixel coordinates");
        }
    }
    // Field 1 is the left edge, so the frame now ends at 2 + 4 = 6.
    f->SetDescriptorField(1, 2); // left 2: the screen grows to 6
    EXPECT_EQ(p.Width(), 6);
    EXPECT_EQ(f->Pixels(3, 2), 9) << "moving keeps the pixels";
    // The screen is no longer empty, so growing it warns this time: first about the width, then
    // about the frame exceeding the screen. The height still fits and adds nothing.
    EXPECT_EQ(warnings, (std::vector<std::string>{"Image width too small for contained frames",
                                                  "Image exceeds Logical Screen size"}));
    // Field 3 is the width. The frame now spans 2 + 5 = 7 columns, and a row of 5 no longer
    // matches the old layout of 4, so the marked pixel is not carried over.
    f->SetDescriptorField(3, 5);
    EXPECT_EQ(f->Pixels(3, 2), 0) << "resizing makes a new store";
    try {
        // The frame needs 7 columns, so a width of 5 is refused outright. The check after it shows
        // that the failed call left the old width in place.
        p.SetWidth(5);
        ADD_FAILURE();
    } catch (const GIFException& e) {
        EXPECT_STREQ(e.what(), "Image width too small for contained frames");
    }
    EXPECT_EQ(p.Width(), 7);
    // 60000 x 60000 is 3,600,000,000 pixels, more than a signed 32-bit count can hold, so the size
    // must be refused before it is used.
    EXPECT_THROW(f->SetBounds(0, 0, 60000, 60000), GIFException);
    // A graphic control extension ties its transparency to the frame.
    auto* gce = new TGifGraphicControlExtension(f);
    f->Extensions()->Add(gce);
    EXPECT_EQ(f->GraphicControlExtension(), gce);
    // Disposal and transparency share one packed byte, so setting one must mask out only its own
    // bits; both are set here and read back in turn.
    gce->SetTransparent(true);
    EXPECT_TRUE(f->Transparent());
    gce->SetDisposal(3);
    EXPECT_EQ(gce->Disposal(), 3);
    EXPECT_TRUE(gce->Transparent()) << "disposal bits leave the others";
    // Removing the extension must also clear the frame's link to it, or the next two calls would
    // work with an object no longer in the list. The pointer held here is not used again.
    f->Extensions()->Delete(0);
    EXPECT_FALSE(f->Transparent());
    EXPECT_EQ(f->GraphicControlExtension(), nullptr);
    f->Clear();
    EXPECT_TRUE(f->IsEmpty());
    delete f; // a frame destroyed on its own leaves its picture's list
    EXPECT_EQ(p.Images()->Count(), 0);
}

TEST(GifFile, ProgressAndVersionProperties)
{
    // The global table has 2^3 = 8 entries and the first frame's local one 2^5 = 32, so the two
    // depths can be told apart in the checks below.
    const auto file = GifBytes().Header(3, 2, 3).Frame(0, 0, 3, 2, kPx6, 2, 5).Frame(0, 0, 3, 2, kPx6).Trailer().B;
    TGifPicture p;
    std::vector<std::pair<int, int>> stages;
    std::vector<std::string> texts;
    p.OnProgress = [&](TObject*, TProgressStage s, uint8_t pct, bool, const TRect&, const std::string& m) {
        stages.emplace_back(int(s), pct);
        texts.push_back(m);
    };
    TMemoryStream s;
    s.WriteBuffer(file.data(), int64_t(file.size()));
    s.SetPosition(0);
    p.LoadFromStream(s);
    // Stops the test if too few calls came, since the lines below read the first, second and last
    // entries directly.
    ASSERT_GE(stages.size(), 4u);
    // Stage 0 opens at 0 percent, 1 reports work under way, and 2 closes at 100. Exact steps in
    // between are left open.
    EXPECT_EQ(stages.front(), (std::pair<int, int>{0, 0}));
    EXPECT_EQ(stages.back(), (std::pair<int, int>{2, 100}));
    EXPECT_EQ(stages[1].first, 1);
    for (const auto& t : texts)
        EXPECT_EQ(t, "Loading...");
    // The deepest table decides, here the local one with 5 bits, not the global one with 3. The
    // resolution is held as one less than the bits, hence 4.
    EXPECT_EQ(p.MaxBitsPerPixel(), 5);
    EXPECT_EQ(p.ColorResolution(), 4);
    EXPECT_EQ(p.BackgroundColor(), TColor(0xFF00)) << "entry 0 is (0, 255, 0)";
    // A failed load ends its progress with 0 and puts the stream back.
    stages.clear();
    TMemoryStream bad;
    // Six bytes of signature and a single byte of the width, so the data runs out inside the
    // screen descriptor.
    bad.WriteBuffer("GIF89a\x01", 7);
    bad.SetPosition(0);
    EXPECT_THROW(p.LoadFromStream(bad), GIFException);
    EXPECT_EQ(stages.back(), (std::pair<int, int>{2, 0}));
    // Restoring the position lets a caller try the same bytes with another reader after a failure.
    EXPECT_EQ(bad.Position(), 0);
}

} // namespace
