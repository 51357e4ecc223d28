// The printer object against a PostScript printer that writes to a file,
// and without any printer at all.
#include "forms/printers_win.h"

#include "testsupport/file_printer_win.h"
#include "testsupport/files.h"
#include "testsupport/scratch.h"

#include <gtest/gtest.h>

#include <commdlg.h>
#include <winspool.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

const char* const kPrinter = "Forms Test Printer";

// Checks the message as well as the type, which EXPECT_THROW alone would not. An exception of
// another type passes through and fails the calling test.
void ExpectNoPrinter(const std::function<void()>& Use)
{
    try {
        Use();
        ADD_FAILURE() << "no error";
    } catch (const EPrinter& e) {
        EXPECT_EQ(e.Message(), "There is no default printer currently selected");
    }
}

struct Metrics {
    int HorzRes, VertRes, PhysWidth, PhysHeight, OffsetX, OffsetY, Dpi;
};

// The values fill Metrics by position and are all ints, so the order here must match the fields; a
// swap would still compile.
Metrics Read(HDC dc)
{
    return {GetDeviceCaps(dc, HORZRES),         GetDeviceCaps(dc, VERTRES),         GetDeviceCaps(dc, PHYSICALWIDTH),
            GetDeviceCaps(dc, PHYSICALHEIGHT),  GetDeviceCaps(dc, PHYSICALOFFSETX), GetDeviceCaps(dc, PHYSICALOFFSETY),
            GetDeviceCaps(dc, LOGPIXELSY)};
}

class PrinterWithFilePort : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_port = testsupport::ScratchPath("forms_printer_port.ps");
        m_printer = std::make_unique<testsupport::FilePrinter>(kPrinter, m_port);
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(m_printer->Installed()) << m_printer->Error();
    }
    void TearDown() override
    {
        // The printer object outlives each test, so an open job or a landscape setting would carry
        // over. The job is dropped first because the orientation cannot change while one is open,
        // and the printer is removed last because setting the orientation may need it.
        Printer()->Abort();
        Printer()->SetOrientation(TPrinterOrientation::poPortrait);
        m_printer.reset();
    }
    std::string m_port;
    std::unique_ptr<testsupport::FilePrinter> m_printer;
};

} // namespace

// First of all, while the prefix has no printer of ours.
TEST(PrinterMissing, EveryUseSaysThereIsNoDefaultPrinter)
{
    // Removes one left behind by an earlier run. If others remain, the test is skipped, as one of
    // them could be the default.
    testsupport::RemovePrinter(kPrinter);
    if (testsupport::PrinterCount() != 0)
        GTEST_SKIP() << "this prefix has a printer";
    EXPECT_EQ(TPrinter::PrinterCount(), 0);
    ExpectNoPrinter([] { Printer()->Handle(); });
    ExpectNoPrinter([] { Printer()->Canvas(); });
    ExpectNoPrinter([] { Printer()->BeginDoc(); });
    ExpectNoPrinter([] { Printer()->Orientation(); });
    // Unlike the calls above, this one answers without a printer.
    EXPECT_FALSE(Printer()->Printing());
}

TEST_F(PrinterWithFilePort, TheDefaultPrinterWithItsMetrics)
{
    const auto names = TPrinter::Printers();
    EXPECT_NE(std::find(names.begin(), names.end(), kPrinter), names.end());
    EXPECT_EQ(Printer()->PrinterName(), kPrinter);
    // Wine's generic PPD: A4 at 300 DPI, a quarter inch all round.
    const Metrics m = Read(Printer()->Handle());
    // A4 is 595 by 842 points, and at 300/72 pixels a point that gives 2479 by 3508.
    EXPECT_EQ(m.Dpi, 300);
    EXPECT_EQ(m.PhysWidth, 2479);
    EXPECT_EQ(m.PhysHeight, 3508);
    EXPECT_EQ(m.HorzRes, m.PhysWidth - 2 * m.OffsetX);
    EXPECT_EQ(Printer()->Orientation(), TPrinterOrientation::poPortrait);
}

