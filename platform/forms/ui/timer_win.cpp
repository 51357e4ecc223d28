// Timers on the application window, looked up by id when WM_TIMER comes.
#include "forms/timer_win.h"

#include "forms/application_win.h"
#include "forms/layout_reader.h"

#include <map>

namespace {

// Maps each timer's id to its object, so that Dispatch can find the TTimer a WM_TIMER belongs to.
// Setters and Loaded go through Update, which stops the system timer and starts it again if the
// fields allow.
std::map<UINT_PTR, TTimer*>& Timers()
{
    static std::map<UINT_PTR, TTimer*> m;
    return m;
}
// Ids are not reused, so a WM_TIMER still queued for a destroyed timer finds no entry in Dispatch.
UINT_PTR nextId = 1;

} // namespace

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), FId(nextId++)
{
    Timers()[FId] = this;
    Update();
}

TTimer::~TTimer()
{
    if (FRunning && Application)
        KillTimer(Application->Handle(), FId);
    Timers().erase(FId);
}

void TTimer::SetEnabled(bool Value)
{
    FEnabled = Value;
    Update();
}

void TTimer::SetInterval(uint32_t Value)
{
    FInterval = Value;
    Update();
}

void TTimer::Update()
{
    if (!Application)
        return;
    if (FRunning) {
        KillTimer(Application->Handle(), FId);
        FRunning = false;
    }
    // An interval of 0 means stopped. Any call here while running starts the period afresh.
    if (FEnabled && FInterval > 0 && !Loading())
        FRunning = SetTimer(Application->Handle(), FId, FInterval, nullptr) != 0;
}

void TTimer::Dispatch(UINT_PTR Id)
{
    auto it = Timers().find(Id);
    if (it == Timers().end())
        return;
    TTimer* t = it->second;
    // FEnabled is checked again because KillTimer leaves messages already posted in the queue.
    if (t->FEnabled && t->OnTimer)
        t->OnTimer(t);
}

void TTimer::Loaded()
{
    TComponent::Loaded();
    Update();
}

bool TTimer::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "Enabled") FEnabled = R.Boolean(V);
    else if (Name == "Interval") {
        int64_t v = R.Integer(V);
        if (v < 0 || v > UINT32_MAX)
            R.Fail("interval out of range");
        // Only the field is set; Loaded starts the timer once all properties are read.
        FInterval = static_cast<uint32_t>(v);
    } else if (Name == "OnTimer") R.Event(V, OnTimer);
    else return TComponent::ReadProperty(Name, V, R);
    return true;
}
