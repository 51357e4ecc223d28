// The print dialog in-process under Wine and Xvfb, with a PostScript printer
// that writes each job to a file: the preview's pixels, the dialog's choices,
// the main window's Print command, and three printed pages that
// check_printed_pages.py rasterises with ghostscript (cases.txt says what each
// should show). Without a printer the dialog does not open and the message is
// reported.
#include "main_window_test_support_win.h"

#include "browser/definition.h"

#include "browser/frm_main_win.h"
#include "frm_print_win.h"
#include "browser/frm_viewer_win.h"
#include "browser/start.h"

#include "forms/printers_win.h"

#include "testsupport/file_printer_win.h"
#include "testsupport/pnm.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace mainwindow_test;

namespace {

const char* const kPrinter = "Pictarine Test Printer";
const char* const kTitle = "C:\\pictures\\sample.bmp";

// The oracle's folder, as the Windows side names it.
std::filesystem::path PagesFolder()
{
    return std::filesystem::path(PRINT_PAGES_DIR).make_preferred();
}

// The four quadrant colours of the sample image, as red, green, blue.
const uint8_t kQuadrants[4][3] = {{0x20, 0x60, 0xC0}, {0xE0, 0xA0, 0x20}, {0x30, 0xB0, 0x50}, {0x80, 0x20, 0x90}};

// 100 x 50 unless told, one colour per quadrant: top left, top right,
// bottom left, bottom right.
void MakeSample(TBitmap& B, int32_t Width = 100, int32_t Height = 50)
{
    B.SetPixelFormat(pf24bit);
    B.SetSize(Width, Height);
    for (int32_t y = 0; y < Height; ++y) {
        auto* row = static_cast<uint8_t*>(B.ScanLine(y));
        for (int32_t x = 0; x < Width; ++x) {
            const uint8_t* c = kQuadrants[(y >= Height / 2 ? 2 : 0) + (x >= Width / 2 ? 1 : 0)];
            row[3 * x + 0] = c[2];
            row[3 * x + 1] = c[1];
            row[3 * x + 2] = c[0];
        }
    }
}

void WriteSourcePnm(const TBitmap& B, const std::filesystem::path& Path)
{
    testsupport::Pnm p;
    p.Width = B.Width();
    p.Height = B.Height();
    p.Channels = 3;
    p.Px.resize(size_t(p.Width) * p.Height * 3);
    for (int32_t y = 0; y < p.Height; ++y) {
        const auto* row = static_cast<const uint8_t*>(B.ScanLine(y));
        for (int32_t x = 0; x < p.Width; ++x)
            for (int c = 0; c < 3; ++c)
                p.At(x, y, c) = row[3 * x + 2 - c];
    }
    const std::vector<uint8_t> bytes = testsupport::EncodePnm(p);
    std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The paint box's pixels as they are on the screen, 0x00RRGGBB.
struct Capture {
    int W = 0, H = 0;
    std::vector<uint32_t> Px;
    uint32_t At(int X, int Y) const { return Px[size_t(Y) * W + X]; }
};

// The control's client area as the window holds it.
Capture CaptureControl(HWND Wnd)
{
    RECT r;
    GetClientRect(Wnd, &r);
    Capture c;
    c.W = r.right;
    c.H = r.bottom;
    HDC src = GetDC(Wnd);
    HDC mem = CreateCompatibleDC(src);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = c.W;
    bi.bmiHeader.biHeight = -c.H;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, c.W, c.H, src, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* p = static_cast<const uint32_t*>(bits);
    c.Px.assign(p, p + size_t(c.W) * c.H);
    for (uint32_t& v : c.Px)
        v &= 0xFFFFFF;
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(Wnd, src);
    return c;
}

void SaveCapture(const Capture& C, const std::filesystem::path& Path)
{
    testsupport::Pnm p;
    p.Width = C.W;
    p.Height = C.H;
    p.Channels = 3;
    p.Px.resize(size_t(C.W) * C.H * 3);
    for (int y = 0; y < C.H; ++y)
        for (int x = 0; x < C.W; ++x)
            for (int c = 0; c < 3; ++c)
                p.At(x, y, c) = static_cast<uint8_t>(C.At(x, y) >> (16 - 8 * c));
    const std::vector<uint8_t> bytes = testsupport::EncodePnm(p);
    std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

uint32_t Rgb(const uint8_t* C)
{
    return uint32_t(C[0]) << 16 | uint32_t(C[1]) << 8 | C[2];
}

void SendMouse(HWND Wnd, UINT Msg, int X, int Y)
{
    SendMessageA(Wnd, Msg, Msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(X, Y));
}

class PrintWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        RemoveIni();
        StartPictarine();
        // No tips dialog at the first show: it would wait for an answer.
        Definition::ShowTipsAtStartup = false;
        ASSERT_NE(frmPrint, nullptr);
        std::filesystem::create_directories(PagesFolder());
        MakeSample(m_sample);
    }
    void TearDown() override
    {
        if (frmPrint && frmPrint->Visible())
            frmPrint->Hide();
        Application->OnException = nullptr;
        StopPictarine();
        m_printer.reset();
        RemoveIni();
    }
    void AddPrinter()
    {
        m_port = PagesFolder() / "port.ps";
        m_printer = std::make_unique<testsupport::FilePrinter>(kPrinter, m_port.string());
        ASSERT_TRUE(m_printer->Installed()) << m_printer->Error();
    }
    // Shows the dialog without its modal loop, as ShowModal would lay it
    // out, and waits for the preview to be painted.
    void ShowDialog()
    {
        frmPrint->SetBounds(20, 20, 760, 580);
        frmPrint->Show();
        frmPrint->SetBounds(20, 20, 760, 580);
        Pump();
        UpdateWindow(frmPrint->Preview()->PaintBox()->Handle());
        Pump();
    }
    // One printed page: the job's file kept under Name, and what the oracle
    // is to find on it.
    void PrintCase(const std::string& Name)
    {
        std::filesystem::remove(m_port);
        frmPrint->btnPrint->Click();
        ASSERT_TRUE(std::filesystem::exists(m_port));
        const std::filesystem::path kept = PagesFolder() / (Name + ".ps");
        std::filesystem::remove(kept);
        std::filesystem::copy_file(m_port, kept);
        const TPrintLayout& l = frmPrint->Preview()->Layout();
        const TPrinterMetrics& m = l.Metrics();
        const bool landscape = Printer()->Orientation() == TPrinterOrientation::poLandscape;
        std::ofstream cases(PagesFolder() / "cases.txt", std::ios::app);
        cases << Name << " " << Name << ".ps"
              << " dpi=" << m.DpiY << " sheet=" << m.SheetWidth << "x" << m.SheetHeight
              << " landscape=" << (landscape ? 1 : 0) << " image=" << l.ImageX() << "," << l.ImageY() << ","
              << l.ImageWidth() << "," << l.ImageHeight() << " title=" << m.OffsetX + m.PrintableWidth / 2 << ","
              << m.OffsetY + l.TitleY() << "," << l.TitleHeight() << "\n";
    }
    TBitmap m_sample;
    std::filesystem::path m_port;
    std::unique_ptr<testsupport::FilePrinter> m_printer;
};

} // namespace

