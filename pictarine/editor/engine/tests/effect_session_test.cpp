// The editing model's rules with fake runs: each run is a real thread whose
// routine waits for a permit before every row, so a test decides exactly
// when a request, cancel or undo arrives; the run's end is handed back on the
// test's thread, as the user-interface thread would.
#include "engine/effect_session.h"

#include "engine/effect_dispatch.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kWidth = 4, kHeight = 5;

// Every pixel of a bitmap set to one grey value.
void FillGrey(TBitmap& Bmp, uint8_t Value)
{
    for (int32_t y = 0; y < Bmp.Height(); ++y)
        std::memset(Bmp.ScanLine(y), Value, static_cast<size_t>(Bmp.Width()) * 3);
}

std::unique_ptr<TBitmap> Grey(uint8_t Value, TPixelFormat Format = pf24bit)
{
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    b->SetSize(kWidth, kHeight);
    FillGrey(*b, Value);
    if (Format != pf24bit)
        b->SetPixelFormat(Format);
    return b;
}

// The grey value of every pixel when they all agree, else -1.
int UniformGrey(const TBitmap& Bmp)
{
    if (Bmp.PixelFormat() != pf24bit || Bmp.GetEmpty())
        return -1;
    const uint8_t first = *static_cast<const uint8_t*>(Bmp.ScanLine(0));
    for (int32_t y = 0; y < Bmp.Height(); ++y) {
        const auto* row = static_cast<const uint8_t*>(Bmp.ScanLine(y));
        for (int32_t i = 0; i < Bmp.Width() * 3; ++i)
            if (row[i] != first)
                return -1;
    }
    return first;
}

// What the fake runs do and what they saw. The routine table takes plain
// function pointers, so the one controller of the running test is global.
struct Controller {
    std::mutex Lock;
    std::condition_variable Changed;
    int Permits = 0;       // rows the runs may still work
    bool Unlimited = false; // every row at once
    std::deque<int> Ended; // runs whose body returned, by number
    std::vector<int> FirstPixelSeen; // per run: the display's grey when it started
    std::vector<int> RowsDone;       // per run
    std::vector<int> WaitingAt;      // per run: the row it waits to work, or works
};
Controller* gControl = nullptr;

// The fake routine: the threshold level becomes every pixel's value, row by
// row, each row waiting for a permit; the progress answer stops it.
void FakeThreshold(TBitmap& Bmp, int32_t Level, const TFilterProgressEvent& Progress)
{
    const size_t run = [&] {
        std::lock_guard<std::mutex> g(gControl->Lock);
        gControl->FirstPixelSeen.push_back(UniformGrey(Bmp));
        gControl->RowsDone.push_back(0);
        gControl->WaitingAt.push_back(0);
        return gControl->RowsDone.size() - 1;
    }();
    for (int32_t y = 0; y < Bmp.Height(); ++y) {
        {
            std::unique_lock<std::mutex> g(gControl->Lock);
            gControl->WaitingAt[run] = y;
            gControl->Changed.notify_all();
            gControl->Changed.wait(g, [] { return gControl->Unlimited || gControl->Permits > 0; });
            if (!gControl->Unlimited)
                --gControl->Permits;
        }
        std::memset(Bmp.ScanLine(y), static_cast<uint8_t>(Level), static_cast<size_t>(Bmp.Width()) * 3);
        {
            std::lock_guard<std::mutex> g(gControl->Lock);
            ++gControl->RowsDone[run];
            gControl->Changed.notify_all();
        }
        if (!Progress((y + 1) * 100 / Bmp.Height()))
            return;
    }
}

// A run: a thread running the job through the fake table; it stops when told.
class FakeRun : public TEffectRun {
public:
    FakeRun(const TEffectJob& Job, TBitmap& Display, int Number)
    {
        TEffectRoutines table = DefaultEffectRoutines();
        table.ApplyThreshold = FakeThreshold;
        Thread = std::thread([this, Job, &Display, table, Number] {
            RunEffect(Job, Display, table, [this](int32_t) { return !Stop.load(); });
            std::lock_guard<std::mutex> g(gControl->Lock);
            gControl->Ended.push_back(Number);
            gControl->Changed.notify_all();
        });
    }
    ~FakeRun() override
    {
        if (Thread.joinable())
            Thread.join();
    }
    void Terminate() override { Stop = true; }
    std::atomic<bool> Stop{false};
    std::thread Thread;
};

