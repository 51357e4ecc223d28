// TImage: draws its picture at its size, centred or stretched.
#include "forms/ext_controls_win.h"

#include "forms/form_win.h"
#include "forms/layout_reader.h"
#include "forms/menus_win.h"
#include "forms/streams.h"

#include <windowsx.h>

#include <algorithm>

// Shows the graphic held by FPicture and loads it from a layout's resource name. Each change the
// picture reports runs through OnChange, which first hands on the transparency setting and then
// asks for a repaint. Paint fetches the current graphic anew each time.
TImage::TImage(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(0, 0, 105, 105);
    FPicture.OnChange = [this](TObject*) {
        PassTransparency();
        Invalidate();
    };
}

void TImage::SetTransparent(bool Value)
{
    if (Value == FTransparent)
        return;
    FTransparent = Value;
    PassTransparency();
    Invalidate();
}

void TImage::PassTransparency()
{
    // A new graphic takes the image's setting; a graphic already
    // transparent stays so.
    TGraphic* g = FPicture.Graphic();
    // Only switches transparency on: clearing FTransparent leaves the graphic as it is.
    if (FTransparent && g && !g->Transparent())
        g->SetTransparent(true);
}

void TImage::Paint()
{
    TGraphic* g = FPicture.Graphic();
    if (!g || g->Empty())
        return;
    // Stretch is tested first, so Center has no effect while it is set.
    if (Stretch) {
        Canvas()->StretchDraw(ClientRect(), g);
    } else if (Center) {
        // A picture larger than the control gets a negative offset and loses both edges: 205 wide
        // in 105 gives -50.
        Canvas()->Draw((ClientWidth() - g->Width()) / 2, (ClientHeight() - g->Height()) / 2, g);
    } else {
        Canvas()->Draw(0, 0, g);
    }
}

bool TImage::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "Picture.Bitmap" || Name == "Picture") {
        LoadBitmapResource(R.String(V), *FPicture.Bitmap());
        Invalidate();
    } else if (Name == "Stretch") Stretch = R.Boolean(V);
    else if (Name == "Center") Center = R.Boolean(V);
    else if (Name == "Transparent") SetTransparent(R.Boolean(V));
    else if (Name == "AutoSize" || Name == "Proportional") R.Boolean(V);
    else return TCustomControl::ReadProperty(Name, V, R);
    return true;
}
