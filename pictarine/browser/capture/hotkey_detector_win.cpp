// The hot-key thread: polling, the press edge, the hand-over.
#include "capture/hotkey_detector_win.h"

#include "capture/capture_rules.h"

#include "browser/definition.h"

THotkeyDetector::THotkeyDetector(HWND Window, UINT Message)
    : TThread(true, "hot key"), FWindow(Window), FMessage(Message)
{
    // Started only now that the fields it reads are set.
    Resume();
}

void THotkeyDetector::Execute()
{
    const auto isDown = [](int Code) { return (GetAsyncKeyState(Code) & 0x8000) != 0; };
    while (!Terminated()) {
        const TCaptureKeys keys{Definition::CaptureHotKey.Modifier1.load(), Definition::CaptureHotKey.Modifier2.load(),
                                Definition::CaptureHotKey.Key.load()};
        const THotkeyStep step = StepHotkey(HotkeyDown(keys, isDown), FPressed.load());
        FPressed = step.Pressed;
        if (step.Fire)
            PostMessageW(FWindow, FMessage, 0, 0);
        Sleep(1);
    }
}
