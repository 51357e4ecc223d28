// CLinkLabel: a static text turned into a hyperlink, coloured, underlined
// while the pointer is over it, with a hand cursor where the system has one,
// a tooltip showing the link, and a click that opens it in the browser.
#pragma once

#include "mfc/mfc_win.h"

#include "controls/link_label_text.h"

class CLinkLabel : public CStatic {
public:
    CLinkLabel() noexcept = default;
    ~CLinkLabel() noexcept override;

    // 1 always underlined, 0 never, -1 only while the pointer is over it.
    void SetUnderlineMode(int mode) noexcept;
    int GetUnderlineMode() const noexcept { return underlineMode; }
    void SetUrl(LPCTSTR link) noexcept { url = link; }
    const CString& GetUrl() const noexcept { return url; }
    bool IsVisited() const noexcept { return visited; }

    BOOL PreTranslateMessage(MSG* msg) noexcept override;
    BOOL DestroyWindow() noexcept override;

protected:
    void PreSubclassWindow() noexcept override;
    // Opens the link: ShellExecute, else the browser's open command. The
    // result is a ShellExecute or WinExec code, above 32 on success.
    virtual INT_PTR OpenLink(LPCTSTR link, int showCommand) noexcept;
    // Tells the user a link would not open (a beep and a message box).
    virtual void ReportOpenFailure(INT_PTR code) noexcept;

    HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnMouseMove(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    void OnClicked();
    BOOL OnEraseBkgnd(CDC* dc);

    void FitToText() noexcept;
    void LoadLinkCursor() noexcept;

    warpwright::LinkColours colours;
    bool overLink = false;
    bool visited = false;
    int underlineMode = -1;
    bool adjustToFit = true;
    CString url;
    CFont underlinedFont, normalFont;   // owned
    HCURSOR linkCursor = nullptr;       // owned copy
    CToolTipCtrl toolTip;
    static constexpr UINT_PTR hoverTimerId = 100;

    DECLARE_MESSAGE_MAP()
};
