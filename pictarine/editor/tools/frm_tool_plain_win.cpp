// The dialogs without values: sketch, crayon and solarize. They send their
// request on show and, like the others, enable OK only when that run has
// ended: an OK during the run would apply nothing, and the close would then
// throw the effect away.
#include "tools/frm_tools_win.h"

TfrmToolSketch::TfrmToolSketch(TComponent* Owner) : TfrmTool(Owner)
{
    TLayoutBinding b;
    LoadToolLayout("TFRMTOOLSKETCH", b, {});
}

void TfrmToolSketch::SendValues()
{
    Target->Sketch();
}

TfrmToolCrayon::TfrmToolCrayon(TComponent* Owner) : TfrmTool(Owner)
{
    TLayoutBinding b;
    LoadToolLayout("TFRMTOOLCRAYON", b, {});
}

void TfrmToolCrayon::SendValues()
{
    Target->Crayon();
}

TfrmToolSolarize::TfrmToolSolarize(TComponent* Owner) : TfrmTool(Owner)
{
    TLayoutBinding b;
    LoadToolLayout("TFRMTOOLSOLARIZE", b, {});
}

void TfrmToolSolarize::SendValues()
{
    Target->Solarize();
}
