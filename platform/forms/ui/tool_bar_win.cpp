// TToolBar over the native tool bar, and its TToolButton items.
#include "forms/ext_controls_win.h"

#include "forms/form_win.h"
#include "forms/layout_reader.h"
#include "forms/menus_win.h"
#include "forms/streams.h"
#include "utf8names/utf8_names.h"

#include <windowsx.h>

#include <algorithm>

namespace {

// Shows a row of TToolButton components in a native tool bar. Each button adds itself to its bar's
// FButtons and is known to the native control by its command id, which ButtonByCommand turns back
// into the object when a notification arrives. Changes of caption or style go through Rebuild,
// which removes and adds all the buttons from their fields, while check, enabled, visible and
// image changes send one message. Until the window exists and loading is over, the fields alone
// hold the state; InitWnd and Loaded then build the buttons.
int nextButtonCommand = 0x7000; // apart from the menus' commands

} // namespace

TToolButton::TToolButton(TComponent* AOwner) : TComponent(AOwner), FCommand(nextButtonCommand++) {}

TToolButton::~TToolButton()
{
    // Null when the button never had a bar or the bar was destroyed first, as ~TToolBar clears it.
    if (FToolBar) {
        auto& v = FToolBar->FButtons;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        // The native button has to go as well. A bar being destroyed needs no new buttons.
        if (!FToolBar->Destroying())
            FToolBar->Rebuild();
    }
}

bool TToolButton::SetParentComponent(TComponent* Parent)
{
    // Only a tool bar is accepted as parent; for anything else the button stays unattached and the
    // caller gets false.
    auto* bar = dynamic_cast<TToolBar*>(Parent);
    if (!bar)
        return false;
    FToolBar = bar;
    bar->FButtons.push_back(this);
    bar->Rebuild();
    return true;
}

void TToolButton::SetCaption(const std::string& Value)
{
    // The native bar holds its own copy of the text, so a new caption is shown by adding the
    // buttons again.
    FCaption = Value;
    if (FToolBar)
        FToolBar->Rebuild();
}

void TToolButton::SetImageIndex(int Value)
{
    // A negative index stands for no image and is sent as I_IMAGENONE, as in Rebuild.
    FImageIndex = Value;
    if (FToolBar && FToolBar->HandleAllocated())
        SendMessageW(FToolBar->Handle(), TB_CHANGEBITMAP, static_cast<WPARAM>(FCommand), Value >= 0 ? Value : I_IMAGENONE);
}

bool TToolButton::Down()
{
    // A click changes the check state inside the native control, so that state is asked once the
    // window exists. FDown answers before that.
    if (FToolBar && FToolBar->HandleAllocated())
        return SendMessageW(FToolBar->Handle(), TB_ISBUTTONCHECKED, static_cast<WPARAM>(FCommand), 0) != 0;
    return FDown;
}

void TToolButton::SetDown(bool Value)
{
    // Kept in the field too, because Rebuild takes TBSTATE_CHECKED from it.
    FDown = Value;
    if (FToolBar && FToolBar->HandleAllocated())
        SendMessageW(FToolBar->Handle(), TB_CHECKBUTTON, static_cast<WPARAM>(FCommand), MAKELPARAM(Value, 0));
}

void TToolButton::SetEnabled(bool Value)
{
    FEnabled = Value;
    if (FToolBar && FToolBar->HandleAllocated())
        SendMessageW(FToolBar->Handle(), TB_ENABLEBUTTON, static_cast<WPARAM>(FCommand), MAKELPARAM(Value, 0));
}

void TToolButton::SetVisible(bool Value)
{
    FVisible = Value;
    // TB_HIDEBUTTON takes whether to hide, hence the negation.
    if (FToolBar && FToolBar->HandleAllocated())
        SendMessageW(FToolBar->Handle(), TB_HIDEBUTTON, static_cast<WPARAM>(FCommand), MAKELPARAM(!Value, 0));
}

void TToolButton::Click()
{
    // A linked menu item takes the click over, and OnClick is then not called.
    if (MenuItem)
        MenuItem->Click();
    else if (OnClick)
        OnClick(this);
}

