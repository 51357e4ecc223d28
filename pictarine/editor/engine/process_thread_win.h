// TProcessThread: one effect run on a worker thread. It writes only the
// editor's displayed bitmap (and its own working copy), and answers the
// routine's progress with "stop" once it has been told to terminate.
#pragma once

#include "engine/effect_dispatch.h"

#include "forms/bitmap.h"
#include "forms/threads_win.h"

#include <cstdint>
#include <functional>

using TProcessProgressEvent = std::function<void(TObject* Sender, int32_t Percent)>;

class TProcessThread : public TThread {
public:
    // Suspended and freed when it ends; Bitmap is borrowed.
    TProcessThread(TBitmap& Bitmap, const TEffectRoutines& Routines);
    const char* ClassName() const override { return "TProcessThread"; }

    // Stores the job and resumes the thread; once per thread.
    void Run(const TEffectJob& Job);

    // Called on this thread after each row; the editor's window only stores
    // the number and asks for a repaint.
    TProcessProgressEvent OnProgress;

protected:
    void Execute() override;

private:
    bool Progress(int32_t Percent);

    TBitmap& FBitmap; // borrowed: the editor's displayed bitmap
    TEffectRoutines FRoutines;
    TEffectJob FJob;
};
