// TTimer: OnTimer every Interval milliseconds while Enabled. Timers run on the
// application window, so they fire in every message loop, modal ones too.
#pragma once

#include "forms/component.h"

#include <windows.h>

#include <cstdint>

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;
    const char* ClassName() const override { return "TTimer"; }

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    uint32_t Interval() const { return FInterval; }
    // An interval of 0 never fires.
    void SetInterval(uint32_t Value);
    TNotifyEvent OnTimer;

    // WM_TIMER of the application window.
    static void Dispatch(UINT_PTR Id);

    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;
    void Loaded() override;

private:
    void Update();

    bool FEnabled = true;
    uint32_t FInterval = 1000;
    UINT_PTR FId;
    bool FRunning = false;
};