void TToolButton::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != TOperation::opRemove)
        return;
    // Both components may be destroyed before the button. The FreeNotification calls in
    // ReadProperty bring their removal here, so that neither pointer dangles.
    if (AComponent == DropdownMenu)
        DropdownMenu = nullptr;
    if (AComponent == MenuItem)
        MenuItem = nullptr;
}

bool TToolButton::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "Caption") SetCaption(R.String(V));
    else if (Name == "Hint") Hint = R.String(V);
    else if (Name == "ImageIndex") SetImageIndex(static_cast<int>(R.Integer(V)));
    else if (Name == "Style") {
        // The position of the name in the list becomes the enum value, so the list must keep the
        // order of TToolButtonStyle. The native style is fixed when a button is added, hence the
        // rebuild.
        Style = static_cast<TToolButtonStyle>(R.Enum(V, {"tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator", "tbsDivider"}));
        if (FToolBar)
            FToolBar->Rebuild();
    } else if (Name == "Grouped") Grouped = R.Boolean(V);
    else if (Name == "AllowAllUp") AllowAllUp = R.Boolean(V);
    else if (Name == "Down") SetDown(R.Boolean(V));
    else if (Name == "Enabled") SetEnabled(R.Boolean(V));
    else if (Name == "Visible") SetVisible(R.Boolean(V));
    else if (Name == "Width") Width = static_cast<int>(R.Integer(V));
    else if (Name == "Left" || Name == "Top" || Name == "Wrap") {
        // The tool bar places its buttons itself.
    } else if (Name == "DropdownMenu") R.Reference<TPopupMenu>(V, [this](TPopupMenu* m) {
        DropdownMenu = m;
        FreeNotification(m);
    });
    else if (Name == "MenuItem") R.Reference<TMenuItem>(V, [this](TMenuItem* m) {
        MenuItem = m;
        FreeNotification(m);
    });
    else if (Name == "OnClick") R.Event(V, OnClick);
    else return TComponent::ReadProperty(Name, V, R);
    return true;
}

TToolBar::TToolBar(TComponent* AOwner) : TControl(AOwner)
{
    SetBounds(0, 0, 150, 29);
    SetAlign(TAlign::alTop);
}

TToolBar::~TToolBar()
{
    // Must come first: Destroying() then keeps Rebuild from working on a bar that is going away.
    BeginDestroy();
    // Buttons that outlive the bar must not reach into its FButtons from their own destructors.
    for (TToolButton* b : FButtons)
        b->FToolBar = nullptr;
}

void TToolBar::CreateParams(TCreateParams& Params)
{
    TControl::CreateParams(Params);
    Params.WinClassName = TOOLBARCLASSNAMEA;
    // The CCS styles keep the native bar from moving and sizing itself, which would work against
    // the bounds and alignment set through TControl. Flat and List are read here, when the window
    // is created.
    Params.Style = WS_CHILD | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER | TBSTYLE_TOOLTIPS
        | (Flat ? TBSTYLE_FLAT : 0) | (List ? TBSTYLE_LIST : 0);
}

