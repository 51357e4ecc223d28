// Answering a modal dialog of the test program: answered once shown, also
// while its loop never runs dry, and cancelled with a message when the answer
// does not end it or it never shows.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "testsupport/dialog_answer_win.h"

namespace {

const int kShown = 100;
const int kShownWhenIdle = 101;
const int kName = 1001;
const UINT kBusy = WM_APP + 1;

// What one dialog run saw.
struct DialogRun {
    bool busy = false;          // keeps its queue from ever running dry
    std::string typed;          // the name when it ended with OK
    bool answeredWhileBusy = false;
};
DialogRun* g_run = nullptr;

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        ::SetDlgItemTextA(dialog, kName, "untouched");
        if (g_run->busy)
            ::PostMessageA(dialog, kBusy, 0, 0);
        return TRUE;
    case kBusy:
        // A message always waits: a timer of this thread never comes, nor
        // does the first idle moment that shows a dialog not yet visible.
        if (g_run->busy)
            ::PostMessageA(dialog, kBusy, 0, 0);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            if (LOWORD(wParam) == IDOK) {
                char text[64] = "";
                ::GetDlgItemTextA(dialog, kName, text, sizeof text);
                g_run->typed = text;
            }
            g_run->busy = false;
            ::EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

INT_PTR RunDialog(int id, DialogRun& run)
{
    g_run = &run;
    const INT_PTR result =
        ::DialogBoxParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), nullptr, DialogProc, 0);
    g_run = nullptr;
    return result;
}

void TypeAndConfirm(HWND dialog)
{
    g_run->answeredWhileBusy = g_run->busy;
    ::SetDlgItemTextA(dialog, kName, "typed");
    ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

TEST(DialogAnswer, AnswersTheShownDialogInsideItsLoopAlsoWhenItsQueueNeverRunsDry)
{
    for (bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "queue never dry" : "queue idle");
        DialogRun run;
        run.busy = busy;
        testsupport::DialogAnswer answer("Answer Me", TypeAndConfirm);
        EXPECT_EQ(RunDialog(kShown, run), IDOK);
        EXPECT_EQ(run.typed, "typed");
        EXPECT_EQ(run.answeredWhileBusy, busy);
        EXPECT_EQ(answer.Answered(), 1);
        EXPECT_EQ(answer.Failure(), "");
    }
}

TEST(DialogAnswer, ADialogLeftOpenOrNeverShownIsCancelledAndSaysWhatItHeld)
{
    const struct {
        const char* label;
        int dialog;
        bool busy;
        void (*answer)(HWND);
        int answered;
        const char* failure;
    } rows[] = {
        {"answer leaves it open", kShown, false, [](HWND) {}, 1,
         "the dialog \"Answer Me\" was still open 2 s after its answer (its controls: id 1001 'untouched', id 1 'OK', "
         "id 2 'Cancel'); cancelled"},
        {"never shown", kShownWhenIdle, true, TypeAndConfirm, 0,
         "the dialog \"Answer Me\" was not shown within 2 s (its controls: id 1001 'untouched', id 1 'OK', "
         "id 2 'Cancel'); cancelled"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        DialogRun run;
        run.busy = row.busy;
        testsupport::DialogAnswer answer("Answer Me", row.answer, 2000);
        EXPECT_EQ(RunDialog(row.dialog, run), IDCANCEL);
        EXPECT_EQ(run.typed, "");
        EXPECT_EQ(answer.Answered(), row.answered);
        EXPECT_EQ(answer.Failure(), row.failure);
    }
}

TEST(DialogAnswer, OnlyThisTitleIsAnsweredAndAnyTitleWhenNoneIsGiven)
{
    const struct {
        const char* label;
        const char* title;
        INT_PTR result;
        int answered;
    } rows[] = {
        {"other title", "Somebody Else", IDCANCEL, 0},
        {"any title", nullptr, IDOK, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        DialogRun run;
        testsupport::DialogAnswer answer(row.title, TypeAndConfirm);
        // Ends a dialog the answer leaves alone.
        std::unique_ptr<testsupport::DialogAnswer> closer;
        if (row.result == IDCANCEL) {
            closer = std::make_unique<testsupport::DialogAnswer>(
                "Answer Me", [](HWND dialog) { ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); });
        }
        EXPECT_EQ(RunDialog(kShown, run), row.result);
        EXPECT_EQ(answer.Answered(), row.answered);
        EXPECT_EQ(answer.Failure(), "");
    }
}

} // namespace
