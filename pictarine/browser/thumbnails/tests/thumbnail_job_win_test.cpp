// The thumbnail browser's jobs under Wine: listing, thumbnails and EXIF
// badges against ImageMagick and exiftool, refresh, deletion, failures, the
// folder asked for last, priority while the button is held, destruction
// mid-job, the EXIF probe inside a modal loop, and another folder's
// thumbnails begun while the user-interface thread is busy.
#include "thumbnail_fixture_win.h"

#include <cstdio>

#include <objbase.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <thread>
#include <tuple>

using namespace thumbnail_test;

namespace {

class ComEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
    void TearDown() override { CoUninitialize(); }
};
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ComEnvironment);

int64_t FixtureNumber(const std::string& Name)
{
    const std::vector<std::string> lines = FixtureLines(Name);
    return lines.empty() ? -1 : std::stoll(lines[0]);
}

} // namespace

TEST_F(ThumbnailTest, ListsMakesAndBadgesAFolder)
{
    ASSERT_TRUE(ListAndWait(Fixture("photos")));
    // The PNG has no reader here and is not listed.
    const std::set<std::string> expected = {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.bmp", "f.tif", "fake.jpg",
                                            "truncated.jpg"};
    ASSERT_EQ(grid->Count(), static_cast<int32_t>(expected.size()));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_FALSE(listed[0].IsRefresh);
    std::set<std::string> names;
    for (int32_t i = 0; i < grid->Count(); ++i)
        names.insert(grid->Record(i).FileName);
    EXPECT_EQ(names, expected);

    const std::vector<std::string> exif = FixtureLines("has_exif.txt");
    ASSERT_FALSE(exif.empty());
    const std::set<std::string> withExif(exif.begin(), exif.end());
    for (const std::string& line : FixtureLines("sizes.txt")) {
        std::istringstream in(line);
        std::string name;
        int32_t w = 0, h = 0;
        in >> name >> w >> h;
        SCOPED_TRACE(name);
        const ThumbRecord r = grid->Record(IndexOf(name));
        EXPECT_TRUE(r.ThumbMade);
        EXPECT_TRUE(r.Present);
        EXPECT_EQ(r.Width, w);
        EXPECT_EQ(r.Height, h);
        ASSERT_TRUE(r.Bitmap);
        EXPECT_LE(r.Bitmap->Width(), 120);
        EXPECT_LE(r.Bitmap->Height(), 100);
        EXPECT_EQ(r.HasExif, withExif.count(name) == 1);
    }
    for (const char* bad : {"fake.jpg", "truncated.jpg"}) {
        SCOPED_TRACE(bad);
        const ThumbRecord r = grid->Record(IndexOf(bad));
        EXPECT_FALSE(r.ThumbMade); // the placeholder stays
        EXPECT_FALSE(r.Present);
        EXPECT_FALSE(r.HasExif);
    }
    ASSERT_FALSE(percents.empty());
    EXPECT_GE(percents.back(), 100);
}

// A folder and files named in Latin-1, in Chinese and with a space: each is
// listed by its name, gets its thumbnail and, through Tagloom, its badge.
TEST_F(ThumbnailTest, NamesOutsideAsciiAreListedMadeAndBadged)
{
    ASSERT_TRUE(ListAndWait(Fixture(kNamesAlbum)));
    const std::vector<std::string> lines = FixtureLines("names.txt");
    ASSERT_EQ(lines.size(), 4u);
    std::set<std::string> expected, names;
    for (const std::string& line : lines)
        expected.insert(line.substr(0, line.find('\t')));
    for (int32_t i = 0; i < grid->Count(); ++i)
        names.insert(grid->Record(i).FileName);
    EXPECT_EQ(names, expected);
    for (const std::string& line : lines) {
        const std::string name = line.substr(0, line.find('\t'));
        std::istringstream in(line.substr(name.size()));
        int32_t w = 0, h = 0, exif = 0;
        in >> w >> h >> exif;
        SCOPED_TRACE(name);
        const int32_t index = IndexOf(name);
        ASSERT_GE(index, 0);
        const ThumbRecord r = grid->Record(index);
        EXPECT_TRUE(r.ThumbMade);
        EXPECT_TRUE(r.Present);
        EXPECT_EQ(r.Width, w);
        EXPECT_EQ(r.Height, h);
        EXPECT_EQ(r.HasExif, exif == 1);
    }
}

