// Image list, splitter, image, speed button, radio group, cool bar and tool bar.
#include "forms/ext_controls.h"

#include "forms/form.h"
#include "forms/layout_reader.h"
#include "forms/menus.h"
#include "forms/streams.h"

#include <windowsx.h>

#include <algorithm>

namespace {

// Supplies controls and components that layouts create by name and fill through ReadProperty,
// which hands unknown names to the base class. The splitter, image, speed button and radio group
// act on their own messages and fields. The tool bar drives the native control instead: each
// TToolButton is a windowless component that keeps its state, and Rebuild turns the list of them
// into native buttons. The command number drawn from this counter links the two, since messages
// from the native bar name a button only by that number.
int nextButtonCommand = 0x7000; // apart from the menus' commands

} // namespace

// Copies the raw resource bytes into a memory stream and lets the bitmap parse them. A name that
// is not in the executable raises EResNotFound.
void LoadBitmapResource(const std::string& Name, TBitmap& Bitmap)
{
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC res = FindResourceA(module, Name.c_str(), MAKEINTRESOURCEA(10)); // RT_RCDATA
    if (!res)
        throw EResNotFound("Resource " + Name + " not found");
    const void* data = LockResource(LoadResource(module, res));
    TMemoryStream stream;
    stream.WriteBuffer(data, SizeofResource(module, res));
    // Writing leaves the position at the end, so without the rewind the bitmap would find nothing
    // to read.
    stream.SetPosition(0);
    Bitmap.LoadFromStream(stream);
}

// --- image list

TImageList::TImageList(TComponent* AOwner) : TComponent(AOwner) {}

TImageList::~TImageList()
{
    if (FHandle)
        ImageList_Destroy(FHandle);
}

// The native list is made on first use, so an image list that is never drawn or filled costs no
// system resource.
HIMAGELIST TImageList::Handle()
{
    if (!FHandle)
        Recreate();
    return FHandle;
}

// Starts over with an empty list: images added before are lost and a handle obtained earlier is no
// longer valid.
void TImageList::Recreate()
{
    if (FHandle)
        ImageList_Destroy(FHandle);
    // The list holds 24-bit colour plus a mask, with room for 4 images at first and growth by 4.
    FHandle = ImageList_Create(FWidth, FHeight, ILC_COLOR24 | ILC_MASK, 4, 4);
    if (!FHandle)
        throw EOutOfResources();
}

// Both dimensions must be above zero. The list is emptied even when the size stays the same, so
// the size has to be set before images are added.
void TImageList::SetSize(int AWidth, int AHeight)
{
    if (AWidth <= 0 || AHeight <= 0)
        throw EInvalidOperation("Invalid image size");
    FWidth = AWidth;
    FHeight = AHeight;
    Recreate();
}

// Asks without creating the list, so a missing handle counts as zero images.
int TImageList::Count() const
{
    return FHandle ? ImageList_GetImageCount(FHandle) : 0;
}

// Returns the index of the first image added. The native list cuts a wide bitmap into images of
// its own width: a strip 64 wide in a list of width 16 adds four.
int TImageList::Add(TBitmap* Image, TColor MaskColor)
{
    TBitmap copy;
    // The conversion to 24 bits is done on a copy, so the caller's bitmap keeps its format.
    copy.Assign(Image);
    copy.SetPixelFormat(pf24bit);
    HBITMAP bits = copy.Handle();
    // With clNone no mask is given and the images are opaque. Otherwise pixels of the mask colour
    // become transparent.
    int first = MaskColor == clNone ? ImageList_Add(Handle(), bits, nullptr)
                                    : ImageList_AddMasked(Handle(), bits, ColorToRGB(MaskColor));
    if (first < 0)
        throw EInvalidOperation("Failed to add the image to the image list");
    return first;
}

void TImageList::Clear()
{
    if (FHandle)
        ImageList_RemoveAll(FHandle);
}

void TImageList::GetBitmap(int Index, TBitmap* Image)
{
    // Without a native list Count is 0, so every index is refused before the handle is used.
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    Image->SetPixelFormat(pf24bit);
    Image->SetSize(FWidth, FHeight);
    TCanvas* canvas = Image->Canvas();
    // The white fill shows through where the image is transparent.
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(Rect(0, 0, FWidth, FHeight));
    ImageList_Draw(FHandle, Index, canvas->Handle(), 0, 0, ILD_NORMAL);
}

