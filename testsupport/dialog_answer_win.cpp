#include "testsupport/dialog_answer_win.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace testsupport {

namespace {

// Hands a dialog (wParam) to the answering thread.
const UINT kAnswerNow = WM_APP + 0x3A1;
const char kHelperClass[] = "testsupport.DialogAnswer";
// How often the watcher looks.
const DWORD kLookMs = 10;
// How long a cancelled dialog has to go before the program is given up.
const DWORD kCancelGraceMs = 30000;

// This process's top-level dialogs of a title (any when null), in Z order.
struct DialogSearch {
    const char* title;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectOwnDialog(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<DialogSearch*>(param);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    if (process != ::GetCurrentProcessId())
        return TRUE;
    char className[16] = "";
    ::GetClassNameA(window, className, sizeof className);
    if (std::strcmp(className, "#32770") != 0)
        return TRUE;
    if (search->title) {
        // A top-level window's caption is its own: read without a message,
        // so a thread that serves none cannot hold the search up.
        wchar_t wide[256] = L"";
        ::InternalGetWindowText(window, wide, 256);
        char title[512] = "";
        ::WideCharToMultiByte(CP_ACP, 0, wide, -1, title, sizeof title, nullptr, nullptr);
        if (std::strcmp(title, search->title) != 0)
            return TRUE;
    }
    search->found.push_back(window);
    return TRUE;
}

std::vector<HWND> OwnDialogs(const char* title)
{
    DialogSearch search{title, {}};
    ::EnumWindows(CollectOwnDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string Caption(HWND window)
{
    wchar_t wide[256] = L"";
    ::InternalGetWindowText(window, wide, 256);
    char text[512] = "";
    ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    return text;
}

// A window's text asked of its thread, waiting at most a second for it.
std::string AskedText(HWND window)
{
    wchar_t wide[512] = L"";
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(wide), SMTO_ABORTIFHUNG, 1000,
                               &length)) {
        return "(no reply)";
    }
    char text[1024] = "";
    ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    return text;
}

struct Seen {
    HWND dialog = nullptr;
    DWORD since = 0;         // came, or was answered
    bool handedOver = false; // an answer is on its way to the answering thread
    bool answered = false;
    bool cancelled = false;
};

} // namespace

struct DialogAnswer::State {
    std::string title;
    bool anyTitle = false;
    Answer answer;
    DWORD timeoutMs = 0;
    HWND helper = nullptr;
    HANDLE stop = nullptr;
    HANDLE watcher = nullptr;

    std::mutex lock;  // guards what follows
    std::vector<Seen> seen;
    int answered = 0;
    std::string failure;

    const char* Title() const { return anyTitle ? nullptr : title.c_str(); }
    void Watch();
    void Look();
};

HWND FindOwnShownDialog(const char* title)
{
    for (HWND dialog : OwnDialogs(title)) {
        if (::IsWindowVisible(dialog))
            return dialog;
    }
    return nullptr;
}

std::string DialogControlTexts(HWND dialog)
{
    std::string texts;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const int id = ::GetDlgCtrlID(child);
        if (id <= 0 || id == 0xFFFF)
            continue;
        if (!texts.empty())
            texts += ", ";
        texts += "id " + std::to_string(id) + " '" + AskedText(child) + "'";
    }
    return texts;
}

namespace {

LRESULT CALLBACK HelperProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kAnswerNow)
        return ::DefWindowProcA(window, message, wParam, lParam);
    auto* state = reinterpret_cast<DialogAnswer::State*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    HWND dialog = reinterpret_cast<HWND>(wParam);
    if (!state)
        return 0;
    bool answer = false;
    {
        std::lock_guard<std::mutex> guard(state->lock);
        for (Seen& seen : state->seen) {
            if (seen.dialog != dialog || seen.answered)
                continue;
            seen.handedOver = false;
            // Hidden again meanwhile: handed over again once shown.
            if (::IsWindow(dialog) && ::IsWindowVisible(dialog)) {
                seen.answered = true;
                seen.since = ::GetTickCount();
                ++state->answered;
                answer = true;
            }
        }
    }
    if (answer)
        state->answer(dialog);
    return 0;
}

DWORD WINAPI RunWatcher(LPVOID param)
{
    static_cast<DialogAnswer::State*>(param)->Watch();
    return 0;
}

} // namespace

