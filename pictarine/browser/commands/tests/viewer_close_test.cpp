// The viewer window's flags against a fake view whose Clear and Stop report
// at once when idle, and whose load reports later.
#include "commands/viewer_close.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The view as the window uses it: reports go to the guard, as the window's
// OnLoaded handler does; Closes counts the closes that report asked for.
struct TFakeView {
    explicit TFakeView(TViewerCloseGuard& G) : Guard(G) {}
    void Clear()
    {
        Loading = false;
        Report(); // idle: reports at once
    }
    void LoadFile() { Loading = true; }
    void Stop()
    {
        Loading = false;
        StopReportLater = true; // the thread ends, then reports
    }
    void ThreadEnded()
    {
        StopReportLater = false;
        Report();
    }
    void Report()
    {
        if (Guard.LoadFinished())
            ++Closes;
    }
    TViewerCloseGuard& Guard;
    bool Loading = false;
    bool StopReportLater = false;
    int Closes = 0;
};

void ShowFile(TViewerCloseGuard& Guard, TFakeView& View)
{
    Guard.FileStarting();
    View.Clear();
    Guard.Cleared();
    View.LoadFile();
}

bool Close(TViewerCloseGuard& Guard, TFakeView& View)
{
    if (Guard.CloseQuery())
        return true;
    View.Stop();
    return false;
}

TEST(ViewerClose, ACloseDuringALoadWaitsForTheStop)
{
    TViewerCloseGuard guard;
    TFakeView view(guard);
    ShowFile(guard, view);
    EXPECT_FALSE(guard.Loaded()) << "the idle Clear's report must not mark the new file loaded";
    EXPECT_FALSE(Close(guard, view));
    EXPECT_EQ(view.Closes, 0);
    EXPECT_TRUE(view.StopReportLater);
    view.ThreadEnded();
    EXPECT_EQ(view.Closes, 1);
}

TEST(ViewerClose, ACloseAfterTheLoadIsAcceptedAtOnce)
{
    TViewerCloseGuard guard;
    TFakeView view(guard);
    EXPECT_TRUE(Close(guard, view)) << "nothing shown yet";
    guard.Shown();
    ShowFile(guard, view);
    view.ThreadEnded(); // the load's own end
    EXPECT_EQ(view.Closes, 0);
    EXPECT_TRUE(Close(guard, view));
}

TEST(ViewerClose, ANewFileForgetsAnEarlierCloseRequest)
{
    TViewerCloseGuard guard;
    TFakeView view(guard);
    ShowFile(guard, view);
    EXPECT_FALSE(Close(guard, view));
    // The next file comes before the stop reported (the close was refused).
    guard.Progress(40);
    ShowFile(guard, view);
    EXPECT_EQ(view.Closes, 0);
    EXPECT_EQ(guard.Percent(), 0);
    view.ThreadEnded();
    EXPECT_EQ(view.Closes, 0);
}

TEST(ViewerClose, ProgressIsKeptWithinAHundred)
{
    const struct {
        int In, Out;
    } cases[] = {{-3, 0}, {0, 0}, {55, 55}, {100, 100}, {300, 100}};
    for (const auto& c : cases) {
        TViewerCloseGuard guard;
        guard.Progress(c.In);
        EXPECT_EQ(guard.Percent(), c.Out) << c.In;
    }
}

} // namespace