class EffectSessionTest : public ::testing::Test {
protected:
    EffectSessionTest()
        : Session(Display, [this](const TEffectJob& Job, TBitmap& D) {
              Jobs.push_back(Job);
              Runs.push_back(std::make_unique<FakeRun>(Job, D, static_cast<int>(Runs.size())));
              return Runs.back().get();
          })
    {
        gControl = &Control;
        Session.OnProcessed = [this] { ++Processed; };
        Session.OnRefreshView = [this] { ++Refreshes; };
        Session.SetImage(*Grey(10));
    }
    ~EffectSessionTest() override
    {
        {
            std::lock_guard<std::mutex> g(Control.Lock);
            Control.Unlimited = true;
        }
        Control.Changed.notify_all();
        for (auto& r : Runs)
            r->Stop = true;
        Runs.clear();
        gControl = nullptr;
    }

    void Threshold(int32_t Level)
    {
        Session.Params().ThresholdLevel = Level;
        Session.Request(TEffectCode::ecThreshold);
    }
    void Allow(int Rows)
    {
        std::lock_guard<std::mutex> g(Control.Lock);
        Control.Permits += Rows;
        Control.Changed.notify_all();
    }
    void AllowAll()
    {
        std::lock_guard<std::mutex> g(Control.Lock);
        Control.Unlimited = true;
        Control.Changed.notify_all();
    }
    // Waits until run Number has ended and hands its end back, as the
    // user-interface thread does.
    void EndOf(int Number)
    {
        {
            std::unique_lock<std::mutex> g(Control.Lock);
            Control.Changed.wait(g, [&] {
                return !Control.Ended.empty() && Control.Ended.front() == Number;
            });
            Control.Ended.pop_front();
        }
        Runs[static_cast<size_t>(Number)]->Thread.join();
        Session.RunEnded();
    }
    int RowsDone(int Run)
    {
        std::lock_guard<std::mutex> g(Control.Lock);
        return Control.RowsDone.at(static_cast<size_t>(Run));
    }
    // Waits until run Run has finished Rows rows, has been told by their
    // progress to go on, and waits for the permit of the next row.
    void WaitRows(int Run, int Rows)
    {
        const size_t run = static_cast<size_t>(Run);
        std::unique_lock<std::mutex> g(Control.Lock);
        Control.Changed.wait(g, [&] { return Control.WaitingAt.size() > run && Control.WaitingAt[run] >= Rows; });
    }

    Controller Control;
    TBitmap Display;
    std::vector<TEffectJob> Jobs;
    std::vector<std::unique_ptr<FakeRun>> Runs;
    TEffectSession Session;
    int Processed = 0;
    int Refreshes = 0;
};

TEST_F(EffectSessionTest, AnIdleRequestRunsFromTheSourceAndEndsOnce)
{
    Threshold(77);
    ASSERT_EQ(Runs.size(), 1u);
    EXPECT_TRUE(Session.Running());
    AllowAll();
    EndOf(0);
    EXPECT_FALSE(Session.Running());
    EXPECT_EQ(Processed, 1);
    EXPECT_EQ(UniformGrey(Session.Display()), 77);
    EXPECT_EQ(UniformGrey(Session.Source()), 10);
    EXPECT_EQ(Control.FirstPixelSeen, std::vector<int>{10});
}

