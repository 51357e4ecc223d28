// Documents and views under Windows, in-process: opening files ImageMagick
// made, saving every format for ImageMagick to read back, the tools driven by
// mouse messages, the status text, the pop-up menu, the view commands, the
// painted points, and the worker thread filling the morph document.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mfc/framework_ids.h"

#include "app/calc_morph_thread_win.h"
#include "app/control_point_list.h"
#include "document_image.h"
#include "image_file_dialog_win.h"
#include "morph/morph_engine.h"
#include "app/morph_frame_image.h"
#include "point_view_paint_win.h"
#include "imagelib/raster_image.h"
#include "testsupport/scratch.h"
#include "app/warpwright_doc_win.h"
#include "app/warpwright_ids.h"
#include "warpwright_test_frame_win.h"
#include "app/warpwright_view_win.h"

namespace {

// Folder set by a build macro, through which these tests trade files with ImageMagick: pictures
// and their raw .rgb pixels are read from it, saved images with .size and .expected.rgb companions
// are written to it. The tests drive real windows through the Project fixture, mostly with sent
// mouse messages, then read the result from the documents' point lists and images and from what
// the test frame and test application recorded.
const std::string kOracleDir = WARPWRIGHT_DOC_ORACLE_DIR;

// A file that can't be opened gives an empty vector, so callers check the size before they compare
// bytes.
std::vector<unsigned char> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete when the function returns.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every pixel its own colour.
void Paint(CRasterImage& image)
{
    const long w = static_cast<long>(image.GetWidth());
    const long h = static_cast<long>(image.GetHeight());
    for (long y = 0; y < h; ++y) {
        for (long x = 0; x < w; ++x) {
            // RGB keeps the low byte of each part, so values wrap: x = 52 gives red 260 - 256 = 4.
            // The factors 5 and 9 are odd, so red still tells apart up to 256 columns and green up
            // to 256 rows; a larger image would repeat colours.
            image.SetPixelColor(x, y, static_cast<COLORREF>(RGB(x * 5, y * 9, (x + y) * 3)));
        }
    }
}

// The image's pixels from the top row, red, green, blue.
std::string RgbOf(const CRasterImage& image)
{
    std::string rgb;
    const long w = static_cast<long>(image.GetWidth());
    const long h = static_cast<long>(image.GetHeight());
    // Row 0 of the image is the bottom one, so the top row is h - 1 and the loop counts down.
    for (long y = h - 1; y >= 0; --y) {
        for (long x = 0; x < w; ++x) {
            const RGBQUAD c = image.GetPixelColor(x, y);
            rgb += static_cast<char>(c.rgbRed);
            rgb += static_cast<char>(c.rgbGreen);
            rgb += static_cast<char>(c.rgbBlue);
        }
    }
    return rgb;
}

// Packs client coordinates as mouse messages carry them, x in the low word and y in the high word.
LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

// Three documents of 200 x 100 pixels with their views side by side; each
// view's client is 320 x 240, so the image starts at (60, 70).
class Project : public testing::Test {
protected:
    void SetUp() override
    {
        // The application object outlives each test, so what an earlier test left in it is cleared
        // first.
        TestApp().boxes.clear();
        TestApp().recent.clear();
        TestApp().pointStyle = 1;
        frame = new CTestFrame;
        // Hidden unless a test looks at the screen: hiding a shown window
        // makes Wine wait for the X server without a window manager.
        ASSERT_TRUE(frame->Create(nullptr, "Warpwright test", WS_OVERLAPPEDWINDOW | (Shown() ? WS_VISIBLE : 0),
                                  CRect(0, 0, 1040, 320)));
        TestApp().m_pMainWnd = frame;
        for (int role = 0; role < 3; ++role) {
            docs[role] = new CWarpwrightDoc;
            docs[role]->SetRole(role);
            docs[role]->SetTitle(DocumentTitleForRole(role));
            docs[role]->NewImage(200, 100);
            Paint(*docs[role]->GetImage());
            // The views start at x = 0, 340 and 680, each 320 wide with a gap of 20. The image is
            // centred in the client: (320 - 200) / 2 = 60 and (240 - 100) / 2 = 70, the offsets
            // behind the click positions in the tests.
            views[role] = frame->AddView(docs[role], CRect(role * 340, 0, role * 340 + 320, 240));
            ASSERT_NE(views[role], nullptr);
        }
        // The history starts once all three documents and views exist, and the queue is then
        // emptied so that messages from window creation don't reach into the test.
        frame->StartHistory();
        PumpPending();
    }
    void TearDown() override
    {
        // The runner is global; left in place it would answer the file dialogs of later tests.
        SetImageFileDialogRunner(nullptr);
        frame->DestroyWindow();
        TestApp().m_pMainWnd = nullptr;
        PumpPending();
    }

