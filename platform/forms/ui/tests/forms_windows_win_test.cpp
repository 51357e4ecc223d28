// Top-level windows as the user sees them, under Wine: one task-bar presence
// for the program, every form owned, a modal form above the form that opened
// it, minimising and restoring the program as one, and a close asked for
// from inside a close's own handlers run once that close is over.
#include "forms/application_win.h"
#include "forms/form_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const kTitle = "Windows Test";

// Whether the task bar lists a window: visible, and unowned without the
// tool-window style or marked as an application window (the documented rule).
bool OnTaskBar(HWND Wnd)
{
    const auto ex = static_cast<DWORD>(GetWindowLongPtrA(Wnd, GWL_EXSTYLE));
    if (!IsWindowVisible(Wnd))
        return false;
    if (ex & WS_EX_APPWINDOW)
        return true;
    return GetWindow(Wnd, GW_OWNER) == nullptr && !(ex & WS_EX_TOOLWINDOW);
}

BOOL CALLBACK CollectTaskBarWindow(HWND Wnd, LPARAM Param)
{
    if (OnTaskBar(Wnd))
        reinterpret_cast<std::vector<HWND>*>(Param)->push_back(Wnd);
    return TRUE;
}

std::vector<HWND> TaskBarWindows()
{
    std::vector<HWND> list;
    EnumThreadWindows(GetCurrentThreadId(), CollectTaskBarWindow, reinterpret_cast<LPARAM>(&list));
    return list;
}

HWND OwnerOf(TForm* Form)
{
    return GetWindow(Form->Handle(), GW_OWNER);
}

DWORD ExStyleOf(HWND Wnd)
{
    return static_cast<DWORD>(GetWindowLongPtrA(Wnd, GWL_EXSTYLE));
}

std::string TextOf(HWND Wnd)
{
    char text[128] = {};
    GetWindowTextA(Wnd, text, sizeof(text));
    return text;
}

// Ends a modal form that a fault left running after a few seconds, so that
// the fault fails the test instead of hanging it.
class ModalWatchdog {
public:
    explicit ModalWatchdog(TForm* Form)
    {
        target = Form;
        id = SetTimer(nullptr, 0, 5000, Fire);
    }
    ~ModalWatchdog()
    {
        KillTimer(nullptr, id);
        target = nullptr;
    }

private:
    static void CALLBACK Fire(HWND, UINT, UINT_PTR, DWORD)
    {
        if (target)
            target->SetModalResult(mrAbort);
    }
    static TForm* target;
    UINT_PTR id = 0;
};

TForm* ModalWatchdog::target = nullptr;

TForm* NewForm(TFormBorderStyle Border = TFormBorderStyle::bsSizeable)
{
    auto* form = new TForm(Application);
    form->SetBorderStyle(Border);
    form->SetBounds(100, 100, 300, 200);
    form->AfterConstruction();
    return form;
}

// One main form for the whole program, as an application has: it is made
// once and never freed here, since freeing it would end the program.
class Windows : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Application->SetTitle(kTitle);
        Application->CreateForm(mainForm);
        mainForm->SetBounds(50, 50, 500, 400);
    }
    void SetUp() override
    {
        Application->OnException = [this](TObject*, const std::string& Message) { errors.push_back(Message); };
    }
    void TearDown() override
    {
        for (TForm* f : forms)
            delete f;
        mainForm->Hide();
        Application->ProcessMessages();
        Application->OnException = nullptr;
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
    TForm* Make(TFormBorderStyle Border = TFormBorderStyle::bsSizeable)
    {
        forms.push_back(NewForm(Border));
        return forms.back();
    }

    static TForm* mainForm;
    std::vector<TForm*> forms;
    std::vector<std::string> errors;
};

TForm* Windows::mainForm = nullptr;

TEST_F(Windows, TheProgramHasOneTaskBarPresenceTitledWithItsTitle)
{
    const HWND app = Application->Handle();
    EXPECT_EQ(TextOf(app), kTitle);
    EXPECT_EQ(GetWindow(app, GW_OWNER), nullptr);
    EXPECT_FALSE(ExStyleOf(app) & WS_EX_TOOLWINDOW);
    // Nothing shown, nothing on the task bar.
    EXPECT_TRUE(TaskBarWindows().empty());

    TForm* dialog = Make(TFormBorderStyle::bsDialog);
    TForm* viewer = Make();
    mainForm->Show();
    dialog->Show();
    viewer->Show();
    EXPECT_EQ(TaskBarWindows(), std::vector<HWND>{app});
    // The main form hidden while another form shows (as while the viewer
    // is open): the program keeps its button.
    mainForm->Hide();
    dialog->Hide();
    EXPECT_EQ(TaskBarWindows(), std::vector<HWND>{app});
    viewer->Hide();
    EXPECT_TRUE(TaskBarWindows().empty());
    EXPECT_FALSE(IsWindowVisible(app));

    Application->SetTitle("Renamed");
    EXPECT_EQ(TextOf(app), "Renamed");
    Application->SetTitle(kTitle);
}

