// TApplication: the program's title and its one task-bar presence, its forms
// created in order and owned as application_window.cpp describes, the
// message loop with key and wheel pre-processing, the default error report,
// and the queue through which other threads run work on the user-interface
// thread. TScreen: the desktop's size.
#pragma once

#include "forms/component.h"

#include <windows.h>

#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class TControl;
class TForm;

using TExceptionEvent = std::function<void(TObject* Sender, const std::string& Message)>;
using TMessageEvent = std::function<void(MSG& Msg, bool& Handled)>;

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;
    const char* ClassName() const override { return "TApplication"; }

    // --- start
    void Initialize();
    std::string Title() const;
    void SetTitle(const std::string& Value);
    // Creates a form, stores it in Ref before its OnCreate runs, and makes the
    // first form created the main form.
    template <class T>
    void CreateForm(T*& Ref)
    {
        Ref = new T(this);
        if (!FMainForm)
            FMainForm = Ref;
        Finish(Ref);
    }
    TForm* MainForm() const { return FMainForm; }
    bool ShowMainForm = true;
    std::string ExeName() const;

    // --- the application window: the program's task-bar button
    HWND Handle() const { return FHandle; }
    // The owner of a new top-level window: the application window for the
    // main form (and for windows made before there is one), the main form for
    // every other.
    HWND OwnerWindowFor(const TControl* Window) const;
    // Minimises the program onto its task-bar button, its shown forms hiding
    // with it; Restore shows them again and activates the form active last.
    void Minimize();
    void Restore();

    // --- the loop
    // Shows the main form and dispatches messages until Terminate.
    void Run();
    // Waits for and handles one message; false once WM_QUIT has come.
    bool HandleMessage();
    // Handles the messages waiting now.
    void ProcessMessages();
    void Terminate();
    bool Terminated() const { return FTerminated; }

    // --- errors
    // The default error report: OnException when set, else a message box
    // with the exception's text. EAbort is silent.
    void HandleException(std::exception_ptr E);
    TExceptionEvent OnException;
    TMessageEvent OnMessage;

    // --- cross-thread calls
    // Runs Task on the user-interface thread from its message handling; safe
    // from any thread. Tasks still queued when the application ends are
    // dropped.
    void Queue(std::function<void()> Task);
    // Runs the queued tasks (user-interface thread only); true when any ran.
    bool CheckSynchronize();
    // Signalled whenever a task is queued; waits of the UI thread watch it.
    HANDLE SyncEvent() const { return FSyncEvent; }
    DWORD MainThreadID() const { return FMainThreadID; }

    // --- hints
    void SetHintTool(HWND Wnd, const std::string& Text);

private:
    // The forms report what the application window follows.
    friend class TForm;

    static LRESULT CALLBACK AppWndProc(HWND, UINT, WPARAM, LPARAM);
    void CreateHandle();
    void Finish(TForm* Form);
    bool ProcessMessage(MSG& Msg);
    // Shows the application window while any form but Leaving is shown,
    // hides it otherwise.
    void UpdateVisible(const TForm* Leaving = nullptr);
    void FormActivated(TForm* Form);
    void FormGone(TForm* Form);
    void ActivateLastForm();

    HWND FHandle = nullptr;        // owned: the application window
    HWND FHintWindow = nullptr;    // owned by FHandle (a child tooltip)
    HANDLE FSyncEvent = nullptr;   // owned
    TForm* FMainForm = nullptr;    // owned as a component
    TForm* FLastActiveForm = nullptr; // not owned; cleared when it goes
    std::vector<HWND> FMinimizedForms; // not owned: the windows Minimize hid
    DWORD FMainThreadID = 0;
    bool FTerminated = false;
    std::string FTitle;
    std::mutex FQueueLock;
    std::deque<std::function<void()>> FQueue;
};

class TScreen {
public:
    int Width() const { return GetSystemMetrics(SM_CXSCREEN); }
    int Height() const { return GetSystemMetrics(SM_CYSCREEN); }
};

extern TApplication* Application;
extern TScreen* Screen;

// The registered message by which the queue wakes the application window.
UINT SyncMessage();
