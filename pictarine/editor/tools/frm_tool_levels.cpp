// The dialogs with one level: film grain, splash, fisheye and twist.
#include "tools/frm_tools.h"

// Turns the position of a single scroll bar into one effect request per dialog. A constructor
// binds sbLevel and lbLevel by name before the layout loads and registers the bar afterwards,
// because AddScrollBar needs the loaded controls. SendValues then reads the bar afresh each time,
// so a request carries the position of that moment.
TfrmToolFilmGrain::TfrmToolFilmGrain(TComponent* Owner) : TfrmTool(Owner)
{
    TLayoutBinding b;
    b.Field("sbLevel", sbLevel);
    b.Field("lbLevel", lbLevel);
    LoadToolLayout("TFRMTOOLFILMGRAIN", b, {"sbLevelScroll"});
    AddScrollBar(sbLevel, lbLevel, "Level ");
}

void TfrmToolFilmGrain::SendValues()
{
    Target->FilmGrain(Pos(sbLevel));
}

TfrmToolSplash::TfrmToolSplash(TComponent* Owner) : TfrmTool(Owner)
{
    TLayoutBinding b;
    b.Field("sbLevel", sbLevel);
    b.Field("lbLevel", lbLevel);
    LoadToolLayout("TFRMTOOLSPLASH", b, {"sbLevelScroll"});
    AddScrollBar(sbLevel, lbLevel, "Level ");
}

void TfrmToolSplash::SendValues()
{
    Target->Splash(Pos(sbLevel));
}

TfrmToolFisheye::TfrmToolFisheye(TComponent* Owner) : TfrmTool(Owner)
{
    TLayoutBinding b;
    b.Field("sbLevel", sbLevel);
    b.Field("lbLevel", lbLevel);
    LoadToolLayout("TFRMTOOLFISHEYE", b, {"sbLevelScroll"});
    AddScrollBar(sbLevel, lbLevel, "Level ");
}

void TfrmToolFisheye::SendValues()
{
    // The level is not sent raw: level 1 becomes 99 x 0.007 + 0.66 = 1.353, so a higher level
    // gives a smaller amount.
    Target->Fisheye(FisheyeAmount(Pos(sbLevel)));
}

void TfrmToolFisheye::SendStart()
{
    Target->Fisheye(kFisheyeStartAmount);
}

TfrmToolTwist::TfrmToolTwist(TComponent* Owner) : TfrmTool(Owner)
{
    TLayoutBinding b;
    b.Field("sbLevel", sbLevel);
    b.Field("lbLevel", lbLevel);
    LoadToolLayout("TFRMTOOLTWIST", b, {"sbLevelScroll"});
    AddScrollBar(sbLevel, lbLevel, "Level ");
}

void TfrmToolTwist::SendValues()
{
    Target->Twist(Pos(sbLevel));
}
