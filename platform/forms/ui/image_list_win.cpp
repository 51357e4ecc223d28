// TImageList over a native image list, and bitmaps from the program's resources.
#include "forms/ext_controls_win.h"

#include "forms/form_win.h"
#include "forms/gdi_scope_win.h"
#include "forms/layout_reader.h"
#include "forms/menus_win.h"
#include "forms/streams.h"

#include <windowsx.h>

#include <algorithm>

void LoadBitmapResource(const std::string& Name, TBitmap& Bitmap)
{
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC res = FindResourceA(module, Name.c_str(), MAKEINTRESOURCEA(10)); // RT_RCDATA
    if (!res)
        throw EResNotFound("Resource " + Name + " not found");
    const void* data = LockResource(LoadResource(module, res));
    TMemoryStream stream;
    stream.WriteBuffer(data, SizeofResource(module, res));
    // Writing leaves the position at the end, where there would be nothing to read.
    stream.SetPosition(0);
    Bitmap.LoadFromStream(stream);
}

TImageList::TImageList(TComponent* AOwner) : TComponent(AOwner) {}

TImageList::~TImageList() = default;

// The native list is made at first need, so Add works on a fresh TImageList.
HIMAGELIST TImageList::Handle()
{
    if (!FHandle.Handle())
        Recreate();
    return FHandle.Handle();
}

void TImageList::Recreate()
{
    // The list has a mask, which Add fills from the mask colour and DrawGreyed reads back.
    if (!FHandle.Create(FWidth, FHeight, ILC_COLOR24 | ILC_MASK, 4, 4))
        throw EOutOfResources();
}

void TImageList::SetSize(int AWidth, int AHeight)
{
    if (AWidth <= 0 || AHeight <= 0)
        throw EInvalidOperation("Invalid image size");
    FWidth = AWidth;
    FHeight = AHeight;
    // The new list is empty: images added before a change of size are gone, even if the size is
    // the same as before.
    Recreate();
}

int TImageList::Count() const
{
    // Asks the holder directly, so counting does not create a list.
    return FHandle.Handle() ? ImageList_GetImageCount(FHandle.Handle()) : 0;
}

int TImageList::Add(TBitmap* Image, TColor MaskColor)
{
    // Works on a copy because the format is changed and ImageList_AddMasked may alter the bitmap
    // it is given. The list takes its own copy of the pixels.
    TBitmap copy;
    copy.Assign(Image);
    copy.SetPixelFormat(pf24bit);
    HBITMAP bits = copy.Handle();
    // A strip is cut by the image width: 64 pixels at a width of 16 add four images, and the index
    // of the first is returned. With clNone nothing is see-through.
    int first = MaskColor == clNone ? ImageList_Add(Handle(), bits, nullptr)
                                    : ImageList_AddMasked(Handle(), bits, ColorToRGB(MaskColor));
    if (first < 0)
        throw EInvalidOperation("Failed to add the image to the image list");
    return first;
}

void TImageList::Clear()
{
    if (FHandle.Handle())
        ImageList_RemoveAll(FHandle.Handle());
}

void TImageList::GetBitmap(int Index, TBitmap* Image)
{
    // This also covers a list not made yet, whose count is 0.
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    Image->SetPixelFormat(pf24bit);
    Image->SetSize(FWidth, FHeight);
    TCanvas* canvas = Image->Canvas();
    // Shows wherever the image is see-through.
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(Rect(0, 0, FWidth, FHeight));
    ImageList_Draw(FHandle.Handle(), Index, canvas->Handle(), 0, 0, ILD_NORMAL);
}

namespace {

// The image's seen pixels in grey, lightened halfway to white: what a
// disabled command shows. Drawn here because not every image list lightens
// its saturated state.
void DrawGreyed(HIMAGELIST List, int Index, int Width, int Height, TCanvas& Target, int X, int Y)
{
    // The mask (black where the image shows) and the colours on black.
    TBitmap mask, colours;
    for (TBitmap* b : {&mask, &colours}) {
        b->SetPixelFormat(pf24bit);
        b->SetSize(Width, Height);
    }
    mask.Canvas()->Brush()->SetColor(clWhite);
    mask.Canvas()->FillRect(Rect(0, 0, Width, Height));
    ImageList_Draw(List, Index, mask.Canvas()->Handle(), 0, 0, ILD_MASK);
    colours.Canvas()->Brush()->SetColor(clBlack);
    colours.Canvas()->FillRect(Rect(0, 0, Width, Height));
    ImageList_Draw(List, Index, colours.Canvas()->Handle(), 0, 0, ILD_TRANSPARENT);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            // These pixels are skipped, so the target keeps its own background there.
            if (mask.Canvas()->Pixel(x, y) != clBlack)
                continue; // see-through
            const TColor c = colours.Canvas()->Pixel(x, y);
            // The weights add up to 1000, so the result stays within 0 to 255. Pure red gives 299
            // * 255 / 1000 = 76 and a grey of 128 + 38 = 166; black gives 128 and white 255.
            const int luminance = (299 * (c & 0xFF) + 587 * (c >> 8 & 0xFF) + 114 * (c >> 16 & 0xFF)) / 1000;
            const int grey = 128 + luminance / 2;
            // The multiplication puts the same value in all three channels: 166 is 0xA6 and
            // becomes 0xA6A6A6.
            Target.SetPixel(X + x, Y + y, static_cast<TColor>(grey * 0x010101));
        }
}

} // namespace

void TImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled)
{
    // An index out of range draws nothing, where GetBitmap throws; a command without an image can
    // pass -1.
    if (Index < 0 || Index >= Count())
        return;
    if (!Enabled) {
        DrawGreyed(FHandle.Handle(), Index, FWidth, FHeight, *Canvas, X, Y);
        return;
    }
    IMAGELISTDRAWPARAMS p{};
    p.cbSize = sizeof(p);
    p.himl = FHandle.Handle();
    p.i = Index;
    p.hdcDst = Canvas->Handle();
    p.x = X;
    p.y = Y;
    p.rgbBk = CLR_NONE;
    p.fStyle = ILD_TRANSPARENT;
    p.fState = ILS_NORMAL;
    ImageList_DrawIndirect(&p);
}

bool TImageList::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    // Properties take effect in the order they are read. Width and Height each start an empty list
    // and Bitmap uses the current MaskColor, so all three must stand before Bitmap in a layout.
    if (Name == "Width") SetSize(static_cast<int>(R.Integer(V)), FHeight);
    else if (Name == "Height") SetSize(FWidth, static_cast<int>(R.Integer(V)));
    else if (Name == "MaskColor") MaskColor = R.Color(V);
    else if (Name == "Bitmap") {
        TBitmap strip;
        LoadBitmapResource(R.String(V), strip);
        Add(&strip, MaskColor);
    } else return TComponent::ReadProperty(Name, V, R);
    return true;
}
