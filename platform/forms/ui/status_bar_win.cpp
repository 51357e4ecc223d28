// TStatusBar over the native status bar, with text and owner-drawn panels.
#include "forms/com_controls_win.h"

#include "forms/layout_reader.h"
#include "utf8names/utf8_names.h"

#include <commctrl.h>

#include <algorithm>

// Keeps the list of panels in FPanels and mirrors it into the native status bar. Changes made
// before the window exists are only stored, and InitWnd sends them all at once when it is created.
// Text panels are drawn by the native bar, while owner-drawn ones come back as WM_DRAWITEM in
// Notify, which lends the event handler a canvas on the bar's device context.
TStatusBar::TStatusBar(TComponent* AOwner) : TControl(AOwner)
{
    SetBounds(0, 0, 200, 19);
    SetAlign(TAlign::alBottom);
}

void TStatusBar::CreateParams(TCreateParams& Params)
{
    TControl::CreateParams(Params);
    Params.WinClassName = STATUSCLASSNAMEA;
    // The bar is placed by the form's alignment, not by itself.
    Params.Style = WS_CHILD | CCS_NOPARENTALIGN | CCS_NORESIZE | (SizeGrip ? SBARS_SIZEGRIP : 0);
}

void TStatusBar::InitWnd()
{
    UpdatePanels();
}

void TStatusBar::UpdatePanels()
{
    // FPanels already holds the change, so nothing is lost by returning here.
    if (!HandleAllocated())
        return;
    // SB_SETPARTS takes right edges, not widths: panels of 50, 80 and 100 become 50, 130 and -1.
    // The width of the last panel therefore has no effect.
    std::vector<int> rights;
    int x = 0;
    for (const TStatusPanel& p : FPanels) {
        x += p.Width;
        rights.push_back(x);
    }
    if (!rights.empty())
        rights.back() = -1; // the last panel takes the rest
    SendMessageW(Handle(), SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
    for (size_t i = 0; i < FPanels.size(); ++i) {
        const bool ownerDraw = FPanels[i].Style == TStatusPanelStyle::psOwnerDraw;
        const std::wstring text = Utf8ToWide(FPanels[i].Text);
        // The panel index and the drawing flag share one parameter. For an owner-drawn panel the
        // other parameter is plain item data, here the index; for a text panel the bar copies the
        // string, so the local buffer may go afterwards.
        SendMessageW(Handle(), SB_SETTEXTW, i | (ownerDraw ? SBT_OWNERDRAW : 0),
            ownerDraw ? static_cast<LPARAM>(i) : reinterpret_cast<LPARAM>(text.c_str()));
    }
}

void TStatusBar::SetPanels(const std::vector<TStatusPanel>& Panels)
{
    FPanels = Panels;
    UpdatePanels();
}

void TStatusBar::SetPanelText(int Index, const std::string& Text)
{
    // at() throws for an index out of range, a negative one included, since the cast makes it
    // huge. The unchecked access below relies on this.
    FPanels.at(static_cast<size_t>(Index)).Text = Text;
    if (!HandleAllocated())
        return;
    // Sending the text without SBT_OWNERDRAW would turn the panel into a text panel, so an
    // owner-drawn one is only repainted.
    if (FPanels[static_cast<size_t>(Index)].Style == TStatusPanelStyle::psOwnerDraw) {
        InvalidatePanel(Index);
    } else {
        SendMessageW(Handle(), SB_SETTEXTW, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(Utf8ToWide(Text).c_str()));
    }
}

void TStatusBar::InvalidatePanel(int Index)
{
    // Unlike SetPanelText, a bad index is ignored here rather than thrown on.
    if (!HandleAllocated() || Index < 0 || Index >= PanelCount())
        return;
    RECT r;
    if (SendMessageW(Handle(), SB_GETRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r)))
        InvalidateRect(Handle(), &r, TRUE);
}

void TStatusBar::SetPanelWidth(int Index, int Width)
{
    FPanels.at(static_cast<size_t>(Index)).Width = Width;
    UpdatePanels();
}

bool TStatusBar::Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result)
{
    if (Msg == WM_DRAWITEM) {
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(LParam);
        if (OnDrawPanel) {
            TCanvas* canvas = Canvas();
            // The canvas may still hold a device context of its own; it is let go before the one
            // from the message takes its place.
            static_cast<TControlCanvas*>(canvas)->FreeHandle();
            canvas->SetHandle(d->hDC);
            canvas->Font()->Assign(Font());
            try {
                OnDrawPanel(this, static_cast<int>(d->itemID), Rect(d->rcItem.left, d->rcItem.top, d->rcItem.right, d->rcItem.bottom));
            } catch (...) {
                // The device context belongs to the sender of the message and is valid only during
                // it, so the canvas must drop it even if the handler throws.
                canvas->SetHandle(nullptr);
                throw;
            }
            canvas->SetHandle(nullptr);
        }
        // The message counts as handled even without a handler, which leaves the panel's content
        // undrawn.
        Result = TRUE;
        return true;
    }
    return TControl::Notify(Msg, WParam, LParam, Result);
}

bool TStatusBar::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "Panels") {
        if (V.Kind != TLayoutValue::Kind::Collection)
            R.Fail("collection expected");
        // The whole list is built first and handed over once, so the native bar is divided a
        // single time. The names given for Style must keep the order of the enum, because their
        // position is cast to it.
        std::vector<TStatusPanel> panels;
        for (const TLayoutItem& item : V.Entries) {
            TStatusPanel p;
            for (const TLayoutProperty& ip : item.Properties) {
                if (ip.Name == "Width") p.Width = static_cast<int>(R.Integer(ip.Value));
                else if (ip.Name == "Text") p.Text = R.String(ip.Value);
                else if (ip.Name == "Style") p.Style = static_cast<TStatusPanelStyle>(R.Enum(ip.Value, {"psText", "psOwnerDraw"}));
                else if (ip.Name == "Bevel" || ip.Name == "Alignment") {
                    // The native panels draw their own bevel.
                } else R.FailAt(ip.Line, "unknown property '" + ip.Name + "' of a status panel");
            }
            panels.push_back(p);
        }
        SetPanels(panels);
    } else if (Name == "SizeGrip") {
        // The field serves CreateParams; the style of the present window is changed separately,
        // with the other bits kept.
        SizeGrip = R.Boolean(V);
        LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE) & ~static_cast<LONG_PTR>(SBARS_SIZEGRIP);
        SetWindowLongPtrW(Handle(), GWL_STYLE, style | (SizeGrip ? SBARS_SIZEGRIP : 0));
    } else if (Name == "SimplePanel") R.Boolean(V);
    else if (Name == "OnDrawPanel") R.Event(V, OnDrawPanel);
    else return TControl::ReadProperty(Name, V, R);
    return true;
}