// Unlike GetBitmap, this ignores a bad index, so a caller can pass -1 for "no image".
void TImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled)
{
    if (Index < 0 || Index >= Count())
        return;
    IMAGELISTDRAWPARAMS p{};
    p.cbSize = sizeof(p);
    p.himl = FHandle;
    p.i = Index;
    p.hdcDst = Canvas->Handle();
    p.x = X;
    p.y = Y;
    p.rgbBk = CLR_NONE;
    p.fStyle = ILD_TRANSPARENT;
    // The saturate state takes the colour out of the image, which marks it as disabled.
    p.fState = Enabled ? ILS_NORMAL : ILS_SATURATE;
    ImageList_DrawIndirect(&p);
}

// Width and Height each empty the list, and Bitmap cuts and masks its strip with the values read
// so far. The layout therefore has to give the sizes and MaskColor before Bitmap.
bool TImageList::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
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

// --- splitter

TSplitter::TSplitter(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(0, 0, 3, 100);
    SetAlign(TAlign::alLeft);
    FClickOnMouseUp = false;
}

// Finds the control that a drag resizes: a visible sibling with the same alignment whose edge
// exactly meets the splitter's. For alLeft, a panel spanning 0 to 120 matches a splitter whose
// left is 120. The first match wins; no parent, no match or another alignment gives null.
TControl* TSplitter::FindControl()
{
    TControl* p = Parent();
    if (!p)
        return nullptr;
    const TRect s = BoundsRect();
    for (int i = 0; i < p->ControlCount(); ++i) {
        TControl* c = p->Controls(i);
        if (c == this || !c->Visible() || c->Align() != Align())
            continue;
        const TRect r = c->BoundsRect();
        switch (Align()) {
        case TAlign::alLeft: if (r.Right == s.Left) return c; break;
        case TAlign::alRight: if (r.Left == s.Right) return c; break;
        case TAlign::alTop: if (r.Bottom == s.Top) return c; break;
        case TAlign::alBottom: if (r.Top == s.Bottom) return c; break;
        default: break;
        }
    }
    return nullptr;
}

// A drag runs over three messages: the press records the neighbour, its size and the pointer
// position, each move derives a new size from those, and the release ends it.
LRESULT TSplitter::WndProc(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    // True when dragging changes a width, that is, when the bar itself stands upright.
    const bool horizontal = Align() == TAlign::alLeft || Align() == TAlign::alRight;
    switch (Msg) {
    case WM_SETCURSOR:
        ::SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(horizontal ? IDC_SIZEWE : IDC_SIZENS)));
        return TRUE;
    case WM_LBUTTONDOWN: {
        FControl = FindControl();
        POINT p{GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)};
        // Positions are compared in the parent's coordinates because the splitter moves during the
        // drag, which would shift its own client coordinates under the pointer.
        MapWindowPoints(Handle(), GetParent(Handle()), &p, 1);
        FDownPos = horizontal ? p.x : p.y;
        FStartSize = FControl ? (horizontal ? FControl->Width() : FControl->Height()) : 0;
        // Capture keeps the moves coming when the pointer leaves the narrow bar.
        SetCapture(Handle());
        return 0;
    }
    case WM_MOUSEMOVE:
        if (GetCapture() == Handle() && FControl) {
            POINT p{GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)};
            MapWindowPoints(Handle(), GetParent(Handle()), &p, 1);
            // The distance is measured from the press, not from the last move, so rounding up to
            // MinSize leaves no lasting error. A size of 120, pressed at 121 and dragged to 151,
            // becomes 150.
            int delta = (horizontal ? p.x : p.y) - FDownPos;
            // A neighbour on the right or at the bottom grows as the pointer moves towards smaller
            // coordinates, so the sign is turned round.
            if (Align() == TAlign::alRight || Align() == TAlign::alBottom)
                delta = -delta;
            // With MinSize 30, a size of 120 dragged back by 100 would be 20 and is held at 30.
            const int size = std::max(MinSize, FStartSize + delta);
            if (horizontal)
                FControl->SetWidth(size);
            else
                FControl->SetHeight(size);
            Parent()->Perform(WM_SIZE, 0, 0); // realign at once while dragging
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (GetCapture() == Handle()) {
            ReleaseCapture();
            // The neighbour is looked up again at each press, so no pointer is kept between drags.
            // OnMoved comes after the last resize.
            FControl = nullptr;
            if (OnMoved)
                OnMoved(this);
            return 0;
        }
        break;
    default:
        break;
    }
    return TCustomControl::WndProc(Msg, WParam, LParam);
}

