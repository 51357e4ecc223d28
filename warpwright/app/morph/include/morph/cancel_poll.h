// How a render pass asks, once per row and without waiting, whether it should
// stop: an event on Windows, anything else in tests and on other hosts.
#pragma once

class ICancelPoll {
public:
    // True when cancellation was requested; the request is consumed by this call.
    virtual bool PollCancel() = 0;

protected:
    ~ICancelPoll() = default;
};

// For renders that nothing interrupts (movie frames driven synchronously, tests).
class CNeverCancel final : public ICancelPoll {
public:
    bool PollCancel() override { return false; }
};