// First, while the prefix has no printer.
TEST_F(PrintWindow, WithoutAPrinterTheDialogDoesNotOpenAndTheMessageIsReported)
{
    testsupport::RemovePrinter(kPrinter);
    if (testsupport::PrinterCount() != 0)
        GTEST_SKIP() << "this prefix has a printer";
    frmMain->stvFileListFolders->SetPath(MakePictureFolder("print_none", 1));
    frmMain->Show();
    ASSERT_TRUE(PumpUntil([] { return frmMain->Handshake().ThumbsFinished() && frmMain->Thumbnail()->Count() == 1; }));
    frmMain->Thumbnail()->First();
    Pump();
    std::vector<std::string> errors;
    Application->OnException = [&errors](TObject*, const std::string& Message) { errors.push_back(Message); };
    Application->Queue([] { frmMain->btnPrint->Click(); });
    ASSERT_TRUE(PumpUntil([&errors] { return !errors.empty(); }, 5000));
    EXPECT_EQ(errors, std::vector<std::string>{"There is no default printer currently selected"});
    EXPECT_FALSE(frmPrint->Visible());
    EXPECT_EQ(frmPrint->Preview()->Image(), nullptr);

    // "Print setup" says the same.
    errors.clear();
    Application->Queue([] { frmPrint->btnPrintSetup->Click(); });
    ASSERT_TRUE(PumpUntil([&errors] { return !errors.empty(); }, 5000));
    EXPECT_EQ(errors, std::vector<std::string>{"There is no default printer currently selected"});
}