bool TSplitter::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "MinSize") MinSize = static_cast<int>(R.Integer(V));
    else if (Name == "OnMoved") R.Event(V, OnMoved);
    else if (Name == "Beveled" || Name == "ResizeStyle" || Name == "AutoSnap") {
        // The splitter always resizes live.
    } else return TCustomControl::ReadProperty(Name, V, R);
    return true;
}

// --- image

TImage::TImage(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(0, 0, 105, 105);
    // A change inside the picture repaints the control, so code that edits the picture need not
    // call Invalidate.
    FPicture.OnChange = [this](TObject*) { Invalidate(); };
}

// Stretch wins over Center, and with neither set the picture sits at the top left. Without a
// picture nothing is drawn.
void TImage::Paint()
{
    TGraphic* g = FPicture.Graphic();
    if (!g || g->Empty())
        return;
    if (Stretch) {
        Canvas()->StretchDraw(ClientRect(), g);
    } else if (Center) {
        // A picture 25 wide in a client width of 105 starts at 40. One 145 wide starts at -20, so
        // both sides are cropped equally.
        Canvas()->Draw((ClientWidth() - g->Width()) / 2, (ClientHeight() - g->Height()) / 2, g);
    } else {
        Canvas()->Draw(0, 0, g);
    }
}

// Transparent, AutoSize and Proportional are read and discarded, so they do not alter the drawing.
bool TImage::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "Picture.Bitmap" || Name == "Picture") {
        LoadBitmapResource(R.String(V), *FPicture.Bitmap());
        Invalidate();
    } else if (Name == "Stretch") Stretch = R.Boolean(V);
    else if (Name == "Center") Center = R.Boolean(V);
    else if (Name == "Transparent" || Name == "AutoSize" || Name == "Proportional") R.Boolean(V);
    else return TCustomControl::ReadProperty(Name, V, R);
    return true;
}

// --- speed button

TSpeedButton::TSpeedButton(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(0, 0, 23, 22);
}

// Keeps the group rule: pressing one button raises its siblings with the same GroupIndex under the
// same parent. A button with GroupIndex 0 belongs to no group and cannot stay down.
void TSpeedButton::SetDown(bool Value)
{
    if (GroupIndex == 0)
        Value = false;
    if (Value == FDown)
        return;
    // A request to raise the button is refused unless AllowAllUp is set or another button of the
    // group is down.
    if (!Value && !AllowAllUp) {
        // The last button of a group stays down.
        bool other = false;
        if (TControl* p = Parent())
            for (int i = 0; i < p->ControlCount(); ++i)
                if (auto* b = dynamic_cast<TSpeedButton*>(p->Controls(i)); b && b != this && b->GroupIndex == GroupIndex && b->FDown)
                    other = true;
        if (!other)
            return;
    }
    FDown = Value;
    if (Value)
        if (TControl* p = Parent())
            for (int i = 0; i < p->ControlCount(); ++i)
                if (auto* b = dynamic_cast<TSpeedButton*>(p->Controls(i)); b && b != this && b->GroupIndex == GroupIndex) {
                    // The sibling's field is set directly, since going through SetDown would apply
                    // the rule about the last button to each one.
                    b->FDown = false;
                    b->Invalidate();
                }
    Invalidate();
}

// A click presses an upright group button; a second click raises it only with AllowAllUp. The base
// class runs last, so the click handler sees the new state.
void TSpeedButton::Click()
{
    if (GroupIndex > 0) {
        if (!FDown)
            SetDown(true);
        else if (AllowAllUp) {
            FDown = false;
            Invalidate();
        }
    }
    TCustomControl::Click();
}

// Only the flags that Paint reads are kept here. Every message still goes on to the base class.
LRESULT TSpeedButton::WndProc(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    switch (Msg) {
    case WM_LBUTTONDOWN:
        FPressed = true;
        Invalidate();
        break;
    case WM_LBUTTONUP:
        FPressed = false;
        Invalidate();
        break;
    case WM_MOUSEMOVE:
        // The flag limits the repaint to the first move after the pointer enters, not every move.
        if (!FHot) {
            FHot = true;
            Invalidate();
        }
        break;
    case WM_MOUSELEAVE:
        FHot = false;
        Invalidate();
        break;
    default:
        break;
    }
    return TCustomControl::WndProc(Msg, WParam, LParam);
}

