// Answers the colour dialog a click opens: a thread of its own waits for this
// process's next visible dialog, types the red, green and blue into its boxes
// and presses OK, while the test's thread sits in the dialog's loop.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

class ColourDialogAnswer {
public:
    ColourDialogAnswer(int red, int green, int blue)
        : values_{std::to_string(red), std::to_string(green), std::to_string(blue)},
          answer_([this] { Answer(); })
    {
    }
    ~ColourDialogAnswer() { Finish(); }
    ColourDialogAnswer(const ColourDialogAnswer&) = delete;
    ColourDialogAnswer& operator=(const ColourDialogAnswer&) = delete;

    // Stops waiting (the dialog is over, or never came).
    void Finish()
    {
        done_ = true;
        if (answer_.joinable())
            answer_.join();
    }

private:
    void Answer()
    {
        const DWORD pid = ::GetCurrentProcessId();
        for (int i = 0; i < 500 && !done_; ++i) {
            HWND dialog = nullptr;
            while ((dialog = ::FindWindowExA(nullptr, dialog, "#32770", nullptr)) != nullptr) {
                DWORD owner = 0;
                ::GetWindowThreadProcessId(dialog, &owner);
                if (owner != pid || !::IsWindowVisible(dialog))
                    continue;
                const int boxes[] = {706, 707, 708};   // red, green, blue
                for (int b = 0; b < 3; ++b) {
                    HWND box = ::GetDlgItem(dialog, boxes[b]);
                    ::SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(values_[b].c_str()));
                    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(boxes[b], EN_UPDATE), reinterpret_cast<LPARAM>(box));
                }
                ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                return;
            }
            ::Sleep(20);
        }
    }

    std::string values_[3];
    std::atomic<bool> done_{false};
    std::thread answer_;   // last: it starts once the values are in place
};