// Made on one thread or on several, every record gets the same thumbnail,
// pixel for pixel, with the same sizes and badges, and the reported progress
// only grows, up to 100.
TEST_F(ThumbnailTest, SeveralMakersMakeWhatOneMakes)
{
    struct Made {
        bool ThumbMade, Present, HasExif;
        int32_t Width, Height;
        uint8_t Bits;
        std::string Pixels;
        bool operator==(const Made& O) const
        {
            return std::tie(ThumbMade, Present, HasExif, Width, Height, Bits, Pixels) ==
                   std::tie(O.ThumbMade, O.Present, O.HasExif, O.Width, O.Height, O.Bits, O.Pixels);
        }
    };
    auto make = [&](int Makers) {
        std::map<std::string, Made> made;
        grid->SetMakers(Makers);
        EXPECT_TRUE(ListAndWait(Fixture("three"))); // another folder between: nothing is kept
        percents.clear();
        EXPECT_TRUE(ListAndWait(Fixture("photos")));
        EXPECT_FALSE(percents.empty());
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
        EXPECT_GE(percents.empty() ? 0 : percents.back(), 100);
        for (int32_t i = 0; i < grid->Count(); ++i) {
            const ThumbRecord r = grid->Record(i);
            Made m{r.ThumbMade, r.Present, r.HasExif, r.Width, r.Height, r.BitsPerPixel, {}};
            if (r.Bitmap && !r.Bitmap->GetEmpty())
                for (int32_t y = 0; y < r.Bitmap->Height(); ++y)
                    m.Pixels.append(static_cast<const char*>(r.Bitmap->ScanLine(y)), size_t(r.Bitmap->Width()) * 3);
            made[r.FileName] = m;
        }
        return made;
    };
    const std::map<std::string, Made> one = make(1);
    ASSERT_EQ(one.size(), 8u);
    for (int makers : {2, 4, 8}) {
        SCOPED_TRACE(makers);
        const std::map<std::string, Made> several = make(makers);
        ASSERT_EQ(several.size(), one.size());
        for (const auto& [name, m] : one) {
            SCOPED_TRACE(name);
            ASSERT_EQ(several.count(name), 1u);
            EXPECT_TRUE(several.at(name) == m);
        }
    }
}

TEST_F(ThumbnailTest, ARefreshRemakesOnlyTheChangedFile)
{
    // A private copy of the folder: the test rewrites a file in it.
    const std::string folder = Fixture("refresh_copy");
    CreateDirectoryA(folder.c_str(), nullptr);
    for (const char* n : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        ASSERT_TRUE(CopyFileA(Fixture(std::string("refresh/") + n).c_str(), (folder + "\\" + n).c_str(), FALSE));
    std::atomic<int> calls{0};
    grid->SetLoader([&](const std::string& File, TBitmap& Thumb, int32_t BW, int32_t BH, int32_t& W, int32_t& H,
                        uint8_t& Bits, const TResampleProgressEvent& R, const TReaderProgressEvent& P) {
        ++calls;
        return LoadThumbnailImage(File, Thumb, BW, BH, W, H, Bits, R, P);
    });
    ASSERT_TRUE(ListAndWait(folder));
    EXPECT_EQ(calls, 4);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].Total, FixtureNumber("total_before.txt"));
    grid->SelectAll();
    grid->AddCopies({1, 0, 0, 0, 0, 0, 0, 2});
    const std::string before = ReadFileBytes(folder + "\\b.jpg");

    ASSERT_TRUE(CopyFileA(Fixture("replacement.jpg").c_str(), (folder + "\\b.jpg").c_str(), FALSE));
    calls = 0;
    ASSERT_TRUE(RefreshAndWait());
    EXPECT_EQ(calls, 1); // b alone
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_TRUE(listed[1].IsRefresh);
    EXPECT_EQ(listed[1].Total, FixtureNumber("total_after.txt"));
    const ThumbRecord b = grid->Record(IndexOf("b.jpg"));
    EXPECT_EQ(b.Width, 500); // the replacement's size
    EXPECT_EQ(b.Height, 400);
    for (int32_t i = 0; i < grid->Count(); ++i) {
        EXPECT_TRUE(grid->Record(i).Selected) << i;
        EXPECT_EQ(grid->Record(i).Copies[7], 2) << i;
    }

    calls = 0;
    ASSERT_TRUE(RefreshAndWait());
    EXPECT_EQ(calls, 0); // nothing changed, nothing decoded
    EXPECT_EQ(listed.back().Total, FixtureNumber("total_after.txt"));
}