TEST_F(PrintWindow, PreviewShowsGreyAWhitePageFourRedLinesTheImageAndTheTitle)
{
    AddPrinter();
    frmPrint->SetImage(&m_sample, kTitle);
    ShowDialog();
    TPrintPreview* p = frmPrint->Preview();
    ASSERT_TRUE(p->PaintBox()->Visible());
    const Capture c = CaptureControl(p->PaintBox()->Handle());
    SaveCapture(c, PagesFolder() / "preview.ppm");
    const TPrintLayout& l = p->Layout();
    ASSERT_GT(l.Scale(), 0);
    ASSERT_EQ(c.W, p->PaintBox()->Width());
    const TLayoutRect page = l.PageRect(), image = l.ImageRect();
    // The control less 50 each way holds the sheet, centred.
    EXPECT_TRUE(page.Width() == c.W - 50 || page.Height() == c.H - 50);
    EXPECT_LE(std::abs(page.Left - (c.W - page.Right)), 1);

    // Grey around the sheet, away from the lines.
    EXPECT_EQ(c.At(2, 2), 0xC0C0C0u);
    EXPECT_EQ(c.At(c.W - 3, c.H - 3), 0xC0C0C0u);
    // White in the sheet's margin corners, between its edge and the lines.
    ASSERT_GE(l.PrintableLeftLine() - page.Left, 3);
    EXPECT_EQ(c.At(page.Left + 1, page.Top + 1), 0xFFFFFFu);
    EXPECT_EQ(c.At(page.Right - 2, page.Bottom - 2), 0xFFFFFFu);
    // Four red lines across the whole control.
    for (int y : {2, page.Top + 1, c.H - 3}) {
        EXPECT_EQ(c.At(l.PrintableLeftLine(), y), 0xFF0000u) << y;
        EXPECT_EQ(c.At(l.PrintableRightLine(), y), 0xFF0000u) << y;
    }
    for (int x : {2, page.Left + 1, c.W - 3}) {
        EXPECT_EQ(c.At(x, l.PrintableTopLine()), 0xFF0000u) << x;
        EXPECT_EQ(c.At(x, l.PrintableBottomLine()), 0xFF0000u) << x;
    }
    // Just off a line: not red.
    EXPECT_EQ(c.At(l.PrintableLeftLine() + 1, 2), 0xC0C0C0u);
    // The image, stretched into its place: each quadrant's centre.
    const int qx[2] = {image.Left + image.Width() / 4, image.Left + 3 * image.Width() / 4};
    const int qy[2] = {image.Top + image.Height() / 4, image.Top + 3 * image.Height() / 4};
    for (int q = 0; q < 4; ++q)
        EXPECT_EQ(c.At(qx[q % 2], qy[q / 2]), Rgb(kQuadrants[q])) << q;
    // The title's miniature: ink in its box, centred over the printable area.
    const TBitmap& t = p->TitleBitmap();
    ASSERT_FALSE(t.GetEmpty());
    EXPECT_EQ(t.Width(), l.TitlePreviewWidth());
    int ink = 0;
    for (int y = l.TitlePreviewY(); y < l.TitlePreviewY() + t.Height(); ++y)
        for (int x = l.TitlePreviewX(); x < l.TitlePreviewX() + t.Width(); ++x)
            ink += (c.At(x, y) & 0xFF) < 0xA0 ? 1 : 0;
    EXPECT_GT(ink, 10);
    EXPECT_LE(std::abs((l.TitlePreviewX() + t.Width() / 2) - (l.PrintableLeftLine() + l.PrintableRightLine()) / 2), 2);
}