    // SetUp asks this after construction is complete, so the override of a derived fixture takes
    // effect.
    virtual bool Shown() const { return false; }

    // SendMessage returns only after the view has handled the message, so direct effects can be
    // checked at once. Anything the handlers post needs PumpPending first.
    void Click(int role, int x, int y)
    {
        views[role]->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
        views[role]->SendMessage(WM_LBUTTONUP, 0, At(x, y));
    }
    // Gives the points in packed form, so that they compare directly with PackControlPoint values.
    std::vector<uint32_t> Points(int role) { return ControlPointsOf(docs[role]->GetPoints()); }

    CTestFrame* frame = nullptr;
    CWarpwrightDoc* docs[3] = {};
    CWarpwrightView* views[3] = {};
};

// ---- opening

TEST_F(Project, OpensTheBmpAndJpegImageMagickMade)
{
    // BMP must match exactly; JPEG is lossy and decoders round differently, so each byte may be
    // off by up to 3.
    const struct {
        const char* name;
        int tolerance;
    } rows[] = {{"made.bmp", 0}, {"made.jpg", 3}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = kOracleDir + "\\" + row.name;
        // Both rows open into the same document, so the second also shows that a new image
        // replaces the one before.
        ASSERT_TRUE(docs[0]->OnOpenDocument(path.c_str()));
        EXPECT_TRUE(TestApp().boxes.empty());
        EXPECT_EQ(std::string(docs[0]->path), path);
        const CRasterImage* image = docs[0]->GetImage();
        ASSERT_EQ(image->GetWidth(), 37u);
        ASSERT_EQ(image->GetHeight(), 23u);
        // Raw pixels without a header, in the order RgbOf builds: 37 * 23 * 3 = 2553 bytes.
        const std::vector<unsigned char> expected = ReadAll(path + ".rgb");
        ASSERT_EQ(expected.size(), 37u * 23u * 3u);
        const std::string ours = RgbOf(*image);
        for (size_t i = 0; i < expected.size(); ++i) {
            // Plain char may be signed, and a byte of 200 would then compare as -56; hence the
            // cast. The assertion ends the test at the first wrong byte instead of reporting
            // thousands.
            ASSERT_NEAR(static_cast<unsigned char>(ours[i]), expected[i], row.tolerance) << "byte " << i;
        }
    }
}

TEST_F(Project, UnknownExtensionsFailSilentlyAndCorruptFilesShowAText)
{
    // The extension and the leading BM are those of a bitmap but the rest is not, so the failure
    // comes from reading the content and not from the choice of format.
    const std::string junk = testsupport::ScratchPath("junk.bmp");
    WriteAll(junk, "BM not a bitmap");
    EXPECT_FALSE(docs[0]->OnOpenDocument(testsupport::ScratchPath("picture.xyz").c_str()));
    EXPECT_FALSE(docs[0]->OnOpenDocument(testsupport::ScratchPath("noextension").c_str()));
    EXPECT_TRUE(TestApp().boxes.empty());
    EXPECT_FALSE(docs[0]->OnOpenDocument(junk.c_str()));
    ASSERT_EQ(TestApp().boxes.size(), 1u);
    EXPECT_FALSE(TestApp().boxes[0].empty());
    EXPECT_NE(docs[0]->GetImage(), nullptr) << "the old image stays";
}

// ---- saving

TEST_F(Project, SavesEveryFormatForImageMagick)
{
    CRasterImage* image = docs[2]->GetImage();
    const char* const extensions[] = {"bmp", "gif", "jpg", "jpeg", "png", "ico", "tif", "tiff", "tga", "pcx"};
    for (const char* extension : extensions) {
        SCOPED_TRACE(extension);
        // The extension is part of the base name too, so jpg and jpeg, or tif and tiff, give
        // separate files with clear names.
        const std::string path = kOracleDir + "\\saved-" + extension + "." + extension;
        ASSERT_TRUE(docs[2]->DoSave(path.c_str(), TRUE));
        EXPECT_TRUE(TestApp().boxes.empty());
        // Every format gets its size checked; exact pixels are written only for the three formats
        // below, as GIF and JPEG, for example, can't be expected to return each 24-bit colour
        // unchanged.
        WriteAll(path + ".size", "200 100");
        const std::string ext = extension;
        if (ext == "bmp" || ext == "png" || ext == "tga") {
            WriteAll(path + ".expected.rgb", RgbOf(*image));
        }
        EXPECT_EQ(std::string(docs[2]->GetTitle()), "Morph Image") << "the title follows the role";
    }
    EXPECT_TRUE(TestApp().recent.empty()) << "image files stay off the recent-file list";

    // WBMP takes one bit per pixel: the 24-bit image is refused with the
    // library's text, and no file is left.
    const std::string wbmp = kOracleDir + "\\refused.wbmp";
    EXPECT_FALSE(docs[2]->DoSave(wbmp.c_str(), TRUE));
    ASSERT_EQ(TestApp().boxes.size(), 1u);
    EXPECT_EQ(TestApp().boxes[0], "Can't save this image as WBMP");
    EXPECT_EQ(GetFileAttributesA(wbmp.c_str()), INVALID_FILE_ATTRIBUTES);
}

// Carries data both ways: a test sets the answer, the runner fills in the other fields. An empty
// answer means that the user cancels.
struct DialogSeen {
    std::string title;
    std::string proposed;
    DWORD index = 0;
    std::string answer;
};
// Global because the runner is a plain function pointer and has no other way to reach the test.
DialogSeen g_dialog;

BOOL AnswerDialog(OPENFILENAMEA* ofn, BOOL)
{
    g_dialog.title = ofn->lpstrTitle ? ofn->lpstrTitle : "";
    // The buffer holds the proposed name on entry and the chosen one on return, so the proposal is
    // copied before the answer overwrites it.
    g_dialog.proposed = ofn->lpstrFile;
    g_dialog.index = ofn->nFilterIndex;
    if (g_dialog.answer.empty()) {
        return FALSE;
    }
    strcpy(ofn->lpstrFile, g_dialog.answer.c_str());
    return TRUE;
}

TEST_F(Project, SaveAsUsesTheImageFileDialog)
{
    SetImageFileDialogRunner(&AnswerDialog);
    // Clears the answer as well, so the next two saves are cancelled and only the proposals are
    // looked at.
    g_dialog = DialogSeen();
    // Cancelled: nothing saved.
    EXPECT_FALSE(docs[0]->DoSave(nullptr, TRUE));
    EXPECT_EQ(g_dialog.proposed, "Source Image.bmp");
    // The filter index of the Windows file dialog counts from 1, so this is the second row.
    EXPECT_EQ(g_dialog.index, 2u) << "the BMP row of the save filter";

    // A title containing # is not used for the file name at all: the proposal is a fixed name, not
    // one cut down to "face".
    docs[0]->SetTitle("face#2");
    EXPECT_FALSE(docs[0]->DoSave(nullptr, TRUE));
    EXPECT_EQ(g_dialog.proposed, "UntitledImage.bmp");

    g_dialog.answer = testsupport::ScratchPath("chosen.png");
    ASSERT_TRUE(docs[0]->DoSave(nullptr, TRUE));
    EXPECT_NE(GetFileAttributesA(g_dialog.answer.c_str()), INVALID_FILE_ATTRIBUTES);
    // The successful save also replaces the title "face#2" by the one for the role.
    EXPECT_EQ(std::string(docs[0]->GetTitle()), "Source Image");
    EXPECT_STRCASEEQ(static_cast<const char*>(docs[0]->GetPathName()), g_dialog.answer.c_str());
    EXPECT_TRUE(TestApp().recent.empty());

    // The save command now writes to that path without asking.
    g_dialog = DialogSeen();
    // With the file gone, finding it again after the command proves that it was written anew.
    DeleteFileA(testsupport::ScratchPath("chosen.png").c_str());
    views[0]->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    // The runner stores the proposed name whenever it is called, so an empty one shows that no
    // dialog was opened.
    EXPECT_TRUE(g_dialog.proposed.empty());
    EXPECT_NE(GetFileAttributesA(testsupport::ScratchPath("chosen.png").c_str()), INVALID_FILE_ATTRIBUTES);

    // A new file whose save fails is not left behind.
    g_dialog.answer = testsupport::ScratchPath("chosen.wbmp");
    EXPECT_FALSE(docs[0]->DoSave(nullptr, TRUE));
    EXPECT_EQ(GetFileAttributesA(g_dialog.answer.c_str()), INVALID_FILE_ATTRIBUTES);
}

// Records what an update handler asks for.
class RecordingCmdUI : public CCmdUI {
public:
    // The overrides only note the value and don't call the base class, so no menu or button has to
    // exist behind the command.
    void Enable(BOOL on) noexcept override { enabled = on; }
    void SetCheck(int check) noexcept override { checked = check; }
    // -1 means that the handler never called the setter, which keeps a missing handler apart from
    // one that answered FALSE or 0.
    BOOL enabled = -1;
    int checked = -1;
};

TEST_F(Project, SaveCommandsNeedAnImage)
{
    for (UINT id : {static_cast<UINT>(ID_FILE_SAVE), static_cast<UINT>(ID_FILE_SAVE_AS)}) {
        RecordingCmdUI ui;
        ui.m_nID = id;
        // The update request enters at the view, as a menu's would, and the answer depends on that
        // view's document: the first has its image, the second has just lost it.
        views[0]->OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &ui, nullptr);
        EXPECT_EQ(ui.enabled, TRUE);
        docs[1]->SetImage(nullptr);
        RecordingCmdUI none;
        none.m_nID = id;
        views[1]->OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &none, nullptr);
        EXPECT_EQ(none.enabled, FALSE);
    }
}

