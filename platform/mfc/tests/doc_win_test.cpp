// Documents of one template: titles, the menu of the active child, opening a
// path that is open already, failed opens, and failed saves.
#include "doc_classes_win.h"

#include <testsupport/paths.h>
#include <testsupport/scratch.h>
#include <utf8names/utf8_names.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Reads the title as UTF-16, so characters outside the code page survive. Titles longer than 255
// characters are cut.
std::wstring WideText(HWND hWnd)
{
    wchar_t text[256] = L"";
    ::GetWindowTextW(hWnd, text, 256);
    return text;
}

// Reads the title through the ANSI call, which is enough for the plain ASCII titles compared here.
std::string WindowText(HWND hWnd)
{
    char text[256] = "";
    ::GetWindowTextA(hWnd, text, (int)sizeof text);
    return text;
}

TEST(Documents, TwoDocumentsTitlesAndMenuSwitching)
{
    MdiFixture fx;
    ASSERT_NE(fx.frame, nullptr);
    HMENU hDefault = fx.frame->m_hMenuDefault;
    ASSERT_NE(hDefault, nullptr);
    EXPECT_EQ(::GetMenu(fx.frame->m_hWnd), hDefault);

    TestApp().OnFileNew();
    TestApp().OnFileNew();
    PumpPending();
    ASSERT_EQ(fx.ChildCount(), 2);
    // The document created last has the active child, so this one belongs to Doc2.
    CMDIChildWnd* second = fx.frame->MDIGetActive();
    ASSERT_NE(second, nullptr);
    CDocument* doc2 = second->GetActiveDocument();
    ASSERT_NE(doc2, nullptr);

    // Untitled documents are named from the template's document name.
    struct Row {
        const char* label;
        CMDIChildWnd* activate;
        const char* docTitle;
        const char* frameTitle;
    };
    CMDIChildWnd* first = nullptr;
    // MDIGetActive gives only one of the two children, so the other is found by walking the MDI
    // client's windows. A handle without a permanent CWnd gives null, which the downcast passes
    // on.
    for (HWND h = ::GetWindow(fx.frame->m_hWndMDIClient, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        CMDIChildWnd* child = DYNAMIC_DOWNCAST(CMDIChildWnd, CWnd::FromHandlePermanent(h));
        if (child != nullptr && child != second)
            first = child;
    }
    ASSERT_NE(first, nullptr);
    // The second child is active already, so the first row checks the state as it stands and the
    // second row checks a real switch.
    const Row rows[] = {
        { "second active", second, "Doc2", "Doc2 - MFC Test" },
        { "first active", first, "Doc1", "Doc1 - MFC Test" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        row.activate->MDIActivate();
        PumpPending();
        EXPECT_EQ(std::string(row.activate->GetActiveDocument()->GetTitle()), row.docTitle);
        EXPECT_EQ(WindowText(row.activate->m_hWnd), row.docTitle);
        EXPECT_EQ(WindowText(fx.frame->m_hWnd), row.frameTitle);
        // Both children come from one template, so switching between them keeps the same menu
        // handle on the frame.
        EXPECT_EQ(::GetMenu(fx.frame->m_hWnd), fx.docTemplate->m_hMenuShared);
    }

    // The last child gone: the frame's own menu and title come back.
    TestApp().CloseAllDocuments(FALSE);
    PumpPending();
    EXPECT_EQ(fx.ChildCount(), 0);
    EXPECT_EQ(::GetMenu(fx.frame->m_hWnd), hDefault);
    EXPECT_EQ(WindowText(fx.frame->m_hWnd), "MFC Test");
    EXPECT_TRUE(::IsMenu(fx.docTemplate->m_hMenuShared));   // the shared menu survives
}

TEST(Documents, OpeningAnOpenPathReturnsTheOpenDocument)
{
    testsupport::TempFolder folder("open-twice");
    std::string path = (folder / "picture.tst").string();
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is opened as a document.
    std::ofstream(path) << "x";
    MdiFixture fx;
    ASSERT_NE(fx.frame, nullptr);

    // Reset first, since an earlier test may have left TRUE here.
    g_initialUpdateSawOpened = -1;
    CDocument* doc = TestApp().OpenDocumentFile(path.c_str());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(g_initialUpdateSawOpened, TRUE);   // the file was read before the views' first update
    PumpPending();
    EXPECT_EQ(std::string(doc->GetTitle()), "picture.tst");
    std::string upper = path;
    // The folders are upper-cased along with the name. The cast matters because toupper is
    // undefined for negative char values.
    for (char& c : upper)
        c = (char)toupper((unsigned char)c);
    // Joining paths does not normalize them, so the "." stays in the string and the text differs
    // from path while naming the same file.
    std::string dotted = (folder.Path() / "." / "picture.tst").string();

    struct Row {
        const char* label;
        std::string path;
    };
    const Row rows[] = {
        { "same path", path },
        { "other case", upper },
        { "path with a dot folder", dotted },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // The same pointer must come back, and the child count below shows that no second frame
        // was made for it.
        EXPECT_EQ(TestApp().OpenDocumentFile(row.path.c_str()), doc);
        EXPECT_EQ(fx.ChildCount(), 1);
    }
}

TEST(Documents, NameOutsideTheCodePageTitlesTheWindowsWhole)
{
    // "Été 图.tst", in a folder named "图片 été", as UTF-8 and as UTF-16.
    const std::string folderName = "\xe5\x9b\xbe\xe7\x89\x87 \xc3\xa9t\xc3\xa9";
    const std::string name = "\xc3\x89t\xc3\xa9 \xe5\x9b\xbe.tst";
    const std::wstring wideName = L"\u00c9t\u00e9 \u56fe.tst";
    testsupport::TempFolder folder("titles");
    const std::string path = WideToUtf8(folder.Path().wstring()) + "\\" + folderName + "\\" + name;
    // The narrow path constructor would read these bytes in the code page on Windows, so the UTF-8
    // name is converted explicitly. OpenDocumentFile gets the UTF-8 string itself.
    std::filesystem::create_directory(testsupport::Utf8Path(WideToUtf8(folder.Path().wstring()) + "\\" + folderName));
    std::ofstream(testsupport::Utf8Path(path)) << "x";
    MdiFixture fx;
    ASSERT_NE(fx.frame, nullptr);
    CDocument* doc = TestApp().OpenDocumentFile(path.c_str());
    ASSERT_NE(doc, nullptr);
    PumpPending();
    EXPECT_EQ(std::string(doc->GetTitle()), name);
    CMDIChildWnd* child = fx.frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    // The wide call is needed here: the ANSI one could replace the characters that the code page
    // lacks, and the comparison would say nothing about the real title.
    EXPECT_EQ(WideText(child->m_hWnd), wideName);
    EXPECT_EQ(WideText(fx.frame->m_hWnd), wideName + L" - MFC Test");
    TestApp().CloseAllDocuments(FALSE);
    PumpPending();
}

TEST(Documents, FailedOpenDestroysTheFrameAndTheDocument)
{
    MdiFixture fx;
    ASSERT_NE(fx.frame, nullptr);
    // A document that stays open gives the counts below a base of 1, so they show that the failed
    // open removed its own frame and document and nothing else.
    ASSERT_NE(TestApp().OpenDocumentFile("kept.tst"), nullptr);
    PumpPending();
    // The view of kept.tst has just set this, so it is reset between the two opens.
    g_initialUpdateSawOpened = -1;
    EXPECT_EQ(TestApp().OpenDocumentFile("will-fail.tst"), nullptr);
    EXPECT_EQ(g_initialUpdateSawOpened, -1);   // a document that failed never showed
    PumpPending();
    EXPECT_EQ(fx.ChildCount(), 1);
    EXPECT_EQ(TestApp().GetOpenDocumentCount(), 1);
}

TEST(Documents, FailedSaveRemovesOnlyTheFileItCreated)
{
    testsupport::TempFolder folder("do-save");
    MdiFixture fx;
    ASSERT_NE(fx.frame, nullptr);

    struct Row {
        const char* label;
        bool viaDialog;
        bool existedBefore;
        bool succeeds;
        bool existsAfter;
        const char* contentAfter;
    };
    // A failed save deletes the file only if the save created it. In the second row the file was
    // there before, so it stays, but its text has already been overwritten: "user's data" becomes
    // "partial".
    const Row rows[] = {
        { "dialog, new file, fails", true, false, false, false, "" },
        { "dialog, existing file, fails", true, true, false, true, "partial" },
        { "path given, new file, fails", false, false, false, false, "" },
        { "dialog, new file, succeeds", true, false, true, true, "partial" },
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        TestApp().OnFileNew();
        CTestDoc* doc = DYNAMIC_DOWNCAST(CTestDoc, fx.frame->MDIGetActive()->GetActiveDocument());
        ASSERT_NE(doc, nullptr);
        // Each row gets its own name, out0.tst to out3.tst, so a file left by one row cannot count
        // as existing before another.
        std::string path = (folder / ("out" + std::to_string(n++) + ".tst")).string();
        if (row.existedBefore)
            std::ofstream(path) << "user's data";
        doc->saveSucceeds = row.succeeds;
        // A null name makes DoSave ask for one, and promptAnswer is the reply. With a path given,
        // the reply is left empty, so a prompt could not supply the name by accident.
        TestApp().promptAnswer = row.viaDialog ? path : "";
        BOOL ok = doc->DoSave(row.viaDialog ? nullptr : path.c_str());
        EXPECT_EQ(ok != FALSE, row.succeeds);
        EXPECT_EQ(std::filesystem::exists(path), row.existsAfter);
        if (row.existsAfter) {
            std::ifstream in(path);
            std::string content;
            std::getline(in, content);
            EXPECT_EQ(content, row.contentAfter);
        }
        if (row.succeeds) {
            // n has moved on since the path was built, so n - 1 is this row's number: in the last
            // row n is 4 and the title is out3.tst.
            EXPECT_EQ(std::string(doc->GetTitle()), "out" + std::to_string(n - 1) + ".tst");
        }
    }
    // The application object outlives the test, so a leftover answer would reach the next save
    // dialog.
    TestApp().promptAnswer.clear();
}

TEST(Documents, DialogSaveProposesTheTitleWithTheTemplatesExtension)
{
    MdiFixture fx;
    ASSERT_NE(fx.frame, nullptr);
    TestApp().OnFileNew();
    CTestDoc* doc = DYNAMIC_DOWNCAST(CTestDoc, fx.frame->MDIGetActive()->GetActiveDocument());
    ASSERT_NE(doc, nullptr);

    struct Row {
        const char* title;
        const char* proposed;
    };
    // The title is cut and then the extension is added: "a#b" stops at the '#', leaving "a", and
    // becomes "a.tst".
    const Row rows[] = {
        { "Doc1", "Doc1.tst" },
        { "Two words", "Two.tst" },    // cut before the first character a name cannot take
        { "a#b", "a.tst" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        doc->SetTitle(row.title);
        // An empty answer makes DoSave return FALSE, yet the proposal has been recorded by then
        // and can be compared.
        TestApp().promptAnswer.clear();   // the dialog is cancelled
        EXPECT_FALSE(doc->DoSave(nullptr));
        EXPECT_EQ(TestApp().lastProposal, row.proposed);
    }
}

} // namespace

namespace {

TEST(Documents, RecentFileCommandsOpenTheirEntry)
{
    MdiFixture fx;
    ASSERT_NE(fx.frame, nullptr);
    CTestApp& app = TestApp();
    // The list belongs to the application and lasts across tests, so it is loaded only if it is
    // not there yet.
    if (app.m_pRecentFileList == nullptr)
        app.LoadStdProfileSettings(4);
    ASSERT_NE(app.m_pRecentFileList, nullptr);
    CRecentFileList& list = *app.m_pRecentFileList;
    // Entries from earlier use are blanked, so that the positions used below depend only on the
    // two names added next.
    for (int i = 0; i < list.GetSize(); ++i)
        list[i].Empty();
    // Each added name goes to the front, so the one that fails is added first and ends up at index
    // 1.
    app.AddToRecentFileList("will-fail-recent.tst");
    app.AddToRecentFileList("recent-one.tst");   // now the first entry

    // The second entry does not open: it leaves the list.
    fx.frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_MRU_FILE1 + 1, 0), 0);
    EXPECT_EQ(app.GetOpenDocumentCount(), 0);
    EXPECT_TRUE(list[1].IsEmpty());

    // Removing the second entry left the first in place, so the first command still means
    // recent-one.tst. SendMessage returns after the command is handled, so the count can be
    // checked without pumping.
    fx.frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_MRU_FILE1, 0), 0);
    ASSERT_EQ(app.GetOpenDocumentCount(), 1);
    CMDIChildWnd* child = fx.frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(std::string(child->GetActiveDocument()->GetTitle()), "recent-one.tst");
}

} // namespace
