// The effect thread: one run of one effect on the displayed bitmap.
#include "process_thread_win.h"

TProcessThread::TProcessThread(TBitmap& Bitmap, const TEffectRoutines& Routines)
    : TThread(true, "effect"), FBitmap(Bitmap), FRoutines(Routines)
{
    FreeOnTerminate = true;
}

void TProcessThread::Run(const TEffectJob& Job)
{
    FJob = Job;
    Resume();
}

bool TProcessThread::Progress(int32_t Percent)
{
    if (OnProgress)
        OnProgress(this, Percent);
    return !Terminated();
}

void TProcessThread::Execute()
{
    RunEffect(FJob, FBitmap, FRoutines, [this](int32_t Percent) { return Progress(Percent); });
}