// ---- the tools

TEST_F(Project, AddPointTakesTurnsAndRecordsThePair)
{
    frame->tool = kToolAddPoint;
    // The target's turn has not come.
    Click(kRoleTarget, 70, 80);
    EXPECT_TRUE(Points(kRoleTarget).empty());

    // Image pixel (10, 10) of the source view, then the same place jumps to
    // the target view.
    Click(kRoleSource, 70, 80);
    EXPECT_EQ(Points(kRoleSource), (std::vector<uint32_t>{PackControlPoint(10, 10)}));
    EXPECT_EQ(frame->turn, kTurnTarget);
    // The new point is selected by its index in the list, which is also the index of the pair.
    EXPECT_EQ(views[kRoleSource]->GetSelected(), 0);
    POINT cursor;
    GetCursorPos(&cursor);
    POINT expected = {70, 80};
    // GetCursorPos reports screen coordinates, so the expected client position is converted. Both
    // views have the same size and zoom, so (70, 80) is image pixel (10, 10) in either of them.
    ClientToScreen(views[kRoleTarget]->m_hWnd, &expected);
    EXPECT_EQ(cursor.x, expected.x);
    EXPECT_EQ(cursor.y, expected.y);
    // Half a pair is no undo step; the step is recorded when the target point completes it.
    EXPECT_FALSE(frame->history->CanUndo());

    Click(kRoleTarget, 100, 90);
    // Empties the queue before the counts are read, so that requests posted to the frame are
    // included.
    PumpPending();
    EXPECT_EQ(Points(kRoleTarget), (std::vector<uint32_t>{PackControlPoint(40, 20)}));
    EXPECT_EQ(frame->turn, kTurnSource);
    EXPECT_EQ(frame->renders, 1);
    EXPECT_EQ(frame->selections, (std::vector<int>{0}));
    EXPECT_TRUE(frame->history->CanUndo());

    // The morph view takes no points; the image's top-left pixel is (0, 0),
    // a click just left of it nothing.
    Click(kRoleMorph, 70, 80);
    EXPECT_TRUE(Points(kRoleMorph).empty());
    Click(kRoleSource, 59, 70);
    // x = 59 would be image column 59 - 60 = -1, which is outside, so the list keeps its one
    // point. The turn is back at the source by now, so it is the position that refuses the click.
    EXPECT_EQ(Points(kRoleSource).size(), 1u);
    Click(kRoleSource, 60, 70);
    EXPECT_EQ(Points(kRoleSource).back(), 0u);
}

