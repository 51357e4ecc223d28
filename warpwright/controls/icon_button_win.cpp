/*
 * Runs an owner-drawn MFC button that acts as a push button, a check box, a menu opener or a link.
 * Message handlers and setters change member flags and invalidate the window; DrawItem later
 * gathers those flags, has ComputeIconButtonLook and LayoutIconButton decide the result, and
 * paints it. PreSubclassWindow has to read the button type before it switches the window to
 * BS_OWNERDRAW, because the check and default states live in members from then on. Bitmaps, masks
 * and the popup menu belong to the button and are freed with it.
 */
#include "controls/icon_button_win.h"

#include <shellapi.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "utf8names/utf8_names.h"

using warpwright::IconButtonBorder;

namespace {

// Selects a GDI object for one scope.
class ScopedSelect {
public:
    // Locals are destroyed in reverse order, so a selection declared after its DC is undone before
    // that DC is deleted.
    ScopedSelect(HDC target, HGDIOBJ object) noexcept : dc(target), previous(::SelectObject(target, object)) {}
    ~ScopedSelect() { ::SelectObject(dc, previous); }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

private:
    HDC dc;
    HGDIOBJ previous;
};

// A memory DC for one scope.
class ScopedMemoryDc {
public:
    // A null argument gives a DC compatible with the screen. Creation can fail, which callers test
    // through the HDC conversion.
    explicit ScopedMemoryDc(HDC like) noexcept : dc(::CreateCompatibleDC(like)) {}
    ~ScopedMemoryDc()
    {
        if (dc)
            ::DeleteDC(dc);
    }
    ScopedMemoryDc(const ScopedMemoryDc&) = delete;
    ScopedMemoryDc& operator=(const ScopedMemoryDc&) = delete;
    operator HDC() const noexcept { return dc; }

private:
    HDC dc;
};

warpwright::Box ToBox(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
CRect ToRect(const warpwright::Box& b) { return CRect(b.left, b.top, b.right, b.bottom); }

}  // namespace

// The EX form of the click entry lets OnClicked say by its return value whether the parent is
// notified too.
BEGIN_MESSAGE_MAP(CIconButton, CButton)
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_WM_KILLFOCUS()
    ON_WM_ENABLE()
    ON_WM_ACTIVATE()
    ON_WM_CANCELMODE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_GETDLGCODE()
    ON_MESSAGE(BM_SETSTYLE, OnSetStyle)
    ON_MESSAGE(BM_SETCHECK, OnSetCheck)
    ON_MESSAGE(BM_GETCHECK, OnGetCheck)
    ON_WM_CTLCOLOR_REFLECT()
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CIconButton::CIconButton() noexcept
{
    // No window exists yet, so the colours are filled in without asking for a repaint.
    ResetStateColors(FALSE);
}

CIconButton::~CIconButton() noexcept
{
    FreeImages();
    if (popupMenu)
        ::DestroyMenu(popupMenu);
}

void CIconButton::PreSubclassWindow() noexcept
{
    const UINT style = UINT(GetStyle());
    styleBeforeSubclass = style & BS_TYPEMASK;
    checkBox = warpwright::IsCheckBoxButtonType(style);
    isDefault = warpwright::IsDefaultButtonType(style);
    // BS_OWNERDRAW is itself a value of the type field and overwrites the old type. Windows then
    // keeps no check state for the button, which is why checked and isDefault exist.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW, SWP_FRAMECHANGED);
    CButton::PreSubclassWindow();
}

// ---- images

void CIconButton::FreeImages() noexcept
{
    // Each entry is reset to an empty Image, so a second call finds nothing left to delete.
    for (Image* image : {&bitmapIn, &bitmapOut}) {
        if (image->bitmap)
            ::DeleteObject(image->bitmap);
        if (image->mask)
            ::DeleteObject(image->mask);
        *image = Image{};
    }
}

// Builds the mono mask, 1 where the pixel is transparent and 0 where it is opaque, and also
// blackens the transparent pixels in image.bitmap itself. The bitmap, size and transparent colour
// must be set beforehand. On failure the caller cleans up with FreeImages.
bool CIconButton::MakeMask(Image& image) noexcept
{
    image.mask = ::CreateBitmap(image.width, image.height, 1, 1, nullptr);
    if (!image.mask)
        return false;
    ScopedMemoryDc colourDc(nullptr), maskDc(nullptr);
    if (!colourDc || !maskDc)
        return false;
    ScopedSelect colourSel(colourDc, image.bitmap);
    ScopedSelect maskSel(maskDc, image.mask);
    // A colour-to-mono copy sets the pixels of the background colour: the
    // device compares its own stored colour, whatever its depth.
    ::SetBkColor(colourDc, image.transparent);
    ::BitBlt(maskDc, 0, 0, image.width, image.height, colourDc, 0, 0, SRCCOPY);
    // Transparent pixels turn black, so that AND-mask then OR-bitmap draws.
    ::SetBkColor(colourDc, RGB(0, 0, 0));
    ::SetTextColor(colourDc, RGB(255, 255, 255));
    ::BitBlt(colourDc, 0, 0, image.width, image.height, maskDc, 0, 0, SRCAND);
    return true;
}

// Loads one or two bitmaps from the resources; a bitmapId2 of 0 means there is no second picture.
// Returns 1 if a requested bitmap cannot be loaded, otherwise the result of SetBitmapHandles.
int CIconButton::SetBitmapResources(UINT bitmapId, COLORREF transparent, UINT bitmapId2, COLORREF transparent2) noexcept
{
    const HINSTANCE module = AfxGetResourceHandle();
    HBITMAP in = static_cast<HBITMAP>(
        ::LoadImageA(module, MAKEINTRESOURCEA(bitmapId), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    HBITMAP out = nullptr;
    if (bitmapId2 != 0)
        out = static_cast<HBITMAP>(
            ::LoadImageA(module, MAKEINTRESOURCEA(bitmapId2), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    if ((bitmapId != 0 && !in) || (bitmapId2 != 0 && !out)) {
        // A missing resource is a bitmap whose size cannot be read.
        if (in)
            ::DeleteObject(in);
        if (out)
            ::DeleteObject(out);
        // The earlier pictures go as well, so a failed load leaves the button with no image rather
        // than with the old one.
        FreeImages();
        return 1;
    }
    return SetBitmapHandles(in, transparent, out, transparent2);
}

// Replaces both pictures and keeps the handles, which FreeImages later deletes, so the caller must
// not delete them afterwards. Either handle may be null. Returns 0 on success, 1 if a bitmap's
// size cannot be read and 2 if its mask cannot be made.
int CIconButton::SetBitmapHandles(HBITMAP in, COLORREF transparent, HBITMAP out, COLORREF transparent2) noexcept
{
    // Handing the present bitmaps back in must not free them first.
    if (in && in == bitmapIn.bitmap)
        bitmapIn.bitmap = nullptr;
    if (out && out == bitmapOut.bitmap)
        bitmapOut.bitmap = nullptr;
    FreeImages();
    struct Source {
        HBITMAP bitmap;
        COLORREF transparent;
        Image* image;
    } sources[] = {{in, transparent, &bitmapIn}, {out, transparent2, &bitmapOut}};
    for (const Source& source : sources) {
        if (!source.bitmap)
            continue;
        // Stored before the checks below, so that FreeImages also deletes this bitmap when one of
        // them fails.
        source.image->bitmap = source.bitmap;
        source.image->transparent = source.transparent;
        BITMAP info{};
        if (!::GetObjectA(source.bitmap, sizeof info, &info)) {
            FreeImages();
            return 1;
        }
        source.image->width = info.bmWidth;
        source.image->height = info.bmHeight;
        if (!MakeMask(*source.image)) {
            FreeImages();
            return 2;
        }
    }
    if (m_hWnd)
        Invalidate();
    return 0;
}

// ---- state

int CIconButton::SetChecked(BOOL check, BOOL repaint) noexcept
{
    // Buttons of other types ignore the call and still get 0 back.
    if (checkBox) {
        checked = check != FALSE;
        if (repaint && m_hWnd)
            Invalidate();
    }
    return 0;
}

int CIconButton::SetStateColor(BYTE index, COLORREF colour, BOOL repaint) noexcept
{
    // BYTE is unsigned, so the upper bound is the only check needed to stay inside colours.
    if (index >= warpwright::kIconButtonColourCount)
        return 3;
    colours[index] = colour;
    // This flag makes ComputeIconButtonLook use the focus colours; until it is set, a focused
    // button keeps its resting ones.
    if (index == warpwright::kFocusBackground)
        focusColourSet = true;
    if (repaint && m_hWnd)
        Invalidate();
    return 0;
}

int CIconButton::ResetStateColors(BOOL repaint) noexcept
{
    // Even indexes get the face colour and odd ones the text colour, so the colour indexes must go
    // on alternating between background and text.
    for (int i = 0; i < warpwright::kIconButtonColourCount; ++i)
        colours[i] = ::GetSysColor(i % 2 == 0 ? COLOR_BTNFACE : COLOR_BTNTEXT);
    focusColourSet = false;
    if (repaint && m_hWnd)
        Invalidate();
    return 0;
}

// Creates the tooltip window and its single tool, id 1, on first use, then updates text and
// activation. A null text or a button without a window changes nothing.
void CIconButton::SetTooltipText(LPCTSTR text, BOOL activate) noexcept
{
    if (!text || !m_hWnd)
        return;
    if (!toolTip.m_hWnd) {
        if (!toolTip.Create(this))
            return;
        toolTip.Activate(FALSE);
        toolTip.SetMaxTipWidth(400);
    }
    // After OnClicked has removed the tool this adds it again, with the client rectangle as it is
    // at that moment.
    if (toolTip.GetToolCount() == 0) {
        CRect client;
        GetClientRect(&client);
        toolTip.AddTool(this, text, &client, 1);
    }
    toolTip.UpdateTipText(text, this, 1);
    // Text and activation are remembered so that OnClicked can restore the tip once its menu has
    // closed.
    tipText = text;
    tipActive = activate != FALSE;
    toolTip.Activate(activate);
}

// Loads the menu a click will open, destroying the one before it. With a null owner the menu is
// tracked for the button itself and the chosen command is not posted. Returns 1 if the menu cannot
// be loaded; popupMenu is then null and a click goes on to the link test.
int CIconButton::SetPopupMenu(UINT menuId, HWND owner, BOOL repaint) noexcept
{
    if (popupMenu) {
        ::DestroyMenu(popupMenu);
        popupMenu = nullptr;
    }
    menuOwner = owner;
    popupMenu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(menuId));
    if (repaint && m_hWnd)
        Invalidate();
    return popupMenu ? 0 : 1;
}

int CIconButton::SetLinkUrl(LPCTSTR link) noexcept
{
    // Null or an empty text switches the link off, because OnClicked tests the first character.
    url[0] = '\0';
    if (link) {
        std::strncpy(url, link, sizeof url - 1);
        // strncpy writes no terminator when the source fills the space, so a link that is too long
        // is cut here.
        url[sizeof url - 1] = '\0';
    }
    return 0;
}

// ---- messages

BOOL CIconButton::PreTranslateMessage(MSG* msg) noexcept
{
    if (!toolTip.m_hWnd && m_hWnd && toolTip.Create(this)) {
        toolTip.Activate(FALSE);
        toolTip.SetMaxTipWidth(400);
    }
    // The tooltip learns of mouse messages sent to the button only by this relay; without it the
    // delay would never start.
    if (toolTip.m_hWnd)
        toolTip.RelayEvent(msg);
    return CButton::PreTranslateMessage(msg);
}

// An owner-drawn button reports a double click as BN_DOUBLECLICKED, which OnClicked does not
// handle. Turning the message into a plain press makes two fast clicks toggle a check box twice.
LRESULT CIconButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    if (message == WM_LBUTTONDBLCLK)
        message = WM_LBUTTONDOWN;   // a quick second click is a second press
    return CButton::DefWindowProc(message, wParam, lParam);
}

void CIconButton::OnMouseMove(UINT flags, CPoint point)
{
    CButton::OnMouseMove(flags, point);
    // Only flat buttons track hovering. A move with the left button already held does not start
    // it, so dragging across the button does not light it up.
    if (((flags & MK_LBUTTON) && !hover) || !flat)
        return;
    ClientToScreen(&point);
    // While the button has the mouse capture it also receives moves from outside, hence the test
    // of the window under the point. GetActiveWindow is null when no window of this thread is
    // active; alwaysTrack lifts that condition.
    const bool over = ::WindowFromPoint(point) == m_hWnd && (alwaysTrack || ::GetActiveWindow() != nullptr);
    if (!over) {
        CancelHover();
        return;
    }
    if (!hover) {
        hover = true;
        Invalidate();
        // A TME_LEAVE request is used up by the WM_MOUSELEAVE it produces, so each new hover has
        // to ask again.
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&track);
    }
}

void CIconButton::CancelHover() noexcept
{
    // Repaints only on a real change, so handlers can call this whether or not the button is
    // hovered.
    if (flat && hover) {
        hover = false;
        Invalidate();
    }
}

LRESULT CIconButton::OnMouseLeave(WPARAM, LPARAM)
{
    CancelHover();
    return 0;
}

void CIconButton::OnKillFocus(CWnd* newWnd)
{
    CButton::OnKillFocus(newWnd);
    CancelHover();
}

void CIconButton::OnEnable(BOOL enable)
{
    CButton::OnEnable(enable);
    if (enable)
        return;
    // A disabled window gets no mouse input, so no later move would clear the hover.
    CancelHover();
    // Pass the focus on only when this button holds it.
    if (::GetFocus() != m_hWnd)
        return;
    CWnd* parent = GetParent();
    if (!parent)
        return;
    CWnd* next = parent->GetNextDlgTabItem(this);
    // The search wraps round and can return this same button when no other control takes the tab;
    // the parent gets the focus then.
    if (next && next->m_hWnd != m_hWnd)
        next->SetFocus();
    else
        parent->SetFocus();
}

void CIconButton::OnActivate(UINT state, CWnd* other, BOOL minimized)
{
    CButton::OnActivate(state, other, minimized);
    if (state == WA_INACTIVE)
        CancelHover();
}

void CIconButton::OnCancelMode()
{
    CButton::OnCancelMode();
    CancelHover();
}

void CIconButton::OnSysColorChange()
{
    CButton::OnSysColorChange();
    // The default colours are copies of system colours, so they have to be fetched again.
    ResetStateColors(TRUE);
}

UINT CIconButton::OnGetDlgCode()
{
    UINT code = CButton::OnGetDlgCode();
    // Both bits are cleared first so that exactly one is reported. The dialog manager uses them to
    // find the default button and moves that role with BM_SETSTYLE, which OnSetStyle records.
    code &= ~(DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
    return code | (isDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

LRESULT CIconButton::OnSetStyle(WPARAM style, LPARAM redraw)
{
    // Dialogs move the default-button style around; the button stays owner-drawn.
    isDefault = warpwright::IsDefaultButtonType(UINT(style));
    // Passing on the dialog's type value would end owner drawing. A request for BS_DEFPUSHBUTTON
    // therefore sets isDefault but reaches Windows as BS_OWNERDRAW, with the other style bits
    // unchanged.
    return CButton::DefWindowProc(BM_SETSTYLE, (style & ~WPARAM(BS_TYPEMASK)) | BS_OWNERDRAW, redraw);
}

LRESULT CIconButton::OnSetCheck(WPARAM check, LPARAM)
{
    if (checkBox) {
        // There are only two states: indeterminate is stored as checked, and OnGetCheck reports it
        // as BST_CHECKED.
        checked = check == BST_CHECKED || check == BST_INDETERMINATE;
        Invalidate();
    }
    return 0;
}

LRESULT CIconButton::OnGetCheck(WPARAM, LPARAM)
{
    return checked ? BST_CHECKED : BST_UNCHECKED;
}

HBRUSH CIconButton::CtlColor(CDC*, UINT)
{
    // The background is painted in DrawItem, so no brush is wanted here. A non-null result also
    // keeps the reflected message from going on to the parent.
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

BOOL CIconButton::OnSetCursor(CWnd*, UINT, UINT)
{
    return BOOL(Default());
}

// Carries out one action per click: a check box toggles, otherwise a menu opens, otherwise a link
// is launched. A button with both a menu and a link thus only opens the menu.
BOOL CIconButton::OnClicked()
{
    SetFocus();
    if (checkBox) {
        checked = !checked;
        Invalidate();
    } else if (popupMenu) {
        menuShowing = true;
        Invalidate();
        // Paints the pressed look at once, before the menu takes over with its own message loop.
        UpdateWindow();
        CRect window;
        GetWindowRect(&window);
        // A menu resource loads as a menu bar, which cannot be tracked as a popup; its first
        // submenu is the one shown. Without a submenu, command stays 0.
        const HMENU sub = ::GetSubMenu(popupMenu, 0);
        const HWND owner = menuOwner ? menuOwner : m_hWnd;
        // The menu's own loop hands the tip nothing that would end it: a tip
        // whose delay ran out while the menu is open would stay over it. The
        // tool goes for as long as the menu shows (an inactive tooltip may
        // still show a tip it was about to).
        const bool hadTip = toolTip.m_hWnd && toolTip.GetToolCount() > 0;
        if (hadTip) {
            toolTip.Pop();
            toolTip.DelTool(this, 1);
        }
        // Tracked through the framework, so that no other tooltip of the
        // frame's windows comes up over the menu either.
        const UINT command = sub ? UINT(CMenu::FromHandle(sub)->TrackPopupMenu(
                                           TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                           window.left, window.bottom, CWnd::FromHandle(owner)))
                                 : 0;
        menuShowing = false;
        if (hadTip) {
            // Copied first because SetTooltipText assigns to tipText while still reading its
            // argument.
            const std::string text = tipText;
            SetTooltipText(text.c_str(), tipActive);
        }
        Invalidate();
        // TPM_RETURNCMD returns the choice instead of sending it, with 0 for a menu closed without
        // one. Posting lets OnClicked finish before the owner acts on the command.
        if (command != 0 && menuOwner)
            ::PostMessageA(menuOwner, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    } else if (url[0]) {
        // The link is UTF-8: the wide call hands a target outside the code
        // page on whole.
        const std::wstring target = Utf8ToWide(url);
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof info;
        // A target that cannot be opened shows no error box.
        info.fMask = SEE_MASK_FLAG_NO_UI;
        info.hwnd = m_hWnd;
        info.lpVerb = L"open";
        info.lpFile = target.c_str();
        info.nShow = SW_SHOWMAXIMIZED;
        ::ShellExecuteExW(&info);
    }
    return FALSE;   // the parent hears the click as well
}

// ---- drawing

void CIconButton::DrawBackground(CDC* dc, CRect* rect) noexcept
{
    warpwright::IconButtonState state;
    state.flat = flat;
    state.hover = hover;
    // The member pressed already combines selection, check and open menu from DrawItem, so those
    // flags need not be set again. The other flags must match DrawItem's, or background and text
    // colour would come from different states.
    state.selected = pressed;
    state.focused = focused;
    state.focusColourSet = focusColourSet;
    dc->FillSolidRect(rect, colours[warpwright::ComputeIconButtonLook(state).background]);
}

void CIconButton::DrawBorder(CDC* dc, CRect* rect) noexcept
{
    // Swapping the light and dark edges is what makes the frame look sunken.
    if (pressed)
        dc->Draw3dRect(rect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHILIGHT));
    else
        dc->Draw3dRect(rect, ::GetSysColor(COLOR_BTNHILIGHT), ::GetSysColor(COLOR_BTNSHADOW));
}

void CIconButton::DrawImage(CDC* dc, const Image& image, const CRect& at, bool greyed) noexcept
{
    const HDC target = dc->m_hDC;
    ScopedMemoryDc source(target), maskDc(target);
    if (!source || !maskDc)
        return;
    ScopedSelect maskSel(maskDc, image.mask);
    // When a mono bitmap is copied to a colour DC, 1 bits take the background colour and 0 bits
    // the text colour. A transparent pixel is thus ANDed with white and ORed with black, which
    // keeps the target; an opaque one is cleared to black and then receives the image colour.
    const COLORREF oldBk = ::SetBkColor(target, RGB(255, 255, 255));
    const COLORREF oldText = ::SetTextColor(target, RGB(0, 0, 0));
    if (!greyed) {
        ::BitBlt(target, at.left, at.top, image.width, image.height, maskDc, 0, 0, SRCAND);
        ScopedSelect sourceSel(source, image.bitmap);
        ::BitBlt(target, at.left, at.top, image.width, image.height, source, 0, 0, SRCPAINT);
    } else {
        // The greyed look is made from a copy on white.
        HBITMAP copy = ::CreateCompatibleBitmap(target, image.width, image.height);
        if (copy) {
            {
                // The inner scope takes copy out of its DC before DrawStateA uses it, since a
                // bitmap can be selected into only one DC at a time.
                ScopedMemoryDc copyDc(target);
                ScopedSelect copySel(copyDc, copy);
                const RECT all{0, 0, image.width, image.height};
                ::FillRect(copyDc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
                ::SetBkColor(copyDc, RGB(255, 255, 255));
                ::SetTextColor(copyDc, RGB(0, 0, 0));
                ::BitBlt(copyDc, 0, 0, image.width, image.height, maskDc, 0, 0, SRCAND);
                ScopedSelect sourceSel(source, image.bitmap);
                ::BitBlt(copyDc, 0, 0, image.width, image.height, source, 0, 0, SRCPAINT);
            }
            ::DrawStateA(target, nullptr, nullptr, LPARAM(copy), 0, at.left, at.top, image.width, image.height,
                         DST_BITMAP | DSS_DISABLED);
            ::DeleteObject(copy);
        }
    }
    ::SetBkColor(target, oldBk);
    ::SetTextColor(target, oldText);
}

// Paints from the outside in, each step over the one before: frame, background, border, image,
// text, focus mark. The state is taken from the item and noted in members first, because
// DrawBackground and DrawBorder read it from there.
void CIconButton::DrawItem(LPDRAWITEMSTRUCT item) noexcept
{
    CDC* dc = CDC::FromHandle(item->hDC);
    if (!dc)
        return;
    focused = (item->itemState & ODS_FOCUS) != 0;
    disabled = (item->itemState & ODS_DISABLED) != 0;
    warpwright::IconButtonState state;
    state.flat = flat;
    state.hover = hover;
    state.selected = (item->itemState & ODS_SELECTED) != 0;
    state.checkBox = checkBox;
    state.checked = checked;
    state.menuShowing = menuShowing;
    state.focused = focused;
    state.disabled = disabled;
    state.isDefault = isDefault;
    state.drawBorder = drawBorder;
    state.focusColourSet = focusColourSet;
    state.hasSecondBitmap = bitmapOut.bitmap != nullptr;
    const warpwright::IconButtonLook look = warpwright::ComputeIconButtonLook(state);
    pressed = look.pressed;

    // Text must leave the background just painted visible between its letters; the old mode is put
    // back at the end.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CRect rect(item->rcItem);
    if (look.blackFrame) {
        CBrush black;
        black.CreateSolidBrush(RGB(0, 0, 0));
        dc->FrameRect(&rect, &black);
        // Background and border go inside the black frame, which would otherwise be painted over.
        rect.DeflateRect(1, 1);
    }

    DrawBackground(dc, &rect);   // reads the state just noted

    // 4. border
    switch (look.border) {
    case IconButtonBorder::Raised3d: {
        CRect r = rect;
        dc->Draw3dRect(&r, ::GetSysColor(COLOR_BTNHILIGHT), ::GetSysColor(COLOR_3DDKSHADOW));
        r.DeflateRect(1, 1);
        dc->Draw3dRect(&r, ::GetSysColor(COLOR_3DLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
        break;
    }
    case IconButtonBorder::ShadowFrame: {
        CBrush shadow;
        shadow.CreateSolidBrush(::GetSysColor(COLOR_BTNSHADOW));
        dc->FrameRect(&rect, &shadow);
        break;
    }
    case IconButtonBorder::RaisedFlat:
    case IconButtonBorder::SunkenFlat:
        DrawBorder(dc, &rect);
        break;
    case IconButtonBorder::None:
        break;
    }

    // 5. image
    CString text;
    GetWindowText(text);
    const bool hasText = !text.IsEmpty();
    const Image& image = look.showSecondBitmap ? bitmapOut : bitmapIn;
    // Uses the full item rectangle, not the one shrunk by the black frame, so image and text stay
    // put when the focus comes and goes.
    CRect client(item->rcItem);
    // Without a bitmap the image counts as 0 by 0, but the margins still apply: by default the
    // text then starts 6 pixels from the left edge.
    warpwright::IconButtonLayout layout =
        warpwright::LayoutIconButton(ToBox(client), image.bitmap ? image.width : 0, image.bitmap ? image.height : 0,
                                     imageAlign, hasText);
    if (image.bitmap) {
        CRect at = ToRect(layout.image);
        if (look.shiftImage)
            at.OffsetRect(1, 1);
        DrawImage(dc, image, at, disabled && greyDisabled);
    }

    // 6. text, word-wrapped and centred in its area
    if (hasText) {
        CRect area = ToRect(layout.text);
        if (look.shiftText)
            area.OffsetRect(1, 1);
        // DT_CALCRECT draws nothing and only fits the rectangle to the wrapped text. An area 40
        // high with text 16 high moves its top down by 12.
        CRect measured = area;
        dc->DrawText(text, &measured, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
        area.top += (area.Height() - measured.Height()) / 2;
        if (disabled) {
            // The light copy one pixel down and right, with the shadow colour drawn over it, gives
            // the embossed look of disabled text.
            CRect emboss = area;
            emboss.OffsetRect(1, 1);
            dc->SetTextColor(::GetSysColor(COLOR_BTNHILIGHT));
            dc->DrawText(text, &emboss, DT_WORDBREAK | DT_CENTER);
            dc->SetTextColor(::GetSysColor(COLOR_BTNSHADOW));
        } else {
            dc->SetTextColor(colours[look.text]);
            dc->SetBkColor(colours[look.background]);
        }
        dc->DrawText(text, &area, DT_WORDBREAK | DT_CENTER);
    }

    // 7. focus
    if (focused && (!flat || drawFlatFocus)) {
        CRect focus(item->rcItem);
        focus.DeflateRect(3, 3);
        dc->DrawFocusRect(&focus);
    }
    dc->SetBkMode(oldMode);
}