TEST_F(Windows, EveryFormIsOwnedAndNoneHasATaskBarStyle)
{
    struct Row {
        const char* name;
        TForm* form;
        HWND owner;
        DWORD exStyle; // of WS_EX_TOOLWINDOW | WS_EX_APPWINDOW | WS_EX_DLGMODALFRAME
    };
    const DWORD watched = WS_EX_TOOLWINDOW | WS_EX_APPWINDOW | WS_EX_DLGMODALFRAME;
    TForm* sizeable = Make();
    TForm* dialog = Make(TFormBorderStyle::bsDialog);
    TForm* tool = Make(TFormBorderStyle::bsToolWindow);
    TForm* bare = Make(TFormBorderStyle::bsNone);
    const Row rows[] = {
        {"main form", mainForm, Application->Handle(), 0},
        {"sizeable form", sizeable, mainForm->Handle(), 0},
        {"dialog", dialog, mainForm->Handle(), WS_EX_DLGMODALFRAME},
        {"tool window", tool, mainForm->Handle(), WS_EX_TOOLWINDOW},
        {"borderless form", bare, mainForm->Handle(), 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(OwnerOf(r.form), r.owner);
        EXPECT_EQ(ExStyleOf(r.form->Handle()) & watched, r.exStyle);
        EXPECT_FALSE(GetWindowLongPtrA(r.form->Handle(), GWL_STYLE) & WS_CHILD);
    }
    // A border style changed at run time keeps the owner.
    dialog->SetBorderStyle(TFormBorderStyle::bsSizeable);
    EXPECT_EQ(OwnerOf(dialog), mainForm->Handle());
    EXPECT_EQ(ExStyleOf(dialog->Handle()) & watched, 0u);
}

TEST_F(Windows, AModalFormIsOwnedByTheFormThatOpenedItWhileItRuns)
{
    TForm* editor = Make();
    TForm* effect = Make(TFormBorderStyle::bsDialog);
    mainForm->Show();
    editor->Show();
    ASSERT_EQ(GetActiveWindow(), editor->Handle());

    HWND ownerWhileModal = nullptr;
    bool appEnabled = false, editorEnabled = true, onTop = false;
    Application->Queue([&] {
        SetActiveWindow(effect->Handle());
        ownerWhileModal = OwnerOf(effect);
        appEnabled = IsWindowEnabled(Application->Handle()) != FALSE;
        editorEnabled = IsWindowEnabled(editor->Handle()) != FALSE;
        // Bringing the opener up keeps its owned dialog above it.
        SetWindowPos(editor->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        for (HWND w = GetWindow(editor->Handle(), GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV))
            onTop = onTop || w == effect->Handle();
        effect->Close();
    });
    EXPECT_EQ(effect->ShowModal(), mrCancel);
    EXPECT_EQ(ownerWhileModal, editor->Handle());
    EXPECT_TRUE(onTop);
    EXPECT_FALSE(editorEnabled);
    // The task-bar button keeps answering while a modal form runs.
    EXPECT_TRUE(appEnabled);
    // Closed while active, it hands the activation back to its opener, and
    // is owned as before.
    EXPECT_EQ(GetActiveWindow(), editor->Handle());
    EXPECT_EQ(OwnerOf(effect), mainForm->Handle());
}

TEST_F(Windows, AFormCentredOnItsOwnerCentresOnTheFormThatOpenedIt)
{
    TForm* editor = Make();
    editor->SetBounds(600, 400, 400, 300);
    TForm* effect = Make(TFormBorderStyle::bsDialog);
    effect->SetBounds(0, 0, 200, 100);
    effect->SetPosition(TPosition::poOwnerFormCenter);
    mainForm->Show();
    editor->Show();
    TRect placed;
    Application->Queue([&] {
        placed = effect->BoundsRect();
        effect->Close();
    });
    effect->ShowModal();
    EXPECT_EQ(placed, Bounds(700, 500, 200, 100));

    // Opened again after its owner moved, it centres on it again.
    editor->SetBounds(100, 120, 400, 300);
    Application->Queue([&] {
        placed = effect->BoundsRect();
        effect->Close();
    });
    effect->ShowModal();
    EXPECT_EQ(placed, Bounds(200, 220, 200, 100));
}

TEST_F(Windows, MinimisingTheMainFormMinimisesTheProgramAndRestoringBringsItsFormsBack)
{
    const HWND app = Application->Handle();
    TForm* viewer = Make();
    TForm* hidden = Make();
    mainForm->Show();
    viewer->Show();
    SendMessageA(mainForm->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(app));
    EXPECT_FALSE(IsIconic(mainForm->Handle()));
    EXPECT_FALSE(IsWindowVisible(mainForm->Handle()));
    EXPECT_FALSE(IsWindowVisible(viewer->Handle()));
    // Still shown as far as the program is concerned, and still on the task bar.
    EXPECT_TRUE(mainForm->Visible());
    EXPECT_TRUE(viewer->Visible());
    EXPECT_EQ(TaskBarWindows(), std::vector<HWND>{app});

    // The task bar restores the application window.
    SendMessageA(app, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_EQ(GetActiveWindow(), viewer->Handle());
    EXPECT_FALSE(IsIconic(app));
    EXPECT_TRUE(IsWindowVisible(mainForm->Handle()));
    EXPECT_TRUE(IsWindowVisible(viewer->Handle()));
    EXPECT_FALSE(IsWindowVisible(hidden->Handle()));

    // The task bar's minimise goes to the application window itself.
    SendMessageA(app, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(app));
    EXPECT_FALSE(IsWindowVisible(viewer->Handle()));
    viewer->Hide(); // hidden by the program meanwhile: stays hidden
    SendMessageA(app, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(IsWindowVisible(mainForm->Handle()));
    EXPECT_FALSE(IsWindowVisible(viewer->Handle()));
}

TEST_F(Windows, ActivatingTheApplicationWindowActivatesTheFormLastActive)
{
    TForm* dialog = Make();
    mainForm->Show();
    dialog->Show();
    mainForm->BringToFront();
    SetActiveWindow(dialog->Handle());
    SetActiveWindow(Application->Handle());
    Application->ProcessMessages();
    EXPECT_EQ(GetActiveWindow(), dialog->Handle());
}

// ---- the close handshake

// A form whose close query works as a two-step handshake: the first query
// refuses and stops a busy job, which reports at once and asks for the
// close again from inside the query; the next query accepts.
struct Handshake {
    TForm* form;
    std::vector<std::string> log;
    bool busy = true;
    bool closeFromOnClose = false;

    explicit Handshake(TForm* Form) : form(Form)
    {
        form->OnCloseQuery = [this](TObject*, bool& CanClose) {
            CanClose = !busy;
            log.push_back(CanClose ? "query:accept" : "query:refuse");
            if (busy) {
                busy = false; // the job stops and reports at once
                form->Close();
            }
        };
        form->OnClose = [this](TObject*, TCloseAction&) {
            log.push_back("close");
            if (closeFromOnClose)
                form->Close();
        };
    }
};

TEST_F(Windows, ACloseAskedForInsideTheCloseQueryRunsAfterTheOuterClose)
{
    TForm* form = Make();
    Handshake h(form);
    form->Show();
    form->Close();
    // The outer close was refused; the one asked for inside it comes after.
    EXPECT_EQ(h.log, (std::vector<std::string>{"query:refuse"}));
    EXPECT_TRUE(IsWindowVisible(form->Handle()));
    Application->ProcessMessages();
    EXPECT_EQ(h.log, (std::vector<std::string>{"query:refuse", "query:accept", "close"}));
    EXPECT_FALSE(IsWindowVisible(form->Handle()));
    EXPECT_FALSE(form->Visible());
}

TEST_F(Windows, TheCloseHandshakeEndsAModalForm)
{
    TForm* form = Make(TFormBorderStyle::bsDialog);
    mainForm->Show();
    Handshake h(form);
    Application->Queue([&] { form->Close(); });
    ModalWatchdog watchdog(form);
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(h.log, (std::vector<std::string>{"query:refuse", "query:accept", "close"}));
    EXPECT_FALSE(IsWindowVisible(form->Handle()));
}

TEST_F(Windows, ACloseAskedForWhileTheCloseGoesThroughIsNotRunAgain)
{
    TForm* form = Make();
    Handshake h(form);
    h.busy = false;
    h.closeFromOnClose = true;
    form->Show();
    form->Close();
    Application->ProcessMessages();
    EXPECT_EQ(h.log, (std::vector<std::string>{"query:accept", "close"}));
    EXPECT_FALSE(IsWindowVisible(form->Handle()));
    // Shown again, it closes once more on request.
    form->Show();
    form->Close();
    Application->ProcessMessages();
    EXPECT_EQ(h.log.size(), 4u);
}

TEST_F(Windows, AFormFreedBeforeItsPutOffCloseRunsIsLeftAlone)
{
    TForm* form = NewForm();
    Handshake h(form);
    form->Show();
    form->Close();
    delete form;
    Application->ProcessMessages();
    EXPECT_EQ(h.log, (std::vector<std::string>{"query:refuse"}));
}

TEST_F(Windows, TheTaskBarsCloseClosesTheMainForm)
{
    // Last: the task bar's close command reaches the application window and
    // closes the main form, which ends the program's loop.
    mainForm->Show();
    SendMessageA(Application->Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(IsWindow(Application->Handle()));
    EXPECT_FALSE(IsWindowVisible(mainForm->Handle()));
}

} // namespace