TEST_F(Project, AddTwoPointsMoveAndDelete)
{
    // With this tool one click puts the same pixel into both lists, so no turns are taken: client
    // (160, 150) becomes (100, 80) in source and target.
    frame->tool = kToolAddTwoPoints;
    Click(kRoleSource, 70, 80);
    Click(kRoleSource, 160, 150);
    EXPECT_EQ(Points(kRoleSource), (std::vector<uint32_t>{PackControlPoint(10, 10), PackControlPoint(100, 80)}));
    EXPECT_EQ(Points(kRoleTarget), Points(kRoleSource));

    // Drag the target's second point: only the target list is recorded, and
    // the drag's end requests a render.
    frame->tool = kToolMovePoint;
    // Adding the pairs may have requested renders already, so only the increase caused by the drag
    // is checked.
    const int rendersBefore = frame->renders;
    // The press is at pixel (102, 81), a little beside the point at (100, 80), and still picks it
    // up.
    views[kRoleTarget]->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(162, 151));
    EXPECT_EQ(views[kRoleTarget]->dragging, 1);
    EXPECT_EQ(frame->selections.back(), 1);
    views[kRoleTarget]->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(180, 160));
    views[kRoleTarget]->SendMessage(WM_LBUTTONUP, 0, At(180, 160));
    PumpPending();
    EXPECT_EQ(views[kRoleTarget]->dragging, 0);
    // The point goes to the cursor itself: client (180, 160) is pixel (120, 90). Keeping the
    // offset of the press would have given (118, 89).
    EXPECT_EQ(Points(kRoleTarget)[1], PackControlPoint(120, 90));
    EXPECT_EQ(Points(kRoleSource)[1], PackControlPoint(100, 80));
    const PointSnapshot& snapshot = frame->history->Current();
    EXPECT_EQ(static_cast<uint32_t>(snapshot.target[1]), PackControlPoint(120, 90));
    EXPECT_EQ(static_cast<uint32_t>(snapshot.source[1]), PackControlPoint(100, 80));
    EXPECT_EQ(frame->renders, rendersBefore + 1);

    // Undo steps: two pairs and a drag.
    frame->history->Undo();
    EXPECT_EQ(static_cast<uint32_t>(frame->history->Current().target[1]), PackControlPoint(100, 80));
    // Brings the history back to the state after the drag, so that the deletion follows from there
    // and not from the undone state.
    frame->history->Redo();

    frame->tool = kToolDeletePoint;
    // Pixel (11, 10) is one beside the first point. Its partner in the target list goes too, so
    // equal indexes still mean the same pair.
    Click(kRoleSource, 71, 80);
    EXPECT_EQ(Points(kRoleSource), (std::vector<uint32_t>{PackControlPoint(100, 80)}));
    EXPECT_EQ(Points(kRoleTarget), (std::vector<uint32_t>{PackControlPoint(120, 90)}));
}

