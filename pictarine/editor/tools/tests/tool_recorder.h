// A stand-in for the editor window that writes down every call the effect
// dialogs make, and lets a test end the "run" as the editor would.
#pragma once

#include "tools/tool_target.h"

#include <cstdio>
#include <string>
#include <vector>

// Turns each request made through TToolTarget into one string in Calls, in the order the requests
// arrive, so a test can compare a dialog's behaviour with a list of texts. No effect runs and no
// time passes: the handler given to SetOnToolProcessed is kept in Processed until the test calls
// RunEnded, which invokes it on the spot. Clear empties only Calls, so the handler and LastFisheye
// survive it.
class TToolRecorder : public TToolTarget {
public:
    std::vector<std::string> Calls;
    // The unrounded amount of the latest Fisheye call, for comparisons finer than the six digits
    // in Calls.
    long double LastFisheye = 0;
    TNotifyEvent Processed;

    // What a test expects after it clears Calls.
    void Clear() { Calls.clear(); }
    // The editor's report that the run ended.
    void RunEnded()
    {
        // Without a handler, either before one is set or after an empty one was passed, ending the
        // run does nothing.
        if (Processed)
            Processed(nullptr);
    }

    void BrightnessContrast(int32_t B, int32_t C, uint8_t Ch) override { Add("BrightnessContrast", {B, C, Ch}); }
    void Fisheye(long double Amount) override
    {
        LastFisheye = Amount;
        char text[64];
        // Six significant digits without trailing zeros: 1.29 is recorded as "Fisheye(1.29)".
        std::snprintf(text, sizeof text, "Fisheye(%.6Lg)", Amount);
        Calls.push_back(text);
    }
    void Sharpen(uint8_t Mode) override { Add("Sharpen", {Mode}); }
    void Smooth(uint8_t Level) override { Add("Smooth", {Level}); }
    void Saturation(int32_t Amount) override { Add("Saturation", {Amount}); }
    void Threshold(int32_t Level) override { Add("Threshold", {Level}); }
    void Solarize() override { Add("Solarize", {}); }
    void Noise(int32_t Level, bool Color) override { Add("Noise", {Level, Color ? 1 : 0}); }
    void Mosaic(int32_t W, int32_t H) override { Add("Mosaic", {W, H}); }
    void Grid3D(int32_t W, int32_t H) override { Add("Grid3D", {W, H}); }
    void Emboss(uint8_t Depth, uint8_t Direction) override { Add("Emboss", {Depth, Direction}); }
    void Sketch() override { Add("Sketch", {}); }
    void Splash(int32_t Radius) override { Add("Splash", {Radius}); }
    void MotionBlur(uint8_t Level, uint8_t Direction) override { Add("MotionBlur", {Level, Direction}); }
    void Twist(int32_t Level) override { Add("Twist", {Level}); }
    void Minimum(int32_t Size) override { Add("Minimum", {Size}); }
    void Median(int32_t Size) override { Add("Median", {Size}); }
    void Maximum(int32_t Size) override { Add("Maximum", {Size}); }
    void ColorNegative(int32_t R, int32_t G, int32_t B, bool Negative) override
    {
        Add("ColorNegative", {R, G, B, Negative ? 1 : 0});
    }
    void Crayon() override { Add("Crayon", {}); }
    // Recorded under its own name, whereas the editor window turns film grain into a Noise
    // request.
    void FilmGrain(int32_t Level) override { Add("FilmGrain", {Level}); }
    // This and CancelEffect are recorded without parentheses, unlike Solarize, which goes through
    // Add and gives "Solarize()".
    void ApplyEffect() override { Calls.push_back("ApplyEffect"); }
    void CancelEffect() override { Calls.push_back("CancelEffect"); }
    void SetOnToolProcessed(TNotifyEvent Handler) override
    {
        Processed = Handler;
        // An empty handler is recorded under a different text, so a test can tell a dialog letting
        // go from one signing on.
        Calls.push_back(Handler ? "SetOnToolProcessed" : "ClearOnToolProcessed");
    }

private:
    // The arguments arrive as int, so uint8_t values print as numbers, not characters:
    // Add("Noise", {20, 1}) records "Noise(20,1)".
    void Add(const char* Name, std::vector<int> Args)
    {
        std::string s = std::string(Name) + "(";
        for (size_t i = 0; i < Args.size(); ++i)
            s += (i ? "," : "") + std::to_string(Args[i]);
        Calls.push_back(s + ")");
    }
};
