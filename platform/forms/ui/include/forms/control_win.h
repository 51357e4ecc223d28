// TControl: a component with a window. Every control here owns one native
// window: a Win32 or comctl32 class for the standard controls, or the
// library's own class for forms, panels and self-drawn controls. Parent,
// alignment, bounds, visibility, colour, font, cursor, hint, and the mouse,
// keyboard and wheel events are common to all of them.
#pragma once

#include "forms/canvas_win.h"
#include "forms/colors.h"
#include "forms/component.h"
#include "forms/types.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Anchors of a control that is not aligned: the sides whose distance to the
// parent's matching side stays fixed when the parent resizes.
using TAnchors = uint32_t;
enum : TAnchors { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

// A replacement window procedure; it calls the control's own through
// TControl::DefaultWindowProc for what it does not handle itself.
using TWndMethod = std::function<LRESULT(UINT Msg, WPARAM WParam, LPARAM LParam)>;

// Shift state bits.
using TShiftState = uint32_t;
enum : TShiftState { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };
enum class TMouseButton { mbLeft, mbRight, mbMiddle };

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;

// Cursor identifiers as the layouts name them.
using TCursor = int;
enum : TCursor { crDefault = 0, crArrow = -2, crCross = -3, crIBeam = -4, crSizeWE = -9, crSizeNS = -7,
                 crHourGlass = -11, crNo = -18, crHandPoint = -21, crSizeAll = -22 };

// What CreateWnd asks of a class: the native class name, styles, and for a
// top-level window its owner (a child's parent window is its Parent's).
struct TCreateParams {
    std::string WinClassName; // empty: the library's own class
    DWORD Style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    DWORD ExStyle = 0;
    std::string Caption;
    HWND Owner = nullptr; // not owned
};

class TForm;
class TPopupMenu;

enum TButtonRole : unsigned { brButton = 1, brDefault = 2, brCancel = 4 };

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;
    const char* ClassName() const override { return "TControl"; }

    // --- parent and children
    TControl* Parent() const { return FParent; }
    virtual void SetParent(TControl* AParent);
    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int Index) const { return FControls.at(static_cast<size_t>(Index)); }
    // The form this control is on (itself for a form), or none.
    TForm* ParentForm() const;

    // --- the window
    HWND Handle();                 // creates it when needed
    bool HandleAllocated() const { return FHandle != nullptr; }
    void HandleNeeded() { Handle(); }
    // The control of a window made by this library, or none.
    static TControl* FromHandle(HWND Wnd);
    LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
    // When set, every message of the window goes here first instead of to
    // the class's own handling (a component that hooks its form).
    TWndMethod WindowProc;
    LRESULT DefaultWindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) { return WndProc(Msg, WParam, LParam); }

    // --- bounds and alignment
    int Left() const { return FBounds.Left; }
    int Top() const { return FBounds.Top; }
    int Width() const { return FBounds.Width(); }
    int Height() const { return FBounds.Height(); }
    TRect BoundsRect() const { return FBounds; }
    void SetLeft(int V) { SetBounds(V, Top(), Width(), Height()); }
    void SetTop(int V) { SetBounds(Left(), V, Width(), Height()); }
    void SetWidth(int V) { SetBounds(Left(), Top(), V, Height()); }
    void SetHeight(int V) { SetBounds(Left(), Top(), Width(), V); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    int ClientWidth();
    int ClientHeight();
    TRect ClientRect();
    void SetClientSize(int AWidth, int AHeight);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors Value) { FAnchors = Value; }
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    TPoint ClientToScreen(TPoint P);
    TPoint ScreenToClient(TPoint P);

    // --- look
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);
    std::string Caption() const;
    void SetCaption(const std::string& Value);
    std::string Text() const { return Caption(); }
    void SetText(const std::string& Value) { SetCaption(Value); }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    // Changing the font takes the control off its parent's font.
    TFont* Font() { return &FFont; }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    // The canvas over the window; during Paint it draws on the paint's
    // device context (double-buffered when DoubleBuffered).
    TCanvas* Canvas();
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value) { FCursor = Value; }
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    // Shown on a right click (WM_CONTEXTMENU); not owned.
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* Value);
    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }

    // --- operations
    void Invalidate();
    void Update();
    void Repaint();
    void SetFocus();
    bool Focused();
    bool CanFocus();
    void BringToFront();
    void SendToBack();
    // Paints into DC, in this control's client coordinates, what its parent
    // shows under it: the parent erases and paints into DC shifted by this
    // control's place, clipped to its own client area. Nothing without a
    // parent.
    void PaintParentBackground(HDC DC);
    virtual void Click();
    // Buttons answer Enter and Esc for their form: bits of TButtonRole.
    virtual unsigned ButtonRole() const { return 0; }

    // --- events
    TNotifyEvent OnClick, OnDblClick, OnResize, OnEnter, OnExit, OnMouseEnter, OnMouseLeave;
    TMouseEvent OnMouseDown, OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TKeyEvent OnKeyDown, OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TMouseWheelEvent OnMouseWheel;

    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;
    bool SetParentComponent(TComponent* AParent) override;
    void Loaded() override;