TEST_F(Project, DeleteNeverTouchesAMissingTargetPoint)
{
    frame->tool = kToolAddPoint;
    Click(kRoleSource, 70, 80);  // waits for its partner
    frame->tool = kToolDeletePoint;
    // Index 0 exists only in the source list here. The deletion is refused as a whole, so the
    // waiting point stays and can still get its partner.
    Click(kRoleSource, 70, 80);
    EXPECT_EQ(Points(kRoleSource).size(), 1u);
    EXPECT_TRUE(Points(kRoleTarget).empty());
}

TEST_F(Project, ZoomToolsAndCenterView)
{
    frame->tool = kToolZoomIn;
    Click(kRoleMorph, 160, 120);
    // Each click multiplies or divides the zoom by 1.3. One step in and two steps out leave 1.3 /
    // 1.3 / 1.3, about 0.769.
    EXPECT_NEAR(views[kRoleMorph]->GetZoom(), 1.3f, 1e-6);
    frame->tool = kToolZoomOut;
    Click(kRoleMorph, 160, 120);
    Click(kRoleMorph, 160, 120);
    EXPECT_NEAR(views[kRoleMorph]->GetZoom(), 1 / 1.3f, 1e-5);
    // 200 x 100 fits the 320 x 240 client at 1.0.
    views[kRoleMorph]->SendMessage(WM_COMMAND, ID_VIEW_CENTER, 0);
    // The client would hold the image at up to 320 / 200 = 1.6, but an image that already fits is
    // not enlarged.
    EXPECT_EQ(views[kRoleMorph]->GetZoom(), 1.0f);
    // A minimised view has no client: its zoom stays.
    views[kRoleMorph]->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER);
    // Fitting 200 pixels into a width of 0 would give a zoom of 0, so the command must leave the
    // old value alone.
    views[kRoleMorph]->SendMessage(WM_COMMAND, ID_VIEW_CENTER, 0);
    EXPECT_EQ(views[kRoleMorph]->GetZoom(), 1.0f);
}

