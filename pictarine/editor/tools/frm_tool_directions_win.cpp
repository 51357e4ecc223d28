// The dialogs with a level and eight direction buttons: emboss and motion
// blur. A button sends only when the direction it gives differs from the one
// sent last.
#include "tools/frm_tools_win.h"

// Lets emboss and motion blur share one set of eight buttons and turn the pressed one into a
// direction number. Each dialog binds the set, routes all eight click names to a single handler,
// and keeps in FLastDirection the direction of its latest send. Scrolling the level sends through
// the same SendValues, so both paths keep that field current.
void TDirectionButtons::Bind(TLayoutBinding& B)
{
    B.Field("sbtnLeftup", sbtnLeftup);
    B.Field("sbtnUp", sbtnUp);
    B.Field("sbtnRightup", sbtnRightup);
    B.Field("sbtnRight", sbtnRight);
    B.Field("sbtnRightdown", sbtnRightdown);
    B.Field("sbtnDown", sbtnDown);
    B.Field("sbtnLeftdown", sbtnLeftdown);
    B.Field("sbtnLeft", sbtnLeft);
}

int32_t TDirectionButtons::Index() const
{
    // Clockwise from left-up; a button's place is its bit number. With only sbtnRightup down, i is
    // 2 and the mask is 4, which DirectionIndex then turns into the direction.
    const TSpeedButton* order[kDirectionCount] = {sbtnLeftup, sbtnUp, sbtnRightup, sbtnRight,
                                                  sbtnRightdown, sbtnDown, sbtnLeftdown, sbtnLeft};
    uint32_t down = 0;
    for (int i = 0; i < kDirectionCount; ++i)
        if (order[i]->Down())
            down |= 1u << i;
    return DirectionIndex(down);
}

void TDirectionButtons::Reset()
{
    sbtnLeftup->SetDown(true);
}

namespace {

// The order is free, since each dialog binds all the names to the same handler.
const char* const kDirectionHandlers[] = {"sbtnLeftupClick", "sbtnUpClick", "sbtnRightupClick", "sbtnRightClick",
                                          "sbtnRightdownClick", "sbtnDownClick", "sbtnLeftdownClick", "sbtnLeftClick"};

} // namespace

// ---- emboss

TfrmToolEmboss::TfrmToolEmboss(TComponent* Owner) : TfrmTool(Owner)
{
    TLayoutBinding b;
    b.Field("sbDeep", sbDeep);
    b.Field("lbDeep", lbDeep);
    Directions.Bind(b);
    for (const char* h : kDirectionHandlers)
        b.Event(h, this, &TfrmToolEmboss::sbtnDirectionClick);
    LoadToolLayout("TFRMTOOLEMBOSS", b, {"sbDeepScroll"});
    AddScrollBar(sbDeep, lbDeep, "Deep ");
}

void TfrmToolEmboss::ResetValues()
{
    Directions.Reset();
    // Must follow Reset, so that clicking left-up right after a reset counts as no change.
    FLastDirection = Directions.Index();
}

void TfrmToolEmboss::sbtnDirectionClick(TObject*)
{
    if (Directions.Index() == FLastDirection)
        return;
    Send();
}

void TfrmToolEmboss::SendValues()
{
    // Stored here and not in the click handler, so that sends from the level bar are recorded too.
    FLastDirection = Directions.Index();
    // Both values are narrowed to eight bits, so the bar has to stay within 0 to 255; 256 would
    // arrive as 0.
    Target->Emboss(static_cast<uint8_t>(Pos(sbDeep)), static_cast<uint8_t>(FLastDirection));
}

// ---- motion blur

TfrmToolMotionBlur::TfrmToolMotionBlur(TComponent* Owner) : TfrmTool(Owner)
{
    TLayoutBinding b;
    b.Field("sbLevel", sbLevel);
    b.Field("lbLevel", lbLevel);
    Directions.Bind(b);
    for (const char* h : kDirectionHandlers)
        b.Event(h, this, &TfrmToolMotionBlur::sbtnDirectionClick);
    LoadToolLayout("TFRMTOOLMOTIONBLUR", b, {"sbLevelScroll"});
    AddScrollBar(sbLevel, lbLevel, "Level ");
}

void TfrmToolMotionBlur::ResetValues()
{
    Directions.Reset();
    FLastDirection = Directions.Index();
}

void TfrmToolMotionBlur::sbtnDirectionClick(TObject*)
{
    if (Directions.Index() == FLastDirection)
        return;
    Send();
}

void TfrmToolMotionBlur::SendValues()
{
    FLastDirection = Directions.Index();
    // The level is narrowed to eight bits here as well, with the same limit on the bar's range.
    Target->MotionBlur(static_cast<uint8_t>(Pos(sbLevel)), static_cast<uint8_t>(FLastDirection));
}
