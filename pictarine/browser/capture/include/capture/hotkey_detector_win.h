// THotkeyDetector: a thread that polls the keyboard every millisecond for the
// capture hot key (Definition::CaptureHotKey, read afresh at each poll) and
// posts Message to Window at each new press. It touches no window of its own:
// the capture runs on the thread that owns Window.
#pragma once

#include "forms/threads_win.h"

#include <windows.h>

#include <atomic>

class THotkeyDetector : public TThread {
public:
    // Starts polling at once.
    THotkeyDetector(HWND Window, UINT Message);
    const char* ClassName() const override { return "THotkeyDetector"; }
    // Whether the combination was held at the last poll.
    bool Pressed() const { return FPressed; }

protected:
    void Execute() override;

private:
    HWND FWindow; // not owned: the capture dialog's
    UINT FMessage;
    std::atomic<bool> FPressed{false}; // written by the thread only
};
