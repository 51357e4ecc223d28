// The stored properties common to every control, as layouts name them.
#include "forms/control_win.h"

#include "forms/layout_reader.h"
#include "forms/menus_win.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Turns the name and value pairs of a layout into calls on the control. ReadProperty compares the
// name with those it knows, lets the TLayoutReader convert the value and passes the result to the
// matching setter, so a property read from a layout has the same side effects as one set in code.
// Events and the popup menu are handed to the reader to connect. Names it does not know go on to
// TComponent::ReadProperty.
const std::vector<const char*> kAlignNames = {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"};
// The reader's results are cast straight to TAlign and TFontStyles, so these two lists and the
// enumerations have to change together.
const std::vector<const char*> kFontStyleNames = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
// Each name carries its value here, so the order of the entries does not matter.
const std::vector<std::pair<const char*, TCursor>> kCursorNames = {
    {"crDefault", crDefault}, {"crArrow", crArrow}, {"crCross", crCross}, {"crIBeam", crIBeam},
    {"crSizeWE", crSizeWE}, {"crSizeNS", crSizeNS}, {"crHourGlass", crHourGlass}, {"crNo", crNo},
    {"crHandPoint", crHandPoint}, {"crSizeAll", crSizeAll}};

} // namespace

bool TControl::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    // A lambda, so the value is converted to a number only in the branches that want one.
    auto integer = [&] { return static_cast<int>(R.Integer(V)); };
    // ClientWidth and ClientHeight each read the other dimension back and keep it, so a layout may
    // give them in either order.
    if (Name == "Left") SetLeft(integer());
    else if (Name == "Top") SetTop(integer());
    else if (Name == "Width") SetWidth(integer());
    else if (Name == "Height") SetHeight(integer());
    else if (Name == "ClientWidth") SetClientSize(integer(), ClientHeight());
    else if (Name == "ClientHeight") SetClientSize(ClientWidth(), integer());
    else if (Name == "Anchors") SetAnchors(R.Set(V, {"akLeft", "akTop", "akRight", "akBottom"}));
    else if (Name == "Align") SetAlign(static_cast<TAlign>(R.Enum(V, kAlignNames)));
    else if (Name == "Visible") SetVisible(R.Boolean(V));
    else if (Name == "Enabled") SetEnabled(R.Boolean(V));
    else if (Name == "Caption" || Name == "Text") SetCaption(R.String(V));
    else if (Name == "Color") SetColor(R.Color(V));
    else if (Name == "ParentColor") SetParentColor(R.Boolean(V));
    else if (Name == "ParentFont") SetParentFont(R.Boolean(V));
    else if (Name.rfind("Font.", 0) == 0) {
        // Cuts off the five characters of the prefix: Font.Size leaves Size. An unknown part
        // returns false at once and is not offered to TComponent.
        std::string part = Name.substr(5);
        if (part == "Name") FFont.SetName(R.String(V));
        else if (part == "Size") FFont.SetSize(integer());
        else if (part == "Height") FFont.SetHeight(integer());
        else if (part == "Style") FFont.SetStyle(static_cast<TFontStyles>(R.Set(V, kFontStyleNames)));
        else if (part == "Color") FFont.SetColor(R.Color(V));
        else if (part == "Charset") integer(); // the system's default character set serves
        else return false;
    } else if (Name == "Cursor") {
        if (V.Kind == TLayoutValue::Kind::Integer) {
            SetCursor(integer());
        } else {
            // Only an identifier can match, in any case of letters; a quoted string fails even if
            // it spells a known cursor.
            auto it = std::find_if(kCursorNames.begin(), kCursorNames.end(),
                [&](const auto& n) { return V.Kind == TLayoutValue::Kind::Ident && lstrcmpiA(n.first, V.Str.c_str()) == 0; });
            if (it == kCursorNames.end())
                R.Fail("unknown cursor '" + V.Str + "'");
            SetCursor(it->second);
        }
    } else if (Name == "Hint") SetHint(R.String(V));
    else if (Name == "ShowHint") SetShowHint(R.Boolean(V));
    else if (Name == "DoubleBuffered") SetDoubleBuffered(R.Boolean(V));
    else if (Name == "PopupMenu") R.Reference<TPopupMenu>(V, [this](TPopupMenu* m) { SetPopupMenu(m); });
    else if (Name == "TabOrder" || Name == "TabStop" || Name == "ParentShowHint") {
        // Tab order follows creation order here; accepted for the layouts' sake.
    } else if (Name == "OnClick") R.Event(V, OnClick);
    else if (Name == "OnDblClick") R.Event(V, OnDblClick);
    else if (Name == "OnResize") R.Event(V, OnResize);
    else if (Name == "OnEnter") R.Event(V, OnEnter);
    else if (Name == "OnExit") R.Event(V, OnExit);
    else if (Name == "OnMouseEnter") R.Event(V, OnMouseEnter);
    else if (Name == "OnMouseLeave") R.Event(V, OnMouseLeave);
    else if (Name == "OnMouseDown") R.Event(V, OnMouseDown);
    else if (Name == "OnMouseUp") R.Event(V, OnMouseUp);
    else if (Name == "OnMouseMove") R.Event(V, OnMouseMove);
    else if (Name == "OnKeyDown") R.Event(V, OnKeyDown);
    else if (Name == "OnKeyUp") R.Event(V, OnKeyUp);
    else if (Name == "OnKeyPress") R.Event(V, OnKeyPress);
    else if (Name == "OnMouseWheel") R.Event(V, OnMouseWheel);
    else return TComponent::ReadProperty(Name, V, R);
    // Also reached for names that are accepted but have no effect, such as TabOrder.
    return true;
}