TEST_F(ThumbnailTest, DeletingAMiddleFileKeepsTheOthersMarks)
{
    const std::string folder = Fixture("delete_copy");
    CreateDirectoryA(folder.c_str(), nullptr);
    for (const char* n : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        ASSERT_TRUE(CopyFileA(Fixture(std::string("photos/") + n).c_str(), (folder + "\\" + n).c_str(), FALSE));
    ASSERT_TRUE(ListAndWait(folder));
    ASSERT_EQ(grid->Count(), 4);
    // Marks: a and c carry EXIF (exiftool), copies on a and d, a selected.
    grid->SelectAll();
    grid->AddCopies({3, 0, 0, 0, 0, 0, 0, 0});
    grid->SelectNone();
    grid->SelectByName(folder + "\\B.JPG"); // current and only selected: b
    ASSERT_EQ(grid->CurrentFile(), "b.jpg");
    std::vector<std::string> recycled;
    grid->SetShellFileOps(TShellFileOps{nullptr, [&](HWND, const std::vector<std::string>& Files) {
                                            recycled = Files;
                                            for (const std::string& f : Files)
                                                DeleteFileA(f.c_str());
                                            return true;
                                        }});
    const int before = completes;
    grid->DeleteSelected();
    ASSERT_TRUE(WaitUntil([&] { return completes > before && !grid->ThreadRunning(); }));
    EXPECT_EQ(recycled, std::vector<std::string>{folder + "\\b.jpg"});
    EXPECT_EQ(deleted, std::vector<bool>{true});
    EXPECT_EQ(grid->CurrentIndex(), -1);
    ASSERT_EQ(grid->Count(), 3);
    const std::set<std::string> exif = {"a.jpg", "c.jpg"};
    for (int32_t i = 0; i < 3; ++i) {
        const ThumbRecord r = grid->Record(i);
        SCOPED_TRACE(r.FileName);
        EXPECT_EQ(r.HasExif, exif.count(r.FileName) == 1);
        EXPECT_EQ(r.Copies[0], 3);
        EXPECT_TRUE(r.ThumbMade);
    }
    // Next after the current file went starts at the first record and
    // writes nothing at index -1.
    grid->Next();
    EXPECT_EQ(grid->CurrentIndex(), 0);
    EXPECT_TRUE(grid->Record(0).Selected);

    // A declined delete: the file stays, the current file stays.
    grid->SetShellFileOps(TShellFileOps{nullptr, [](HWND, const std::vector<std::string>&) { return false; }});
    const int again = completes;
    grid->DeleteSelected();
    ASSERT_TRUE(WaitUntil([&] { return completes > again && !grid->ThreadRunning(); }));
    EXPECT_EQ(deleted, (std::vector<bool>{true, false}));
    EXPECT_EQ(grid->Count(), 3);
    EXPECT_EQ(grid->CurrentIndex(), 0);
}

TEST_F(ThumbnailTest, FoldersThatListNothing)
{
    struct Case {
        const char* Label;
        std::string Folder;
    };
    const Case cases[] = {
        {"a folder that does not exist", Fixture("no_such_folder")},
        {"a file named as a folder", Fixture("photos/a.jpg")},
        {"no folder at all (never the current directory)", ""},
    };
    ASSERT_TRUE(ListAndWait(Fixture("two")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        listed.clear();
        ASSERT_TRUE(ListAndWait(c.Folder));
        EXPECT_EQ(grid->Count(), 0);
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].Count, 0);
        EXPECT_EQ(listed[0].Total, 0);
        ASSERT_TRUE(ListAndWait(Fixture("two")));
    }
}

