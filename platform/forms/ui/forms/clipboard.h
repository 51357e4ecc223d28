// The clipboard: formats present, and text in and out.
#pragma once

#include <windows.h>

#include <string>

class TClipboard {
public:
    bool HasFormat(UINT Format) const { return IsClipboardFormatAvailable(Format) != FALSE; }
    std::string AsText() const;
    // Replaces the clipboard's content with Text; EClipboardException when
    // the clipboard cannot be opened.
    void SetAsText(const std::string& Text);
    // Puts Data (a global memory handle, which the clipboard then owns).
    void SetAsHandle(UINT Format, HANDLE Data);
};

TClipboard* Clipboard();
