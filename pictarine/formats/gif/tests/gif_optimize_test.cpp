// Optimising GIF pictures: every option bit, alone and together, keeps what
// the animation shows and for how long, by a compositor written here.
#include "gif/gif_picture.h"

#include "gif_file_builder.h"
#include "picture_from_bytes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

using gif_test::GifBytes;
using gif_test::LoadPicture;

namespace {

using Screen = std::vector<uint32_t>; // RGB per pixel; 0xFF000000: nothing drawn yet
// One picture as it stands on the whole screen after a frame is drawn and before that frame's
// disposal, with the summed delays of the frames that left it unchanged.
struct Shown {
    Screen Image;
    int Delay;
};

// What the animation shows, frame by frame, with consecutive equal pictures
// joined and their delays added.
std::vector<Shown> Timeline(TGifPicture& P)
{
    const int32_t w = P.Width(), h = P.Height();
    // Drawn pixels use only the low 24 bits, so this fill value can never equal a real colour. A
    // black pixel and one never drawn therefore compare as different.
    Screen canvas(size_t(w) * h, 0xFF000000u);
    std::vector<Shown> out;
    for (int32_t i = 0; i < P.Images()->Count(); ++i) {
        TGifSubImage* f = P.Images()->Items(i);
        // A sub-image without pixels, such as one that only holds a comment, neither draws nor
        // adds time.
        if (f->IsEmpty())
            continue;
        // Copied before drawing, because disposal 3 must bring back the screen as it was without
        // this frame.
        const Screen saved = canvas;
        TGifGraphicControlExtension* g = f->GraphicControlExtension();
        // With no transparent index t is -1, which no uint8_t pixel can equal, so every pixel of
        // the frame is drawn.
        const int t = f->Transparent() && g ? g->TransparentColorIndex() : -1;
        TGifColorMap* map = f->EffectiveColorMap();
        for (int32_t y = 0; y < f->Height; ++y)
            for (int32_t x = 0; x < f->Width; ++x) {
                const uint8_t v = f->Data()[size_t(y) * f->Width + x];
                // Pixels past the right or bottom edge are clipped. Without the test on x they
                // would wrap into the next canvas row.
                if (v == t || f->Left + x >= w || f->Top + y >= h)
                    continue;
                const TGifColor c = map->Entry(v);
                canvas[size_t(f->Top + y) * w + f->Left + x] = uint32_t(c.Red) << 16 | c.Green << 8 | c.Blue;
            }
        const int delay = g ? g->Delay() : 0;
        // Joining equal pictures lets an optimiser drop a frame that changes nothing, as long as
        // its delay moves to a neighbour that shows the same picture.
        if (!out.empty() && out.back().Image == canvas)
            out.back().Delay += delay;
        else
            out.push_back({canvas, delay});
        // Disposal comes after the picture is recorded, so it affects only what the next frame is
        // drawn on. Disposal 2 returns the frame's rectangle to the "nothing drawn" value, not to
        // a background colour; 0 and 1 leave the canvas alone.
        const int disposal = g ? g->Disposal() : 0;
        if (disposal == 2) {
            for (int32_t y = f->Top; y < std::min<int32_t>(f->Top + f->Height, h); ++y)
                for (int32_t x = f->Left; x < std::min<int32_t>(f->Left + f->Width, w); ++x)
                    canvas[size_t(y) * w + x] = 0xFF000000u;
        } else if (disposal == 3) {
            canvas = saved;
        }
    }
    return out;
}

// A 6 x 4 screen of 4 colours: an opaque start; a full frame repeating most
// of it; a wholly transparent frame; a transparent frame restored to the
// background and fully covered by the next; a last opaque frame; a trailing
// comment.
std::vector<uint8_t> Fixture()
{
    // Index 3 is the transparent one wherever a frame has one. In `small` it leaves the right
    // column of the 2 x 2 block open, so the picture below shows through there.
    std::vector<uint8_t> base(24), changed(24), clear(24, 3), small{0, 3, 1, 3}, last(24);
    for (int i = 0; i < 24; ++i) {
        base[size_t(i)] = uint8_t(i % 3);
        changed[size_t(i)] = base[size_t(i)];
        last[size_t(i)] = uint8_t((i / 6) % 3);
    }
    // 7 % 3 is 1 and 2 - 1 is not 0, so all four pixels become 0, where base holds 1, 2, 1, 2.
    // They are columns 1 and 2 of rows 1 and 2, the only difference between the first two frames.
    changed[7] = changed[8] = changed[13] = changed[14] = 2 - (7 % 3) == 0 ? 1 : 0;
    GifBytes g;
    g.Header(6, 4).Loop("NETSCAPE2.0", 0);
    // The first Gce argument is the packed byte: the disposal sits above the two lowest bits and
    // bit 0 marks transparency. So 0x04 is disposal 1, 0x05 the same with transparency, and 0x09
    // disposal 2 with transparency. The delay and the transparent index follow.
    g.Gce(0x04, 10, 0).Frame(0, 0, 6, 4, base);
    g.Gce(0x04, 20, 0).Comment("changed").Frame(0, 0, 6, 4, changed);
    g.Gce(0x05, 5, 3).Frame(0, 0, 6, 4, clear);
    g.Gce(0x09, 15, 3).Frame(1, 1, 2, 2, small);
    g.Gce(0x00, 0, 0).Frame(0, 0, 6, 4, last);
    g.Comment("the end").Trailer();
    return g.B;
}

TEST(GifOptimize, EveryOptionKeepsWhatIsShown)
{
    // Taken from a picture of its own, since Optimize changes the one it is called on.
    const auto before = [] {
        auto p = LoadPicture(Fixture());
        return Timeline(*p);
    }();
    // The fixture shows four pictures with delays 10, 25, 15 and 0: the transparent frame adds its
    // 5 to the 20 before it. Fewer would mean that frames had merged before any optimising, and
    // the comparisons below would prove little.
    ASSERT_GE(before.size(), 4u);
    for (uint8_t options : {uint8_t(ooCrop), uint8_t(ooMerge), uint8_t(ooCleanup), uint8_t(ooColorMap),
                            uint8_t(ooMerge | ooCrop), uint8_t(0x1F)}) {
        SCOPED_TRACE(int(options));
        auto p = LoadPicture(Fixture());
        p->Optimize(options, ReduceCube216);
        const auto after = Timeline(*p);
        ASSERT_EQ(after.size(), before.size());
        for (size_t k = 0; k < after.size(); ++k) {
            EXPECT_TRUE(after[k].Image == before[k].Image) << "picture " << k;
            EXPECT_EQ(after[k].Delay, before[k].Delay) << "picture " << k;
        }
        // What is written reads back the same.
        TMemoryStream s;
        p->SaveToStream(s);
        // Saving leaves the stream at its end, so it must be rewound before it is loaded.
        s.SetPosition(0);
        TGifPicture back;
        back.LoadFromStream(s);
        const auto reread = Timeline(back);
        ASSERT_EQ(reread.size(), before.size());
        for (size_t k = 0; k < reread.size(); ++k)
            EXPECT_TRUE(reread[k].Image == before[k].Image) << "read back, picture " << k;
    }
}

TEST(GifOptimize, WhatEachOptionChanges)
{
    {
        SCOPED_TRACE("merge and crop: the repeating frame shrinks to what changed");
        auto p = LoadPicture(Fixture());
        p->Optimize(ooMerge | ooCrop, ReduceCube216);
        TGifSubImage* f1 = p->Images()->Items(1);
        EXPECT_TRUE(f1->Transparent());
        // Only the 2 x 2 block at column 1, row 1 differs from the first frame. Right and bottom
        // are exclusive, hence 3 and 3.
        EXPECT_EQ(f1->BoundsRect(), (TRect{1, 1, 3, 3}));
        // The fixture loads as six sub-images, five with pixels and one for the trailing comment,
        // which these two options leave in place.
        EXPECT_EQ(p->Images()->Count(), 5) << "the wholly transparent frame is gone";
        // 20 of its own plus 5 from the removed frame.
        EXPECT_EQ(f1->GraphicControlExtension()->Delay(), 25) << "and its time went to the frame before";
        EXPECT_EQ(f1->GraphicControlExtension()->TransparentColorIndex(), 3) << "the later frames' index, unused here";
        EXPECT_EQ(p->GlobalColorMap()->Count(), 4);
    }
    {
        SCOPED_TRACE("clean-up: comments and needless control blocks go, a covered disposal becomes 0");
        auto p = LoadPicture(Fixture());
        p->Optimize(ooCleanup, ReduceCube216);
        ASSERT_EQ(p->Images()->Count(), 5) << "the comment-only frame is gone";
        // Frame 3 asked for disposal 2, but frame 4 is opaque and covers the whole screen, so the
        // cleared area is never seen.
        EXPECT_EQ(p->Images()->Items(3)->GraphicControlExtension()->Disposal(), 0);
        EXPECT_EQ(p->Images()->Items(4)->GraphicControlExtension(), nullptr) << "delay 0, opaque";
        for (int32_t i = 0; i < p->Images()->Count(); ++i)
            for (int32_t e = 0; e < p->Images()->Items(i)->Extensions()->Count(); ++e)
                EXPECT_EQ(dynamic_cast<TGifCommentExtension*>(p->Images()->Items(i)->Extensions()->Items(e)), nullptr);
        EXPECT_NE(dynamic_cast<TGifAppExtNSLoop*>(p->Images()->Items(0)->Extensions()->Items(0)), nullptr)
            << "the loop stays on frame 0";
    }
    {
        SCOPED_TRACE("the custom palette without clean-up is refused");
        auto p = LoadPicture(Fixture());
        try {
            p->Optimize(ooReduceColors, ReducePalette);
            // Reached only if Optimize does not throw.
            ADD_FAILURE();
        } catch (const GIFException& e) {
            EXPECT_STREQ(e.what(), "Invalid reduction method");
        }
    }
}

// A frame without a transparent index of its own reuses another frame's
// index of the global table only when it does not draw with it.
TEST(GifOptimize, AnotherFramesTransparentIndexIsReusedOnlyWhenUnused)
{
    for (bool usesIt : {false, true}) {
        SCOPED_TRACE(usesIt);
        std::vector<uint8_t> a(16, 1), b(16, 1);
        b[0] = 2;
        // Both frames are 1 apart from pixels 0 and 5 of the second, so merging finds 14 repeated
        // pixels and needs a transparent index for them. Pixel 5 decides whether index 3 is still
        // free.
        b[5] = usesIt ? 3 : 0;
        GifBytes g;
        g.Header(4, 4).Gce(0x05, 10, 3).Frame(0, 0, 4, 4, a).Gce(0x04, 10, 0).Frame(0, 0, 4, 4, b).Trailer();
        auto p = LoadPicture(g.B);
        const auto before = Timeline(*p);
        p->Optimize(ooMerge, ReduceCube216);
        TGifSubImage* f1 = p->Images()->Items(1);
        ASSERT_TRUE(f1->Transparent());
        // If the frame draws with 3, reusing it would make pixel 5 vanish, so the expected index
        // is 4, the first one past the four-colour table.
        EXPECT_EQ(f1->GraphicControlExtension()->TransparentColorIndex(), usesIt ? 4 : 3);
        const auto after = Timeline(*p);
        ASSERT_EQ(after.size(), before.size());
        for (size_t k = 0; k < after.size(); ++k)
            EXPECT_TRUE(after[k].Image == before[k].Image) << k;
    }
}

} // namespace

