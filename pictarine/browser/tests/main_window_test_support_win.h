// What the main window's Wine tests share: the settings file beside the test
// program, folders of small pictures, and waiting for the browser.
#pragma once

#include <string>

#include <windows.h>

namespace mainwindow_test {

// The test program's folder (the program's AppDir), with a backslash.
std::string ProgramFolder();
std::string IniPath();
void RemoveIni();
void WriteIni(const std::string& Text);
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
