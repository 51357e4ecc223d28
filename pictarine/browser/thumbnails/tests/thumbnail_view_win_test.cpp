// The thumbnail browser's cells on screen, the file list on the clipboard
// with a paste through the shell, and a delete to the recycle bin answered
// by the user, under Wine.
#include "thumbnail_fixture_win.h"

#include "browser/definition.h"

#include "forms/clipboard_win.h"
#include "forms/file_search.h"
#include "forms/sysutils.h"
#include "utf8names/utf8_names.h"

#include <objbase.h>

#include <cstdio>
#include <thread>

using namespace thumbnail_test;

namespace {

class ComEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
    void TearDown() override { CoUninitialize(); }
};
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ComEnvironment);

uint32_t Rgb(TColor Color)
{
    return static_cast<uint32_t>(Color) & 0xFFFFFF;
}

// Writes the grab as a BMP beside the fixtures, to be looked at.
void SaveGrab(const std::vector<uint32_t>& Px, int W, int H, const std::string& Name)
{
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(W, H);
    for (int y = 0; y < H; ++y) {
        auto* row = static_cast<uint8_t*>(b.ScanLine(y));
        for (int x = 0; x < W; ++x) {
            const uint32_t c = Px[static_cast<size_t>(y) * W + x];
            row[x * 3] = static_cast<uint8_t>(c >> 16);
            row[x * 3 + 1] = static_cast<uint8_t>(c >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(c);
        }
    }
    b.SaveToFile(Fixture(Name));
}

// Answers the shell's confirmation with Button, from another thread, as a
// user would; gives up after 30 seconds.
class TConfirmAnswer {
public:
    explicit TConfirmAnswer(int Button) : FThread([this, Button] { Run(Button); }) {}
    ~TConfirmAnswer()
    {
        FDone = true;
        FThread.join();
    }
    bool Answered() const { return FAnswered; }

private:
    // A visible dialog of this process: the confirmation box.
    static BOOL CALLBACK FindMessageBox(HWND Wnd, LPARAM Found)
    {
        DWORD pid = 0;
        GetWindowThreadProcessId(Wnd, &pid);
        char cls[32] = {};
        GetClassNameA(Wnd, cls, sizeof cls);
        if (pid == GetCurrentProcessId() && IsWindowVisible(Wnd) && std::string(cls) == "#32770") {
            *reinterpret_cast<HWND*>(Found) = Wnd;
            return FALSE;
        }
        return TRUE;
    }

    void Run(int Button)
    {
        for (int i = 0; i < 3000 && !FDone; ++i) {
            HWND dialog = nullptr;
            EnumWindows(FindMessageBox, reinterpret_cast<LPARAM>(&dialog));
            if (dialog && GetDlgItem(dialog, Button)) {
                PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(Button, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(dialog, Button)));
                FAnswered = true;
                return;
            }
            Sleep(10);
        }
    }

    std::atomic<bool> FDone{false};
    std::atomic<bool> FAnswered{false};
    std::thread FThread;
};

// The freedesktop trash of the HOME the test runner gives Wine, as Windows
// sees it.
std::string TrashPath(const std::string& Sub)
{
    std::string path = std::string("Z:") + TEST_HOME + "/.local/share/Trash/" + Sub;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

std::string TrashFile(const std::string& Name)
{
    return TrashPath("files/" + Name);
}

// Empties what earlier runs left of Name in the trash (the trash renames a
// second file of one name).
void ForgetTrashed(const std::string& Name)
{
    for (const char* sub : {"files/", "info/"}) {
        TFileSearch search;
        TSearchRec rec;
        for (bool more = search.First(TrashPath(sub + Name + "*"), rec); more; more = search.Next(rec))
            DeleteFileW(Utf8ToWide(TrashPath(sub + rec.Name)).c_str());
    }
}

} // namespace