// While frames change no painter may be added: another thread that asks for
// the painter list gets it only after Optimize has returned.
TEST(GifOptimize, ThePainterListStaysLockedThroughout)
{
    auto p = LoadPicture(Fixture());
    struct Asker {
        std::thread Thread;
        // Shared between the Asker and its thread's lambda, so the flag stays at one address while
        // the Asker is moved into the vector and the vector grows.
        std::shared_ptr<std::atomic<bool>> Got = std::make_shared<std::atomic<bool>>(false);
    };
    std::vector<Asker> askers;
    int heldWhileAsked = 0;
    // The handler runs inside Optimize, so an asker started here competes with whatever lock
    // Optimize holds at that moment.
    p->OnProgress = [&](TObject*, TProgressStage Stage, uint8_t, bool, const TRect&, const std::string&) {
        if (Stage == psRunning && askers.size() >= 2)
            return; // the start, two steps and the end are enough
        Asker a;
        a.Thread = std::thread([list = p->Painters(), got = a.Got] {
            list->LockList();
            *got = true;
            list->UnlockList();
        });
        // Time for the new thread to reach LockList. If the list were free, the flag would
        // normally be set by the end of the wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        heldWhileAsked += !*a.Got;
        askers.push_back(std::move(a));
    };
    p->Optimize(ooColorMap | ooCleanup | ooMerge | ooCrop, ReduceCube216);
    // Joining has to wait until Optimize has returned: inside the handler it would deadlock, as
    // the asker waits for the lock Optimize holds. It also precedes the fatal assertion below,
    // because destroying a joinable std::thread ends the process.
    for (Asker& a : askers) {
        a.Thread.join();
        EXPECT_TRUE(*a.Got);
    }
    ASSERT_GE(askers.size(), 3u);
    EXPECT_EQ(heldWhileAsked, int(askers.size()));
}