void DialogAnswer::State::Watch()
{
    while (::WaitForSingleObject(stop, kLookMs) == WAIT_TIMEOUT)
        Look();
}

void DialogAnswer::State::Look()
{
    const std::vector<HWND> dialogs = OwnDialogs(Title());
    std::vector<Seen> overdue;
    bool stuck = false;
    {
        std::lock_guard<std::mutex> guard(lock);
        // Read under the lock: no answer can come later than now.
        const DWORD now = ::GetTickCount();
        // A dialog that went is forgotten, whatever window comes next.
        std::vector<Seen> still;
        for (HWND dialog : dialogs) {
            Seen current{dialog, now};
            for (const Seen& known : seen) {
                if (known.dialog == dialog)
                    current = known;
            }
            if (!current.answered && !current.handedOver && ::IsWindowVisible(dialog)) {
                current.handedOver = true;
                ::PostMessageA(helper, kAnswerNow, reinterpret_cast<WPARAM>(dialog), 0);
            }
            // After its cancel a dialog has longer: hiding a window may wait
            // for a window manager there is not.
            const DWORD bound = current.cancelled ? std::max<DWORD>(timeoutMs, kCancelGraceMs) : timeoutMs;
            if (now - current.since > bound) {
                stuck = stuck || current.cancelled;
                overdue.push_back(current);
                current.cancelled = true;
                current.since = now;
            }
            still.push_back(current);
        }
        seen = still;
    }
    if (overdue.empty())
        return;
    // Described outside the lock: asking for the controls' texts waits for
    // the dialog's thread, which may be in the answer's handler.
    const std::string seconds = std::to_string(timeoutMs / 1000) + " s";
    std::string described;
    for (const Seen& late : overdue) {
        if (late.cancelled)
            continue;
        if (!described.empty())
            described += "; ";
        described += "the dialog \"" + Caption(late.dialog) + "\" ";
        if (late.answered)
            described += "was still open " + seconds + " after its answer";
        else if (late.handedOver)
            described += "was not answered within " + seconds + ": its thread did not take the answer handed to it";
        else
            described += "was not shown within " + seconds;
        described += " (its controls: " + DialogControlTexts(late.dialog) + "); cancelled";
        ::PostMessageA(late.dialog, WM_COMMAND, IDCANCEL, 0);
    }
    std::string all;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!described.empty())
            failure += (failure.empty() ? "" : "; ") + described;
        all = failure;
    }
    if (stuck) {
        // Nothing takes messages there: no check of the test would ever run.
        std::fflush(stdout);
        std::fprintf(stderr, "\nGiving up: %s; and a dialog did not go within %lu s of its cancel either.\n",
                     all.c_str(), static_cast<unsigned long>(std::max<DWORD>(timeoutMs, kCancelGraceMs) / 1000));
        std::fflush(stderr);
        ::TerminateProcess(::GetCurrentProcess(), 3);
    }
}

DialogAnswer::DialogAnswer(const char* title, Answer answer, DWORD timeoutMs) : state(std::make_shared<State>())
{
    static const bool registered = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = HelperProc;
        windowClass.hInstance = ::GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kHelperClass;
        return ::RegisterClassA(&windowClass) != 0;
    }();
    (void)registered;
    state->title = title ? title : "";
    state->anyTitle = title == nullptr;
    state->answer = std::move(answer);
    state->timeoutMs = timeoutMs;
    state->helper = ::CreateWindowExA(0, kHelperClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      ::GetModuleHandleA(nullptr), nullptr);
    ::SetWindowLongPtrA(state->helper, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state.get()));
    state->stop = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    state->watcher = ::CreateThread(nullptr, 0, RunWatcher, state.get(), 0, nullptr);
}

DialogAnswer::~DialogAnswer()
{
    ::SetEvent(state->stop);
    ::WaitForSingleObject(state->watcher, INFINITE);
    ::CloseHandle(state->watcher);
    ::CloseHandle(state->stop);
    ::DestroyWindow(state->helper);
}

int DialogAnswer::Answered() const
{
    std::lock_guard<std::mutex> guard(state->lock);
    return state->answered;
}

std::string DialogAnswer::Failure() const
{
    std::lock_guard<std::mutex> guard(state->lock);
    return state->failure;
}

} // namespace testsupport