void TSpeedButton::Paint()
{
    HDC dc = Canvas()->Handle();
    RECT r;
    GetClientRect(Handle(), &r);
    // A button held by the mouse looks the same as one that stays down.
    const bool sunken = FDown || FPressed;
    // A flat button shows an edge only while it is hot or sunken.
    if (!Flat || FHot || sunken)
        DrawEdge(dc, &r, sunken ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    const int shift = sunken ? 1 : 0;
    int textLeft = r.left;
    if (!FGlyph.Empty()) {
        // Without a caption, a glyph 16 wide in a button 23 wide starts at 3, or at 4 when sunken.
        // With a caption it starts at 4 and the text at 24.
        const int x = Caption().empty() ? (r.right - FGlyph.Width()) / 2 : 4;
        Canvas()->Draw(x + shift, (r.bottom - FGlyph.Height()) / 2 + shift, &FGlyph);
        textLeft = x + FGlyph.Width() + 4;
    }
    std::string caption = Caption();
    if (!caption.empty()) {
        RECT t{textLeft + shift, r.top + shift, r.right + shift, r.bottom + shift};
        HGDIOBJ old = SelectObject(dc, Font()->Handle());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, Enabled() ? ColorToRGB(Font()->Color()) : GetSysColor(COLOR_GRAYTEXT));
        DrawTextA(dc, caption.c_str(), -1, &t, (FGlyph.Empty() ? DT_CENTER : DT_LEFT) | DT_VCENTER | DT_SINGLELINE);
        // The old font goes back so that the device context does not keep hold of the control's
        // font.
        SelectObject(dc, old);
    }
}

// Down takes effect only if the GroupIndex read so far is above zero, so GroupIndex must come
// first in the layout. Siblings are not raised while reading.
bool TSpeedButton::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "Glyph" || Name == "Glyph.Data") LoadBitmapResource(R.String(V), FGlyph);
    else if (Name == "Flat") Flat = R.Boolean(V);
    else if (Name == "GroupIndex") GroupIndex = static_cast<int>(R.Integer(V));
    else if (Name == "AllowAllUp") AllowAllUp = R.Boolean(V);
    else if (Name == "Down") FDown = R.Boolean(V) && GroupIndex > 0;
    else if (Name == "NumGlyphs" || Name == "Layout" || Name == "Spacing" || Name == "Margin") {
        // One glyph, drawn left of the caption.
    } else return TCustomControl::ReadProperty(Name, V, R);
    return true;
}

// --- radio group

TRadioGroup::TRadioGroup(TComponent* AOwner) : TGroupBox(AOwner) {}

// Replaces all radio buttons with one new child per item, in item order, so a button's place in
// FButtons is its item index.
void TRadioGroup::SetItems(const std::vector<std::string>& Items)
{
    for (TRadioButton* b : FButtons)
        delete b;
    FButtons.clear();
    for (const std::string& item : Items) {
        auto* b = new TRadioButton(this);
        b->SetCaption(item);
        b->OnClick = [this, b](TObject*) {
            // The index is looked up at the time of the click rather than captured, so it follows
            // the button's present place in the list.
            auto it = std::find(FButtons.begin(), FButtons.end(), b);
            if (it != FButtons.end() && b->Checked())
                SetItemIndex(static_cast<int>(it - FButtons.begin()));
        };
        b->SetParent(this);
        FButtons.push_back(b);
    }
    // A selection that no longer fits is dropped without a click: index 4 with three items becomes
    // -1.
    if (FItemIndex >= ItemCount())
        FItemIndex = -1;
    ArrangeButtons();
}

// Any value outside the list means no selection, stored as -1. All buttons are updated, so exactly
// one or none is checked.
void TRadioGroup::SetItemIndex(int Value)
{
    if (Value < -1 || Value >= ItemCount())
        Value = -1;
    const bool changed = Value != FItemIndex;
    FItemIndex = Value;
    // Buttons without a window are skipped here; Loaded applies the index again later. BM_SETCHECK
    // does not send a click back, so this cannot loop.
    for (int i = 0; i < ItemCount(); ++i)
        if (FButtons[static_cast<size_t>(i)]->HandleAllocated())
            SendMessageA(FButtons[static_cast<size_t>(i)]->Handle(), BM_SETCHECK, i == Value ? BST_CHECKED : BST_UNCHECKED, 0);
    // Click fires for a real change only, and never while the layout is being loaded.
    if (changed && !Loading())
        Click();
}