TEST_F(PrintWindow, DialogChoicesReachThePreview)
{
    AddPrinter();
    frmPrint->SetImage(&m_sample, kTitle);
    ShowDialog();
    TPrintPreview* p = frmPrint->Preview();
    const TPrintLayout& l = p->Layout();
    const TPrinterMetrics m = l.Metrics();
    EXPECT_TRUE(frmPrint->Ready());
    EXPECT_EQ(frmPrint->Caption(), "Print preview");
    EXPECT_EQ(l.ImageWidth(), m.PrintableWidth);
    EXPECT_EQ(frmPrint->edX->Text(), std::to_string(m.OffsetX));

    // Units: millimetres and inches at the printer's resolution. Wine's
    // generic A4 at 300 DPI: the image fitted to 2329 x 1164 at (75, 1172).
    ASSERT_EQ(m.DpiX, 300);
    ASSERT_EQ(m.OffsetX, 75);
    ASSERT_EQ(m.PrintableHeight, 3358);
    EXPECT_EQ(l.ImageHeight(), 1164);
    EXPECT_EQ(frmPrint->edY->Text(), "1172");
    frmPrint->rgUnit->SetItemIndex(1);
    EXPECT_EQ(frmPrint->edX->Text(), "6.35");
    EXPECT_EQ(frmPrint->edY->Text(), "99.23");
    frmPrint->rgUnit->SetItemIndex(2);
    EXPECT_EQ(frmPrint->edX->Text(), "0.25");
    EXPECT_EQ(frmPrint->edY->Text(), "3.91");
    frmPrint->rgUnit->SetItemIndex(0);

    // "RightBottom" without fit: one pixel past the area's end.
    frmPrint->cboxBestFit->SetChecked(false);
    frmPrint->rgPosition->SetItemIndex(8);
    EXPECT_EQ(l.ImageX(), m.OffsetX + m.PrintableWidth - 100 + 1);
    EXPECT_EQ(l.ImageY(), m.OffsetY + m.PrintableHeight - 50 + 1);
    EXPECT_EQ(frmPrint->rgPosition->ItemIndex(), 8);
    frmPrint->rgPosition->SetItemIndex(0);
    frmPrint->cboxBestFit->SetChecked(true);

    // A drag with "Lock X" moves only down and takes the choice off the
    // position group.
    frmPrint->cboxLockX->SetChecked(true);
    const HWND box = p->PaintBox()->Handle();
    const TLayoutRect r = l.ImageRect();
    const int x0 = (r.Left + r.Right) / 2, y0 = (r.Top + r.Bottom) / 2;
    const int imageX = l.ImageX(), imageY = l.ImageY();
    SendMouse(box, WM_LBUTTONDOWN, x0, y0);
    SendMouse(box, WM_MOUSEMOVE, x0 + 20, y0 + 10);
    SendMouse(box, WM_LBUTTONUP, x0 + 20, y0 + 10);
    EXPECT_EQ(l.ImageX(), imageX);
    EXPECT_GT(l.ImageY(), imageY);
    EXPECT_EQ(frmPrint->rgPosition->ItemIndex(), -1);
    EXPECT_FALSE(frmPrint->PlacedByDialog());
    EXPECT_EQ(frmPrint->edY->Text(), std::to_string(l.ImageY()));

    // Titles: custom text as typed, none.
    frmPrint->rbImageName->SetChecked(false);
    frmPrint->rbCustom->SetChecked(true);
    EXPECT_TRUE(frmPrint->edTitle->Enabled());
    frmPrint->edTitle->SetText("Holiday");
    EXPECT_EQ(p->Title(), "Holiday");
    frmPrint->rbCustom->SetChecked(false);
    frmPrint->rbNoTitle->SetChecked(true);
    EXPECT_FALSE(frmPrint->edTitle->Enabled());
    EXPECT_EQ(p->Title(), "");
    EXPECT_TRUE(p->TitleBitmap().GetEmpty());

    // Landscape: fresh metrics, the image placed again.
    frmPrint->rgOrientation->SetItemIndex(1);
    EXPECT_EQ(Printer()->Orientation(), TPrinterOrientation::poLandscape);
    EXPECT_EQ(l.Metrics().PrintableWidth, m.PrintableHeight);
    EXPECT_EQ(l.ImageWidth(), m.PrintableHeight);
    EXPECT_EQ(l.ImageX(), l.Metrics().OffsetX);

    // The next print starts over: every choice reset, and the printer
    // portrait as the dialog says.
    frmPrint->Hide();
    EXPECT_EQ(p->Image(), nullptr); // the caller's bitmap is let go
    frmPrint->SetImage(&m_sample, kTitle);
    EXPECT_EQ(frmPrint->rgOrientation->ItemIndex(), 0);
    EXPECT_EQ(Printer()->Orientation(), TPrinterOrientation::poPortrait);
    EXPECT_EQ(l.Metrics().PrintableWidth, m.PrintableWidth);
    EXPECT_EQ(frmPrint->rgPosition->ItemIndex(), 0);
    EXPECT_EQ(frmPrint->rgUnit->ItemIndex(), 0);
    EXPECT_TRUE(frmPrint->cboxBestFit->Checked());
    EXPECT_FALSE(frmPrint->cboxLockX->Checked());
    EXPECT_TRUE(frmPrint->rbImageName->Checked());
    EXPECT_FALSE(frmPrint->edTitle->Enabled());
    EXPECT_EQ(p->Title(), kTitle);
}

