// CIconButton: an owner-drawn push button with a bitmap drawn through a
// transparent colour, a flat look until the pointer is over it, and optional
// check-box behaviour, popup menu, link and tooltip.
#pragma once

#include "mfc/mfc_win.h"

#include "controls/icon_button_look.h"

#include <string>

class CIconButton : public CButton {
public:
    CIconButton() noexcept;
    ~CIconButton() noexcept override;

    // 0 on success; 1 when a bitmap's size cannot be read, 2 when its mask
    // cannot be made (all images are freed then). The button owns the bitmaps.
    int SetBitmapResources(UINT bitmapId, COLORREF transparent, UINT bitmapId2 = 0, COLORREF transparent2 = 0) noexcept;
    int SetBitmapHandles(HBITMAP in, COLORREF transparent, HBITMAP out = nullptr, COLORREF transparent2 = 0) noexcept;

    int SetChecked(BOOL checked, BOOL repaint = TRUE) noexcept;   // check boxes only
    BOOL IsChecked() const noexcept { return checked; }
    int SetStateColor(BYTE index, COLORREF colour, BOOL repaint = TRUE) noexcept;   // 3 for an index above 5
    int ResetStateColors(BOOL repaint = TRUE) noexcept;
    void SetTooltipText(LPCTSTR text, BOOL activate = TRUE) noexcept;
    int SetPopupMenu(UINT menuId, HWND owner, BOOL repaint = TRUE) noexcept;   // 1 when the menu does not load
    int SetLinkUrl(LPCTSTR url) noexcept;

    void SetFlat(bool isFlat) noexcept { flat = isFlat; }
    void SetImageAlign(int align) noexcept { imageAlign = align; }

    void DrawItem(LPDRAWITEMSTRUCT drawItem) noexcept override;
    virtual void DrawBackground(CDC* dc, CRect* rect) noexcept;
    virtual void DrawBorder(CDC* dc, CRect* rect) noexcept;
    BOOL PreTranslateMessage(MSG* msg) noexcept override;

protected:
    void PreSubclassWindow() noexcept override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) noexcept override;

    void OnMouseMove(UINT flags, CPoint point);
    LRESULT OnMouseLeave(WPARAM, LPARAM);
    void OnKillFocus(CWnd* newWnd);
    void OnEnable(BOOL enable);
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    void OnCancelMode();
    void OnSysColorChange();
    UINT OnGetDlgCode();
    LRESULT OnSetStyle(WPARAM style, LPARAM redraw);
    LRESULT OnSetCheck(WPARAM check, LPARAM);
    LRESULT OnGetCheck(WPARAM, LPARAM);
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    BOOL OnClicked();
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);

    struct Image {
        HBITMAP bitmap = nullptr;   // owned
        HBITMAP mask = nullptr;     // owned; 1 where the transparent colour was
        int width = 0, height = 0;
        COLORREF transparent = 0;
    };
    void FreeImages() noexcept;
    static bool MakeMask(Image& image) noexcept;
    void CancelHover() noexcept;
    void DrawImage(CDC* dc, const Image& image, const CRect& at, bool greyed) noexcept;

    bool flat = true;
    bool hover = false;
    bool pressed = false, focused = false, disabled = false;
    bool isDefault = false;
    bool checkBox = false;
    int imageAlign = 0;
    bool drawBorder = true, drawFlatFocus = false, greyDisabled = true;
    COLORREF colours[warpwright::kIconButtonColourCount];
    bool focusColourSet = false;
    HWND menuOwner = nullptr;   // borrowed: gets the chosen command
    bool menuShowing = false;
    HMENU popupMenu = nullptr;  // owned
    CToolTipCtrl toolTip;
    std::string tipText;        // as SetTooltipText left them
    bool tipActive = false;
    bool alwaysTrack = true;
    bool checked = false;
    UINT styleBeforeSubclass = 0;
    char url[260] = "";
    Image bitmapIn, bitmapOut;

    DECLARE_MESSAGE_MAP()
};