// Fills the columns from top to bottom, then left to right.
void TRadioGroup::ArrangeButtons()
{
    if (FButtons.empty())
        return;
    const int columns = std::max(Columns, 1);
    // The division rounds up: five items in two columns give three rows, so item 3 opens the
    // second column.
    const int rows = (ItemCount() + columns - 1) / columns;
    const int top = 16, inner = 8;
    // The margins come off first, and the floor of 1 keeps the cells positive in a very small box.
    // A width of 200 with two columns gives cells of 92.
    const int cellW = std::max((Width() - 2 * inner) / columns, 1);
    // A height of 105 with three rows gives a step of 27, while the buttons themselves are at most
    // 20 high.
    const int cellH = std::max((Height() - top - inner) / std::max(rows, 1), 1);
    for (int i = 0; i < ItemCount(); ++i)
        FButtons[static_cast<size_t>(i)]->SetBounds(inner + (i / rows) * cellW, top + (i % rows) * cellH, cellW, std::min(cellH, 20));
}

void TRadioGroup::Resize()
{
    ArrangeButtons();
    TGroupBox::Resize();
}

void TRadioGroup::Loaded()
{
    TGroupBox::Loaded();
    // The index is unchanged, so no click follows; the call only puts the check marks on buttons
    // whose windows now exist.
    SetItemIndex(FItemIndex);
    ArrangeButtons();
}

bool TRadioGroup::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "Items.Strings") SetItems(R.Strings(V));
    else if (Name == "ItemIndex") SetItemIndex(static_cast<int>(R.Integer(V)));
    else if (Name == "Columns") {
        Columns = static_cast<int>(R.Integer(V));
        ArrangeButtons();
    } else return TGroupBox::ReadProperty(Name, V, R);
    return true;
}

// --- cool bar

TCoolBar::TCoolBar(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(0, 0, 150, 75);
}

// Settings of a real cool bar are accepted and dropped. Bands must be a collection, or reading
// fails.
bool TCoolBar::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "AutoSize" || Name == "BandBorderStyle" || Name == "EdgeBorders" || Name == "FixedSize") {
        // A plain container here.
        (void)V;
    } else if (Name == "Bands") {
        if (V.Kind != TLayoutValue::Kind::Collection)
            R.Fail("collection expected");
    } else return TCustomControl::ReadProperty(Name, V, R);
    return true;
}

// --- tool button

TToolButton::TToolButton(TComponent* AOwner) : TComponent(AOwner), FCommand(nextButtonCommand++) {}

// Leaves the bar's list first and then rebuilds, so that no native button keeps a pointer to this
// object. A bar that is itself being destroyed is not rebuilt, and one destroyed earlier has
// already cleared FToolBar.
TToolButton::~TToolButton()
{
    if (FToolBar) {
        auto& v = FToolBar->FButtons;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        if (!FToolBar->Destroying())
            FToolBar->Rebuild();
    }
}

// Joins the tool bar named as parent and refuses any other kind. Buttons appear in the order in
// which they join.
bool TToolButton::SetParentComponent(TComponent* Parent)
{
    auto* bar = dynamic_cast<TToolBar*>(Parent);
    if (!bar)
        return false;
    FToolBar = bar;
    bar->FButtons.push_back(this);
    bar->Rebuild();
    return true;
}

// The text is handed over only when native buttons are added, so a new caption needs a rebuild.
void TToolButton::SetCaption(const std::string& Value)
{
    FCaption = Value;
    if (FToolBar)
        FToolBar->Rebuild();
}

// The stored index serves later rebuilds; an existing window is updated in place. A negative index
// means no image.
void TToolButton::SetImageIndex(int Value)
{
    FImageIndex = Value;
    if (FToolBar && FToolBar->HandleAllocated())
        SendMessageA(FToolBar->Handle(), TB_CHANGEBITMAP, static_cast<WPARAM>(FCommand), Value >= 0 ? Value : I_IMAGENONE);
}

// Once the window exists the native button is asked, because a user's click toggles it without
// passing through SetDown.
bool TToolButton::Down()
{
    if (FToolBar && FToolBar->HandleAllocated())
        return SendMessageA(FToolBar->Handle(), TB_ISBUTTONCHECKED, static_cast<WPARAM>(FCommand), 0) != 0;
    return FDown;
}

// The field is written even when a window exists, so that the next rebuild brings the state back.
// Enabled and Visible work the same way.
void TToolButton::SetDown(bool Value)
{
    FDown = Value;
    if (FToolBar && FToolBar->HandleAllocated())
        SendMessageA(FToolBar->Handle(), TB_CHECKBUTTON, static_cast<WPARAM>(FCommand), MAKELPARAM(Value, 0));
}

