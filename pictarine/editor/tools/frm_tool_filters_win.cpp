// The filter dialogs: smooth and sharpen with their level groups, noise with
// its colour box, and the maximum, middle and minimum block sizes.
#include "tools/frm_tools_win.h"

// ---- smooth

TfrmToolSmooth::TfrmToolSmooth(TComponent* Owner) : TfrmTool(Owner)
{
    TLayoutBinding b;
    b.Field("rgLevel", rgLevel);
    b.Event("rgLevelClick", this, &TfrmToolSmooth::rgLevelClick);
    // The list of scroll handlers is empty because the radio group is the only input.
    LoadToolLayout("TFRMTOOLSMOOTH", b, {});
}

void TfrmToolSmooth::ResetValues()
{
    // Selects the first item, so that SendValues has a valid index to read.
    rgLevel->SetItemIndex(0);
}

void TfrmToolSmooth::rgLevelClick(TObject*)
{
    // Selecting an item from ResetValues can raise this click too; the check keeps a reset from
    // sending by itself.
    if (!Resetting())
        Send();
}

void TfrmToolSmooth::SendValues()
{
    // The item index is the level itself, so the first item sends 0. With no item selected the
    // index is -1, which the cast would turn into 255; the selection made in ResetValues prevents
    // that.
    Target->Smooth(static_cast<uint8_t>(rgLevel->ItemIndex()));
}

// ---- sharpen

TfrmToolSharpen::TfrmToolSharpen(TComponent* Owner) : TfrmTool(Owner)
{
    TLayoutBinding b;
    b.Field("rgLevel", rgLevel);
    b.Event("rgLevelClick", this, &TfrmToolSharpen::rgLevelClick);
    LoadToolLayout("TFRMTOOLSHARPEN", b, {});
}

void TfrmToolSharpen::ResetValues()
{
    rgLevel->SetItemIndex(0);
}

void TfrmToolSharpen::rgLevelClick(TObject*)
{
    if (!Resetting())
        Send();
}

// Unlike in the smooth dialog, the item index is not the value to send, so it is translated first.
// Reordering the items in the layout means changing SharpenModeOfItem as well.
void TfrmToolSharpen::SendValues()
{
    // The items run from less to more with the directional ones between.
    Target->Sharpen(static_cast<uint8_t>(SharpenModeOfItem(rgLevel->ItemIndex())));
}

// ---- add noise

TfrmToolAddNoise::TfrmToolAddNoise(TComponent* Owner) : TfrmTool(Owner)
{
    TLayoutBinding b;
    b.Field("sbLevel", sbLevel);
    b.Field("lbLevel", lbLevel);
    b.Field("cboxColor", cboxColor);
    b.Event("cboxColorClick", this, &TfrmToolAddNoise::cboxColorClick);
    LoadToolLayout("TFRMTOOLADDNOISE", b, {"sbLevelScroll"});
    AddScrollBar(sbLevel, lbLevel, "Level ");
}

// Coloured noise is the starting choice after a reset, so the box is set, not cleared.
void TfrmToolAddNoise::ResetValues()
{
    cboxColor->SetChecked(true);
}

void TfrmToolAddNoise::cboxColorClick(TObject*)
{
    if (!Resetting())
        Send();
}

// Level and colour go out together, so a click on the box also resends the current level.
void TfrmToolAddNoise::SendValues()
{
    Target->Noise(Pos(sbLevel), cboxColor->Checked());
}

// ---- maximum, middle, minimum

TfrmToolMax::TfrmToolMax(TComponent* Owner) : TfrmTool(Owner)
{
    TLayoutBinding b;
    b.Field("sbMaximum", sbMaximum);
    b.Field("lbMaximum", lbMaximum);
    LoadToolLayout("TFRMTOOLMAX", b, {"sbMaximumScroll"});
    AddScrollBar(sbMaximum, lbMaximum, "Block size ");
}

// The bar's position is the block size, passed on without scaling, as in the two dialogs below.
void TfrmToolMax::SendValues()
{
    Target->Maximum(Pos(sbMaximum));
}

TfrmToolMid::TfrmToolMid(TComponent* Owner) : TfrmTool(Owner)
{
    TLayoutBinding b;
    b.Field("sbMiddle", sbMiddle);
    b.Field("lbMiddle", lbMiddle);
    LoadToolLayout("TFRMTOOLMID", b, {"sbMiddleScroll"});
    AddScrollBar(sbMiddle, lbMiddle, "Block size ");
}

// What this dialog calls the middle is the median effect of the target.
void TfrmToolMid::SendValues()
{
    Target->Median(Pos(sbMiddle));
}

TfrmToolMin::TfrmToolMin(TComponent* Owner) : TfrmTool(Owner)
{
    TLayoutBinding b;
    b.Field("sbMinimum", sbMinimum);
    b.Field("lbMinimum", lbMinimum);
    LoadToolLayout("TFRMTOOLMIN", b, {"sbMinimumScroll"});
    AddScrollBar(sbMinimum, lbMinimum, "Block size ");
}

void TfrmToolMin::SendValues()
{
    Target->Minimum(Pos(sbMinimum));
}