TEST_F(EffectSessionTest, RequestsDuringARunRestartOnceWithTheNewest)
{
    Threshold(1); // A
    Allow(1);
    WaitRows(0, 1);
    Threshold(2); // B
    Session.Params().Noise.Level = 5;
    Threshold(3); // C
    Allow(1);     // the row in progress ends, then the run stops
    EndOf(0);
    EXPECT_EQ(RowsDone(0), 2);
    EXPECT_EQ(Processed, 0) << "a restart is no end";
    ASSERT_EQ(Jobs.size(), 2u);
    EXPECT_EQ(Jobs[1].Code, TEffectCode::ecThreshold);
    EXPECT_EQ(Jobs[1].Params.ThresholdLevel, 3);
    EXPECT_EQ(Jobs[1].Params.Noise.Level, 5);
    WaitRows(1, 0);
    EXPECT_EQ(Control.FirstPixelSeen[1], 10) << "the restart starts from the source, not the preview";
    AllowAll();
    EndOf(1);
    EXPECT_EQ(Processed, 1);
    EXPECT_EQ(Jobs.size(), 2u);
    EXPECT_EQ(UniformGrey(Session.Display()), 3);
}

TEST_F(EffectSessionTest, CancelDuringARunShowsTheSourceAndEndsOnce)
{
    Threshold(50);
    Allow(2);
    WaitRows(0, 2);
    Session.CancelEffect();
    EXPECT_EQ(UniformGrey(Session.Source()), 10);
    Allow(1);
    EndOf(0);
    EXPECT_EQ(Processed, 1);
    EXPECT_EQ(Runs.size(), 1u);
    EXPECT_EQ(UniformGrey(Session.Display()), 10);
    EXPECT_GE(Refreshes, 1);
}

TEST_F(EffectSessionTest, ARequestBeforeACancelIsOutranked)
{
    Threshold(50);
    Allow(1);
    WaitRows(0, 1);
    Threshold(60);
    Session.CancelEffect();
    AllowAll();
    EndOf(0);
    EXPECT_EQ(Runs.size(), 1u);
    EXPECT_EQ(Processed, 1);
    EXPECT_EQ(UniformGrey(Session.Display()), 10);
}

TEST_F(EffectSessionTest, ARequestAfterAPendingCancelRunsAfterIt)
{
    // One dialog closes during its run, the next one opens at once.
    Threshold(50);
    Allow(1);
    WaitRows(0, 1);
    Session.CancelEffect();
    Threshold(90);
    AllowAll();
    EndOf(0);
    ASSERT_EQ(Runs.size(), 2u) << "the newer request was lost";
    EXPECT_EQ(Jobs[1].Params.ThresholdLevel, 90);
    WaitRows(1, 0);
    EXPECT_EQ(Control.FirstPixelSeen[1], 10);
    EXPECT_EQ(Processed, 0) << "the new run has not ended";
    EndOf(1);
    EXPECT_EQ(Processed, 1);
    EXPECT_EQ(UniformGrey(Session.Display()), 90);
}

TEST_F(EffectSessionTest, ARequestAfterAPendingUndoRunsFromTheUndoneImage)
{
    Threshold(20);
    AllowAll();
    EndOf(0);
    Session.ApplyEffect(); // source 20, undo 10
    {
        std::lock_guard<std::mutex> g(Control.Lock);
        Control.Unlimited = false;
    }
    Threshold(30);
    Allow(1);
    WaitRows(1, 1);
    Session.UndoEffect();
    Threshold(40);
    AllowAll();
    EndOf(1);
    ASSERT_EQ(Runs.size(), 3u);
    WaitRows(2, 0);
    EXPECT_EQ(Control.FirstPixelSeen[2], 10);
    EndOf(2);
    EXPECT_EQ(UniformGrey(Session.Source()), 10);
    EXPECT_EQ(UniformGrey(Session.Undo()), 20);
    EXPECT_EQ(UniformGrey(Session.Display()), 40);
}

