// The tips dialog: its layout, the tip shown, its close and [Startup] ShowTips.
#include "frm_tips_win.h"

#include "browser/definition.h"
#include "browser/frm_main_win.h"
#include "tips/tip_table.h"

// Shows one tip at a time in a memo. Opening the dialog draws a tip at random and passes it to
// ShowTip, which also notes its number in FTipNumber, and btnNextClick goes on from there.
TfrmTips* frmTips = nullptr;

TfrmTips::TfrmTips(TComponent* Owner) : TForm(Owner)
{
    TLayoutBinding b;
    b.Field("imgTips", imgTips);
    b.Field("memoTips", memoTips);
    b.Field("cboxStartup", cboxStartup);
    b.Field("btnNext", btnNext);
    b.Field("btnClose", btnClose);
    b.Event("FormShow", this, &TfrmTips::FormShow);
    b.Event("FormClose", this, &TfrmTips::FormClose);
    b.Event("btnNextClick", this, &TfrmTips::btnNextClick);
    LoadLayout("TFRMTIPS", b);
    if (frmMain)
        BindSettings(frmMain->Settings());
}

void TfrmTips::ShowTip(int32_t Number)
{
    FTipNumber = Number;
    memoTips->SetLines({TipText(Number)});
}

void TfrmTips::FormShow(TObject*)
{
    ShowTip(RandomTip());
}

void TfrmTips::btnNextClick(TObject*)
{
    ShowTip(NextTip(FTipNumber));
}

void TfrmTips::FormClose(TObject*, TCloseAction&)
{
    // Changes the flag in memory alone; the stored choice follows cboxStartup and is untouched by
    // closing.
    Definition::ShowTipsAtStartup = false;
}

void TfrmTips::BindSettings(TSettings& Settings)
{
    // Stored as 1 or 0; on loading, a nonzero number checks the box.
    Settings.Bind("Startup", "ShowTips",
                  {[this] { return TSettingValue{"", cboxStartup->Checked() ? 1 : 0}; },
                   [this](const TSettingValue& V) { cboxStartup->SetChecked(V.Number != 0); }});
}
