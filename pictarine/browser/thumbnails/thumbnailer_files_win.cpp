// The thumbnail browser's file operations: the selected files on the
// clipboard as a file list, pasting a file list into the folder, and
// deleting the selected files to the recycle bin, all through the shell.
#include "thumbnails/thumbnailer_win.h"

#include "forms/clipboard_win.h"
#include "forms/sysutils.h"
#include "utf8names/utf8_names.h"

#include <shellapi.h>

namespace {

// The shell's list form: each name ended by a zero, and one more zero.
std::wstring DoubleZeroList(const std::vector<std::string>& Names)
{
    std::wstring list;
    for (const std::string& n : Names) {
        list += Utf8ToWide(n);
        list += L'\0';
    }
    list += L'\0';
    return list;
}

bool RunFileOperation(HWND Owner, UINT Function, const std::vector<std::string>& Files, const std::string& To)
{
    if (Files.empty())
        return true;
    const std::wstring from = DoubleZeroList(Files);
    const std::wstring to = DoubleZeroList({To});
    SHFILEOPSTRUCTW op{};
    op.hwnd = Owner;
    op.wFunc = Function;
    op.pFrom = from.c_str();
    op.pTo = Function == FO_COPY ? to.c_str() : nullptr;
    // Undo allowed: a delete goes to the recycle bin. Progress and
    // confirmations are the shell's.
    op.fFlags = FOF_ALLOWUNDO;
    return SHFileOperationW(&op) == 0 && !op.fAnyOperationsAborted;
}

} // namespace

TShellFileOps ShellFileOps()
{
    TShellFileOps ops;
    ops.CopyInto = [](HWND Owner, const std::vector<std::string>& Files, const std::string& Folder) {
        return RunFileOperation(Owner, FO_COPY, Files, Folder);
    };
    ops.Recycle = [](HWND Owner, const std::vector<std::string>& Files) {
        return RunFileOperation(Owner, FO_DELETE, Files, std::string());
    };
    return ops;
}

void TThumbnail::CopyToClipboard()
{
    std::vector<std::string> paths;
    for (const ThumbRecord& r : Records())
        if (r.Selected)
            paths.push_back(FFolder + r.FileName);
    if (!paths.empty())
        Clipboard()->SetFileList(paths, Handle());
}

void TThumbnail::PasteFromClipboard()
{
    if (!Clipboard()->HasFormat(CF_HDROP))
        return;
    const std::vector<std::string> files = Clipboard()->FileList(Handle());
    if (!files.empty() && !FFolder.empty() && FShell.CopyInto)
        FShell.CopyInto(Handle(), files, FFolder);
    // The shell reports its own failures; what did arrive is listed.
    Refresh();
}

void TThumbnail::DeleteSelected()
{
    std::vector<std::string> paths;
    std::vector<std::string> names;
    for (const ThumbRecord& r : Records())
        if (r.Selected) {
            paths.push_back(FFolder + r.FileName);
            names.push_back(r.FileName);
        }
    if (!paths.empty() && FShell.Recycle)
        FShell.Recycle(Handle(), paths);
    // Whatever the shell answered (the user may decline, or a file may be
    // held open): only the files that are gone count as deleted.
    bool currentDeleted = false;
    for (size_t i = 0; i < paths.size(); ++i)
        if (!FileExists(paths[i]) && SameText(names[i], FCurrentFile))
            currentDeleted = true;
    if (currentDeleted)
        FCurrentIndex = -1;
    Refresh();
    if (OnDeleted)
        OnDeleted(this, currentDeleted);
}
