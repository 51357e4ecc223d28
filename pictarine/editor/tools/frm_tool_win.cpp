// The effect dialogs' common behaviour: show, scroll, OK, Cancel and close.
#include "tools/frm_tool_win.h"

#include <algorithm>

// Runs a dialog from show to close against the shared Target, which must be set before a show for
// anything to be sent. FormShow restores the controls and installs the run-ended handler,
// scrolling sends new values, and FormClose cancels and removes the handler. Without a Target the
// dialog still opens and closes, but OK stays disabled.
TToolTarget* TfrmTool::Target = nullptr;

TfrmTool::TfrmTool(TComponent* Owner) : TForm(Owner) {}

void TfrmTool::LoadToolLayout(const std::string& Name, TLayoutBinding& B, const std::vector<std::string>& Scrolls)
{
    B.Field("btnOk", btnOk);
    B.Field("btnCancel", btnCancel);
    B.Event("FormShow", this, &TfrmTool::FormShow);
    B.Event("FormClose", this, &TfrmTool::FormClose);
    B.Event("btnOkClick", this, &TfrmTool::btnOkClick);
    B.Event("btnCancelClick", this, &TfrmTool::btnCancelClick);
    for (const std::string& handler : Scrolls)
        B.Event(handler, this, &TfrmTool::ScrollBarScroll);
    LoadLayout(Name, B);
}

void TfrmTool::AddScrollBar(TScrollBar* Bar, TLabel* Label, const std::string& Prefix)
{
    // The start value is read here, so the layout must already be loaded.
    FBars.push_back(TValueBar{Bar, Label, TToolScrollValue(Prefix, Bar->Position())});
}

void TfrmTool::LoadLevelLayout(const std::string& Name, TScrollBar*& Level, TLabel*& LevelLabel)
{
    TLayoutBinding b;
    b.Field("sbLevel", Level);
    b.Field("lbLevel", LevelLabel);
    LoadToolLayout(Name, b, {"sbLevelScroll"});
    AddScrollBar(Level, LevelLabel, "Level ");
}

void TfrmTool::Send()
{
    // Disabled before the request goes out, so a run that ends during SendValues can still enable
    // OK.
    btnOk->SetEnabled(false);
    if (Target)
        SendValues();
}

void TfrmTool::FormShow(TObject*)
{
    for (TValueBar& b : FBars) {
        b.Value.Reset();
        b.Bar->SetPosition(b.Value.Start());
        b.Label->SetCaption(b.Value.LabelText(b.Value.Start()));
    }
    {
        // The destructor clears the flag even if ResetValues throws; otherwise later clicks would
        // count as part of the reset.
        struct TResetting {
            bool& Flag;
            ~TResetting() { Flag = false; }
        } resetting{FResetting};
        FResetting = true;
        ResetValues();
    }
    btnOk->SetEnabled(false);
    if (!Target)
        return;
    Target->SetOnToolProcessed([this](TObject* Sender) { ToolProcessed(Sender); });
    if (SendsOnShow())
        SendStart();
}

void TfrmTool::ScrollBarScroll(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)
{
    auto it = std::find_if(FBars.begin(), FBars.end(), [&](const TValueBar& b) { return b.Bar == Sender; });
    if (it == FBars.end())
        return;
    // The label follows the thumb at once, even while the message loop is
    // busy with the drag.
    it->Label->SetCaption(it->Value.LabelText(ScrollPos));
    it->Label->Update();
    const TToolScroll code = ScrollCode == TScrollCode::scEndScroll ? TToolScroll::Ended : TToolScroll::Moving;
    if (it->Value.Scrolled(code, ScrollPos))
        Send();
}

void TfrmTool::ToolProcessed(TObject*)
{
    btnOk->SetEnabled(true);
}

void TfrmTool::btnOkClick(TObject*)
{
    // Apply must precede Close, because FormClose cancels whatever has not been applied.
    if (Target)
        Target->ApplyEffect();
    Close();
}

void TfrmTool::btnCancelClick(TObject*)
{
    Close();
}

void TfrmTool::FormClose(TObject*, TCloseAction&)
{
    if (!Target)
        return;
    Target->CancelEffect();
    Target->SetOnToolProcessed(nullptr);
}
