// The image view's loads under Wine: which requests load, the end of each
// load, stops and clears, failures, the loader thread's reports and the
// hand-off of the full-size image.
#include "viewer_fixture_win.h"

#include "imageio/image_loaders.h"

#include "formats/fit_box.h"
#include "gif/gif_picture.h"

#include "testsupport/scratch.h"

#include "forms/clipboard_win.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using namespace viewer_test;
using Calls = std::vector<std::string>;

// The view's colour in the form RgbAt returns, for comparing pixels.
const uint32_t kBack = ColorToRGB(TViewer::kBackColor);

// The loader is a member, destroyed after TearDown has deleted the view, so no worker can still be
// using it.
class ViewerLoads : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        viewer->SetLoader(loader.Loader());
    }
    // A thread told to end before it runs loads nothing; these tests want
    // the first load under way.
    void LoadStarted(size_t Calls)
    {
        // The loader notes a call before it waits at the gate, so this also returns when the gate
        // is closed.
        ASSERT_TRUE(WaitUntil([&] { return loader.Calls().size() >= Calls; }));
    }
    TGatedLoader loader;
};

TEST_F(ViewerLoads, OfThreeQuickRequestsOnlyTheFirstAndTheLastLoad)
{
    // The closed gate holds a.bmp in its load while two more requests arrive. b.bmp is replaced
    // before it can start, and the load of a.bmp, cut short, gives no report of its own.
    loader.Close();
    viewer->LoadFile("a.bmp");
    LoadStarted(1);
    viewer->LoadFile("b.bmp");
    viewer->LoadFile("c.bmp");
    // The requested name changes at once, before the load for it has begun.
    EXPECT_EQ(viewer->RequestedFile(), "c.bmp");
    loader.Open();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(loader.Calls(), (Calls{"a.bmp 300x200", "c.bmp 300x200"}));
    EXPECT_EQ(viewer->CurrentFile(), "c.bmp");
    EXPECT_EQ(loaded, 1);
}

TEST_F(ViewerLoads, TheSameFileAtTheSameFitDoesNothing)
{
    viewer->LoadFile("a.bmp");
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(loaded, 1);
    // Neither request may start a thread, which is why Loading is checked right away, and neither
    // reports: loaded stays 1.
    viewer->LoadFile("a.bmp");
    viewer->Refresh();
    EXPECT_FALSE(viewer->Loading());
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(loader.Calls(), (Calls{"a.bmp 300x200"}));
    EXPECT_EQ(loaded, 1);
}

TEST_F(ViewerLoads, RefreshAfterTheViewGrewLoadsAtTheNewFit)
{
    viewer->LoadFile("a.bmp");
    ASSERT_TRUE(WaitIdle());
    // The height limits the fit: 400 * 200 / 300 = 266.
    EXPECT_EQ(viewer->Image().Width(), 266); // 400 x 300 at 66 %
    // The new box is larger than the picture, so the reload gives its own size of 400 x 300.
    SetBoxSize(500, 400);
    viewer->Refresh();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(loader.Calls(), (Calls{"a.bmp 300x200", "a.bmp 500x400"}));
    EXPECT_EQ(viewer->Image().Width(), 400); // never enlarged
    EXPECT_EQ(viewer->Image().Height(), 300);
    EXPECT_EQ(loaded, 2);
}

TEST_F(ViewerLoads, ARefreshDuringALoadKeepsTheNewerRequest)
{
    loader.Close();
    viewer->LoadFile("a.bmp");
    LoadStarted(1);
    viewer->LoadFile("b.bmp");
    // The refresh must apply to the waiting b.bmp and not bring back a.bmp, whose load is still
    // running.
    viewer->Refresh();
    loader.Open();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(loader.Calls(), (Calls{"a.bmp 300x200", "b.bmp 300x200"}));
    EXPECT_EQ(viewer->CurrentFile(), "b.bmp");
}

