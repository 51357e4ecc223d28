// The close handshake with a fake browser and preview whose Stop ends at
// once (as when idle) or only when the test lets it end (as a worker does),
// and a fake message queue for the posted close.
#include "commands/close_handshake.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

// A job that is running or idle; Stop either ends it at once or leaves it to
// end when Finish is called.
struct FakeJob {
    bool running = false;
    bool stopEndsAtOnce = true;
    int stops = 0;
    std::function<void()> reportEnd;
    void Stop()
    {
        ++stops;
        if (stopEndsAtOnce || !running) {
            running = false;
            reportEnd();
        }
    }
    void Finish()
    {
        running = false;
        reportEnd();
    }
};

struct Harness {
    FakeJob thumbs, preview;
    std::deque<std::function<void()>> queue; // posted messages
    int closes = 0;                          // accepted closes
    int queries = 0;
    int depth = 0, maxDepth = 0;             // nesting of close queries
    TCloseHandshake handshake{TCloseJobs{
        [this] { thumbs.Stop(); },
        [this] { preview.Stop(); },
        [this] { queue.push_back([this] { Close(); }); },
    }};

    Harness()
    {
        thumbs.reportEnd = [this] { handshake.ThumbnailsFinished(); };
        preview.reportEnd = [this] { handshake.PreviewFinished(); };
    }
    void StartThumbs()
    {
        thumbs.running = true;
        handshake.ThumbnailsStarted();
    }
    void StartPreview()
    {
        preview.running = true;
        handshake.PreviewStarted();
    }
    // The window's close: the query, and when it accepts, the close itself.
    void Close()
    {
        ++queries;
        maxDepth = std::max(maxDepth, ++depth);
        if (handshake.CloseQuery())
            ++closes;
        --depth;
    }
    void Pump()
    {
        while (!queue.empty()) {
            auto m = queue.front();
            queue.pop_front();
            m();
        }
    }
};

TEST(CloseHandshake, IdleClosesAtOnce)
{
    Harness h;
    h.StartThumbs();
    h.thumbs.Finish();
    h.StartPreview();
    h.preview.Finish();
    h.Close();
    EXPECT_EQ(h.closes, 1);
    EXPECT_EQ(h.thumbs.stops + h.preview.stops, 0);
    EXPECT_TRUE(h.queue.empty());
}

struct Sequence {
    const char* label;
    bool thumbsBusy, previewBusy;
    bool thumbsStopsAtOnce, previewStopsAtOnce;
};

class Refused : public ::testing::TestWithParam<Sequence> {};

TEST_P(Refused, ThenClosesByItselfOnce)
{
    const Sequence& c = GetParam();
    Harness h;
    h.thumbs.stopEndsAtOnce = c.thumbsStopsAtOnce;
    h.preview.stopEndsAtOnce = c.previewStopsAtOnce;
    h.StartThumbs();
    if (!c.thumbsBusy)
        h.thumbs.Finish();
    // The preview's first load, of an empty current file, has not reported:
    // it is a job like any other until it does.
    h.StartPreview();
    if (!c.previewBusy)
        h.preview.Finish();

    h.Close();
    EXPECT_EQ(h.closes, 0) << "the first close is refused";
    EXPECT_EQ(h.thumbs.stops, c.thumbsBusy ? 1 : 0);
    EXPECT_EQ(h.preview.stops, c.previewBusy ? 1 : 0);
    EXPECT_TRUE(h.handshake.CloseRequested());

    // Workers that end later report now.
    if (h.thumbs.running)
        h.thumbs.Finish();
    if (h.preview.running)
        h.preview.Finish();
    h.Pump();
    EXPECT_EQ(h.closes, 1);
    EXPECT_EQ(h.queries, 2);
    EXPECT_EQ(h.maxDepth, 1) << "no close query runs inside another";
}

INSTANTIATE_TEST_SUITE_P(Busy, Refused,
    ::testing::Values(Sequence{"thumbnailing, stop ends later", true, false, false, true},
                      Sequence{"thumbnailing, stop ends at once", true, false, true, true},
                      Sequence{"previewing, stop ends later", false, true, true, false},
                      Sequence{"previewing, stop ends at once", false, true, true, true},
                      Sequence{"both, both end at once", true, true, true, true},
                      Sequence{"both, both end later", true, true, false, false},
                      Sequence{"both, thumbnails at once, preview later", true, true, true, false}),
    [](const auto& Info) { return "case" + std::to_string(Info.index); });

TEST(CloseHandshake, AJobStartedAfterTheRefusalIsStoppedByTheNextClose)
{
    // After the browser finishes, its pending selection loads a new preview
    // before the posted close arrives.
    Harness h;
    h.preview.stopEndsAtOnce = false;
    h.StartThumbs();
    h.StartPreview();
    h.preview.Finish();
    h.Close();
    h.thumbs.Finish(); // posts the close
    h.StartPreview();  // and a new load starts meanwhile
    h.Pump();
    EXPECT_EQ(h.closes, 0);
    EXPECT_EQ(h.preview.stops, 1);
    h.preview.Finish();
    h.Pump();
    EXPECT_EQ(h.closes, 1);
}

TEST(CloseHandshake, ReportsWithoutACloseRequestPostNothing)
{
    Harness h;
    h.StartThumbs();
    h.StartPreview();
    h.thumbs.Finish();
    h.preview.Finish();
    EXPECT_TRUE(h.queue.empty());
    EXPECT_FALSE(h.handshake.CloseRequested());
}

} // namespace