void TToolButton::SetEnabled(bool Value)
{
    FEnabled = Value;
    if (FToolBar && FToolBar->HandleAllocated())
        SendMessageA(FToolBar->Handle(), TB_ENABLEBUTTON, static_cast<WPARAM>(FCommand), MAKELPARAM(Value, 0));
}

void TToolButton::SetVisible(bool Value)
{
    FVisible = Value;
    // The message asks whether to hide, so the value is inverted.
    if (FToolBar && FToolBar->HandleAllocated())
        SendMessageA(FToolBar->Handle(), TB_HIDEBUTTON, static_cast<WPARAM>(FCommand), MAKELPARAM(!Value, 0));
}

// A linked menu item takes the click over completely; OnClick then does not run.
void TToolButton::Click()
{
    if (MenuItem)
        MenuItem->Click();
    else if (OnClick)
        OnClick(this);
}

// Drops a menu or menu item that is being destroyed, which would otherwise leave a dangling
// pointer.
void TToolButton::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != TOperation::opRemove)
        return;
    if (AComponent == DropdownMenu)
        DropdownMenu = nullptr;
    if (AComponent == MenuItem)
        MenuItem = nullptr;
}

bool TToolButton::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "Caption") SetCaption(R.String(V));
    else if (Name == "Hint") Hint = R.String(V);
    else if (Name == "ImageIndex") SetImageIndex(static_cast<int>(R.Integer(V)));
    else if (Name == "Style") {
        // The names must stay in the order of TToolButtonStyle, because the position found is cast
        // straight to it.
        Style = static_cast<TToolButtonStyle>(R.Enum(V, {"tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator", "tbsDivider"}));
        if (FToolBar)
            FToolBar->Rebuild();
    } else if (Name == "Grouped") Grouped = R.Boolean(V);
    else if (Name == "AllowAllUp") AllowAllUp = R.Boolean(V);
    else if (Name == "Down") SetDown(R.Boolean(V));
    else if (Name == "Enabled") SetEnabled(R.Boolean(V));
    else if (Name == "Visible") SetVisible(R.Boolean(V));
    else if (Name == "Width") Width = static_cast<int>(R.Integer(V));
    else if (Name == "Left" || Name == "Top" || Name == "Wrap") {
        // The tool bar places its buttons itself.
    } else if (Name == "DropdownMenu") R.Reference<TPopupMenu>(V, [this](TPopupMenu* m) {
        DropdownMenu = m;
        // This request is what makes Notification report the menu's removal.
        FreeNotification(m);
    });
    else if (Name == "MenuItem") R.Reference<TMenuItem>(V, [this](TMenuItem* m) {
        MenuItem = m;
        FreeNotification(m);
    });
    else if (Name == "OnClick") R.Event(V, OnClick);
    else return TComponent::ReadProperty(Name, V, R);
    return true;
}

// --- tool bar

TToolBar::TToolBar(TComponent* AOwner) : TControl(AOwner)
{
    SetBounds(0, 0, 150, 29);
    SetAlign(TAlign::alTop);
}

// BeginDestroy comes first so that Rebuild does nothing from here on. The buttons are only
// detached, not deleted, and their destructors then leave the bar alone.
TToolBar::~TToolBar()
{
    BeginDestroy();
    for (TToolButton* b : FButtons)
        b->FToolBar = nullptr;
}

void TToolBar::CreateParams(TCreateParams& Params)
{
    TControl::CreateParams(Params);
    Params.WinClassName = TOOLBARCLASSNAMEA;
    // The CCS flags stop the native bar from placing and sizing itself, which would compete with
    // the control's own alignment. Flat and List are read only here, so they must be set before
    // the window is created.
    Params.Style = WS_CHILD | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER | TBSTYLE_TOOLTIPS
        | (Flat ? TBSTYLE_FLAT : 0) | (List ? TBSTYLE_LIST : 0);
}

