// TCoolBar: a plain container for tool bars.
#include "forms/ext_controls_win.h"

#include "forms/form_win.h"
#include "forms/layout_reader.h"
#include "forms/menus_win.h"
#include "forms/streams.h"

#include <windowsx.h>

#include <algorithm>

// Starts as a 150 by 75 box and accepts a layout's tool bar settings without storing them, so
// those settings have no effect here. Property names it does not know go on to TCustomControl.
TCoolBar::TCoolBar(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(0, 0, 150, 75);
}

bool TCoolBar::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "AutoSize" || Name == "BandBorderStyle" || Name == "EdgeBorders" || Name == "FixedSize") {
        // A plain container here.
        (void)V;
    } else if (Name == "Bands") {
        // The bands themselves are dropped; only the kind of the value is checked.
        if (V.Kind != TLayoutValue::Kind::Collection)
            R.Fail("collection expected");
    } else return TCustomControl::ReadProperty(Name, V, R);
    return true;
}