TEST_F(ThumbnailTest, CellPixels)
{
    ASSERT_TRUE(ListAndWait(Fixture("photos")));
    grid->SelectAll();
    grid->AddCopies({2, 0, 0, 0, 0, 0, 0, 1});
    grid->SelectByName("b.jpg"); // b loses nothing but its selection
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    Grab(px, w, h);
    SaveGrab(px, w, h, "cells.bmp");
    ASSERT_EQ(w, 600);
    auto at = [&](int X, int Y) { return px[static_cast<size_t>(Y) * w + X]; };
    const TGridMetrics g = DefaultGridMetrics();
    const int32_t CW = g.CellWidth, CH = g.CellHeight;

    struct Case {
        const char* Name;
        bool Selected;
        bool Exif;
    };
    for (const Case& c : {Case{"a.jpg", true, true}, Case{"b.jpg", true, false}, Case{"d.jpg", true, false}}) {
        SCOPED_TRACE(c.Name);
        const int32_t index = IndexOf(c.Name);
        const ThumbRecord r = grid->Record(index);
        ASSERT_TRUE(r.ThumbMade);
        const TPoint o = CellOrigin(g, index, grid->Columns(), grid->YOffset());
        const int32_t X = o.X, Y = o.Y;
        // Copy tags: 3R at Y+3, 10R+ 14 pixels below, from X-4.
        EXPECT_EQ(at(X - 4, Y + 3), Rgb(Definition::CopyTagColors[0]));
        EXPECT_EQ(at(X - 4, Y + 17), Rgb(Definition::CopyTagColors[7]));
        // Body and its edge.
        const TColor body = r.Selected ? Definition::ThumbSelectedColor : Definition::ThumbCellColor;
        EXPECT_EQ(at(X + CW - 3, Y + 3), Rgb(body));
        EXPECT_EQ(at(X + CW / 2, Y), 0xFFFFFFu);
        EXPECT_EQ(at(X, Y + 40), 0xFFFFFFu);
        EXPECT_EQ(at(X + CW, Y + 40), 0x808080u);
        // The name band's last row.
        EXPECT_EQ(at(X + 2, Y + CH - 2), Rgb(Definition::ThumbCaptionColor));
        // The thumbnail, centred, with the sunken frame over its first row
        // and column and just outside its last ones.
        const TBitmap& t = *r.Bitmap;
        const int32_t PX = (CW - 2 * g.Margin - 2 - t.Width()) / 2 + g.Margin + X + 1;
        const int32_t PY = (CH - 2 * g.Margin - 2 - t.Height() - g.CaptionHeight) / 2 + g.Margin + Y + 1;
        // Right of the copy tags, which overlap the picture's left edge.
        for (int32_t y = 1; y < t.Height(); y += 7)
            for (int32_t x = 20; x < t.Width(); x += 7) {
                const auto* p = static_cast<const uint8_t*>(t.ScanLine(y)) + x * 3;
                ASSERT_EQ(at(PX + x, PY + y), uint32_t(p[2] | p[1] << 8 | p[0] << 16)) << x << "," << y;
            }
        EXPECT_EQ(at(PX + t.Width() / 2, PY), 0x808080u);
        EXPECT_EQ(at(PX, PY + t.Height() / 2), 0x808080u);
        EXPECT_EQ(at(PX + t.Width() / 2, PY + t.Height()), 0xFFFFFFu);
        EXPECT_EQ(at(PX + t.Width(), PY + t.Height() / 2), 0xFFFFFFu);
        // The format badge with its dark outline.
        const TBitmap* badge = Definition::FormatIcons[r.FormatIndex].Small;
        const int32_t BW = badge->Width();
        EXPECT_EQ(at(X + CW - BW + 6, Y + CH - 24), Rgb(badge->FillColor()));
        EXPECT_EQ(at(X + CW - BW + 3, Y + CH - 20), 0x404040u);
        EXPECT_EQ(at(X + CW - 2, Y + CH - 27), 0x404040u);
        // The EXIF badge.
        const TBitmap* exif = r.Selected ? Definition::ExifBadgeSelected : Definition::ExifBadgeNormal;
        const bool shown = at(X + 5, Y + CH - exif->Height() - 15) == Rgb(exif->FillColor());
        EXPECT_EQ(shown, c.Exif);
    }
    // The files without a thumbnail show their placeholder.
    const int32_t fake = IndexOf("fake.jpg");
    const TPoint o = CellOrigin(g, fake, grid->Columns(), grid->YOffset());
    const TBitmap* large = Definition::FormatIcons[grid->Record(fake).FormatIndex].Large;
    EXPECT_EQ(at(o.X + CW / 2, o.Y + 50), Rgb(large->FillColor()));
}

TEST_F(ThumbnailTest, CopyAndPasteThroughTheClipboard)
{
    ASSERT_TRUE(ListAndWait(Fixture("two")));
    grid->SelectAll();
    grid->CopyToClipboard();
    std::vector<std::string> expected;
    for (int32_t i = 0; i < grid->Count(); ++i)
        expected.push_back(Fixture("two") + "\\" + grid->Record(i).FileName);
    // DragQueryFile reads the block the control wrote.
    EXPECT_EQ(Clipboard()->FileList(), expected);

    const std::string target = Fixture("paste_target");
    CreateDirectoryA(target.c_str(), nullptr);
    for (const char* n : {"1.jpg", "2.jpg"})
        DeleteFileA((target + "\\" + n).c_str());
    ASSERT_TRUE(ListAndWait(target));
    EXPECT_EQ(grid->Count(), 0);
    const int before = completes;
    grid->PasteFromClipboard();
    ASSERT_TRUE(WaitUntil([&] { return completes > before && !grid->ThreadRunning(); }));
    ASSERT_EQ(grid->Count(), 2);
    for (const char* n : {"1.jpg", "2.jpg"}) {
        SCOPED_TRACE(n);
        const std::string copy = ReadFileBytes(target + "\\" + n);
        EXPECT_FALSE(copy.empty());
        EXPECT_EQ(copy, ReadFileBytes(Fixture("two") + "\\" + n));
    }
}

