// TPageControl over the native tab control, showing one TTabSheet at a time.
#include "forms/com_controls_win.h"

#include "forms/layout_reader.h"
#include "utf8names/utf8_names.h"

#include <commctrl.h>

#include <algorithm>

// Shows a row of native tabs and, below it, the one sheet that belongs to the selected tab. The
// sheets are child controls listed in FPages, whose order is the order of the tabs; the native
// control knows only their captions. Switching goes through SetActivePageIndex, which selects the
// tab and shows or hides sheets. During loading the wanted index is only stored, and Loaded
// applies it once the sheets are there.
TTabSheet::TTabSheet(TComponent* AOwner) : TControl(AOwner) {}

TTabSheet::~TTabSheet()
{
    if (TPageControl* p = PageControl())
        p->RemovePage(this);
}

TPageControl* TTabSheet::PageControl() const
{
    return dynamic_cast<TPageControl*>(Parent());
}

// Gives -1 without a page control, and also when the parent does not list this sheet.
int TTabSheet::PageIndex() const
{
    TPageControl* p = PageControl();
    if (!p)
        return -1;
    auto it = std::find(p->FPages.begin(), p->FPages.end(), this);
    return it == p->FPages.end() ? -1 : static_cast<int>(it - p->FPages.begin());
}

bool TTabSheet::SetParentComponent(TComponent* AParent)
{
    auto* page = dynamic_cast<TPageControl*>(AParent);
    if (!page)
        return false;
    // A new sheet starts hidden, so it does not cover the active one; SetActivePageIndex shows it
    // when its turn comes.
    SetVisible(false);
    SetParent(page);
    page->AddPage(this);
    return true;
}

void TTabSheet::TextChanged()
{
    if (TPageControl* p = PageControl())
        p->UpdateTabs();
}

TPageControl::TPageControl(TComponent* AOwner) : TControl(AOwner)
{
    SetBounds(0, 0, 289, 193);
}

void TPageControl::CreateParams(TCreateParams& Params)
{
    TControl::CreateParams(Params);
    Params.WinClassName = WC_TABCONTROLA;
    // WS_CLIPCHILDREN keeps the tab control from painting over the sheets.
    Params.Style = WS_CHILD | WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
}

void TPageControl::InitWnd()
{
    UpdateTabs();
}

void TPageControl::AddPage(TTabSheet* Page)
{
    // Adding a sheet twice has no effect, so each has one tab.
    if (std::find(FPages.begin(), FPages.end(), Page) != FPages.end())
        return;
    FPages.push_back(Page);
    UpdateTabs();
    if (FActive < 0 && !Loading())
        SetActivePageIndex(0);
}

void TPageControl::RemovePage(TTabSheet* Page)
{
    auto it = std::find(FPages.begin(), FPages.end(), Page);
    if (it == FPages.end())
        return;
    FPages.erase(it);
    if (FActive >= PageCount())
        FActive = PageCount() - 1;
    if (!Destroying())
        UpdateTabs();
}

void TPageControl::UpdateTabs()
{
    if (!HandleAllocated() || Destroying())
        return;
    SendMessageW(Handle(), TCM_DELETEALLITEMS, 0, 0);
    for (size_t i = 0; i < FPages.size(); ++i) {
        std::wstring caption = Utf8ToWide(FPages[i]->Caption());
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        SendMessageW(Handle(), TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    // Deleting the tabs lost the selection, so it is set again. TCM_SETCURSEL sends no
    // TCN_SELCHANGE, so this does not come back through Notify.
    if (FActive >= 0)
        SendMessageW(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(FActive), 0);
    AlignControls();
}

void TPageControl::SetActivePageIndex(int Value)
{
    // Stored without a range check, because the sheets may not have been read yet; Loaded checks
    // it.
    if (Loading()) {
        FStoredActive = Value;
        return;
    }
    // With three pages, -1 to 2 are accepted; -1 hides them all.
    if (Value < -1 || Value >= PageCount())
        throw EListError("Page index out of bounds (" + std::to_string(Value) + ")");
    FActive = Value;
    if (HandleAllocated())
        SendMessageW(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(Value), 0);
    for (int i = 0; i < PageCount(); ++i)
        FPages[static_cast<size_t>(i)]->SetVisible(i == Value);
    AlignControls();
}

void TPageControl::AlignControls()
{
    if (!HandleAllocated())
        return;
    RECT r;
    GetClientRect(Handle(), &r);
    // With FALSE the message turns the window's rectangle into the area left beside the tabs.
    // Hidden sheets are sized too, so a switch only has to change visibility.
    SendMessageW(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    for (TTabSheet* page : FPages)
        page->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void TPageControl::Loaded()
{
    TControl::Loaded();
    // A stored index that is missing or out of range falls back to the first page.
    if (!FPages.empty())
        SetActivePageIndex(FStoredActive >= 0 && FStoredActive < PageCount() ? FStoredActive : 0);
}

bool TPageControl::Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result)
{
    if (Msg == WM_NOTIFY) {
        auto* h = reinterpret_cast<NMHDR*>(LParam);
        if (h->code == TCN_SELCHANGE) {
            // The native control has already moved its selection, and this brings the sheets in
            // line. OnChange is raised here only, so setting the index from code does not raise
            // it.
            SetActivePageIndex(static_cast<int>(SendMessageW(Handle(), TCM_GETCURSEL, 0, 0)));
            if (OnChange)
                OnChange(this);
        }
        Result = 0;
        return true;
    }
    return TControl::Notify(Msg, WParam, LParam, Result);
}

bool TPageControl::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "ActivePage")
        R.Reference<TTabSheet>(V, [this](TTabSheet* t) { FStoredActive = t->PageIndex(); });
    else if (Name == "ActivePageIndex") SetActivePageIndex(static_cast<int>(R.Integer(V)));
    else if (Name == "OnChange") R.Event(V, OnChange);
    else return TControl::ReadProperty(Name, V, R);
    return true;
}