TEST_F(ThumbnailTest, SizesAndTotalsPast4GiB)
{
    std::atomic<int> calls{0};
    grid->SetLoader(PollingLoader(calls, 0)); // the sparse files are not decoded
    ASSERT_TRUE(ListAndWait(Fixture("big")));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].Total, FixtureNumber("total_big.txt"));
    EXPECT_EQ(listed[0].Total, int64_t(5) << 30);
    EXPECT_EQ(grid->Record(IndexOf("huge.jpg")).FileSize, int64_t(3) << 30);
    std::vector<TSelectedFile> list;
    grid->SelectAll();
    grid->SelectedList(list);
    ASSERT_EQ(list.size(), 2u);
    // Never negative, as a 32-bit size would give.
    EXPECT_EQ(list[IndexOf("huge.jpg")].SizeText, "3,072 MB");
}

TEST_F(ThumbnailTest, QuickRequestsNeverListTheMiddleFolder)
{
    std::atomic<int> calls{0};
    grid->SetLoader(PollingLoader(calls, 200));
    grid->SetFolder(Fixture("one"));
    grid->SetFolder(Fixture("two"));
    grid->SetFolder(Fixture("three"));
    ASSERT_TRUE(WaitUntil([&] { return !grid->ThreadRunning() && completes > 0; }));
    EXPECT_EQ(grid->Folder(), Fixture("three") + "\\");
    EXPECT_EQ(grid->Count(), 3);
    for (const TListedReport& l : listed)
        EXPECT_NE(l.Count, 2) << "the middle folder was listed";
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.back().Count, 3);
}

// The records of the folder shown before are not kept for another folder, so
// the worker reads nothing on this thread before its first thumbnail: it
// starts while this thread is busy and serves no message.
TEST_F(ThumbnailTest, AnotherFolderIsMadeWhileTheUserInterfaceThreadIsBusy)
{
    ASSERT_TRUE(ListAndWait(Fixture("one")));
    ASSERT_GT(grid->Count(), 0);
    std::atomic<int> calls{0};
    grid->SetLoader(PollingLoader(calls, 0));
    grid->SetFolder(Fixture("three"));
    for (int waited = 0; calls == 0 && waited < 30000; waited += 10)
        Sleep(10);
    EXPECT_GT(calls, 0);
    ASSERT_TRUE(WaitUntil([&] { return !grid->ThreadRunning(); }));
    EXPECT_EQ(grid->Count(), 3);
    EXPECT_EQ(calls, 3);
}

TEST_F(ThumbnailTest, TheWorkerIdlesWhileTheButtonIsHeld)
{
    std::atomic<int> calls{0};
    grid->SetLoader(PollingLoader(calls));
    grid->SetFolder(Fixture("three"));
    ASSERT_TRUE(WaitUntil([&] { return calls > 0; }));
    HANDLE worker = grid->Thread()->Handle();
    EXPECT_EQ(GetThreadPriority(worker), THREAD_PRIORITY_NORMAL);
    HWND box = grid->PaintBox()->Handle();
    SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(GetThreadPriority(worker), THREAD_PRIORITY_IDLE);
    SendMessageA(box, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(GetThreadPriority(worker), THREAD_PRIORITY_NORMAL);
    grid->Stop();
    ASSERT_TRUE(WaitUntil([&] { return !grid->ThreadRunning(); }));
}

TEST_F(ThumbnailTest, DestroyingTheControlMidJobWaitsForTheThread)
{
    std::atomic<int> calls{0};
    grid->SetLoader(PollingLoader(calls));
    grid->SetFolder(Fixture("three"));
    ASSERT_TRUE(WaitUntil([&] { return calls > 0; }));
    HANDLE worker = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), grid->Thread()->Handle(), GetCurrentProcess(), &worker,
                                SYNCHRONIZE, FALSE, 0));
    delete grid;
    grid = nullptr;
    EXPECT_EQ(WaitForSingleObject(worker, 0), WAIT_OBJECT_0); // ended before the control was gone
    CloseHandle(worker);
    Application->ProcessMessages(); // late messages find no window
}

