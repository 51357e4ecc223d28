// What the main window's Wine tests share: the settings file beside the test
// program, folders of small pictures, and waiting for the browser.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <windows.h>

class TControl;
class TForm;

namespace mainwindow_test {

// The test program's folder (the program's AppDir), with a backslash.
std::string ProgramFolder();
std::string IniPath();
void RemoveIni();
void WriteIni(const std::string& Text);
// Writes Text (UTF-8) as UTF-16 with its mark, as the program keeps a file
// holding names outside the system's code page.
void WriteUnicodeIni(const std::string& Text);
// Key's value in Section of the settings file, "(none)" when it is not there.
std::string StoredSetting(const char* Section, const char* Key);
// The running program's settings written into a fresh file, for
// StoredSetting to read.
void SaveSettingsAfresh();
// Drops the quit message an earlier program's end left in the queue, which
// would end the next program's loops at once.
void DropQuitMessages();
// Ends the program and starts it again, its main window shown and its
// settings read.
void RestartPictarine();
// A fresh folder Name (UTF-8, may hold several levels) in the scratch folder
// with Count 40x30 BMP files "pic00.bmp", ...; its UTF-8 path without a
// trailing backslash.
std::string MakePictureFolder(const std::string& Name, int Count);
// Handles messages until Done or the time runs out; Done's last answer.
template <class F>
bool PumpUntil(F Done, int TimeoutMs = 20000);
void Pump();
// Input as the mouse and keyboard make it, through the system's input queue:
// it goes to the window under the point, the keys to the foreground
// window's focus. Tests that use them run alone on the shared screen.
// Presses and releases the left button at a point of the screen.
void ClickAt(POINT At);
// Presses and releases Key, with Ctrl held around it when asked.
void PressKey(WORD Key, bool Ctrl = false);

// Runs Open, which shows Dialog modally, and Inside once it shows; what went
// wrong, or "" when the dialog showed, ran Inside and closed.
std::string RunModal(TForm* Dialog, const std::function<void()>& Open, std::function<void()> Inside);
// A click as the user's, through the parent's WM_COMMAND: a radio button
// checks itself and clears its group; an exception of the click's handler
// goes to the application's error report.
void UserClick(TControl* Button);

// The ways a user closes a dialog without its Ok: its Cancel button, Esc
// pressed in EscTarget, and the title bar's close box; each with its label.
struct DialogClose {
    const char* label;
    std::function<void()> close;
};
std::vector<DialogClose> CancellingCloses(TForm* Dialog, TControl* CancelButton, TControl* EscTarget);

// How many labels of Dialog show Text, inside Parent when one is named.
int LabelsCaptioned(TForm& Dialog, const std::string& Text, TControl* Parent = nullptr);

// The root of the current drive ("C:"), where a name starting with a
// backslash would lead.
std::string CurrentDriveRoot();

// The program's colour dialog ("Color"), answered once it shows with Red,
// Green and Blue typed into its boxes and OK, or Cancel.
struct ColourAnswer {
    bool seen = false;
    COLORREF shown = 0; // what it showed when it opened
    int red = 0, green = 0, blue = 0;
    bool confirm = true;
};
// Answers the next colour dialog with Answer, which must live until then.
void AnswerNextColourDialog(ColourAnswer& Answer);

} // namespace mainwindow_test

#include "forms/application_win.h"

#include <windows.h>

template <class F>
bool mainwindow_test::PumpUntil(F Done, int TimeoutMs)
{
    const DWORD start = GetTickCount();
    while (!Done()) {
        if (GetTickCount() - start > static_cast<DWORD>(TimeoutMs))
            return Done();
        Application->ProcessMessages();
        Sleep(10);
    }
    return true;
}