TEST_F(EffectSessionTest, TwoUndosToggleBetweenTheLastTwoAppliedImages)
{
    Threshold(20);
    AllowAll();
    EndOf(0);
    Session.ApplyEffect();
    const TBitmap* sourceObject = &Session.Source();
    Session.UndoEffect();
    EXPECT_EQ(UniformGrey(Session.Display()), 10);
    EXPECT_EQ(&Session.Undo(), sourceObject) << "undo swaps the bitmaps, not their pixels";
    Session.UndoEffect();
    EXPECT_EQ(UniformGrey(Session.Display()), 20);
    EXPECT_EQ(UniformGrey(Session.Source()), 20);
    EXPECT_EQ(Runs.size(), 1u);
    EXPECT_EQ(Processed, 1);
}

TEST_F(EffectSessionTest, UndoThenAnEffectThenCancelRestoresTheUndoneSource)
{
    Threshold(20);
    AllowAll();
    EndOf(0);
    Session.ApplyEffect(); // source 20, undo 10
    Session.UndoEffect();  // source 10, undo 20
    {
        std::lock_guard<std::mutex> g(Control.Lock);
        Control.Unlimited = false;
    }
    Threshold(99);
    Allow(1);
    WaitRows(1, 1);
    Session.CancelEffect();
    AllowAll();
    EndOf(1);
    EXPECT_EQ(UniformGrey(Session.Display()), 10);
    EXPECT_EQ(UniformGrey(Session.Source()), 10);
    EXPECT_EQ(UniformGrey(Session.Undo()), 20);
}

TEST_F(EffectSessionTest, ApplyDuringARunIsIgnoredAndALaterCancelRestoresTheSource)
{
    Threshold(70);
    Allow(1);
    WaitRows(0, 1);
    Session.ApplyEffect();
    EXPECT_EQ(UniformGrey(Session.Source()), 10);
    AllowAll();
    EndOf(0);
    EXPECT_EQ(UniformGrey(Session.Source()), 10);
    EXPECT_EQ(UniformGrey(Session.Display()), 70);
    Session.CancelEffect();
    EXPECT_EQ(UniformGrey(Session.Display()), 10);
}

TEST_F(EffectSessionTest, APastedPictureIsShownButRunsStartFromTheSource)
{
    EXPECT_TRUE(Session.ReplaceDisplay(*Grey(200)));
    EXPECT_EQ(UniformGrey(Session.Display()), 200);
    EXPECT_EQ(UniformGrey(Session.Source()), 10);
    Threshold(5);
    AllowAll();
    EndOf(0);
    EXPECT_EQ(Control.FirstPixelSeen, std::vector<int>{10});
}

TEST_F(EffectSessionTest, NothingReplacesTheDisplayWhileARunWritesIt)
{
    Threshold(5);
    EXPECT_FALSE(Session.ReplaceDisplay(*Grey(200)));
    AllowAll();
    EndOf(0);
    EXPECT_EQ(UniformGrey(Session.Display()), 5);
}

TEST_F(EffectSessionTest, PicturesOfOtherFormatsBecome24Bits)
{
    const TPixelFormat formats[] = {pf8bit, pf16bit, pf32bit};
    for (TPixelFormat f : formats) {
        SCOPED_TRACE(TBitmap::BitsPerPixel(f));
        const auto picture = Grey(128, f);
        Session.SetImage(*picture);
        EXPECT_EQ(Session.Display().PixelFormat(), pf24bit);
        EXPECT_EQ(Session.Source().PixelFormat(), pf24bit);
        EXPECT_EQ(Session.Undo().PixelFormat(), pf24bit);
        ASSERT_TRUE(Session.ReplaceDisplay(*picture));
        EXPECT_EQ(Session.Display().PixelFormat(), pf24bit);
        EXPECT_EQ(Session.Display().Width(), kWidth);
    }
}

TEST_F(EffectSessionTest, AfterShutdownARunsEndStartsAndFiresNothing)
{
    Threshold(5);
    Allow(1);
    WaitRows(0, 1);
    Threshold(6);
    Session.Shutdown();
    Allow(1);
    EndOf(0);
    EXPECT_FALSE(Session.Running());
    EXPECT_EQ(Runs.size(), 1u);
    EXPECT_EQ(Processed, 0);
    Threshold(7);
    EXPECT_EQ(Runs.size(), 1u);
}

} // namespace