TEST_F(ThumbnailTest, TheExifProbeCompletesInsideAModalLoop)
{
    // A message box runs its own loop until the job's end closes it; a
    // helper closes it after a minute should the probe never be served.
    grid->OnComplete = [this](TObject*) {
        ++completes;
        if (HWND box = FindWindowA(nullptr, "modal"))
            PostMessageA(box, WM_CLOSE, 0, 0);
    };
    grid->SetFolder(Fixture("photos"));
    std::atomic<bool> shown{true};
    std::thread guard([&] {
        for (int i = 0; i < 600 && shown; ++i)
            Sleep(100);
        if (HWND box = FindWindowA(nullptr, "modal"))
            PostMessageA(box, WM_CLOSE, 0, 0);
    });
    MessageBoxA(nullptr, "waiting for the thumbnails", "modal", MB_OK);
    shown = false;
    guard.join();
    ASSERT_EQ(completes, 1);
    EXPECT_TRUE(grid->Record(IndexOf("a.jpg")).HasExif);
    EXPECT_FALSE(grid->Record(IndexOf("b.jpg")).HasExif);
}

TEST_F(ThumbnailTest, AnotherFolderAfterAPendingRefreshIsListed)
{
    std::atomic<int> calls{0};
    grid->SetLoader(PollingLoader(calls, 100));
    grid->SetFolder(Fixture("three"));
    ASSERT_TRUE(WaitUntil([&] { return calls > 0; }));
    grid->Refresh();                // pending: the running job is told to end
    grid->SetFolder(Fixture("two")); // a different path is a new folder
    ASSERT_TRUE(WaitUntil([&] { return !grid->ThreadRunning() && completes > 0; }));
    EXPECT_EQ(grid->Folder(), Fixture("two") + "\\");
    EXPECT_EQ(grid->Count(), 2);
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.back().Count, 2);
    EXPECT_FALSE(listed.back().IsRefresh);
}

TEST_F(ThumbnailTest, TheCurrentFileIsFoundAgainAfterAListing)
{
    const std::string folder = Fixture("current_copy");
    CreateDirectoryA(folder.c_str(), nullptr);
    for (const char* n : {"1.jpg", "2.jpg", "3.jpg"})
        ASSERT_TRUE(CopyFileA(Fixture(std::string("three/") + n).c_str(), (folder + "\\" + n).c_str(), FALSE));
    ASSERT_TRUE(ListAndWait(folder));
    grid->Last();
    ASSERT_EQ(grid->CurrentIndex(), 2);
    const std::string current = grid->CurrentFile();
    // Another program deletes the first file, listed before the current one.
    ASSERT_TRUE(DeleteFileA((folder + "\\" + grid->Record(0).FileName).c_str()));
    ASSERT_TRUE(RefreshAndWait());
    ASSERT_EQ(grid->Count(), 2);
    EXPECT_EQ(grid->CurrentIndex(), 1);
    EXPECT_EQ(grid->Record(1).FileName, current);
    // Previous and Next stay inside the records.
    grid->Previous();
    grid->Next();
    grid->Next();
    EXPECT_GE(grid->CurrentIndex(), 0);
    EXPECT_LT(grid->CurrentIndex(), 2);
}