TEST_F(ThumbnailTest, DeleteGoesToTheTrashWhenTheUserSaysYes)
{
    const std::string folder = Fixture("trash_copy");
    CreateDirectoryA(folder.c_str(), nullptr);
    for (const char* n : {"keep.jpg", "gone.jpg"})
        ASSERT_TRUE(CopyFileA(Fixture("one/1.jpg").c_str(), (folder + "\\" + n).c_str(), FALSE));
    ForgetTrashed("gone.jpg");
    ASSERT_TRUE(ListAndWait(folder));
    grid->SelectByName("keep.jpg");
    {
        SCOPED_TRACE("No");
        TConfirmAnswer answer(IDNO);
        grid->DeleteSelected();
        ASSERT_TRUE(WaitUntil([&] { return !grid->ThreadRunning() && deleted.size() == 1; }));
        EXPECT_TRUE(answer.Answered());
        EXPECT_EQ(deleted, std::vector<bool>{false});
        EXPECT_TRUE(FileExists(folder + "\\keep.jpg"));
        EXPECT_EQ(grid->CurrentFile(), "keep.jpg");
        EXPECT_GE(grid->CurrentIndex(), 0);
    }
    {
        SCOPED_TRACE("Yes");
        grid->SelectByName("gone.jpg");
        TConfirmAnswer answer(IDYES);
        grid->DeleteSelected();
        ASSERT_TRUE(WaitUntil([&] { return !grid->ThreadRunning() && deleted.size() == 2; }));
        EXPECT_TRUE(answer.Answered());
        EXPECT_EQ(deleted, (std::vector<bool>{false, true}));
        EXPECT_FALSE(FileExists(folder + "\\gone.jpg"));
        EXPECT_TRUE(FileExists(TrashFile("gone.jpg"))) << TrashFile("gone.jpg");
        EXPECT_EQ(grid->Count(), 1);
    }
}

// Files named in Latin-1, in Chinese and with a space go through the
// clipboard into a folder named in Chinese, arrive whole, and one of them
// then goes to the trash under its own name.
TEST_F(ThumbnailTest, NamesOutsideAsciiCopyPasteAndGoToTheTrash)
{
    const std::string source = Fixture(kNamesAlbum);
    ASSERT_TRUE(ListAndWait(source));
    std::vector<std::string> names;
    for (int32_t i = 0; i < grid->Count(); ++i)
        names.push_back(grid->Record(i).FileName);
    ASSERT_EQ(names.size(), 4u);
    grid->SelectAll();
    grid->CopyToClipboard();

    const std::string target = Fixture("\xE5\x9B\xBE\xE7\x89\x87 \xE7\x9B\xAE\xE6\xA0\x87"); // "图片 目标"
    CreateDirectoryW(Utf8ToWide(target).c_str(), nullptr);
    for (const std::string& n : names)
        DeleteFileW(Utf8ToWide(target + "\\" + n).c_str());
    ASSERT_TRUE(ListAndWait(target));
    EXPECT_EQ(grid->Count(), 0);
    const int before = completes;
    grid->PasteFromClipboard();
    ASSERT_TRUE(WaitUntil([&] { return completes > before && !grid->ThreadRunning(); }));
    ASSERT_EQ(grid->Count(), 4);
    for (const std::string& n : names) {
        SCOPED_TRACE(n);
        const std::string copy = ReadFileBytes(target + "\\" + n);
        EXPECT_FALSE(copy.empty());
        EXPECT_EQ(copy, ReadFileBytes(source + "\\" + n));
    }

    const std::string gone = "caf\xC3\xA9.jpg";
    ForgetTrashed(gone);
    grid->SelectByName(gone);
    TConfirmAnswer answer(IDYES);
    grid->DeleteSelected();
    ASSERT_TRUE(WaitUntil([&] { return !grid->ThreadRunning() && deleted.size() == 1; }));
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(deleted, std::vector<bool>{true});
    EXPECT_FALSE(FileExists(target + "\\" + gone));
    EXPECT_TRUE(FileExists(TrashFile(gone))) << TrashFile(gone);
    EXPECT_EQ(grid->Count(), 3);
}

