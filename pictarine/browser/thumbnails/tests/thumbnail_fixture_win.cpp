// The thumbnail browser's test fixture under Wine.
#include "thumbnail_fixture_win.h"

#include "testsupport/forms_wait_win.h"

#include "browser/definition.h"

#include "forms/gdi_scope_win.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace thumbnail_test {

std::string Fixture(const std::string& Relative)
{
    std::string path = "Z:" + std::string(THUMBNAIL_FIXTURES) + "/" + Relative;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// Holds bytes outside ASCII. Each hex escape must be followed by something that is no hex digit,
// as t and the space are here, or it would swallow the next character.
const char* const kNamesAlbum = "\xC3\x89t\xC3\xA9 2004";

// Blank lines are dropped. A file that can't be opened gives an empty list, not an error.
std::vector<std::string> FixtureLines(const std::string& Relative)
{
    std::ifstream in(Fixture(Relative));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

std::string ReadFileBytes(const std::string& Path)
{
    // u8path reads the name as UTF-8, which a plain narrow string would not ensure on Windows.
    // Binary mode keeps line ends and 0x1A bytes as they are.
    std::ifstream in(std::filesystem::u8path(Path), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes a loader of a chosen slowness: 50 steps sleep about 100 ms in all, asking Progress before
// each. A false answer ends it with false and leaves the outputs untouched. Calls is held by
// reference and must outlive the loader.
TThumbLoader PollingLoader(std::atomic<int>& Calls, int Steps)
{
    return [&Calls, Steps](const std::string&, TBitmap& Thumb, int32_t, int32_t, int32_t& Width, int32_t& Height,
                           uint8_t& Bits, const TResampleProgressEvent&, const TReaderProgressEvent& Progress) {
        ++Calls;
        for (int i = 0; i < Steps; ++i) {
            if (!Progress(nullptr, 0, TRect{}))
                return false;
            Sleep(2);
        }
        Thumb.SetPixelFormat(pf24bit);
        Thumb.SetSize(20, 10);
        Width = 20;
        Height = 10;
        Bits = 24;
        return true;
    };
}

namespace {

// Solid pictures standing in for the program's badges and placeholders.
TBitmap* Solid(int32_t W, int32_t H, TColor Color)
{
    auto* b = new TBitmap;
    b->SetPixelFormat(pf24bit);
    b->SetFillColor(Color);
    b->SetSize(W, H);
    return b;
}

} // namespace

void ThumbnailTest::SetUp()
{
    // The icon table is used from 1 on. Each picture gets its own colour, so a pixel tells which
    // icon was drawn.
    for (int i = 1; i <= Definition::kFormatIconCount; ++i) {
        Definition::FormatIcons[i].Large = Solid(32, 32, static_cast<TColor>(0x203040 + i));
        Definition::FormatIcons[i].Small = Solid(20, 12, static_cast<TColor>(0x405060 + i));
    }
    Definition::ExifBadgeNormal = Solid(16, 10, 0xFF00FF);
    Definition::ExifBadgeSelected = Solid(16, 10, 0xFFFF00);
    // Exceptions reaching the application are collected here, and TearDown compares the list with
    // an empty one.
    Application->OnException = [this](TObject*, const std::string& Message) { errors.push_back(Message); };
    form = new TForm(Application);
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetBounds(20, 20, 600, 500);
    form->AfterConstruction();
    grid = new TThumbnail(form);
    grid->SetParent(form);
    grid->SetAlign(TAlign::alClient);
    grid->OnComplete = [this](TObject*) { ++completes; };
    grid->OnListed = [this](TObject*, int32_t Count, int64_t Total, bool IsRefresh) {
        listed.push_back({Count, Total, IsRefresh});
    };
    grid->OnProgress = [this](TObject*, int32_t Percent) { percents.push_back(Percent); };
    grid->OnSelectImage = [this](TObject*, const std::string& Name, uint32_t, int64_t, int32_t, int32_t, uint8_t,
                                 int32_t, int32_t) { selected.push_back(Name); };
    grid->OnDeleted = [this](TObject*, bool Current) { deleted.push_back(Current); };
    // Shown without activation: with no window manager Wine waits for one
    // whenever an active window is hidden.
    ShowWindow(form->Handle(), SW_SHOWNOACTIVATE);
    Application->ProcessMessages();
}

void ThumbnailTest::TearDown()
{
    // The form goes first, while the pictures still exist, and the handler stays on through the
    // message pump to catch errors raised there.
    delete form;
    Application->ProcessMessages();
    Application->OnException = nullptr;
    for (int i = 1; i <= Definition::kFormatIconCount; ++i) {
        delete Definition::FormatIcons[i].Large;
        delete Definition::FormatIcons[i].Small;
        Definition::FormatIcons[i] = {};
    }
    delete Definition::ExifBadgeNormal;
    delete Definition::ExifBadgeSelected;
    // Cleared because these are globals, which would otherwise keep dangling pointers into the
    // next test.
    Definition::ExifBadgeNormal = Definition::ExifBadgeSelected = nullptr;
    EXPECT_EQ(errors, std::vector<std::string>{});
}

bool ThumbnailTest::WaitUntil(const std::function<bool()>& Done, DWORD TimeoutMs)
{
    return testsupport::WaitServing(Done, TimeoutMs);
}

bool ThumbnailTest::ListAndWait(const std::string& Folder)
{
    // The count is taken before SetFolder, so a completion that comes during the call is counted
    // too. Waiting for the thread as well keeps a test from starting on top of one still running.
    const int before = completes;
    grid->SetFolder(Folder);
    const bool ok = WaitUntil([&] { return completes > before && !grid->ThreadRunning(); });
    Application->ProcessMessages();
    return ok;
}

bool ThumbnailTest::RefreshAndWait()
{
    const int before = completes;
    grid->Refresh();
    const bool ok = WaitUntil([&] { return completes > before && !grid->ThreadRunning(); });
    Application->ProcessMessages();
    return ok;
}

void ThumbnailTest::SetBoxSize(int Width, int Height)
{
    form->SetClientSize(Width, Height);
    Application->ProcessMessages();
}

// Returns through references because ASSERT_TRUE needs a void function; if it fails, Pixels keeps
// its old content.
void ThumbnailTest::Grab(std::vector<uint32_t>& Pixels, int& Width, int& Height)
{
    HWND wnd = grid->PaintBox()->Handle();
    // RDW_UPDATENOW has the window painted before the call returns, so the copy shows the present
    // state.
    RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT r;
    GetClientRect(wnd, &r);
    Width = r.right;
    Height = r.bottom;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = Width;
    // A negative height puts the top row first, so pixel (x, y) is at y * Width + x; 32 bits a
    // pixel leave no padding between rows.
    info.bmiHeader.biHeight = -Height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    TScopedGetDC dc(wnd);
    TScopedMemoryDC mem(dc.Handle());
    TScopedGdiObject<HBITMAP> dib(CreateDIBSection(dc.Handle(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    ASSERT_TRUE(bits);
    // Declared after the bitmap and so destroyed before it: a bitmap must not be deleted while
    // selected into a DC.
    TScopedSelectObject select(mem.Handle(), dib.Handle());
    BitBlt(mem.Handle(), 0, 0, Width, Height, dc.Handle(), 0, 0, SRCCOPY);
    // GDI may batch its calls, so the copy must be finished before the bits are read directly.
    GdiFlush();
    Pixels.resize(static_cast<size_t>(Width) * Height);
    const auto* p = static_cast<const uint8_t*>(bits);
    // The memory order is blue, green, red: bytes 10 20 30 (hex) become 0x102030, the layout of a
    // TColor constant such as 0xFF00FF.
    for (size_t i = 0; i < Pixels.size(); ++i)
        Pixels[i] = p[i * 4 + 2] | (p[i * 4 + 1] << 8) | (p[i * 4] << 16); // 0xBBGGRR
}

// Compares names with their exact letter case and gives -1 when none matches, so check the result
// before using it as an index.
int32_t ThumbnailTest::IndexOf(const std::string& Name)
{
    for (int32_t i = 0; i < grid->Count(); ++i)
        if (grid->Record(i).FileName == Name)
            return i;
    return -1;
}

} // namespace thumbnail_test
