// TForm: a top-level window built from its stored layout, shown modeless or
// modal, hidden (not destroyed) when it closes unless its close handler says
// otherwise, with key preview, default and cancel buttons and a main menu.
// Every form is owned: application_window.cpp says by whom.
#pragma once

#include "forms/control_win.h"
#include "forms/layout_reader.h"

class TMainMenu;

class EInvalidOperation : public Exception { using Exception::Exception; };
class TMenu;

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
                       poDesktopCenter, poMainFormCenter, poOwnerFormCenter };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

using TModalResult = int;
enum : TModalResult { mrNone = 0, mrOk = IDOK, mrCancel = IDCANCEL, mrAbort = IDABORT, mrRetry = IDRETRY,
                      mrIgnore = IDIGNORE, mrYes = IDYES, mrNo = IDNO };

using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCanResizeEvent = std::function<void(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize)>;

struct TSizeConstraints {
    int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0; // 0: no limit
};

class TForm : public TControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;
    const char* ClassName() const override { return "TForm"; }

    // --- construction
    // Builds the form from the layout resource named LayoutName (an RCDATA
    // resource of the program), binding members and handlers through
    // Binding. Call from the derived constructor.
    void LoadLayout(const std::string& LayoutName, TLayoutBinding& Binding);
    // The same from layout text (tests, and forms built without resources).
    void LoadLayoutText(const std::string& Text, const std::string& LayoutName, TLayoutBinding& Binding);
    // Creates the window if the constructor has not, then runs OnCreate.
    // The application calls it once the constructor has finished.
    void AfterConstruction();

    // --- showing and closing
    void SetVisible(bool Value) override;
    // Runs the form modally, owned meanwhile by the form that was active.
    TModalResult ShowModal();
    // Asks OnCloseQuery, then OnClose, then hides (or frees, minimises) the
    // form; closing the main form ends the program. A Close asked for from
    // inside those handlers runs once this close has ended, unless this one
    // went through.
    void Close();
    bool CloseQuery();
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    bool Modal() const { return FModal; }
    void BringToFront();
    // Whether this is the active window of the program.
    bool Active();

    // --- attributes
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    bool KeyPreview = false;
    TSizeConstraints Constraints;
    TMainMenu* Menu() const { return FMenu; }
    void SetMenu(TMainMenu* Value);
    TControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TControl* Value);

    // --- events
    TNotifyEvent OnCreate, OnShow, OnHide, OnDestroy, OnActivate, OnDeactivate;
    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;
    TCanResizeEvent OnCanResize;
    TNotifyEvent OnPaint; // draws on Canvas

    // --- keyboard handling the message loop asks of the form
    // Key preview, menu shortcuts, default and cancel buttons; true when the
    // message was consumed.
    bool PreProcessKey(MSG& Msg);
    // The form sees the wheel of every child first.
    bool PreProcessWheel(MSG& Msg);

    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;
    void Loaded() override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void InitWnd() override;
    LRESULT WndProc(UINT Msg, WPARAM WParam, LPARAM LParam) override;
    void Paint() override;

private:
    // One close: the query and OnClose; true when the form is to close with
    // Action.
    bool RunClose(TCloseAction& Action);
    void SetOwnerWindow(HWND Owner);
    void ApplyPosition();
    bool IsShortCut(WORD Key);
    TControl* FindButton(bool Default);

    TFormBorderStyle FBorderStyle = TFormBorderStyle::bsSizeable;
    TPosition FPosition = TPosition::poDesigned;
    TMainMenu* FMenu = nullptr;        // owned by the form as a component
    TControl* FActiveControl = nullptr; // not owned
    TModalResult FModalResult = mrNone;
    bool FModal = false;
    bool FCreated = false;
    bool FShownOnce = false;
    bool FClosing = false;    // inside RunClose
    bool FCloseAgain = false; // a Close asked for inside RunClose
    bool FWheelPreviewed = false;
};