void TToolBar::InitWnd()
{
    // The control needs the structure size before the first button is added, so this precedes
    // Rebuild.
    SendMessageW(Handle(), TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // A drop-down button clicks on its face; only its arrow opens the menu.
    SendMessageW(Handle(), TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    Rebuild();
}

void TToolBar::SetImages(TImageList* Value)
{
    FImages = Value;
    if (Value)
        FreeNotification(Value);
    // Sent directly as well, since Rebuild returns early while loading.
    if (HandleAllocated())
        SendMessageW(Handle(), TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(Value ? Value->Handle() : nullptr));
    Rebuild();
}

void TToolBar::SetHotImages(TImageList* Value)
{
    FHotImages = Value;
    if (Value)
        FreeNotification(Value);
    if (HandleAllocated())
        SendMessageW(Handle(), TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(Value ? Value->Handle() : nullptr));
}

void TToolBar::Rebuild()
{
    if (!HandleAllocated() || Loading() || Destroying())
        return;
    // Deletes the first button until the message fails, which it does once the bar is empty.
    while (SendMessageW(Handle(), TB_DELETEBUTTON, 0, 0)) {
    }
    SendMessageW(Handle(), TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(FImages ? FImages->Handle() : nullptr));
    // Bitmap and button sizes have to be set before buttons are added.
    if (FImages)
        SendMessageW(Handle(), TB_SETBITMAPSIZE, 0, MAKELPARAM(FImages->Width(), FImages->Height()));
    SendMessageW(Handle(), TB_SETBUTTONSIZE, 0, MAKELPARAM(ButtonWidth, ButtonHeight));
    for (TToolButton* b : FButtons) {
        TBBUTTON tb{};
        tb.idCommand = b->FCommand;
        tb.iBitmap = b->FImageIndex >= 0 ? b->FImageIndex : I_IMAGENONE;
        tb.fsState = static_cast<BYTE>((b->FEnabled ? TBSTATE_ENABLED : 0) | (b->FDown ? TBSTATE_CHECKED : 0)
            | (b->FVisible ? 0 : TBSTATE_HIDDEN));
        switch (b->Style) {
        case TToolButtonStyle::tbsCheck:
            // TBSTYLE_GROUP makes the native bar release the other buttons of the group when one
            // is pressed.
            tb.fsStyle = static_cast<BYTE>(TBSTYLE_CHECK | (b->Grouped ? TBSTYLE_GROUP : 0));
            break;
        case TToolButtonStyle::tbsDropDown: tb.fsStyle = BTNS_DROPDOWN; break;
        case TToolButtonStyle::tbsSeparator:
        case TToolButtonStyle::tbsDivider:
            tb.fsStyle = TBSTYLE_SEP;
            // For a separator this field is its width in pixels, not an image: Width 20 gives 20,
            // Width 0 gives 8.
            tb.iBitmap = b->Width > 0 ? b->Width : 8;
            break;
        default: tb.fsStyle = TBSTYLE_BUTTON; break;
        }
        tb.dwData = reinterpret_cast<DWORD_PTR>(b);
        // The tool bar copies the caption.
        const std::wstring caption = Utf8ToWide(b->FCaption);
        // An index of -1 means no text. The pointer is to a local string, which lives until the
        // message below has returned.
        tb.iString = ShowCaptions && !caption.empty() ? reinterpret_cast<INT_PTR>(caption.c_str()) : -1;
        SendMessageW(Handle(), TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&tb));
    }
    SendMessageW(Handle(), TB_AUTOSIZE, 0, 0);
}

TToolButton* TToolBar::ButtonByCommand(int Command) const
{
    // Gives null for an id that no button has, so callers must test the result.
    for (TToolButton* b : FButtons)
        if (b->FCommand == Command)
            return b;
    return nullptr;
}

void TToolBar::Loaded()
{
    // The base goes first, as Rebuild does nothing while Loading() holds. Rebuilds asked for
    // during loading were skipped, and this one makes up for them.
    TControl::Loaded();
    Rebuild();
}

void TToolBar::Notification(TComponent* AComponent, TOperation Operation)
{
    TControl::Notification(AComponent, Operation);
    if (Operation != TOperation::opRemove)
        return;
    // Forgets a destroyed image list, so that a later Rebuild does not ask it for a handle.
    if (AComponent == FImages)
        FImages = nullptr;
    if (AComponent == FHotImages)
        FHotImages = nullptr;
}

bool TToolBar::Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result)
{
    if (Msg == WM_COMMAND) {
        if (TToolButton* b = ButtonByCommand(LOWORD(WParam))) {
            // A grouped check button that allows all up may be unchecked by
            // a second click; one that does not stays down.
            if (b->Style == TToolButtonStyle::tbsCheck && b->Grouped && !b->AllowAllUp && !b->Down())
                b->SetDown(true);
            // The click has already changed the native state. It is copied before Click, so a
            // rebuild started by the handler keeps it. The button is not touched after Click.
            b->FDown = b->Down();
            b->Click();
        }
        return true;
    }
    if (Msg == WM_NOTIFY) {
        auto* h = reinterpret_cast<NMHDR*>(LParam);
        if (h->code == TBN_DROPDOWN) {
            auto* tb = reinterpret_cast<NMTOOLBARW*>(LParam);
            TToolButton* b = ButtonByCommand(tb->iItem);
            if (b && b->DropdownMenu) {
                RECT r;
                // The rectangle is in the bar's client coordinates. With left 46 and bottom 29 in
                // a bar whose client area starts at (100, 200) on the screen, the menu opens at
                // (146, 229), just below the button.
                SendMessageW(Handle(), TB_GETRECT, static_cast<WPARAM>(tb->iItem), reinterpret_cast<LPARAM>(&r));
                POINT p{r.left, r.bottom};
                ::ClientToScreen(Handle(), &p);
                b->DropdownMenu->Popup(p.x, p.y);
            }
            Result = TBDDRET_DEFAULT;
            return true;
        }
        if (h->code == TTN_GETDISPINFOW) {
            auto* tip = reinterpret_cast<NMTTDISPINFOW*>(LParam);
            if (TToolButton* b = ButtonByCommand(static_cast<int>(tip->hdr.idFrom))) {
                // Held in a member because the tip control reads the text after this method has
                // returned.
                FTipText = Utf8ToWide(b->Hint);
                tip->lpszText = FTipText.data();
            }
            return true;
        }
        if (h->code == TTN_GETDISPINFOA) {
            auto* tip = reinterpret_cast<NMTTDISPINFOA*>(LParam);
            if (TToolButton* b = ButtonByCommand(static_cast<int>(tip->hdr.idFrom)))
                tip->lpszText = const_cast<char*>(b->Hint.c_str());
            return true;
        }
        if (h->code == NM_CUSTOMDRAW && OnCustomDrawButton) {
            auto* cd = reinterpret_cast<NMTBCUSTOMDRAW*>(LParam);
            if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) {
                // Without this answer the control sends no CDDS_ITEMPREPAINT for the single
                // buttons.
                Result = CDRF_NOTIFYITEMDRAW;
                return true;
            }
            if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
                TToolButton* b = ButtonByCommand(static_cast<int>(cd->nmcd.dwItemSpec));
                bool defaultDraw = true;
                if (b) {
                    TCanvas canvas;
                    canvas.SetHandle(cd->nmcd.hdc);
                    const RECT& r = cd->nmcd.rc;
                    OnCustomDrawButton(this, b, &canvas, Rect(r.left, r.top, r.right, r.bottom), cd->nmcd.uItemState,
                        defaultDraw);
                    // The device context belongs to the native control, so it is taken off the
                    // canvas before the canvas goes out of scope.
                    canvas.SetHandle(nullptr);
                }
                // The handler clears defaultDraw when it has painted the button itself; the native
                // drawing is then skipped.
                Result = defaultDraw ? CDRF_DODEFAULT : CDRF_SKIPDEFAULT;
                return true;
            }
        }
        // Other notifications end here and do not reach TControl::Notify.
        return false;
    }
    return TControl::Notify(Msg, WParam, LParam, Result);
}

bool TToolBar::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    // Captions and button sizes only set fields here; the Rebuild in Loaded applies them.
    if (Name == "Images") R.Reference<TImageList>(V, [this](TImageList* l) { SetImages(l); });
    else if (Name == "HotImages") R.Reference<TImageList>(V, [this](TImageList* l) { SetHotImages(l); });
    else if (Name == "ShowCaptions") ShowCaptions = R.Boolean(V);
    else if (Name == "ButtonWidth") ButtonWidth = static_cast<int>(R.Integer(V));
    else if (Name == "ButtonHeight") ButtonHeight = static_cast<int>(R.Integer(V));
    else if (Name == "Flat") Flat = R.Boolean(V);
    else if (Name == "List") List = R.Boolean(V);
    else if (Name == "Transparent" || Name == "AutoSize" || Name == "Wrapable") R.Boolean(V);
    else if (Name == "EdgeBorders" || Name == "EdgeInner" || Name == "EdgeOuter") {
        // The native bar draws its own edges.
    } else if (Name == "OnCustomDrawButton") R.Event(V, OnCustomDrawButton);
    else return TControl::ReadProperty(Name, V, R);
    return true;
}
