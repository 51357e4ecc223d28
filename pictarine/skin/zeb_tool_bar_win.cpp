// The skinned tool bar.
#include "skin/zeb_tool_bar_win.h"

#include "skin/zeb_style_win.h"
#include "skin/zeb_tool_bar_paint_win.h"

#include "forms/layout_reader.h"

#include <commctrl.h>

// Ties the tool bar to its skin: the setters store colours in FLook and ask for a repaint, and the
// custom draw event bound in the constructor brings each button to DrawButton, which reads FLook.
// A style fills in all the button colours at once, so a colour set by itself lasts only until the
// next SetUIStyle.
TzebToolBar::TzebToolBar(TComponent* AOwner) : TToolBar(AOwner)
{
    Flat = true;
    using namespace std::placeholders;
    OnCustomDrawButton = std::bind(&TzebToolBar::DrawButton, this, _1, _2, _3, _4, _5, _6);
    SetUIStyle(GetFormUIStyle(AOwner));
}

void TzebToolBar::Repaint()
{
    // The constructor comes through here by way of SetUIStyle, when there may be no window yet to
    // invalidate.
    if (HandleAllocated())
        InvalidateRect(Handle(), nullptr, TRUE);
}

void TzebToolBar::SetUIStyle(TzebUIStyle Value)
{
    FUIStyle = Value;
    FLook.SetUIStyle(TzebResolvedLook::Resolve(nullptr, Value));
    Repaint();
}

void TzebToolBar::SetButtonColor(TColor Value)
{
    FLook.ButtonColor = Value;
    Repaint();
}

void TzebToolBar::SetButtonBorderColor(TColor Value)
{
    FLook.ButtonBorderColor = Value;
    Repaint();
}

void TzebToolBar::SetButtonDownColor(TColor Value)
{
    FLook.ButtonDownColor = Value;
    Repaint();
}

void TzebToolBar::DrawButton(TObject*, TToolButton* Button, TCanvas* Canvas, const TRect& R, unsigned State,
                             bool& DefaultDraw)
{
    TzebToolButtonState state;
    state.Hot = (State & CDIS_HOT) != 0;
    state.Pressed = (State & CDIS_SELECTED) != 0;
    state.Checked = (State & CDIS_CHECKED) != 0;
    state.Enabled = Button->Enabled() && (State & CDIS_DISABLED) == 0;
    state.DropDown = Button->Style == TToolButtonStyle::tbsDropDown;
    TzebToolButtonContent content;
    // The hot images, where there are any, serve every state of the button, not just the hot one.
    content.Images = HotImages() ? HotImages() : Images();
    content.ImageIndex = Button->ImageIndex();
    content.Caption = Button->Caption();
    content.ShowCaptions = ShowCaptions;
    content.FontColor = Font()->Color();
    // The drawing changes only the font's colour, so face and size must be set on the canvas
    // beforehand.
    Canvas->Font()->Assign(Font());
    // A button the skin did not draw goes back to the control's own drawing.
    DefaultDraw = !DrawSkinToolButton(FLook, state, content, *Canvas, R);
}

bool TzebToolBar::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    // Order counts: a UIStyle read after a colour or Transparent overwrites it.
    if (Name == "UIStyle")
        SetUIStyle(static_cast<TzebUIStyle>(
            R.Enum(V, {"FromThemeFile", "MacOS", "WinXP", "DeepBlue", "Protein", "BlueGlass"})));
    else if (Name == "ButtonColor") SetButtonColor(R.Color(V));
    else if (Name == "ButtonBorderColor") SetButtonBorderColor(R.Color(V));
    else if (Name == "ButtonDownColor") SetButtonDownColor(R.Color(V));
    else if (Name == "Transparent") FLook.Transparent = R.Boolean(V);
    else if (Name == "FileTheme") {
        // Pictarine's tool bars take the built-in looks.
    } else return TToolBar::ReadProperty(Name, V, R);
    // FileTheme ends here too: the name counts as known and its value is dropped, so the base
    // class is not asked about it.
    return true;
}
