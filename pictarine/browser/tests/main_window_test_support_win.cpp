// Shared set-up of the main window's Wine tests.
#include "main_window_test_support_win.h"

#include "testsupport/own_dialog_win.h"
#include "testsupport/scratch.h"

#include "browser/frm_main_win.h"
#include "browser/start.h"
#include "forms/form_win.h"
#include "forms/ini_files.h"
#include "forms/std_controls_win.h"

#include "forms/bitmap.h"
#include "utf8names/utf8_names.h"

#include <colordlg.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace mainwindow_test {

// Gives the tests a settings file beside the executable, folders of small bitmaps, injected mouse
// and keyboard input, and ways to act while a dialog's modal loop blocks the caller. The modal
// helpers work through thread timers: RunModal and AnswerNextColourDialog store what to do in
// file-level variables and start a timer, whose callback runs from the dialog's own message loop.
// Those variables hold one request at a time, so such calls must not overlap. The settings helpers
// meet in IniPath, which hangs on ProgramFolder.
std::string ProgramFolder()
{
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    const std::string path = WideToUtf8(exe);
    return path.substr(0, path.find_last_of('\\') + 1);
}

std::string IniPath()
{
    return ProgramFolder() + "Pictarine.ini";
}

void RemoveIni()
{
    // The path may hold a file or a directory, so both removals are tried and the failure of the
    // one that does not fit is ignored. RemoveDirectoryW takes an empty directory only.
    DeleteFileW(Utf8ToWide(IniPath()).c_str());
    RemoveDirectoryW(Utf8ToWide(IniPath()).c_str());
}

void WriteIni(const std::string& Text)
{
    RemoveIni();
    // Binary mode keeps the bytes as given; text mode would turn the "\r\n" of the callers into
    // "\r\r\n" and spoil UTF-16 text.
    FILE* f = OpenUtf8File(IniPath(), "wb");
    std::fwrite(Text.data(), 1, Text.size(), f);
    std::fclose(f);
}

void WriteUnicodeIni(const std::string& Text)
{
    const std::wstring text = L"\xFEFF" + Utf8ToWide(Text);
    WriteIni(std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)));
}

std::string StoredSetting(const char* Section, const char* Key)
{
    return TIniFile(IniPath()).ReadString(Section, Key, "(none)");
}

void SaveSettingsAfresh()
{
    // Without the removal, a key left from an earlier file could pass for one that this save
    // wrote.
    RemoveIni();
    frmMain->SaveSettings();
}

void DropQuitMessages()
{
    MSG quit;
    while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

void RestartPictarine()
{
    StopPictarine();
    StartPictarine();
    frmMain->Show();
    Pump();
}

std::string MakePictureFolder(const std::string& Name, int Count)
{
    const std::filesystem::path folder = testsupport::ScratchFolder() / std::filesystem::u8path(Name);
    // Pictures left by an earlier run would raise the number of files listed; a folder that is not
    // there is no error.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (int i = 0; i < Count; ++i) {
        TBitmap b;
        b.SetPixelFormat(pf24bit);
        b.SetSize(40, 30);
        char name[32];
        std::snprintf(name, sizeof(name), "pic%02d.bmp", i);
        b.SaveToFile((folder / name).u8string());
    }
    return folder.u8string();
}

void Pump()
{
    Application->ProcessMessages();
}

