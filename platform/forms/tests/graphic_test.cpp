// The graphic base: shared image data, change and progress events, and the
// default content comparison.
#include "forms/bitmap.h"
#include "forms/graphic.h"

#include <gtest/gtest.h>

namespace {

class TCountedImage : public TSharedImage {
public:
    explicit TCountedImage(int* freed) : FFreed(freed) {}

protected:
    void FreeHandle() override { ++*FFreed; }

private:
    int* FFreed;
};

class TReportingBitmap : public TBitmap {
public:
    void Report(uint8_t percent) { Progress(this, psRunning, percent, true, Rect(0, 1, 2, 3), "Loading..."); }
};

} // namespace

TEST(SharedImage, TheLastReleaseFreesTheData)
{
    int freed = 0;
    auto* data = new TCountedImage(&freed);
    data->Reference();
    data->Reference(); // a copy shares it
    EXPECT_EQ(data->RefCount(), 2);
    data->Release();
    EXPECT_EQ(freed, 0);
    data->Release();
    EXPECT_EQ(freed, 1); // and the object is gone (the sanitizers check that)
}

TEST(Graphic, ProgressReachesTheHandlerWithItsArguments)
{
    TReportingBitmap bmp;
    int calls = 0;
    bmp.OnProgress = [&](TObject* sender, TProgressStage stage, uint8_t percent, bool redraw, const TRect& r,
                         const std::string& msg) {
        ++calls;
        EXPECT_EQ(sender, &bmp);
        EXPECT_EQ(stage, psRunning);
        EXPECT_EQ(percent, 40);
        EXPECT_TRUE(redraw);
        EXPECT_EQ(r, Rect(0, 1, 2, 3));
        EXPECT_EQ(msg, "Loading...");
    };
    bmp.Report(40);
    EXPECT_EQ(calls, 1);
    bmp.OnProgress = nullptr;
    bmp.Report(50); // no handler: nothing happens
}

TEST(Graphic, EqualsComparesContentOfTheSameClass)
{
    TBitmap a, b;
    a.SetPixelFormat(pf24bit);
    b.SetPixelFormat(pf24bit);
    EXPECT_TRUE(a.Equals(&b)); // both empty
    a.SetSize(2, 2);
    b.SetSize(2, 2);
    EXPECT_TRUE(a.Equals(&b));
    static_cast<uint8_t*>(b.ScanLine(1))[0] = 7;
    EXPECT_FALSE(a.Equals(&b));
    EXPECT_FALSE(a.Equals(nullptr));
}