TEST_F(PrintWindow, APreviewTooSmallForTheSheetShowsNoneAndIgnoresDrags)
{
    AddPrinter();
    frmPrint->SetImage(&m_sample, kTitle);
    frmPrint->Show();
    // The preview gets a few dozen pixels: less than the 50 it keeps free.
    frmPrint->SetBounds(20, 20, frmPrint->plTool->Width() + 30, 60);
    Pump();
    TPrintPreview* p = frmPrint->Preview();
    ASSERT_TRUE(p->Width() <= 50 || p->Height() <= 50) << p->Width() << "x" << p->Height();
    const TPrintLayout& l = p->Layout();
    EXPECT_EQ(l.Scale(), 0);
    EXPECT_TRUE(p->TitleBitmap().GetEmpty());
    const int x = l.ImageX(), y = l.ImageY();
    const HWND box = p->PaintBox()->Handle();
    SendMouse(box, WM_LBUTTONDOWN, l.ImageRect().Left, l.ImageRect().Top);
    SendMouse(box, WM_MOUSEMOVE, 30, 30);
    SendMouse(box, WM_LBUTTONUP, 30, 30);
    EXPECT_EQ(l.ImageX(), x);
    EXPECT_EQ(l.ImageY(), y);
    EXPECT_EQ(frmPrint->rgPosition->ItemIndex(), 0);
    // Back to a usable size: the sheet and the title return.
    frmPrint->SetBounds(20, 20, 760, 580);
    Pump();
    EXPECT_GT(l.Scale(), 0);
    EXPECT_FALSE(p->TitleBitmap().GetEmpty());
}

TEST_F(PrintWindow, AnEmptyImageIsNotPrinted)
{
    AddPrinter();
    TBitmap empty;
    frmPrint->SetImage(&empty, kTitle);
    std::filesystem::remove(m_port);
    try {
        frmPrint->btnPrint->Click();
        ADD_FAILURE() << "printed";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "The image is empty: there is nothing to print");
    }
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_FALSE(std::filesystem::exists(m_port));
}