TEST_F(ViewerLoads, AFileAskedForAgainAfterItsLoadWasCutShortLoadsWhole)
{
    loader.Close();
    viewer->LoadFile("a.bmp");
    LoadStarted(1);
    viewer->LoadFile("b.bmp");
    // The running load of a.bmp was already given up for b.bmp, so the same name must start afresh
    // and not settle for its partial picture.
    viewer->LoadFile("a.bmp");
    loader.Open();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(loader.Calls(), (Calls{"a.bmp 300x200", "a.bmp 300x200"}));
    // The last row tells a whole picture from a cut one: a load stopped at its first report has 50
    // of 200 rows, and below them just the background.
    EXPECT_EQ(RgbAt(viewer->Image(), 0, viewer->Image().Height() - 1),
              ColorToRGB(TGatedLoader::ColorOf("a.bmp")));
    EXPECT_EQ(loaded, 1);
}

TEST_F(ViewerLoads, StopDuringALoadGivesExactlyOneOnLoaded)
{
    loader.Close();
    viewer->LoadFile("a.bmp");
    LoadStarted(1);
    viewer->Stop();
    EXPECT_EQ(loaded, 0); // not before the thread has ended
    // The worker is held at the gate, and the stop takes effect once it has passed and reported.
    loader.Open();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(viewer->Image().GetEmpty());
    EXPECT_EQ(viewer->CurrentFile(), "");
    // Idle, a stop reports at once.
    viewer->Stop();
    // With no thread to wait for, the report comes inside the call, so no messages need serving.
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(loader.Calls(), (Calls{"a.bmp 300x200"}));
}

TEST_F(ViewerLoads, ClearDuringALoadEndsItBlankWithoutAReport)
{
    viewer->LoadFile("a.bmp");
    ASSERT_TRUE(WaitIdle());
    loader.Close();
    viewer->LoadFile("b.bmp");
    // Nothing waits for b.bmp to start, so it may or may not reach the loader; for that reason the
    // list of calls is not checked here.
    viewer->Clear();
    loader.Open();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(loaded, 1); // a.bmp's only
    EXPECT_EQ(viewer->CurrentFile(), "");
    TBitmap shown;
    Grab(shown);
    // A null picture means that the whole box must show the view's colour, with nothing left of
    // a.bmp.
    EXPECT_EQ(CompareArea(shown, Rect(0, 0, 300, 200), nullptr, 0, 0, kBack), "");
    // Idle, a clear reports at once.
    viewer->Clear();
    EXPECT_EQ(loaded, 2);
}

TEST_F(ViewerLoads, AFailedLoadEndsBlankWithOneReportAndNoReload)
{
    for (bool actual : {false, true}) {
        SCOPED_TRACE(actual ? "actual size" : "fit");
        viewer->Clear();
        // Passing false is what makes the loader see an "actual" request, hence the negation.
        viewer->SetActualSize(!actual);
        // Reset after Clear and the mode change, because an idle Clear itself reports.
        loaded = 0;
        viewer->LoadFile(actual ? "fail2.bmp" : "fail1.bmp");
        ASSERT_TRUE(WaitIdle());
        // The end handler started nothing more: no second load can report.
        EXPECT_FALSE(viewer->Loading());
        EXPECT_EQ(loaded, 1);
        EXPECT_TRUE(viewer->Image().GetEmpty());
        TBitmap shown;
        Grab(shown);
        EXPECT_EQ(CompareArea(shown, Rect(0, 0, 300, 200), nullptr, 0, 0, kBack), "");
    }
    // One entry per mode: a failed load is not tried again.
    EXPECT_EQ(loader.Calls(), (Calls{"fail1.bmp 300x200", "fail2.bmp actual"}));
}

TEST_F(ViewerLoads, ANewFileAskedForDuringAResizeStillLoads)
{
    loader.Close();
    viewer->LoadFile("a.bmp");
    LoadStarted(1);
    SetBoxSize(280, 190); // a resize turns progressive drawing off
    // The second request is made after the resize, so it carries the new box, 280x190, while a.bmp
    // keeps the one it started with.
    viewer->LoadFile("b.bmp");
    loader.Open();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(loader.Calls(), (Calls{"a.bmp 300x200", "b.bmp 280x190"}));
    EXPECT_EQ(loaded, 1);
}