void TToolBar::InitWnd()
{
    // The native bar must learn the structure's size before any button is added.
    SendMessageA(Handle(), TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    Rebuild();
}

// Null removes the images. The rebuild follows because the button size and pictures depend on the
// list.
void TToolBar::SetImages(TImageList* Value)
{
    FImages = Value;
    if (Value)
        FreeNotification(Value);
    if (HandleAllocated())
        SendMessageA(Handle(), TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(Value ? Value->Handle() : nullptr));
    Rebuild();
}

void TToolBar::SetHotImages(TImageList* Value)
{
    FHotImages = Value;
    if (Value)
        FreeNotification(Value);
    if (HandleAllocated())
        SendMessageA(Handle(), TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(Value ? Value->Handle() : nullptr));
}

// Replaces all native buttons with ones made from the stored fields. Without a window, or during
// loading or destruction, it does nothing, so setters may call it freely.
void TToolBar::Rebuild()
{
    if (!HandleAllocated() || Loading() || Destroying())
        return;
    // Removes the first button until the message reports that none is left.
    while (SendMessageA(Handle(), TB_DELETEBUTTON, 0, 0)) {
    }
    SendMessageA(Handle(), TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(FImages ? FImages->Handle() : nullptr));
    if (FImages)
        SendMessageA(Handle(), TB_SETBITMAPSIZE, 0, MAKELPARAM(FImages->Width(), FImages->Height()));
    // The sizes are sent before the buttons are added, so that the new ones are laid out with
    // them.
    SendMessageA(Handle(), TB_SETBUTTONSIZE, 0, MAKELPARAM(ButtonWidth, ButtonHeight));
    for (TToolButton* b : FButtons) {
        TBBUTTON tb{};
        tb.idCommand = b->FCommand;
        tb.iBitmap = b->FImageIndex >= 0 ? b->FImageIndex : I_IMAGENONE;
        // The state comes from the fields alone, so whatever a click changed must have been copied
        // back to them beforehand.
        tb.fsState = static_cast<BYTE>((b->FEnabled ? TBSTATE_ENABLED : 0) | (b->FDown ? TBSTATE_CHECKED : 0)
            | (b->FVisible ? 0 : TBSTATE_HIDDEN));
        switch (b->Style) {
        case TToolButtonStyle::tbsCheck:
            tb.fsStyle = static_cast<BYTE>(TBSTYLE_CHECK | (b->Grouped ? TBSTYLE_GROUP : 0));
            break;
        case TToolButtonStyle::tbsDropDown: tb.fsStyle = BTNS_DROPDOWN; break;
        case TToolButtonStyle::tbsSeparator:
        case TToolButtonStyle::tbsDivider:
            tb.fsStyle = TBSTYLE_SEP;
            // For a separator the native bar takes this field as a width, not an image; 8 is used
            // when no width is set.
            tb.iBitmap = b->Width > 0 ? b->Width : 8;
            break;
        default: tb.fsStyle = TBSTYLE_BUTTON; break;
        }
        tb.dwData = reinterpret_cast<DWORD_PTR>(b);
        // The field holds either a pointer to the text or -1 for no text.
        tb.iString = ShowCaptions && !b->FCaption.empty() ? reinterpret_cast<INT_PTR>(b->FCaption.c_str()) : -1;
        SendMessageA(Handle(), TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&tb));
    }
    SendMessageA(Handle(), TB_AUTOSIZE, 0, 0);
}

// Gives null for a number that belongs to no button of this bar.
TToolButton* TToolBar::ButtonByCommand(int Command) const
{
    for (TToolButton* b : FButtons)
        if (b->FCommand == Command)
            return b;
    return nullptr;
}

void TToolBar::Loaded()
{
    TControl::Loaded();
    // Rebuilding is skipped while loading, so the buttons read from the layout reach the native
    // bar here in one go.
    Rebuild();
}

// The image lists are not owned, so their pointers are cleared when the lists go away.
void TToolBar::Notification(TComponent* AComponent, TOperation Operation)
{
    TControl::Notification(AComponent, Operation);
    if (Operation != TOperation::opRemove)
        return;
    if (AComponent == FImages)
        FImages = nullptr;
    if (AComponent == FHotImages)
        FHotImages = nullptr;
}