namespace {

// What the dialog showed while a command held it open modally.
struct Shown {
    int Width = 0;
    std::string Title;
    bool MainWindowsBounds = false;
};

// Runs Command, which shows the print dialog modally; once the dialog is up
// it is looked at and closed.
Shown WhilePrintDialogIsOpen(const std::function<void()>& Command)
{
    Shown shown;
    std::atomic<bool> stop{false};
    std::thread closer([&] {
        while (!stop && !IsWindowVisible(frmPrint->Handle()))
            Sleep(10);
        if (stop)
            return;
        Application->Queue([&] {
            TBitmap* image = frmPrint->Preview()->Image();
            shown.Width = image ? image->Width() : -1;
            shown.Title = frmPrint->Preview()->Title();
            shown.MainWindowsBounds = frmPrint->Left() == frmMain->Left() && frmPrint->Top() == frmMain->Top() &&
                frmPrint->Width() == frmMain->Width() && frmPrint->Height() == frmMain->Height();
            frmPrint->Close();
        });
    });
    Command();
    stop = true;
    closer.join();
    return shown;
}

void ShowPictureFolder(const std::string& Name)
{
    frmMain->stvFileListFolders->SetPath(MakePictureFolder(Name, 1));
    frmMain->Show();
    ASSERT_TRUE(PumpUntil([] { return frmMain->Handshake().ThumbsFinished() && frmMain->Thumbnail()->Count() == 1; }));
    frmMain->Thumbnail()->First();
    ASSERT_TRUE(PumpUntil([] { return !frmMain->Viewer()->Loading(); }));
    ASSERT_FALSE(frmMain->CurrentFile().empty());
}

} // namespace

TEST_F(PrintWindow, TheMainWindowsPrintShowsTheCurrentImage)
{
    AddPrinter();
    ShowPictureFolder("print_main");
    const Shown shown = WhilePrintDialogIsOpen([] { frmMain->btnPrint->Click(); });
    EXPECT_EQ(shown.Width, 40);
    EXPECT_EQ(shown.Title, frmMain->CurrentFile());
    EXPECT_TRUE(shown.MainWindowsBounds);
    EXPECT_FALSE(frmPrint->Visible());
    EXPECT_EQ(frmPrint->Preview()->Image(), nullptr);
}

TEST_F(PrintWindow, TheViewersPrintShowsItsImage)
{
    AddPrinter();
    ShowPictureFolder("print_viewer");
    frmMain->muFileViewer->Click();
    ASSERT_TRUE(PumpUntil([] { return frmViewer->Guard().Loaded() && !frmViewer->Viewer()->Loading(); }));
    const Shown shown = WhilePrintDialogIsOpen([] { frmViewer->btnPrint->Click(); });
    EXPECT_EQ(shown.Width, 40);
    EXPECT_EQ(shown.Title, frmViewer->FileName());
    EXPECT_EQ(frmPrint->Preview()->Image(), nullptr);
    frmViewer->Close();
}

TEST_F(PrintWindow, PrintedPagesForTheOracle)
{
    AddPrinter();
    std::filesystem::remove(PagesFolder() / "cases.txt");
    WriteSourcePnm(m_sample, PagesFolder() / "source.ppm");

    frmPrint->SetImage(&m_sample, kTitle);
    PrintCase("portrait");

    frmPrint->SetImage(&m_sample, kTitle);
    frmPrint->rgOrientation->SetItemIndex(1);
    ASSERT_EQ(Printer()->Orientation(), TPrinterOrientation::poLandscape);
    PrintCase("landscape");

    // Fitted to a landscape page, a tall picture reaches the title: the
    // title is printed over it, transparent.
    TBitmap tall;
    MakeSample(tall, 60, 80);
    frmPrint->SetImage(&tall, kTitle);
    frmPrint->rgOrientation->SetItemIndex(1);
    ASSERT_EQ(Printer()->Orientation(), TPrinterOrientation::poLandscape);
    PrintCase("landscapefit");

    frmPrint->SetImage(&m_sample, kTitle);
    frmPrint->rgOrientation->SetItemIndex(0);
    frmPrint->cboxBestFit->SetChecked(false);
    frmPrint->rgPosition->SetItemIndex(8);
    PrintCase("rightbottom");
}