TEST_F(ThumbnailTest, ADoubleClickOnACellOpensItsFile)
{
    ASSERT_TRUE(ListAndWait(Fixture("two")));
    std::vector<std::string> opened;
    grid->OnOpen = [&](TObject*, const std::string& Name) { opened.push_back(Name); };
    HWND box = grid->PaintBox()->Handle();
    // On cell 0.
    SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
    SendMessageA(box, WM_LBUTTONUP, 0, MAKELPARAM(50, 50));
    SendMessageA(box, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(50, 50));
    SendMessageA(box, WM_LBUTTONUP, 0, MAKELPARAM(50, 50));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], Fixture("two") + "\\" + grid->Record(0).FileName);
    EXPECT_EQ(selected.size(), 1u); // made current once
    // On empty space below the cells: nothing opens.
    SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 300));
    SendMessageA(box, WM_LBUTTONUP, 0, MAKELPARAM(50, 300));
    SendMessageA(box, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(50, 300));
    SendMessageA(box, WM_LBUTTONUP, 0, MAKELPARAM(50, 300));
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(ThumbnailTest, NavigationMakesFilesCurrent)
{
    ASSERT_TRUE(ListAndWait(Fixture("three")));
    struct Seen {
        std::string Name;
        int64_t Size;
        int32_t Width, Height, Count, Position;
    };
    std::vector<Seen> seen;
    grid->OnSelectImage = [&](TObject*, const std::string& Name, uint32_t, int64_t Size, int32_t Width,
                              int32_t Height, uint8_t, int32_t Count, int32_t Position) {
        seen.push_back({Name, Size, Width, Height, Count, Position});
    };
    EXPECT_TRUE(grid->NoneSelected());
    grid->First();
    EXPECT_TRUE(grid->IsFirst());
    EXPECT_FALSE(grid->IsLast());
    grid->Next();
    grid->Next();
    EXPECT_TRUE(grid->IsLast());
    EXPECT_FALSE(grid->IsFirst()); // Next moves the selection along
    grid->Next();                  // no next: nothing changes
    grid->Previous();
    ASSERT_EQ(seen.size(), 4u);
    for (size_t k = 0; k < seen.size(); ++k) {
        const int32_t index = seen[k].Position - 1;
        SCOPED_TRACE(seen[k].Name);
        EXPECT_EQ(seen[k].Name, Fixture("three") + "\\" + grid->Record(index).FileName);
        WIN32_FILE_ATTRIBUTE_DATA data{};
        ASSERT_TRUE(GetFileAttributesExA(seen[k].Name.c_str(), GetFileExInfoStandard, &data));
        EXPECT_EQ(seen[k].Size, int64_t(data.nFileSizeLow));
        EXPECT_EQ(seen[k].Width, 40);
        EXPECT_EQ(seen[k].Height, 30);
        EXPECT_EQ(seen[k].Count, 3);
    }
    EXPECT_EQ(seen[0].Position, 1);
    EXPECT_EQ(seen[1].Position, 2);
    EXPECT_EQ(seen[2].Position, 3);
    EXPECT_EQ(seen[3].Position, 2);
    grid->InvertSelection();
    EXPECT_TRUE(grid->IsFirst());
    EXPECT_TRUE(grid->IsLast());
    grid->SelectNone();
    EXPECT_TRUE(grid->NoneSelected());
    grid->SelectAll();
    std::vector<TSelectedFile> list;
    grid->SelectedList(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].FileName, Fixture("three") + "\\" + grid->Record(0).FileName);
    // The date as the system gives the file's local time, without leading zeros.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExA(list[0].FileName.c_str(), GetFileExInfoStandard, &data));
    FILETIME local{};
    SYSTEMTIME t{};
    ASSERT_TRUE(FileTimeToLocalFileTime(&data.ftLastWriteTime, &local));
    ASSERT_TRUE(FileTimeToSystemTime(&local, &t));
    char text[64];
    std::snprintf(text, sizeof text, "%u:%u %u-%u-%u", t.wHour, t.wMinute, t.wDay, t.wMonth, t.wYear);
    EXPECT_EQ(list[0].TimeText, text);
    EXPECT_EQ(list[0].SizeText, std::to_string(data.nFileSizeLow) + " Bytes");
}

TEST_F(ThumbnailTest, NoProgressArrivesAfterTheJobEnded)
{
    // The worker posts its percentages while its end is delivered by a
    // synchronous call, which can overtake them: a late 100 % would leave the
    // owner's progress bar full after it was cleared at the end. The last
    // percentage still arrives, before the end.
    size_t reportedAtEnd = 0;
    grid->OnComplete = [&](TObject*) {
        ++completes;
        reportedAtEnd = percents.size();
    };
    ASSERT_TRUE(ListAndWait(Fixture("photos")));
    ASSERT_GT(reportedAtEnd, 0u);
    EXPECT_GE(percents[reportedAtEnd - 1], 100);
    WaitUntil([] { return false; }, 300); // deliver whatever is still queued
    EXPECT_EQ(percents.size(), reportedAtEnd);
}