// Handles what the native bar reports about its buttons. True means the message is dealt with and
// Result, where set, is the answer.
bool TToolBar::Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result)
{
    if (Msg == WM_COMMAND) {
        if (TToolButton* b = ButtonByCommand(LOWORD(WParam))) {
            // A grouped check button that allows all up may be unchecked by
            // a second click; one that does not stays down.
            if (b->Style == TToolButtonStyle::tbsCheck && b->Grouped && !b->AllowAllUp && !b->Down())
                b->SetDown(true);
            // The native state is copied to the field before the click runs, so that a rebuild
            // started by the handler keeps it.
            b->FDown = b->Down();
            b->Click();
        }
        return true;
    }
    if (Msg == WM_NOTIFY) {
        auto* h = reinterpret_cast<NMHDR*>(LParam);
        if (h->code == TBN_DROPDOWN) {
            auto* tb = reinterpret_cast<NMTOOLBARA*>(LParam);
            TToolButton* b = ButtonByCommand(tb->iItem);
            if (b && b->DropdownMenu) {
                RECT r;
                // The rectangle comes in the bar's client coordinates, while the menu wants screen
                // ones. The menu opens at the button's lower left corner.
                SendMessageA(Handle(), TB_GETRECT, static_cast<WPARAM>(tb->iItem), reinterpret_cast<LPARAM>(&r));
                POINT p{r.left, r.bottom};
                ::ClientToScreen(Handle(), &p);
                b->DropdownMenu->Popup(p.x, p.y);
            }
            Result = TBDDRET_DEFAULT;
            return true;
        }
        if (h->code == TTN_GETDISPINFOA) {
            auto* tip = reinterpret_cast<NMTTDISPINFOA*>(LParam);
            // The tip is pointed at the button's own Hint without a copy, and the const_cast only
            // suits the structure's type.
            if (TToolButton* b = ButtonByCommand(static_cast<int>(tip->hdr.idFrom)))
                tip->lpszText = const_cast<char*>(b->Hint.c_str());
            return true;
        }
        if (h->code == NM_CUSTOMDRAW && OnCustomDrawButton) {
            auto* cd = reinterpret_cast<NMTBCUSTOMDRAW*>(LParam);
            if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) {
                // The first stage only asks for a message per button; without this answer the item
                // stage below would not arrive.
                Result = CDRF_NOTIFYITEMDRAW;
                return true;
            }
            if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
                TToolButton* b = ButtonByCommand(static_cast<int>(cd->nmcd.dwItemSpec));
                // Drawing stays with the native bar unless the handler clears this flag.
                bool defaultDraw = true;
                if (b) {
                    TCanvas canvas;
                    // The canvas only borrows the device context for the handler. It is detached
                    // again before the canvas is destroyed, since the context belongs to the
                    // native bar.
                    canvas.SetHandle(cd->nmcd.hdc);
                    const RECT& r = cd->nmcd.rc;
                    OnCustomDrawButton(this, b, &canvas, Rect(r.left, r.top, r.right, r.bottom), cd->nmcd.uItemState,
                        defaultDraw);
                    canvas.SetHandle(nullptr);
                }
                Result = defaultDraw ? CDRF_DODEFAULT : CDRF_SKIPDEFAULT;
                return true;
            }
        }
        return false;
    }
    return TControl::Notify(Msg, WParam, LParam, Result);
}

// ShowCaptions and the button sizes are only stored and take effect at the next rebuild.
// Transparent, AutoSize and Wrapable are read and discarded.
bool TToolBar::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    if (Name == "Images") R.Reference<TImageList>(V, [this](TImageList* l) { SetImages(l); });
    else if (Name == "HotImages") R.Reference<TImageList>(V, [this](TImageList* l) { SetHotImages(l); });
    else if (Name == "ShowCaptions") ShowCaptions = R.Boolean(V);
    else if (Name == "ButtonWidth") ButtonWidth = static_cast<int>(R.Integer(V));
    else if (Name == "ButtonHeight") ButtonHeight = static_cast<int>(R.Integer(V));
    else if (Name == "Flat") Flat = R.Boolean(V);
    else if (Name == "List") List = R.Boolean(V);
    else if (Name == "Transparent" || Name == "AutoSize" || Name == "Wrapable") R.Boolean(V);
    else if (Name == "EdgeBorders" || Name == "EdgeInner" || Name == "EdgeOuter") {
        // The native bar draws its own edges.
    } else if (Name == "OnCustomDrawButton") R.Event(V, OnCustomDrawButton);
    else return TControl::ReadProperty(Name, V, R);
    return true;
}

// Makes these classes known under their layout names, so it must run before a layout that uses
// them is read.
void RegisterExtControls()
{
    RegisterClass<TImageList>("TImageList");
    RegisterClass<TSplitter>("TSplitter");
    RegisterClass<TImage>("TImage");
    RegisterClass<TSpeedButton>("TSpeedButton");
    RegisterClass<TRadioGroup>("TRadioGroup");
    RegisterClass<TCoolBar>("TCoolBar");
    RegisterClass<TToolBar>("TToolBar");
    RegisterClass<TToolButton>("TToolButton");
}
