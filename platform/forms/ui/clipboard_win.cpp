// Clipboard access; another program may hold it open for a moment, so
// opening retries briefly before it gives up.
#include "forms/clipboard_win.h"

#include "forms/application_win.h"
#include "forms/drop_files.h"
#include "forms/exceptions.h"
#include "forms/gdi_scope_win.h"
#include "forms/graphic.h"
#include "utf8names/utf8_names.h"

#include <shellapi.h>

#include <cstring>

namespace {

class EClipboardException : public Exception { using Exception::Exception; };

class ClipboardOpen {
public:
    // Opened for Owner, or for the application's window.
    explicit ClipboardOpen(HWND Owner = nullptr)
    {
        if (!Owner && Application)
            Owner = Application->Handle();
        for (int attempt = 0; attempt < 10; ++attempt) {
            if (OpenClipboard(Owner)) {
                FOpen = true;
                return;
            }
            Sleep(10);
        }
        throw EClipboardException("Cannot open clipboard");
    }
    ~ClipboardOpen()
    {
        if (FOpen)
            CloseClipboard();
    }
    ClipboardOpen(const ClipboardOpen&) = delete;
    ClipboardOpen& operator=(const ClipboardOpen&) = delete;

private:
    bool FOpen = false;
};

} // namespace

TClipboard* Clipboard()
{
    static TClipboard clipboard;
    return &clipboard;
}

std::string TClipboard::AsText() const
{
    ClipboardOpen open;
    HANDLE data = GetClipboardData(CF_TEXT);
    if (!data)
        return "";
    const char* text = static_cast<const char*>(GlobalLock(data));
    std::string result = text ? std::string(text, strnlen(text, GlobalSize(data))) : std::string();
    GlobalUnlock(data);
    return result;
}

void TClipboard::SetAsText(const std::string& Text)
{
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, Text.size() + 1);
    if (!data)
        throw EOutOfResources();
    std::memcpy(GlobalLock(data), Text.c_str(), Text.size() + 1);
    GlobalUnlock(data);
    SetAsHandle(CF_TEXT, data);
}

void TClipboard::SetAsHandle(UINT Format, HANDLE Data)
{
    try {
        ClipboardOpen open;
        EmptyClipboard();
        if (!SetClipboardData(Format, Data))
            throw EClipboardException("Cannot set clipboard data");
    } catch (...) {
        GlobalFree(Data);
        throw;
    }
}

void TClipboard::Assign(TGraphic& Picture)
{
    // The clipboard is open and emptied around the picture's own saving, so
    // that a picture may put formats of its own there too (the GIF picture
    // adds its file as "GIF Image").
    if (Picture.Empty())
        return;
    uint16_t format = 0;
    HANDLE data = nullptr;
    HPALETTE raw = nullptr;
    // Until the clipboard takes them, the handles are ours to free: GDI
    // objects for bitmaps, global memory for the other formats.
    TScopedGdiObject<HGDIOBJ> bitmap;
    TScopedGdiObject<HPALETTE> palette;
    try {
        ClipboardOpen open;
        EmptyClipboard();
        Picture.SaveToClipboardFormat(format, data, raw);
        palette.Reset(raw);
        if (format == CF_BITMAP)
            bitmap.Reset(data);
        if (data) {
            if (!SetClipboardData(format, data))
                throw EClipboardException("Cannot set clipboard data");
            data = nullptr;
            bitmap.Release(); // the clipboard's now
            if (palette.Handle() && SetClipboardData(CF_PALETTE, palette.Handle()))
                palette.Release();
        }
    } catch (...) {
        if (data && format != CF_BITMAP)
            GlobalFree(data);
        throw;
    }
}

bool TClipboard::GetPicture(TGraphic& Picture, UINT Format) const
{
    ClipboardOpen open;
    // The clipboard owns both handles; the picture copies what it reads.
    HANDLE data = GetClipboardData(Format);
    if (!data)
        return false;
    HPALETTE palette = static_cast<HPALETTE>(GetClipboardData(CF_PALETTE));
    Picture.LoadFromClipboardFormat(static_cast<uint16_t>(Format), data, palette);
    return true;
}

void TClipboard::SetFileList(const std::vector<std::string>& Paths, HWND Owner)
{
    const std::vector<uint8_t> block = DropFilesBlock(Paths);
    if (block.empty())
        return;
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, block.size());
    if (!data)
        throw EOutOfResources();
    std::memcpy(GlobalLock(data), block.data(), block.size());
    GlobalUnlock(data);
    try {
        ClipboardOpen open(Owner);
        EmptyClipboard();
        if (!SetClipboardData(CF_HDROP, data))
            throw EClipboardException("Cannot set clipboard data");
    } catch (...) {
        GlobalFree(data);
        throw;
    }
}

std::vector<std::string> TClipboard::FileList(HWND Owner) const
{
    std::vector<std::string> files;
    ClipboardOpen open(Owner);
    HDROP drop = static_cast<HDROP>(GetClipboardData(CF_HDROP));
    if (!drop)
        return files;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring name(length + 1, L'\0');
        const UINT got = DragQueryFileW(drop, i, &name[0], length + 1);
        name.resize(got);
        files.push_back(WideToUtf8(name));
    }
    return files;
}