// Around the widths where the bar takes a column away, the grid is laid out
// for the box the bar leaves, and the bar is shown exactly when the rows
// overflow it.
TEST_F(ThumbnailTest, TheColumnsAreThoseOfTheBoxTheBarLeaves)
{
    std::atomic<int> calls{0};
    grid->SetLoader(PollingLoader(calls, 0));
    struct Size {
        int Width, Height;
    };
    const Size sizes[] = {{600, 250}, {575, 250}, {570, 330}, {578, 330}, {585, 330}, {440, 500}, {300, 700}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.Width) + " x " + std::to_string(size.Height));
        SetBoxSize(size.Width, size.Height);
        // Laid out on the resize, then again on the listing.
        ASSERT_TRUE(grid->Count() == 0 ? ListAndWait(Fixture("photos")) : RefreshAndWait());
        ASSERT_EQ(grid->Count(), 8);
        const int boxWidth = grid->PaintBox()->Width(), boxHeight = grid->PaintBox()->Height();
        EXPECT_EQ(grid->Columns(), std::max(1, boxWidth / 140));
        const int rows = (8 + grid->Columns() - 1) / grid->Columns();
        EXPECT_EQ(grid->ScrollBar()->Visible(), rows * 160 > boxHeight);
        if (grid->ScrollBar()->Visible()) {
            EXPECT_EQ(grid->ScrollBar()->Max(), rows * 160);
            EXPECT_EQ(grid->ScrollBar()->PageSize(), boxHeight);
            EXPECT_EQ(grid->ScrollBar()->Position(), 0);
        }
    }
}

TEST_F(ThumbnailTest, ABandDraggedBelowTheGridScrollsAndSelects)
{
    // 8 records in 4 columns, two rows in a box one row and a half high.
    std::atomic<int> calls{0};
    grid->SetLoader(PollingLoader(calls, 0));
    SetBoxSize(600, 250);
    ASSERT_TRUE(ListAndWait(Fixture("photos")));
    ASSERT_EQ(grid->Count(), 8);
    ASSERT_TRUE(grid->ScrollBar()->Visible());
    const int boxWidth = grid->PaintBox()->Width();
    EXPECT_EQ(grid->Columns(), boxWidth / 140);
    ASSERT_EQ(grid->Columns(), 4);
    HWND box = grid->PaintBox()->Handle();
    int firstSelected = -2, selectedCount = -2;
    grid->OnSelectionChanged = [&](TObject*, int32_t First, int32_t Count) {
        firstSelected = First;
        selectedCount = Count;
    };
    // Press in the spacing left of cell 1 (no cell: a band starts), drag
    // into cell 1, then below the box.
    SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(145, 50));
    SendMessageA(box, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 60));
    EXPECT_TRUE(grid->Record(1).Selected);
    EXPECT_FALSE(grid->Record(0).Selected);
    SendMessageA(box, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 400));
    EXPECT_TRUE(grid->AutoScrollTimer()->Enabled());
    // The 50 ms timer scrolls by SmallChange (80) to the end of the content.
    ASSERT_TRUE(WaitUntil([&] { return grid->YOffset() == -(2 * 160 - 250 + 1); }, 10000)) << grid->YOffset();
    EXPECT_EQ(grid->ScrollBar()->SmallChange, 80);
    SendMessageA(box, WM_LBUTTONUP, 0, MAKELPARAM(300, 400));
    EXPECT_FALSE(grid->AutoScrollTimer()->Enabled());
    // The band reached from cell 1 to column 2 of the last row: 1, 2, 5, 6.
    std::vector<int32_t> chosen;
    for (int32_t i = 0; i < grid->Count(); ++i)
        if (grid->Record(i).Selected)
            chosen.push_back(i);
    EXPECT_EQ(chosen, (std::vector<int32_t>{1, 2, 5, 6}));
    EXPECT_EQ(firstSelected, 1);
    EXPECT_EQ(selectedCount, 4);
}

namespace {

// The hint names the file last clicked, of the folder shown: another folder
// starts without one.
TEST_F(ThumbnailTest, TheHintGoesWithItsFolder)
{
    std::atomic<int> calls{0};
    grid->SetLoader(PollingLoader(calls, 0));
    ASSERT_TRUE(ListAndWait(Fixture("photos")));
    HWND box = grid->PaintBox()->Handle();
    SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 40));
    SendMessageA(box, WM_LBUTTONUP, 0, MAKELPARAM(40, 40));
    ASSERT_EQ(grid->PaintBox()->Hint(), grid->Record(0).FileName);
    ASSERT_TRUE(RefreshAndWait());
    EXPECT_EQ(grid->PaintBox()->Hint(), grid->Record(0).FileName) << "the same folder keeps it";
    ASSERT_TRUE(ListAndWait(Fixture("one")));
    EXPECT_EQ(grid->PaintBox()->Hint(), "");
}

} // namespace
