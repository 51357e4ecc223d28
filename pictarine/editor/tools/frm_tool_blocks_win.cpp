// The block dialogs: mosaic and 3D grid, each with a width and a height.
#include "tools/frm_tools_win.h"

// Builds two dialogs that differ only in their layout name and in the effect they call. Each
// constructor binds two scroll bars and two labels, loads the layout, and only then registers the
// bars, whose pointers come from the loaded layout. SendValues passes the width first and the
// height second to the shared Target, which must be connected by then.
TfrmToolMosaic::TfrmToolMosaic(TComponent* Owner) : TfrmTool(Owner)
{
    TLayoutBinding b;
    b.Field("sbBlockWidth", sbBlockWidth);
    b.Field("sbBlockHeight", sbBlockHeight);
    b.Field("lbBlockWidth", lbBlockWidth);
    b.Field("lbBlockHeight", lbBlockHeight);
    LoadToolLayout("TFRMTOOLMOSAIC", b, {"sbBlockWidthScroll", "sbBlockHeightScroll"});
    AddScrollBar(sbBlockWidth, lbBlockWidth, "Block width ");
    AddScrollBar(sbBlockHeight, lbBlockHeight, "Block height ");
}

void TfrmToolMosaic::SendValues()
{
    Target->Mosaic(Pos(sbBlockWidth), Pos(sbBlockHeight));
}

TfrmTool3DGrid::TfrmTool3DGrid(TComponent* Owner) : TfrmTool(Owner)
{
    TLayoutBinding b;
    b.Field("sbBlockWidth", sbBlockWidth);
    b.Field("sbBlockHeight", sbBlockHeight);
    b.Field("lbBlockWidth", lbBlockWidth);
    b.Field("lbBlockHeight", lbBlockHeight);
    LoadToolLayout("TFRMTOOL3DGRID", b, {"sbBlockWidthScroll", "sbBlockHeightScroll"});
    AddScrollBar(sbBlockWidth, lbBlockWidth, "Block width ");
    AddScrollBar(sbBlockHeight, lbBlockHeight, "Block height ");
}

void TfrmTool3DGrid::SendValues()
{
    Target->Grid3D(Pos(sbBlockWidth), Pos(sbBlockHeight));
}