TEST_F(Project, StatusTextAndMagnifier)
{
    views[kRoleSource]->SendMessage(WM_MOUSEMOVE, 0, At(72, 75));
    // Image pixel (12, 5); its colour was painted at row 100 - 1 - 5.
    const RGBQUAD c = docs[kRoleSource]->GetImage()->GetPixelColor(12, 94);
    char expected[80];
    // By the formula in Paint, pixel (12, 94) has red 12 * 5 = 60, green 94 * 9 = 846, wrapped to
    // 78, and blue 106 * 3 = 318, wrapped to 62.
    std::snprintf(expected, sizeof expected, "X = 12 Y = 5  RGB = (%d, %d, %d)", c.rgbRed, c.rgbGreen, c.rgbBlue);
    EXPECT_EQ(frame->status, expected);
    EXPECT_EQ(frame->magnifierX, 12);
    // The magnifier gets the row counted from the bottom, 94, as GetPixelColor takes it, while the
    // status text shows 5, counted from the top.
    EXPECT_EQ(frame->magnifierY, 94);
    EXPECT_EQ(frame->currentView, views[kRoleSource]);

    views[kRoleTarget]->SendMessage(WM_MOUSEMOVE, 0, At(5, 5));
    // Off the image the text is a single blank, not an empty string; the view under the mouse
    // still becomes the current one.
    EXPECT_EQ(frame->status, " ");
    EXPECT_EQ(frame->currentView, views[kRoleTarget]);
}

TEST_F(Project, ViewCommandsToggleWithCheckMarks)
{
    const struct {
        UINT id;
        // A pointer to the data member lets one loop check both flags of the view.
        int CWarpwrightView::*flag;
        int initial;
    } rows[] = {{ID_VIEW_CONTROL_POINT, &CWarpwrightView::showPoints, 1},
                {ID_VIEW_POINT_FLAG, &CWarpwrightView::showNumbers, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        CWarpwrightView* view = views[kRoleSource];
        // The first step checks the initial state and sends the command, the second checks the
        // flipped state. For the points this is 1 then 0, for the numbers 0 then 1.
        for (int step = 0; step < 2; ++step) {
            const int state = step == 0 ? row.initial : !row.initial;
            EXPECT_EQ(view->*row.flag, state);
            RecordingCmdUI ui;
            ui.m_nID = row.id;
            view->OnCmdMsg(row.id, static_cast<int>(CN_UPDATE_COMMAND_UI), &ui, nullptr);
            // The check mark is read before the command is sent, so it must match the flag as it
            // stands in this step.
            EXPECT_EQ(ui.checked, state);
            view->SendMessage(WM_COMMAND, row.id, 0);
        }
    }
}

// ---- the pop-up menu

TEST(EditPointMenu, TextsKeepTheirBlanks)
{
    // The menu is looked up in the running test program, so its resource has to be linked into
    // that program.
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_EDIT_POINT_MENU));
    ASSERT_NE(menu, nullptr);
    char text[64];
    // An entry that opens a submenu is fetched by position, as it has no command id of its own.
    GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "Edit Point");
    HMENU popup = GetSubMenu(menu, 0);
    const struct {
        UINT id;
        const char* text;
    } rows[] = {{ID_TOOL_ADD_POINT, "&Add      Point"},
                {ID_TOOL_ADD_TWO_POINTS, "Add  &Two Points"},
                {ID_TOOL_MOVE_POINT, "&Move     Point"},
                {ID_TOOL_DELETE_POINT, "&Delete   Point"}};
    ASSERT_EQ(GetMenuItemCount(popup), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(GetMenuItemID(popup, i), rows[i].id);
        GetMenuStringA(popup, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, rows[i].text);
    }
    // This destroys the submenu as well, so popup needs no call of its own.
    DestroyMenu(menu);
}

// (-1, -1) means that no menu has been seen yet.
POINT g_menuAt = {-1, -1};

// Runs on a timer while the menu is open and does nothing until the menu window is visible. It
// then notes the position, stops the timer and closes the menu; the position must be read first,
// while the window still exists.
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    // #32768 is the window class Windows uses for menus.
    HWND menu = FindWindowA("#32768", nullptr);
    if (menu && IsWindowVisible(menu)) {
        RECT r;
        GetWindowRect(menu, &r);
        g_menuAt = {r.left, r.top};
        KillTimer(nullptr, id);
        EndMenu();
    }
}

TEST_F(Project, PopupMenuOpensAtTheCursorOnTheScreen)
{
    POINT click = {150, 120};
    POINT screen = click;
    ClientToScreen(views[kRoleSource]->m_hWnd, &screen);
    // Cursor and click message are given the same point, one in screen and the other in client
    // coordinates.
    SetCursorPos(screen.x, screen.y);
    g_menuAt = {-1, -1};
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, &CloseMenu);
    // An open menu runs its own message loop, so this call returns only once the menu is closed.
    // The timer messages are delivered in that loop, which lets CloseMenu end it.
    views[kRoleSource]->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, At(click.x, click.y));
    // Needed when no menu appeared and the callback never stopped the timer; otherwise the timer
    // is already gone and the call has no effect.
    KillTimer(nullptr, timer);
    EXPECT_EQ(g_menuAt.x, screen.x);
    EXPECT_EQ(g_menuAt.y, screen.y);
}

