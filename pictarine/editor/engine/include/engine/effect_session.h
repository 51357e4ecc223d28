// The editing model apart from any window or thread: the displayed, source
// and undo bitmaps, the newest values of every effect, and the rules by which
// requests, apply, cancel and undo act at once or wait for the run in
// progress. A run is started through an injected starter, so the rules are
// tested with fake runs; its end is handed back with RunEnded on the thread
// that owns the session.
//
//     TEffectSession s(display, StartThreadRun);
//     s.SetImage(picture);
//     s.Params().ThresholdLevel = 128;
//     s.Request(TEffectCode::ecThreshold);   // a run starts from the source
//     ...                                     // its end calls s.RunEnded()
//     s.ApplyEffect();                        // the preview becomes the source
#pragma once

#include "engine/effect_code.h"

#include "forms/bitmap.h"

#include <functional>

// Dest becomes a copy of Source in 24 bits, the one pixel form the effect
// routines read and write, whatever form the picture came in.
void AssignAs24(TBitmap& Dest, const TBitmap& Source);

// A run in progress as the session sees it. The run frees itself after its
// end has been handed back; the session forgets it in RunEnded.
class TEffectRun {
public:
    virtual ~TEffectRun() = default;
    // Asks the run to stop after the row it is working on.
    virtual void Terminate() = 0;
};

// Starts Job on Display (the session's displayed bitmap, which the run alone
// writes until it ends) and returns the run; raises when it cannot start.
// The session's RunEnded must be called once the run's body has returned.
using TRunStarter = std::function<TEffectRun*(const TEffectJob& Job, TBitmap& Display)>;

class TEffectSession {
public:
    // Display is the owner's displayed bitmap, borrowed for the session's life.
    TEffectSession(TBitmap& Display, TRunStarter Starter);
    TEffectSession(const TEffectSession&) = delete;
    TEffectSession& operator=(const TEffectSession&) = delete;

    // ---- bitmaps
    // Display, source and undo all become 24-bit copies of Bitmap.
    void SetImage(const TBitmap& Bitmap);
    // Only the displayed bitmap changes (a pasted picture), to a 24-bit copy
    // of Bitmap; the next run, cancel or undo shows the source again. False,
    // and nothing changes, while a run writes the display.
    bool ReplaceDisplay(const TBitmap& Bitmap);
    // Written by the run while Running(); read it only when idle.
    const TBitmap& Display() const { return FDisplay; }
    TBitmap& Display() { return FDisplay; }
    const TBitmap& Source() const { return *FSource; }
    const TBitmap& Undo() const { return *FUndo; }

    // ---- requests
    // The newest values of every effect; a request stores its group here
    // first, a restart reads them again.
    TEffectParams& Params() { return FParams; }
    // Runs Code with the stored values from the source: at once when idle,
    // else after the run in progress has stopped (the newest request wins).
    void Request(TEffectCode Code);
    // Idle: the undo bitmap takes the source, the source the display.
    // While a run is in progress nothing happens.
    void ApplyEffect();
    // Idle: the display shows the source again. During a run: carried out
    // when the run has stopped, before any restart asked for earlier.
    void CancelEffect();
    // Idle: source and undo change places and the display shows the new
    // source, so a second undo redoes. During a run: as for cancel.
    void UndoEffect();

    // ---- the run's end, on the owning thread
    // Carries out what waited for the run: a pending cancel and undo, then a
    // request made after them; else a restart; else the run has ended for
    // good and OnProcessed fires.
    void RunEnded();
    bool Running() const { return FRunning; }
    // The run in progress, told to stop; later ends start nothing new and
    // fire nothing. For the owner's teardown.
    void Shutdown();
    bool ShuttingDown() const { return FShutdown; }

    // ---- events, on the owning thread
    std::function<void()> OnProcessed;   // a run has ended for good
    std::function<void()> OnRefreshView; // the display changed while idle

private:
    void StartProcess();
    void StopRun();
    void Refresh();

    TRunStarter FStarter;
    TBitmap& FDisplay; // borrowed from the owner
    TBitmap FSourceStore, FUndoStore;
    TBitmap* FSource = &FSourceStore; // one of the two stores; swapped by undo
    TBitmap* FUndo = &FUndoStore;
    TEffectParams FParams;
    TEffectCode FLastCode = TEffectCode::ecBrightnessContrast;
    TEffectRun* FRun = nullptr; // not owned: the run frees itself after its end
    bool FRunning = false;
    bool FRestartPending = false;
    bool FCancelRequested = false;
    bool FUndoRequested = false;
    bool FShutdown = false;
};
