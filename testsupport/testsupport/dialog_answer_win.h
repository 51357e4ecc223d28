// Answering a dialog that the code under test runs modally, from inside its
// modal loop, as a user would once the dialog is on the screen.
//
// A thread timer that looks for the dialog is not enough: a timer message
// comes only when nothing else waits in the queue (no posted message, no
// window to paint), so a busy loop can keep it back for as long as the loop
// runs, and a test that waits for its answer hangs until the test's own
// time limit. Here a watcher thread looks for the dialog instead and hands
// it to the answering thread through a posted message, which comes before
// timers and paints; and a dialog that is not answered, or does not go after
// its answer, is cancelled after a bound, with a message that says what the
// dialog held then.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

namespace testsupport {

// This process's visible top-level dialog of exactly this title (any title
// when null), or null. Found only once shown, its controls exist and the
// dialog's own initialisation is done.
HWND FindOwnShownDialog(const char* title);

// A dialog's controls and their texts, "id 1001 'text', ...", for messages.
std::string DialogControlTexts(HWND dialog);

class DialogAnswer {
public:
    using Answer = std::function<void(HWND dialog)>;

    // From now until the end of this object, every dialog of this process
    // with this title (any title when null) that is shown is answered once,
    // on the calling thread, inside whatever loop that thread then runs.
    // Should a dialog of the title still be open TimeoutMs after it came, or
    // after its answer, it is cancelled (IDCANCEL) and Failure() says why;
    // should the calling thread not take the answer in that time either, the
    // program ends with that message.
    DialogAnswer(const char* title, Answer answer, DWORD timeoutMs = 60000);
    ~DialogAnswer();
    DialogAnswer(const DialogAnswer&) = delete;
    DialogAnswer& operator=(const DialogAnswer&) = delete;

    // How many dialogs were answered so far.
    int Answered() const;
    // Empty, or what went wrong: a dialog left unanswered or open.
    std::string Failure() const;

    struct State;

private:
    std::shared_ptr<State> state;
};

} // namespace testsupport