// ---- painting

class ShownProject : public Project {
protected:
    // GetPixel reads from the window's own surface, which has nothing to read while the window is
    // hidden.
    bool Shown() const override { return true; }
};

TEST_F(ShownProject, PaintedPointsOnTheWindow)
{
    frame->tool = kToolAddTwoPoints;
    Click(kRoleSource, 70, 80);    // point 0 at client (70, 80)
    Click(kRoleSource, 170, 130);  // point 1 at client (170, 130)
    // Selecting the second point leaves one marker of each kind to compare.
    views[kRoleSource]->SetSelected(1);
    TestApp().pointStyle = kPointSquare;
    // Paints before it returns, so the pixels below show the new style and selection.
    views[kRoleSource]->RedrawWindow();
    HDC dc = GetDC(views[kRoleSource]->m_hWnd);
    // Two pixels up and left of a point lies the edge of its square: this colour for an unselected
    // point, green for the selected one. The centre is white, which the image is not at that
    // pixel.
    EXPECT_EQ(GetPixel(dc, 68, 78), RGB(88, 0, 255));
    EXPECT_EQ(GetPixel(dc, 70, 80), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 168, 128), RGB(0, 255, 0));

    // A picture of the view for the record.
    HDC memory = CreateCompatibleDC(dc);
    // Made from the window's DC: a new memory DC holds a monochrome bitmap, and one compatible
    // with that would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 320, 240);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, 320, 240, dc, 0, 0, SRCCOPY);
    // The bitmap must be out of the DC before its bits are read and before it is deleted.
    SelectObject(memory, old);
    CRasterImage shot;
    shot.CreateFromHBITMAP(bitmap);
    EXPECT_TRUE(shot.Save((kOracleDir + "\\view-shot.png").c_str(), RASTER_FORMAT_PNG));
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(views[kRoleSource]->m_hWnd, dc);
}

// ---- the worker and the morph document

class MorphFrame : public Project {
protected:
    // The main frame's hand-over: the morph document takes the crop of the
    // engine's buffer, the view is invalidated, and the last pass completes
    // the frame.
    static LRESULT CALLBACK HandOverProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The range test relies on the coarse, medium and fine messages having rising numbers
        // without foreign messages between them.
        if (message >= kHandOverCoarse && message <= kHandOverFine && s_self) {
            s_self->taken.push_back(message);
            s_self->docs[kRoleMorph]->SetImage(MakeMorphFrameImage(s_self->engine->MorphBuffer(), s_self->canvas));
            s_self->views[kRoleMorph]->Invalidate(TRUE);
            // Only the last pass ends the wait in the test; the earlier ones just update the
            // picture.
            if (message == kHandOverFine) {
                s_self->renderComplete = 1;
            }
            return 1;
        }
        // Needs s_self for every other message too, so it is set before this procedure is
        // installed and cleared only after the old one is back.
        return CallWindowProcA(s_self->oldProc, hwnd, message, wParam, lParam);
    }

    // Windows calls the procedure without an object, so the running test is reached through this
    // pointer.
    static MorphFrame* s_self;
    std::vector<UINT> taken;
    // The worker gets only a plain pointer to it, so the engine has to live until the worker has
    // stopped.
    std::unique_ptr<CMorphEngine> engine;
    MorphCanvas canvas;
    int renderComplete = 0;
    WNDPROC oldProc = nullptr;
};
MorphFrame* MorphFrame::s_self = nullptr;

