// The main window's EXIF panel under Wine with Tagloom registered: for JPEGs
// that exiftool tagged, the panel agrees with exiftool on Make, Model and
// DateTimeOriginal; a BMP gives no rows; a show of the window lists the
// current file's tags again.
#include "main_window_test_support_win.h"

#include "browser/definition.h"

#include "browser/frm_main_win.h"
#include "browser/start.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace mainwindow_test;

namespace {

std::string FixtureFolder()
{
    std::string path = "Z:" + std::string(EXIF_PANEL_FIXTURES);
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

struct TExpected {
    std::string File, Make, Model, Taken;
};

std::vector<TExpected> ExiftoolReading()
{
    std::ifstream in(std::string(EXIF_PANEL_FIXTURES) + "/expected.txt");
    std::vector<TExpected> all;
    std::string line;
    while (std::getline(in, line)) {
        TExpected e;
        std::istringstream fields(line);
        std::getline(fields, e.File, '\t');
        std::getline(fields, e.Make, '\t');
        std::getline(fields, e.Model, '\t');
        std::getline(fields, e.Taken, '\t');
        all.push_back(e);
    }
    return all;
}

// The panel's rows by name; the number of rows in Count.
std::map<std::string, std::string> PanelRows(int& Count)
{
    std::map<std::string, std::string> rows;
    Count = frmMain->lvExif->ItemCount();
    for (int i = 0; i < Count; ++i)
        rows.emplace(frmMain->lvExif->ItemText(i, 0), frmMain->lvExif->ItemText(i, 1));
    return rows;
}

class MainExif : public ::testing::Test {
protected:
    void SetUp() override
    {
        RemoveIni();
        TfrmMain::FolderArgument = [] { return FixtureFolder(); };
        StartPictarine();
        // No tips dialog at the first show: it would wait for an answer.
        Definition::ShowTipsAtStartup = false;
        ASSERT_NE(frmMain, nullptr);
        frmMain->Show();
        ASSERT_TRUE(PumpUntil([] { return frmMain->Handshake().ThumbsFinished() && frmMain->Thumbnail()->Count() == 3; }));
    }
    void TearDown() override
    {
        StopPictarine();
        TfrmMain::FolderArgument = [] { return std::string(); };
        RemoveIni();
    }
    static std::string Select(const std::string& Name)
    {
        const std::string path = FixtureFolder() + "\\" + Name;
        frmMain->Thumbnail()->SelectByName(path);
        Pump();
        return path;
    }
};

TEST_F(MainExif, ThePanelAgreesWithExiftool)
{
    const std::vector<TExpected> expected = ExiftoolReading();
    ASSERT_EQ(expected.size(), 2u);
    for (const TExpected& e : expected) {
        SCOPED_TRACE(e.File);
        const std::string path = Select(e.File);
        ASSERT_EQ(frmMain->CurrentFile(), path);
        int count = 0;
        std::map<std::string, std::string> rows = PanelRows(count);
        EXPECT_TRUE(frmMain->lvExif->Visible());
        EXPECT_EQ(rows["Make"], e.Make);
        EXPECT_EQ(rows["Model"], e.Model);
        EXPECT_EQ(rows["DateTime original"], e.Taken);
        // No row is blank: rows hold values, and no maker note means no separator.
        EXPECT_EQ(rows.count(""), 0u);
    }
}

TEST_F(MainExif, TheListShowsTwoColumnsWithoutCaptions)
{
    // Tag names and values speak for themselves; the header names nothing.
    HWND list = frmMain->lvExif->Handle();
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    ASSERT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("column " + std::to_string(i));
        char text[64] = "?";
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = text;
        column.cchTextMax = sizeof(text);
        ASSERT_TRUE(SendMessageA(list, LVM_GETCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column)));
        EXPECT_STREQ(text, "");
        EXPECT_EQ(column.cx, 50);
    }
}

TEST_F(MainExif, ABmpGivesNoRowsAndAShowRefillsThePanel)
{
    Select("a.jpg");
    int count = 0;
    PanelRows(count);
    ASSERT_GT(count, 0);
    const int tagged = count;

    Select("c.bmp");
    PanelRows(count);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(frmMain->lvExif->Visible());

    Select("a.jpg");
    frmMain->Hide();
    frmMain->Show();
    Pump();
    PanelRows(count);
    EXPECT_EQ(count, tagged);
}

} // namespace