protected:
    // --- overridables
    virtual void CreateParams(TCreateParams& Params);
    virtual void CreateWnd();
    // After the window exists: apply what the class keeps for it.
    virtual void InitWnd() {}
    virtual void DestroyWnd();
    // Every message of the window; the default handles the common ones and
    // passes the rest to DefaultHandler.
    virtual LRESULT WndProc(UINT Msg, WPARAM WParam, LPARAM LParam);
    LRESULT DefaultHandler(UINT Msg, WPARAM WParam, LPARAM LParam);
    // Notifications a parent passes back to the child they came from
    // (WM_COMMAND, WM_NOTIFY, WM_HSCROLL, WM_VSCROLL, WM_DRAWITEM,
    // WM_CTLCOLOR*); true when handled, with the answer in Result.
    virtual bool Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result);
    // Self-drawn classes draw on Canvas here; the background is filled
    // with Color before.
    virtual void Paint();
    virtual void AlignControls();
    // The area that aligned children share, given the client rectangle: a
    // container narrows it for its own frame or header. An area narrowed
    // past nothing counts as empty.
    virtual void AdjustClientRect(TRect& Rect) { (void)Rect; }
    virtual void Resize();
    // The caption changed (tab sheets pass it on to their tab).
    virtual void TextChanged() {}
    // Enabled changed; self-drawn controls repaint in their other look.
    virtual void EnabledChanged() { Invalidate(); }
    // Whether the background is the parent's (PaintParentBackground) rather
    // than Color: transparent labels, images and speed buttons.
    virtual bool ShowsParentBackground() const { return false; }
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The height of the native window for a control Height high (a combo
    // box's window includes its drop-down list).
    virtual int NativeHeight(int AHeight) const { return AHeight; }
    virtual void DoEnter();
    virtual void DoExit();
    // Whether a window exists that has to follow the property at once.
    bool Live() const { return FHandle != nullptr; }
    void FontChanged();
    void ApplyWindowFont(bool Redraw);
    void RequestAlign();
    // Mouse clicks on the library's own windows fire OnClick on button up.
    bool FClickOnMouseUp = true;
    bool FSelfDrawn = false; // class paints itself through Paint (own class)

private:
    friend LRESULT CALLBACK FormsWindowProc(HWND, UINT, WPARAM, LPARAM);
    friend class TForm;

    LRESULT Dispatch(UINT Msg, WPARAM WParam, LPARAM LParam);
    void DoPaint();
    void EraseBackground(HDC DC);
    void UpdateBrush();
    void UpdateBoundsFromWindow();
    void AddHintTool();
    void InheritFromParent();

    HWND FHandle = nullptr;          // owned: destroyed with the control
    WNDPROC FDefWndProc = nullptr;   // the native class's procedure
    TScopedGdiObject<HBRUSH> FBrush; // of Color; none for clNone
    TControl* FParent = nullptr;     // not owned
    std::vector<TControl*> FControls; // children, not owned (the owner frees them)
    TRect FBounds;
    TAlign FAlign = TAlign::alNone;
    TAnchors FAnchors = akLeft | akTop;
    int FAnchorWidth = -1, FAnchorHeight = -1; // client size the anchors were last applied at
    bool FVisible = true;
    bool FEnabled = true;
    std::string FCaption;            // kept until the window exists
    TColor FColor = clBtnFace;
    bool FParentColor = true;
    TFont FFont;
    // The window's copy of FFont: TFont drops its handle after telling of a
    // change, so the window gets a font of its own, freed once replaced.
    std::unique_ptr<TFont> FWindowFont;
    bool FParentFont = true;
    bool FInheritingFont = false;
    TControlCanvas* FCanvas = nullptr; // owned, made on demand
    TCursor FCursor = crDefault;
    TPopupMenu* FPopupMenu = nullptr; // not owned
    std::string FHint;
    bool FShowHint = false;
    bool FDoubleBuffered = false;
    bool FMouseInside = false;
    bool FMouseDown = false;
    bool FAligning = false;
};

// The library's own window class, for forms, panels and self-drawn controls.
extern const wchar_t* const kFormsWindowClass;
LRESULT CALLBACK FormsWindowProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
