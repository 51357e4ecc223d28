// The dialogs with one level: film grain, splash, fisheye and twist.
#include "tools/frm_tools_win.h"

// Gives four effect dialogs their layout and their request, with LoadLevelLayout doing the
// binding, loading and bar registration for each. The base class calls SendValues after a finished
// scroll, and on show through SendStart. Fisheye replaces that second path with a fixed amount.
TfrmToolFilmGrain::TfrmToolFilmGrain(TComponent* Owner) : TfrmTool(Owner)
{
    LoadLevelLayout("TFRMTOOLFILMGRAIN", sbLevel, lbLevel);
}

void TfrmToolFilmGrain::SendValues()
{
    Target->FilmGrain(Pos(sbLevel));
}

TfrmToolSplash::TfrmToolSplash(TComponent* Owner) : TfrmTool(Owner)
{
    LoadLevelLayout("TFRMTOOLSPLASH", sbLevel, lbLevel);
}

void TfrmToolSplash::SendValues()
{
    Target->Splash(Pos(sbLevel));
}

TfrmToolFisheye::TfrmToolFisheye(TComponent* Owner) : TfrmTool(Owner)
{
    LoadLevelLayout("TFRMTOOLFISHEYE", sbLevel, lbLevel);
}

void TfrmToolFisheye::SendValues()
{
    Target->Fisheye(FisheyeAmount(Pos(sbLevel)));
}

void TfrmToolFisheye::SendStart()
{
    Target->Fisheye(kFisheyeStartAmount);
}

TfrmToolTwist::TfrmToolTwist(TComponent* Owner) : TfrmTool(Owner)
{
    LoadLevelLayout("TFRMTOOLTWIST", sbLevel, lbLevel);
}

void TfrmToolTwist::SendValues()
{
    Target->Twist(Pos(sbLevel));
}
