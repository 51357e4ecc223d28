// The worker's cancel event as a pass's cancel poll.
#pragma once

#include <windows.h>

#include "morph/cancel_poll.h"

class CEventCancelPoll final : public ICancelPoll {
public:
    explicit CEventCancelPoll(HANDLE cancelEvent) : event(cancelEvent) {}

    // A zero-time wait; on an auto-reset event it also resets the event.
    bool PollCancel() override { return WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

private:
    HANDLE event;  // borrowed: the worker owns its events
};