TEST_F(MorphFrame, HandOversFillTheMorphDocumentWithTheEngineCrop)
{
    s_self = this;
    oldProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(frame->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HandOverProc)));

    // Copies an image into the engine's layout: top row first, four bytes a pixel, with the colour
    // offsets named by the kMorph constants. The fourth byte stays 0 from the resize.
    auto record = [](const CRasterImage& image) {
        MorphImageBuffer buffer;
        buffer.width = static_cast<int>(image.GetWidth());
        buffer.height = static_cast<int>(image.GetHeight());
        buffer.pixels.resize(static_cast<size_t>(buffer.width) * buffer.height * 4);
        for (int y = 0; y < buffer.height; ++y) {
            for (int x = 0; x < buffer.width; ++x) {
                const RGBQUAD c = image.GetPixelColor(x, buffer.height - 1 - y);
                BYTE* p = &buffer.pixels[(static_cast<size_t>(y) * buffer.width + x) * 4];
                p[kMorphRed] = c.rgbRed;
                p[kMorphGreen] = c.rgbGreen;
                p[kMorphBlue] = c.rgbBlue;
            }
        }
        return buffer;
    };
    const MorphImageBuffer source = record(*docs[kRoleSource]->GetImage());
    MorphImageBuffer target = record(*docs[kRoleTarget]->GetImage());
    for (size_t i = 0; i < target.pixels.size(); ++i) {
        // Inverting makes the target differ from the source, as both documents were painted alike:
        // a red of 60 becomes 195.
        target.pixels[i] = static_cast<BYTE>(255 - target.pixels[i]);
    }
    auto pairs = std::make_unique<ControlPointPairs>();
    pairs->count = 2;
    pairs->source[0] = {20, 20};
    pairs->target[0] = {30, 25};
    pairs->source[1] = {150, 70};
    pairs->target[1] = {140, 60};
    auto settings = std::make_unique<MorphSettingsBlock>();
    settings->mode = kMorphModeTransparence;
    for (int i = 0; i < kMorphPositions; ++i) {
        // Straight tables: entry i holds i, so none of the three bends the course of the morph.
        settings->distortion[i] = settings->transparence[i] = settings->blend[i] = static_cast<float>(i);
    }
    engine = std::make_unique<CMorphEngine>(200, 100);
    engine->SetSettings(*settings);
    engine->Prepare(&source, &target, *pairs, 100, 49, kRenderMorphMerge);
    // Preparation and warp fitting are done on this thread, before the worker is given the engine.
    engine->FitWarps();
    canvas.left = 5;
    canvas.right = 1000;  // more than the width: one column stays
    canvas.top = 3;
    // The crop keeps 100 - 3 - 4 = 93 rows. In width 200 - 5 - 1000 is negative, so the single
    // column at x = 5 remains.
    canvas.bottom = 4;

    auto* worker = new CCalcMorphThread(frame->m_hWnd);
    ASSERT_TRUE(worker->Begin());
    worker->Cancel();  // idle: nothing to do
    // A timeout of 0 only looks at the event. A cancel while idle must not leave it set, or the
    // render started next could take it for its own.
    EXPECT_NE(WaitForSingleObject(worker->CancelEvent(), 0), WAIT_OBJECT_0);
    worker->SetEngine(engine.get());
    worker->Start();
    const DWORD begin = GetTickCount();
    // The hand-overs arrive as messages to a window of this thread, so it has to keep pumping
    // while it waits. The limit is 10 seconds, and the unsigned subtraction stays right when the
    // tick count wraps.
    while (!renderComplete && GetTickCount() - begin < 10000) {
        PumpPending();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    // Each pass is handed over exactly once, from coarse to fine.
    EXPECT_EQ(taken, (std::vector<UINT>{kHandOverCoarse, kHandOverMedium, kHandOverFine}));
    ASSERT_EQ(renderComplete, 1);
    // Fetched only now, because every hand-over gave the document a new image.
    const CRasterImage* image = docs[kRoleMorph]->GetImage();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->GetWidth(), 1u);
    ASSERT_EQ(image->GetHeight(), 93u);
    const MorphImageBuffer& buffer = engine->MorphBuffer();
    for (int y = 0; y < 93; ++y) {
        // Row y of the crop is row y + 3 of the buffer, at column 5 with 200 pixels a row. The
        // image counts from the bottom: y = 0 compares buffer row 3 with image row 92.
        const BYTE* p = &buffer.pixels[(static_cast<size_t>(y + 3) * 200 + 5) * 4];
        const RGBQUAD c = image->GetPixelColor(0, 92 - y);
        ASSERT_EQ(c.rgbRed, p[kMorphRed]) << y;
        ASSERT_EQ(c.rgbGreen, p[kMorphGreen]) << y;
        ASSERT_EQ(c.rgbBlue, p[kMorphBlue]) << y;
    }
    // The worker is stopped before it is deleted and before the frame gets its old procedure back,
    // so no hand-over can arrive at a procedure that doesn't know it.
    EXPECT_TRUE(worker->Stop());
    delete worker;
    SetWindowLongPtrA(frame->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(oldProc));
    s_self = nullptr;
}

} // namespace