TEST_F(ViewerLoads, AnAreaWithoutPixelsWaitsForOne)
{
    // With a height of 0 there is nothing to fit into, so both requests are held back and no
    // thread starts.
    SetBoxSize(300, 0);
    viewer->LoadFile("a.bmp");
    viewer->Refresh();
    EXPECT_FALSE(viewer->Loading());
    EXPECT_EQ(loader.Calls(), Calls{});
    // Giving the box a height is enough to start the load; LoadFile is not called again. The two
    // earlier requests result in a single load.
    SetBoxSize(300, 200);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(loader.Calls(), (Calls{"a.bmp 300x200"}));
    EXPECT_EQ(loaded, 1);
}

TEST_F(ViewerLoads, ChangingTheModeLoadsAgainAndDoubleClickNamesTheFile)
{
    viewer->LoadFile("a.bmp");
    ASSERT_TRUE(WaitIdle());
    // False switches to actual size, and the file shown loads again without a new request.
    viewer->SetActualSize(false);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(loader.Calls(), (Calls{"a.bmp 300x200", "a.bmp actual"}));
    EXPECT_EQ(viewer->Image().Width(), TGatedLoader::kWidth);
    // The same file at actual size reports at once.
    viewer->LoadFile("a.bmp");
    // One report from the fitted load, one from the load at actual size and one from this call,
    // which is checked without serving messages. In fit mode the same repeat gives no report.
    EXPECT_EQ(loaded, 3);
    std::string clicked;
    viewer->OnDblClick = [&](TObject*, const std::string& File) { clicked = File; };
    HWND box = viewer->PaintBox()->Handle();
    // SendMessage returns after the window has handled the message, so the name can be checked
    // without a wait.
    SendMessageA(box, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageA(box, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(clicked, "a.bmp");
}

// The worker that reports to a view while the user-interface thread waits
// for it: the wait serves the synchronous call.
TEST_F(ViewerLoads, AReportSentWhileTheInterfaceWaitsForTheWorkerIsServed)
{
    TBitmap image;
    TPreviewRequest request;
    request.FileName = "a.bmp";
    request.MaxWidth = 300;
    request.MaxHeight = 200;
    // One percent per step gives 100 reports, so many calls have to get through during the wait.
    loader.Step = 1;
    // The worker is used directly with the view's handle as its target. The image and the request
    // are declared before the thread and so outlive it.
    TMakePreviewThread thread(viewer->Handle(), request, image, loader.Loader());
    thread.Resume();
    // Each report needs this thread to handle it. A wait that served nothing would leave both
    // threads waiting for one another.
    thread.WaitFor();
    ASSERT_EQ(percents.size(), 100u);
    EXPECT_EQ(percents.front(), 1);
    EXPECT_EQ(percents.back(), 100);
    EXPECT_TRUE(thread.Succeeded());
    EXPECT_TRUE(thread.Completed());
}

TEST_F(ViewerLoads, DestroyingTheViewDuringALoadEndsTheWorkerFirst)
{
    // The worker waits at its second step until the view is being
    // destroyed; the destructor ends it and waits for it.
    onProgress = [this](int32_t) { loader.Close(); };
    viewer->LoadFile("a.bmp");
    ASSERT_TRUE(WaitUntil([this] { return !percents.empty(); }));
    HANDLE deleting = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // The gate has to be opened from another thread, because this one is blocked inside the delete
    // until the worker ends. The short sleep gives the destructor time to begin its wait.
    std::thread opener([&] {
        WaitForSingleObject(deleting, INFINITE);
        Sleep(20);
        loader.Open();
    });
    SetEvent(deleting);
    delete form;
    form = nullptr;
    viewer = nullptr;
    // Joined before the event is closed, since the opener waits on it and uses this function's
    // locals by reference.
    opener.join();
    CloseHandle(deleting);
    // The view was destroyed in mid-load, and its end must not be reported.
    EXPECT_EQ(loaded, 0);
    form = new TForm(Application); // for TearDown
}

// ---- real files

class ViewerFiles : public ViewerTest {};

TEST_F(ViewerFiles, FitModeImageEqualsTheLoaderIntoTheSameBox)
{
    for (const char* name : {"photo.jpg", "photo.bmp", "photo.tif", "photo.pcx", "photo.psd", "photo.tga",
                             "small.bmp", "large.jpg"}) {
        SCOPED_TRACE(name);
        const std::string file = OracleFile(name);
        // The fixture lives through the whole loop, so the count starts again for each file.
        loaded = 0;
        viewer->LoadFile(file);
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(loaded, 1);
        TBitmap expected;
        int32_t w = 0, h = 0;
        // The reference is decoded directly into the same 300 x 200 box with the same background,
        // without progress callbacks. It also yields the picture's own size, which the view must
        // report next to the reduced bitmap.
        ASSERT_TRUE(LoadImageFile(file, expected, nullptr, TViewer::kBackColor, 300, 200, w, h, false, nullptr,
                                  nullptr, nullptr));
        EXPECT_EQ(viewer->ImageWidth(), w);
        EXPECT_EQ(viewer->ImageHeight(), h);
        EXPECT_EQ(CompareArea(viewer->Image(), Rect(0, 0, expected.Width(), expected.Height()), &expected, 0, 0, 0),
                  "");
        EXPECT_EQ(viewer->Image().Width(), expected.Width());
        EXPECT_EQ(viewer->Image().Height(), expected.Height());
        // On screen: the fitted picture centred, the view's colour around it.
        TBitmap shown;
        Grab(shown);
        // The place is worked out from the own size and the box; a 400 x 300 picture would be 266
        // wide and start at column 17.
        const TRect at = FittedRect(w, h, 300, 200);
        EXPECT_EQ(CompareArea(shown, Rect(0, 0, 300, 200), &expected, at.Left, at.Top, kBack), "");
    }
}

TEST_F(ViewerFiles, ABottomUpTargaFillsWithNegativePercents)
{
    // Actual size, because the picture is compared below with a full-size reference.
    viewer->SetActualSize(false);
    viewer->LoadFile(OracleFile("bottomup.tga"));
    ASSERT_TRUE(WaitIdle());
    // Needed before the loop and back(): with no reports the loop would check nothing and back()
    // would have no element.
    ASSERT_FALSE(percents.empty());
    for (size_t i = 0; i < percents.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(percents[i], 0);
        if (i > 0) {
            // Strictly falling, so a repeated percent fails as well.
            EXPECT_LT(percents[i], percents[i - 1]);
        }
    }
    // The reader reports rows done before each row: its last report is -99.
    EXPECT_EQ(percents.back(), -99);
    const Pnm expected = ReadPnm(OracleFile("bottomup.tga.ppm"));
    EXPECT_EQ(FirstDifference(viewer->Image(), expected), "");
}

TEST_F(ViewerFiles, AStopEndsALargeDecodeAtItsNextReport)
{
    // The stop is made from inside the first report, while the worker waits for its answer. The
    // fixture has already recorded that percent, so the size is 1 on the first call alone.
    onProgress = [this](int32_t) {
        if (percents.size() == 1)
            viewer->Stop();
    };
    viewer->LoadFile(OracleFile("large.jpg"));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(percents.size(), 1u); // the report after the stop answered false
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(viewer->Image().GetEmpty());
}

TEST_F(ViewerFiles, BrokenFilesEndBlankWithOneReport)
{
    // Damaged, missing and unknown files must end alike: one report, no load running and an empty
    // box.
    for (const char* name : {"cutheader.jpg", "notimage.jpg", "notimage.bmp", "truncated.bmp", "missing.jpg",
                             "unknown.xyz"}) {
        SCOPED_TRACE(name);
        loaded = 0;
        viewer->LoadFile(OracleFile(name));
        ASSERT_TRUE(WaitIdle());
        EXPECT_FALSE(viewer->Loading());
        EXPECT_EQ(loaded, 1);
        TBitmap shown;
        Grab(shown);
        EXPECT_EQ(CompareArea(shown, Rect(0, 0, 300, 200), nullptr, 0, 0, kBack), "");
    }
}

TEST_F(ViewerFiles, AJpegCutInItsDataShowsWhatDecodedWithOneReport)
{
    // The JPEG decoder goes on over a premature end of data: the rows it
    // delivers are a picture, shown like any other.
    const std::string file = OracleFile("truncated.jpg");
    viewer->LoadFile(file);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(loaded, 1);
    TBitmap expected;
    int32_t w = 0, h = 0;
    // The direct load has to succeed too, which shows that the cut file counts as a picture and
    // not as a failure.
    ASSERT_TRUE(LoadImageFile(file, expected, nullptr, TViewer::kBackColor, 300, 200, w, h, false, nullptr, nullptr,
                              nullptr));
    EXPECT_EQ(CompareArea(viewer->Image(), Rect(0, 0, expected.Width(), expected.Height()), &expected, 0, 0, 0), "");
}

TEST_F(ViewerFiles, GetImageAndTheClipboardGiveTheFullSizePicture)
{
    const Pnm photo = ReadPnm(OracleFile("photo.ppm"));
    // The result must be the same in both modes, although in fit mode the view holds a reduced
    // picture.
    for (bool actual : {false, true}) {
        SCOPED_TRACE(actual ? "actual size" : "fit");
        viewer->SetActualSize(!actual);
        viewer->LoadFile(OracleFile("photo.bmp"));
        ASSERT_TRUE(WaitIdle());
        TBitmap full;
        std::string name;
        viewer->GetImage(full, name);
        EXPECT_EQ(name, OracleFile("photo.bmp"));
        EXPECT_EQ(FirstDifference(full, photo), "");

        viewer->CopyToClipboard();
        ASSERT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
        // The handle from GetClipboardData belongs to the clipboard and may be used while it is
        // open, so the bitmap is loaded before CloseClipboard.
        ASSERT_TRUE(OpenClipboard(nullptr));
        TBitmap pasted;
        pasted.LoadFromClipboardFormat(CF_BITMAP, GetClipboardData(CF_BITMAP), nullptr);
        CloseClipboard();
        EXPECT_EQ(FirstDifference(pasted, photo), "");
    }
    // Nothing shown: nothing on screen, nothing handed out, the clipboard
    // left alone.
    viewer->Clear();
    TBitmap shown;
    Grab(shown);
    EXPECT_EQ(CompareArea(shown, Rect(0, 0, 300, 200), nullptr, 0, 0, kBack), "");
    // Text put there beforehand would be lost if the copy emptied or replaced the clipboard's
    // contents.
    Clipboard()->SetAsText("kept");
    viewer->CopyToClipboard();
    EXPECT_EQ(Clipboard()->AsText(), "kept");
    TBitmap none;
    // Starts non-empty, so the check shows that GetImage clears the name itself.
    std::string name = "x";
    viewer->GetImage(none, name);
    EXPECT_EQ(name, "");
    EXPECT_TRUE(none.GetEmpty());
}

} // namespace

namespace {

// The program's own loader on real GIF files: an animation comes as frames
// and leaves Image to the player; a single frame is a still picture in Image.
TEST(PreviewLoader, GifAnimationsPlayAndStillPicturesShow)
{
    // Calls the loader without a view or a thread. With ActualSize set, the 200 x 150 box does not
    // decide the result: the size reported is the GIF's own 40 x 30.
    TPreviewRequest request;
    request.BackColor = clWhite;
    request.MaxWidth = 200;
    request.MaxHeight = 150;
    request.ActualSize = true;
    TPreviewProgress progress;
    // Start values that no picture can have, so a size left unset is noticed.
    int32_t w = -1, h = -1;

    request.FileName = viewer_test::OracleFile("mixed.gif");
    TBitmap image;
    std::unique_ptr<TGifFrameSource> animation;
    ASSERT_TRUE(LoadPreviewImage(request, image, animation, w, h, progress));
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->FrameCount(), 8);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
    EXPECT_TRUE(image.Empty()) << "the player fills Image";

    const std::string single = testsupport::ScratchPath("single_frame.gif");
    {
        TGifPicture one;
        one.LoadFromFile(viewer_test::OracleFile("opaque.gif"));
        // Deletes from the end, so the frame that remains is the first one.
        while (one.Images()->Count() > 1)
            one.Images()->Delete(one.Images()->Count() - 1);
        one.SaveToFile(single);
    }
    request.FileName = single;
    // The source from the first load is still in animation, so the null check below also shows
    // that the loader clears it for a still picture.
    ASSERT_TRUE(LoadPreviewImage(request, image, animation, w, h, progress));
    EXPECT_EQ(animation, nullptr);
    EXPECT_EQ(image.Width(), 40);
    EXPECT_EQ(image.PixelFormat(), pf24bit);
}

} // namespace
