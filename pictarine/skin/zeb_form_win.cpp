// TzebForm standing on a panel that fills its form, with the form's own
// caption and menu bar in place of the drawn ones.
#include "skin/zeb_controls_win.h"

TzebForm::TzebForm(TComponent* AOwner) : TPanel(AOwner)
{
    if (dynamic_cast<TForm*>(AOwner))
        for (int i = 0; i < AOwner->ComponentCount(); ++i)
            if (AOwner->Components(i) != this && dynamic_cast<TzebForm*>(AOwner->Components(i)))
                throw EComponentError("Sorry, You can create only one TzebForm component in one form!");
    BevelOuter = TPanelBevel::bvNone;
    Look.Values["MenuBarHeight"] = kDefaultMenuBarHeight;
    SetAlign(TAlign::alClient);
}

void TzebForm::SetMenu(TMainMenu* Value)
{
    if (FMenu)
        FMenu->RemoveFreeNotification(this);
    FMenu = Value;
    if (FMenu)
        FMenu->FreeNotification(this);
    TForm* form = Form();
    if (!form)
        return;
    form->SetMenu(FMenu);
    // The stored size is the area inside the menu bar: while the layout
    // loads, the platform's menu bar must not take it from the panel.
    if (Loading() && FStoredWidth > 0 && FStoredHeight > 0)
        form->SetClientSize(FStoredWidth, FStoredHeight);
}

void TzebForm::SetTitleBarVisible(bool Value)
{
    FTitleBarVisible = Value;
    ApplyTitleBar();
}

void TzebForm::ApplyTitleBar()
{
    TForm* form = Form();
    if (!form || !form->HandleAllocated())
        return;
    HWND wnd = form->Handle();
    const LONG_PTR style = GetWindowLongPtrW(wnd, GWL_STYLE);
    const LONG_PTR wanted = FTitleBarVisible ? style | WS_CAPTION : style & ~static_cast<LONG_PTR>(WS_CAPTION);
    if (wanted == style)
        return;
    SetWindowLongPtrW(wnd, GWL_STYLE, wanted);
    SetWindowPos(wnd, nullptr, 0, 0, 0, 0,
        SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TzebForm::InitWnd()
{
    TPanel::InitWnd();
    ApplyTitleBar();
}

void TzebForm::Notification(TComponent* AComponent, TOperation Operation)
{
    TPanel::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FMenu) {
        FMenu = nullptr;
        if (TForm* form = Form())
            if (!form->Destroying())
                form->SetMenu(nullptr);
    }
}

bool TzebForm::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    TForm* form = Form();
    if (Name == "Menu")
        R.Reference<TMainMenu>(V, [this](TMainMenu* m) { SetMenu(m); });
    else if (Name == "TitleBarVisible")
        SetTitleBarVisible(R.Boolean(V));
    else if (Name == "Caption") {
        // The title bar's caption is the form's.
        if (form)
            form->SetCaption(R.String(V));
    } else if (Name == "Width" || Name == "Height") {
        // The panel's size is the form's client area here (no drawn border).
        const int v = static_cast<int>(R.Integer(V));
        (Name == "Width" ? FStoredWidth : FStoredHeight) = v;
        if (form)
            form->SetClientSize(Name == "Width" ? v : form->ClientWidth(), Name == "Height" ? v : form->ClientHeight());
    } else if (Name == "FormPanel") {
        R.Reference<TPanel>(V, [this, &R](TPanel* p) {
            if (p == this)
                R.Fail("Sorry, you can't select the Form assign to FormPanel property");
            p->SetAlign(TAlign::alClient);
        });
    } else if (Name == "Version" || Name == "TitleBarButtons" || Name == "TitleBarSections") {
        // The drawn title bar's; it is the platform's caption here.
    } else if (!Look.Read(Name, V, R, {"BorderColor", "MenuBarColor"}, {"BorderWidth", "MenuBarHeight", "RoundCorner"},
                          {"TitleBarCustom", "TitleBarDrawAppIcon", "UIStyleAutoUpdateSub"}))
        return TPanel::ReadProperty(Name, V, R);
    return true;
}