TEST_F(PrinterWithFilePort, CanvasFontsAreSizedAtThePrintersResolution)
{
    TCanvas* c = Printer()->Canvas();
    c->Font()->SetName("Arial");
    c->Font()->SetSize(12);
    // The size is scaled as 12 * 300 / 72 = 50, and is negative because GDI then takes it as the
    // character height without internal leading.
    EXPECT_EQ(c->Font()->Height(), -50); // 12 points at 300 pixels per inch
    EXPECT_EQ(c->Font()->Size(), 12);
    const int h = c->TextHeight("Title");
    // A range and not one value, since the line height includes leading and depends on the font
    // found for Arial.
    EXPECT_GE(h, 45);
    EXPECT_LE(h, 70);
}

TEST_F(PrinterWithFilePort, LandscapeMakesFreshMetrics)
{
    const Metrics portrait = Read(Printer()->Handle());
    Printer()->SetOrientation(TPrinterOrientation::poLandscape);
    EXPECT_EQ(Printer()->Orientation(), TPrinterOrientation::poLandscape);
    // The handle is asked for again after each change of orientation, not kept from before.
    const Metrics landscape = Read(Printer()->Handle());
    EXPECT_EQ(landscape.HorzRes, portrait.VertRes);
    EXPECT_EQ(landscape.VertRes, portrait.HorzRes);
    EXPECT_EQ(landscape.PhysWidth, portrait.PhysHeight);
    EXPECT_EQ(landscape.PhysHeight, portrait.PhysWidth);
    Printer()->SetOrientation(TPrinterOrientation::poPortrait);
    EXPECT_EQ(Read(Printer()->Handle()).HorzRes, portrait.HorzRes);
}

TEST_F(PrinterWithFilePort, AJobLandsInThePortFileAndAnAbortedOneDoesNot)
{
    // Removed first, so that what is read below can only come from this job.
    std::filesystem::remove(m_port);
    Printer()->Title = "forms test";
    Printer()->BeginDoc();
    EXPECT_TRUE(Printer()->Printing());
    // Both calls are refused while a job is open, and the job survives them: it still draws and
    // ends normally.
    EXPECT_THROW(Printer()->BeginDoc(), EPrinter);
    EXPECT_THROW(Printer()->SetOrientation(TPrinterOrientation::poLandscape), EPrinter);
    Printer()->Canvas()->Rectangle(300, 300, 900, 600);
    Printer()->EndDoc();
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_FALSE(Printer()->Aborted());
    const std::vector<uint8_t> bytes = testsupport::ReadFile(m_port);
    const std::string ps(bytes.begin(), bytes.end());
    // With a start position of 0, rfind only matches at the very beginning, so 0 means the file
    // starts with the PostScript header.
    EXPECT_EQ(ps.rfind("%!PS-Adobe", 0), 0u) << ps.substr(0, 40);
    EXPECT_THROW(Printer()->EndDoc(), EPrinter);

    // The first job's file has to go, or the check that the aborted job left none would fail.
    std::filesystem::remove(m_port);
    Printer()->BeginDoc();
    Printer()->Canvas()->Rectangle(300, 300, 900, 600);
    Printer()->Abort();
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_TRUE(Printer()->Aborted());
    EXPECT_FALSE(std::filesystem::exists(m_port));
    Printer()->Abort(); // nothing left to drop
}

TEST_F(PrinterWithFilePort, TheSetUpDialogsChoiceBecomesThePrinters)
{
    HGLOBAL names = nullptr, mode = nullptr;
    Printer()->GetDevice(names, mode);
    ASSERT_NE(names, nullptr);
    ASSERT_NE(mode, nullptr);
    auto* dn = static_cast<DEVNAMES*>(GlobalLock(names));
    // Offsets in DEVNAMES count characters from the start of the block, which are single bytes for
    // these ANSI names.
    EXPECT_STREQ(reinterpret_cast<const char*>(dn) + dn->wDeviceOffset, kPrinter);
    GlobalUnlock(names);
    auto* dm = static_cast<DEVMODEA*>(GlobalLock(mode));
    dm->dmOrientation = DMORIENT_LANDSCAPE;
    // The flag marks dmOrientation as a field that is set; a driver may ignore the value without
    // it.
    dm->dmFields |= DM_ORIENTATION;
    GlobalUnlock(mode);
    Printer()->SetDevice(names, mode);
    // The test frees both blocks itself, and the printer is still used afterwards, so SetDevice
    // must not depend on them once it returns.
    GlobalFree(names);
    GlobalFree(mode);
    EXPECT_EQ(Printer()->Orientation(), TPrinterOrientation::poLandscape);
    const Metrics m = Read(Printer()->Handle());
    EXPECT_GT(m.HorzRes, m.VertRes);
}
