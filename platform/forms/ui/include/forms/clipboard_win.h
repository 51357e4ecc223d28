// The clipboard: formats present, text in and out, and pictures out.
#pragma once

#include <windows.h>

class TGraphic;

#include <string>
#include <vector>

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
    // gives (a bitmap: CF_BITMAP), with its palette when it has one; the
    // clipboard is open while the picture saves itself, so it may add
    // formats of its own. An empty picture puts nothing.
    void Assign(TGraphic& Picture);
    // Loads Picture from the clipboard's data in Format (with the clipboard's
    // palette, if any); false, and Picture unchanged, when the clipboard has
    // no such data. A picture that cannot read the data raises.
    bool GetPicture(TGraphic& Picture, UINT Format) const;
    // Replaces the clipboard's content with the dropped-files block of
    // Paths (UTF-8), opened for Owner (the application's window when none);
    // nothing when Paths is empty.
    void SetFileList(const std::vector<std::string>& Paths, HWND Owner = nullptr);
    // The files of a dropped-files list on the clipboard, through the
    // shell's reading of the block, as UTF-8; none when there is no list.
    std::vector<std::string> FileList(HWND Owner = nullptr) const;
};

TClipboard* Clipboard();
