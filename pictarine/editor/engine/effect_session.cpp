// The editing model's rules: when requests, apply, cancel and undo act, and
// what a run's end carries out.
#include "engine/effect_session.h"

#include <utility>

void AssignAs24(TBitmap& Dest, const TBitmap& Source)
{
    Dest.Assign(&Source);
    if (!Dest.GetEmpty() && Dest.PixelFormat() != pf24bit)
        Dest.SetPixelFormat(pf24bit);
}

TEffectSession::TEffectSession(TBitmap& Display, TRunStarter Starter)
    : FStarter(std::move(Starter)), FDisplay(Display)
{
    FSourceStore.Assign(&FDisplay);
    FUndoStore.Assign(&FDisplay);
}

void TEffectSession::SetImage(const TBitmap& Bitmap)
{
    if (FRunning)
        return;
    AssignAs24(FDisplay, Bitmap);
    FSource->Assign(&FDisplay);
    FUndo->Assign(&FDisplay);
}

bool TEffectSession::ReplaceDisplay(const TBitmap& Bitmap)
{
    if (FRunning)
        return false;
    AssignAs24(FDisplay, Bitmap);
    return true;
}

void TEffectSession::Request(TEffectCode Code)
{
    FLastCode = Code;
    if (FShutdown)
        return;
    if (FRunning) {
        // Stored after any cancel or undo that waits, so it runs after them.
        FRestartPending = true;
        StopRun();
        return;
    }
    StartProcess();
}

void TEffectSession::StartProcess()
{
    // Each run starts from the last applied image, not from the last preview.
    FDisplay.Assign(FSource);
    TEffectJob job;
    job.Code = FLastCode;
    job.Params = FParams;
    FRun = FStarter(job, FDisplay);
    FRunning = true;
}

void TEffectSession::StopRun()
{
    if (FRun)
        FRun->Terminate();
}

void TEffectSession::ApplyEffect()
{
    if (FRunning)
        return;
    FUndo->Assign(FSource);
    FSource->Assign(&FDisplay);
}

void TEffectSession::CancelEffect()
{
    if (FRunning) {
        // A cancel outranks the requests made before it.
        FCancelRequested = true;
        FRestartPending = false;
        StopRun();
        return;
    }
    FDisplay.Assign(FSource);
    Refresh();
}

void TEffectSession::UndoEffect()
{
    if (FRunning) {
        FUndoRequested = true;
        FRestartPending = false;
        StopRun();
        return;
    }
    std::swap(FSource, FUndo);
    FDisplay.Assign(FSource);
    Refresh();
}

void TEffectSession::RunEnded()
{
    FRunning = false;
    FRun = nullptr;
    const bool cancel = FCancelRequested, undo = FUndoRequested, restart = FRestartPending;
    FCancelRequested = FUndoRequested = FRestartPending = false;
    if (FShutdown)
        return;
    // Nothing runs now, so a cancel and an undo act at once.
    if (cancel)
        CancelEffect();
    if (undo)
        UndoEffect();
    if (restart) {
        StartProcess();
        return;
    }
    if (OnProcessed)
        OnProcessed();
    Refresh();
}

void TEffectSession::Shutdown()
{
    FShutdown = true;
    StopRun();
}

void TEffectSession::Refresh()
{
    if (OnRefreshView)
        OnRefreshView();
}
