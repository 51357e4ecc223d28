// The skinned tool bar: flat, its hot, pressed and checked buttons drawn as
// boxes in its look's colours.
#pragma once

#include "skin/zeb_tool_bar_look.h"

#include "forms/ext_controls_win.h"

#include <string>

class TzebToolBar : public TToolBar {
public:
    // Flat, not transparent, in the look of its form.
    explicit TzebToolBar(TComponent* AOwner);
    const char* ClassName() const override { return "TzebToolBar"; }

    TzebUIStyle UIStyle() const { return FUIStyle; }
    // The three colours and the transparency of the look; repaints.
    void SetUIStyle(TzebUIStyle Value);
    const TzebToolBarLook& Look() const { return FLook; }
    void SetButtonColor(TColor Value);
    void SetButtonBorderColor(TColor Value);
    void SetButtonDownColor(TColor Value);
    bool Transparent() const { return FLook.Transparent; }

    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;

private:
    void DrawButton(TObject* Sender, TToolButton* Button, TCanvas* Canvas, const TRect& R, unsigned State,
                    bool& DefaultDraw);
    void Repaint();
    TzebUIStyle FUIStyle = TzebUIStyle::DeepBlue;
    TzebToolBarLook FLook;
};
