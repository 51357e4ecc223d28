// The image file dialog: what it asks the common dialog for (titles, flags,
// filter, preselected row, default extension), the format it hands back, and
// one real save dialog answered by a helper thread.
#include "image_file_dialog_win.h"

#include <string>

#include <gtest/gtest.h>

#include "filetypes/image_file_types.h"
#include "testsupport/own_dialog_win.h"

namespace {

// What the stand-in saw, and how its "user" answers.
struct Seen {
    BOOL open = FALSE;
    std::string title;
    std::string filter;
    DWORD filterIndex = 0;
    DWORD flags = 0;
    std::string defaultExtension;
    std::string file;
    DWORD maxFile = 0;
};
Seen g_seen;
BOOL g_answer = TRUE;
DWORD g_choiceIndex = 0;  // 0: keep the preselected row
const char* g_choicePath = "C:\\chosen.png";

// Stands in for the common dialog: it copies what the request holds into g_seen, since the
// request's pointers need not outlive the call, then answers as g_answer says.
BOOL Recorder(OPENFILENAMEA* ofn, BOOL open)
{
    g_seen.open = open;
    g_seen.title = ofn->lpstrTitle ? ofn->lpstrTitle : "";
    g_seen.filter.clear();
    // The filter is a run of NUL-terminated strings ended by an empty one. Each string is kept
    // with a '|' after it, so "A", "*.a" is recorded as "A|*.a|".
    for (const char* p = ofn->lpstrFilter; *p; p += strlen(p) + 1) {
        g_seen.filter += p;
        g_seen.filter += '|';
    }
    g_seen.filterIndex = ofn->nFilterIndex;
    g_seen.flags = ofn->Flags;
    g_seen.defaultExtension = ofn->lpstrDefExt ? ofn->lpstrDefExt : "";
    g_seen.file = ofn->lpstrFile;
    g_seen.maxFile = ofn->nMaxFile;
    // Only an accepted dialog writes to the caller's buffer, which must have room for g_choicePath
    // and its NUL. A cancel leaves path and row as they came.
    if (g_answer) {
        strcpy(ofn->lpstrFile, g_choicePath);
        if (g_choiceIndex) {
            ofn->nFilterIndex = g_choiceIndex;
        }
    }
    return g_answer;
}

struct ImageFileDialog : testing::Test {
    void SetUp() override
    {
        SetImageFileDialogRunner(&Recorder);
        // The record and the answers are globals, so a test would otherwise start with what the
        // last one left.
        g_seen = Seen();
        g_answer = TRUE;
        g_choiceIndex = 0;
    }
    // ImageFileDialogReal installs no runner of its own, so Recorder must not stay in place after
    // these tests.
    void TearDown() override { SetImageFileDialogRunner(nullptr); }
};

TEST_F(ImageFileDialog, AsksForTheTableAndPreselectsTheFormat)
{
    const struct {
        const char* label;
        BOOL open;
        bool giveFormat;
        int format;
        // Row 1 stands for kFormatByExtension and row n + 2 for format n: PNG, 3, gives row 5.
        // JPEG, 2, gives row 4, which is also used when no format is passed.
        DWORD index;
        const char* extension;
        const char* title;
    } rows[] = {
        {"open without a format: JPEG", TRUE, false, 0, 4, "jpg", "Open image file"},
        {"save without a format: JPEG", FALSE, false, 0, 4, "jpg", "Save image file"},
        {"save a PNG", FALSE, true, 3, 5, "png", "Save image file"},
        {"save a WBMP", FALSE, true, 8, 10, "wbmp", "Save image file"},
        {"open supported files", TRUE, true, kFormatByExtension, 1, "bmp", "Open image file"},
        {"open WMF", TRUE, true, 9, 11, "wmf", "Open image file"},
        {"save WMF: no row, the first is preselected", FALSE, true, 9, 1, "bmp", "Save image file"},
        {"unknown format", FALSE, true, 42, 1, "bmp", "Save image file"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        std::string path = "C:\\pics\\face.jpg";
        int format = row.format;
        g_answer = FALSE;
        EXPECT_FALSE(ShowImageFileDialog(path, 0, row.open, row.giveFormat ? &format : nullptr));
        EXPECT_EQ(g_seen.open, row.open);
        EXPECT_EQ(g_seen.title, row.title);
        EXPECT_EQ(g_seen.filterIndex, row.index);
        EXPECT_EQ(g_seen.defaultExtension, row.extension);
        EXPECT_EQ(g_seen.file, "C:\\pics\\face.jpg");
        // One UTF-16 unit takes at most three bytes in UTF-8, so 260 units need up to 780.
        EXPECT_EQ(g_seen.maxFile, 3 * 260u) << "MAX_PATH characters as UTF-8";
        EXPECT_EQ(g_seen.flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT), DWORD(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
        // Recorder stops at the empty string that ends the list, so one more '|' stands for it in
        // the comparison.
        EXPECT_EQ(g_seen.filter + "|", ImageFileFilter(row.open != FALSE));
        EXPECT_EQ(path, "C:\\pics\\face.jpg") << "cancel keeps the path";
        EXPECT_EQ(format, row.format) << "cancel keeps the format";
    }
}

TEST_F(ImageFileDialog, HandsBackThePathAndTheChosenRowsFormat)
{
    const struct {
        BOOL open;
        DWORD chosenIndex;
        int format;
    } rows[] = {
        {TRUE, 1, kFormatByExtension}, {TRUE, 2, 0}, {TRUE, 11, 9}, {FALSE, 4, 2}, {FALSE, 10, 8}, {FALSE, 1, kFormatByExtension},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.chosenIndex);
        std::string path;
        // No row expects 3, so a format left as it was fails the test.
        int format = 3;
        g_choiceIndex = row.chosenIndex;
        EXPECT_TRUE(ShowImageFileDialog(path, OFN_FILEMUSTEXIST, row.open, &format));
        EXPECT_EQ(path, g_choicePath);
        EXPECT_EQ(format, row.format);
        EXPECT_TRUE(g_seen.flags & OFN_FILEMUSTEXIST);
    }
    std::string path;
    EXPECT_TRUE(ShowImageFileDialog(path, 0, FALSE, nullptr, nullptr, "Save As"));
    EXPECT_EQ(g_seen.title, "Save As");
}

// The real common dialog, answered from a helper thread: the typed name gets
// the preselected row's default extension.
DWORD WINAPI AnswerSaveDialog(void*)
{
    // Up to 500 looks 20 ms apart, about 10 seconds; after that, exit code 1 tells the test that
    // no dialog showed.
    for (int i = 0; i < 500; ++i) {
        HWND dialog = testsupport::FindOwnDialog("Save image file");
        if (dialog && IsWindowVisible(dialog)) {
            Sleep(200);
            // The explorer-style dialog's name box is a combo box (cmb13),
            // the old style's an edit (edt1).
            if (!SetDlgItemTextA(dialog, 0x47C, "C:\\answered")) {
                SetDlgItemTextA(dialog, 0x480, "C:\\answered");
            }
            // Posted, not sent, so the helper can return without waiting for the dialog to handle
            // it.
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
            return 0;
        }
        Sleep(20);
    }
    return 1;
}

TEST(ImageFileDialogReal, SaveDialogAddsTheDefaultExtension)
{
    // The dialog asks before overwriting and the helper answers one dialog only, so a file left by
    // an earlier run would leave that question open.
    DeleteFileA("C:\\answered.png");
    // Must run before the dialog opens, because ShowImageFileDialog does not return until the
    // dialog is answered.
    HANDLE helper = CreateThread(nullptr, 0, &AnswerSaveDialog, nullptr, 0, nullptr);
    std::string path = "proposed.png";
    int format = 3;
    const BOOL ok = ShowImageFileDialog(path, 0, FALSE, &format);
    WaitForSingleObject(helper, 15000);
    DWORD code = 1;
    GetExitCodeThread(helper, &code);
    CloseHandle(helper);
    ASSERT_EQ(code, 0u) << "the dialog never showed";
    EXPECT_TRUE(ok);
    EXPECT_STRCASEEQ(path.c_str(), "C:\\answered.png");
    EXPECT_EQ(format, 3);
}

} // namespace
