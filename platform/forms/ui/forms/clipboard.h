// The clipboard: formats present, text in and out, and pictures out.
#pragma once

#include <windows.h>

class TGraphic;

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
    // Replaces the clipboard's content with the picture in the format it
    // gives (a bitmap: CF_BITMAP), with its palette when it has one. An empty
    // picture puts nothing.
    void Assign(TGraphic& Picture);
};

TClipboard* Clipboard();
