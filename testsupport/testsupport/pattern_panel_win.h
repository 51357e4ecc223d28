// A panel that paints a known pattern, for tests of what controls show of
// their parent's background.
#pragma once

#include "forms/bitmap.h"
#include "forms/std_controls_win.h"

#include <cstdint>

namespace testsupport {

// Paints every pixel of its own in a colour of its own, on the screen and
// into a context it is handed: red its x, green its y, blue 0x80.
class TPatternPanel : public TPanel {
public:
    explicit TPatternPanel(TComponent* AOwner) : TPanel(AOwner)
    {
        BevelOuter = TPanelBevel::bvNone;
        FPattern.SetPixelFormat(pf24bit);
        FPattern.SetSize(256, 256);
        for (int32_t y = 0; y < 256; ++y)
            for (int32_t x = 0; x < 256; ++x) {
                auto* p = static_cast<uint8_t*>(FPattern.ScanLine(y)) + 3 * x;
                p[0] = 0x80, p[1] = static_cast<uint8_t>(y), p[2] = static_cast<uint8_t>(x);
            }
    }
    static TColor Shows(int X, int Y) { return static_cast<TColor>(X | Y << 8 | 0x80 << 16); }

protected:
    void Paint() override { Canvas()->Draw(0, 0, &FPattern); }

private:
    TBitmap FPattern;
};

} // namespace testsupport
