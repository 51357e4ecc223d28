// The text a control's tooltip window holds for it: the tests read what a
// user would see when the pointer rests on the control.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

struct TooltipSearch {
    HWND button;
    std::string text;
};

// Each button has a tooltip window of its own (owned by the top-level
// window, as every pop-up is): the one that knows the button's tool.
inline BOOL CALLBACK FindTooltip(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<TooltipSearch*>(param);
    char name[64] = "";
    ::GetClassNameA(window, name, sizeof name);
    if (lstrcmpiA(name, TOOLTIPS_CLASSA) != 0)
        return TRUE;
    char text[256] = "";
    TTTOOLINFOA info{};
    info.cbSize = TTTOOLINFOA_V2_SIZE;
    info.hwnd = search->button;
    info.uId = 1;
    info.lpszText = text;
    if (!::SendMessageA(window, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info)))
        return TRUE;
    info.lpszText = text;
    ::SendMessageA(window, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&info));
    search->text = text;
    return FALSE;
}

// The tooltip text the button's tooltip window holds for it.
inline std::string TooltipOf(HWND button)
{
    TooltipSearch search{button, ""};
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindTooltip, reinterpret_cast<LPARAM>(&search));
    return search.text;
}