void ClickAt(POINT At)
{
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    INPUT in[3] = {};
    const DWORD flags[3] = {MOUSEEVENTF_MOVE, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
    for (int i = 0; i < 3; ++i) {
        in[i].type = INPUT_MOUSE;
        // Absolute mouse input runs from 0 to 65535 across the screen. With a width of 1024, x =
        // 1023 gives 65535 and x = 512 gives 32800; half the width is added before dividing.
        in[i].mi.dx = (At.x * 65535 + w / 2) / (w - 1);
        in[i].mi.dy = (At.y * 65535 + h / 2) / (h - 1);
        // Each event carries the point: another program may move the pointer between them.
        in[i].mi.dwFlags = flags[i] | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    }
    SendInput(3, in, sizeof(INPUT));
}

void PressKey(WORD Key, bool Ctrl)
{
    std::vector<INPUT> in;
    auto add = [&](WORD Vk, bool Up) {
        INPUT i = {};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = Vk;
        i.ki.wScan = static_cast<WORD>(MapVirtualKeyA(Vk, MAPVK_VK_TO_VSC));
        // The keys beside the typing keys, not on the number pad.
        const bool extended = Vk == VK_HOME || Vk == VK_END || Vk == VK_PRIOR || Vk == VK_NEXT || Vk == VK_DELETE
            || Vk == VK_INSERT || Vk == VK_LEFT || Vk == VK_RIGHT || Vk == VK_UP || Vk == VK_DOWN;
        i.ki.dwFlags = (Up ? KEYEVENTF_KEYUP : 0) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
        in.push_back(i);
    };
    // Ctrl goes down first and up last: PressKey('A', true) queues four events, without Ctrl two.
    // A missing release would leave Ctrl held for later input.
    if (Ctrl)
        add(VK_CONTROL, false);
    add(Key, false);
    add(Key, true);
    if (Ctrl)
        add(VK_CONTROL, true);
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

namespace {

// What a timer does inside a dialog's modal loop, once the dialog shows.
TForm* modalDialog = nullptr;
// A timer callback gets no pointer of its own, so RunModal leaves the dialog and the action here
// before it starts the timer.
std::function<void()> whileModal;

void CALLBACK RunWhileModal(HWND, UINT, UINT_PTR Id, DWORD)
{
    if (!modalDialog->Visible())
        return;
    // The timer ends before the action runs, because the action may handle messages itself and a
    // further tick would start it again. RunModal also reads the missing timer as proof that the
    // action ran.
    KillTimer(nullptr, Id);
    whileModal();
}

ColourAnswer* colourAnswer = nullptr;

int EditValue(HWND Dialog, int Id)
{
    char text[16] = {};
    GetDlgItemTextA(Dialog, Id, text, sizeof text);
    return std::atoi(text);
}

void CALLBACK AnswerColourDialog(HWND, UINT, UINT_PTR Id, DWORD)
{
    const HWND dialog = testsupport::FindOwnDialog("Color");
    if (!dialog || !IsWindowVisible(dialog))
        return;
    KillTimer(nullptr, Id);
    ColourAnswer& a = *colourAnswer;
    a.seen = true;
    // The boxes are read before they are overwritten below, so this holds the colour the dialog
    // opened with.
    a.shown = RGB(EditValue(dialog, COLOR_RED), EditValue(dialog, COLOR_GREEN), EditValue(dialog, COLOR_BLUE));
    SetDlgItemInt(dialog, COLOR_RED, static_cast<UINT>(a.red), FALSE);
    SetDlgItemInt(dialog, COLOR_GREEN, static_cast<UINT>(a.green), FALSE);
    SetDlgItemInt(dialog, COLOR_BLUE, static_cast<UINT>(a.blue), FALSE);
    // Posted, not sent, so that this callback returns before the dialog handles the button.
    PostMessageA(dialog, WM_COMMAND, a.confirm ? IDOK : IDCANCEL, 0);
}

} // namespace

std::string RunModal(TForm* Dialog, const std::function<void()>& Open, std::function<void()> Inside)
{
    modalDialog = Dialog;
    whileModal = std::move(Inside);
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, RunWhileModal);
    Open();
    // Open returns once the modal loop is over. If the timer can still be killed here, no tick
    // found the dialog visible and Inside did not run.
    const bool ran = !KillTimer(nullptr, timer);
    if (!ran)
        return "the dialog did not show (modal result " + std::to_string(Dialog->ModalResult()) + ")";
    return Dialog->Visible() ? "the dialog stayed open" : "";
}

void UserClick(TControl* Button)
{
    SendMessageA(GetParent(Button->Handle()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Button->Handle()), BN_CLICKED),
                 reinterpret_cast<LPARAM>(Button->Handle()));
}

std::vector<DialogClose> CancellingCloses(TForm* Dialog, TControl* CancelButton, TControl* EscTarget)
{
    // The Cancel click is sent and acts at once; Esc and the close box are posted and wait for the
    // dialog's loop. The closures hold plain pointers, so the controls must outlive the list.
    return {
        {"Cancel", [CancelButton] { UserClick(CancelButton); }},
        {"Esc", [EscTarget] { PostMessageA(EscTarget->Handle(), WM_KEYDOWN, VK_ESCAPE, 0); }},
        {"title bar", [Dialog] { PostMessageA(Dialog->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
}

int LabelsCaptioned(TForm& Dialog, const std::string& Text, TControl* Parent)
{
    int found = 0;
    for (int i = 0; i < Dialog.ComponentCount(); ++i)
        if (auto* label = dynamic_cast<TLabel*>(Dialog.Components(i)))
            found += label->Caption() == Text && (!Parent || label->Parent() == Parent);
    return found;
}

std::string CurrentDriveRoot()
{
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    return WideToUtf8(folder).substr(0, 2);
}

void AnswerNextColourDialog(ColourAnswer& Answer)
{
    colourAnswer = &Answer;
    // The timer ticks until a visible colour dialog turns up, and the callback then ends it.
    SetTimer(nullptr, 0, 50, AnswerColourDialog);
}

} // namespace mainwindow_test
