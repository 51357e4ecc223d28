// The common dialogs under Wine: the Explorer hook of the file dialog with a
// child template, the path while the dialog is open, and the colour dialog.
#include "test_app_win.h"
#include "test_resource.h"

#include <testsupport/scratch.h>
#include <utf8names/utf8_names.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Answers the file dialog from its own notifications: types a name and
// presses OK once the dialog is ready.
class CAnsweringFileDialog : public CFileDialog {
public:
    using CFileDialog::CFileDialog;

    std::string typedName;
    int folderChanges = 0;
    bool childTemplateFound = false;
    std::string pathWhileOpen;
    int refusals = 0;   // how many times OK is refused first

    void OnInitDone() noexcept override
    {
        childTemplateFound = ::GetDlgItem(m_hWnd, IDC_FILE_PREVIEW) != nullptr;
        HWND hDialog = ::GetParent(m_hWnd);
        // The name box is cmb13 or edt1, by the dialog's version. The
        // dialog is a wide one: its messages carry UTF-16 texts.
        const std::wstring typed = Utf8ToWide(typedName);
        for (int id : { 0x47c, 0x480 })
            ::SendMessageW(hDialog, CDM_SETCONTROLTEXT, (WPARAM)id, (LPARAM)typed.c_str());
        ::PostMessageA(hDialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    void OnFolderChange() noexcept override { ++folderChanges; }
    BOOL OnFileNameOK() noexcept override
    {
        pathWhileOpen = (const char*)GetPathName();
        if (refusals > 0) {
            --refusals;
            ::PostMessageA(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return TRUE;   // refused: the dialog stays open
        }
        return FALSE;
    }
};

TEST(FileDialog, ExplorerHookSeesTheDialogAndItsPathWhileOpen)
{
    TestApp();
    testsupport::TempFolder folder("file-dialog");
    std::string folderPath = folder.Path().string();

    struct Row {
        const char* label;
        BOOL open;
        const char* typed;
        int refusals;
    };
    const Row rows[] = {
        { "save", FALSE, "picked.tst", 0 },
        { "save, first OK refused", FALSE, "again.tst", 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        CAnsweringFileDialog dlg(row.open, "tst", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                                 "Test Files (*.tst)|*.tst|All Files (*.*)|*.*||");
        dlg.m_ofn.lpstrInitialDir = folderPath.c_str();
        dlg.m_ofn.Flags |= OFN_ENABLETEMPLATE;
        dlg.m_ofn.hInstance = ::GetModuleHandleA(nullptr);
        dlg.m_ofn.lpTemplateName = MAKEINTRESOURCEA(IDD_FILE_CHILD);
        dlg.typedName = row.typed;
        dlg.refusals = row.refusals;
        ASSERT_EQ(dlg.DoModal(), IDOK);
        std::string expected = folderPath + "\\" + row.typed;
        EXPECT_TRUE(dlg.childTemplateFound);
        EXPECT_GE(dlg.folderChanges, 1);
        EXPECT_EQ(lstrcmpiA(dlg.pathWhileOpen.c_str(), expected.c_str()), 0) << dlg.pathWhileOpen;
        EXPECT_EQ(lstrcmpiA(dlg.GetPathName(), expected.c_str()), 0);
        EXPECT_EQ(std::string(dlg.GetFileName()), row.typed);
        EXPECT_EQ(std::string(dlg.GetFileExt()), "tst");
        EXPECT_EQ(dlg.m_hWnd, nullptr);   // the object let go of the closed dialog
    }
}

TEST(ColorDialog, OkKeepsTheInitialColour)
{
    TestApp();
    std::atomic<bool> done{ false };
    DWORD pid = ::GetCurrentProcessId();
    // Presses OK in the colour dialog once it shows.
    std::thread answer([&] {
        for (int i = 0; i < 1000 && !done; ++i) {
            HWND hDialog = nullptr;
            while ((hDialog = ::FindWindowExA(nullptr, hDialog, "#32770", nullptr)) != nullptr) {
                DWORD owner = 0;
                ::GetWindowThreadProcessId(hDialog, &owner);
                if (owner == pid && ::IsWindowVisible(hDialog)) {
                    ::PostMessageA(hDialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                    return;
                }
            }
            ::Sleep(20);
        }
    });
    CColorDialog dlg(RGB(12, 34, 56), CC_FULLOPEN);
    INT_PTR result = dlg.DoModal();
    done = true;
    answer.join();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.GetColor(), RGB(12, 34, 56));
}

} // namespace

namespace {

// Selects the first file of the list once the dialog is ready, then takes
// the selection with OK.
class CSelectingFileDialog : public CFileDialog {
public:
    using CFileDialog::CFileDialog;
    std::vector<std::string> selections;   // GetPathName at each selection change

    void OnInitDone() noexcept override
    {
        HWND hDialog = ::GetParent(m_hWnd);
        HWND hView = ::FindWindowExA(hDialog, nullptr, "SHELLDLL_DefView", nullptr);
        HWND hList = hView != nullptr ? ::FindWindowExA(hView, nullptr, "SysListView32", nullptr) : nullptr;
        if (hList != nullptr) {
            LVITEMA item{};
            item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
            item.state = LVIS_SELECTED | LVIS_FOCUSED;
            ::SendMessageA(hList, LVM_SETITEMSTATE, 0, (LPARAM)&item);
        }
        ::PostMessageA(hDialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    void OnFileNameChange() noexcept override { selections.push_back((const char*)GetPathName()); }
};

TEST(FileDialog, SelectingAFileNotifiesWithItsPath)
{
    TestApp();
    testsupport::TempFolder folder("file-select");
    std::string folderPath = folder.Path().string();
    std::string file = folderPath + "\\only.tst";
    HANDLE h = ::CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ::CloseHandle(h);

    CSelectingFileDialog dlg(TRUE, "tst", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                             "Test Files (*.tst)|*.tst||");
    dlg.m_ofn.lpstrInitialDir = folderPath.c_str();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_FALSE(dlg.selections.empty());
    EXPECT_EQ(lstrcmpiA(dlg.selections.back().c_str(), file.c_str()), 0) << dlg.selections.back();
    EXPECT_EQ(lstrcmpiA(dlg.GetPathName(), file.c_str()), 0);
}

} // namespace
