// The image file dialog over the common file dialogs.
#include "image_file_dialog_win.h"

#include <cstring>
#include <vector>

#include "filetypes/image_file_types.h"
#include "mfc/mfc_win.h"

namespace {

// Through the wide API: the names are UTF-8.
BOOL RunCommonDialog(OPENFILENAMEA* ofn, BOOL open) { return RunFileDialogUtf8(ofn, open); }

ImageFileDialogRunner g_runner = &RunCommonDialog;

// Paths of up to MAX_PATH characters, as the program's other file names, in
// UTF-8 (up to three bytes a character).
constexpr size_t kPathChars = 3 * 260;

} // namespace

void SetImageFileDialogRunner(ImageFileDialogRunner runner) { g_runner = runner ? runner : &RunCommonDialog; }

BOOL ShowImageFileDialog(std::string& path, DWORD flags, BOOL open, int* format, HWND owner, const char* title)
{
    const bool forOpen = open != FALSE;
    // A format without a row in this direction preselects the first row.
    int row = ImageFileTypeIndex(format ? *format : kDefaultDialogFormat, forOpen);
    if (row < 0) {
        row = 0;
    }

    // The framework's "a|b||" form becomes the common dialog's "a\0b\0\0".
    std::string filter = ImageFileFilter(forOpen);
    for (char& c : filter) {
        if (c == '|') {
            c = '\0';
        }
    }
    const std::string defaultExtension = ImageFileDefaultExtension(ImageFileTypeFormat(row, forOpen));

    std::vector<char> buffer(kPathChars, '\0');
    std::strncpy(buffer.data(), path.c_str(), kPathChars - 1);

    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(row + 1);
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(kPathChars);
    ofn.lpstrTitle = title ? title : (forOpen ? "Open image file" : "Save image file");
    ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER | flags;
    ofn.lpstrDefExt = defaultExtension.empty() ? nullptr : defaultExtension.c_str();

    if (!g_runner(&ofn, open)) {
        return FALSE;
    }
    path.assign(buffer.data());
    if (format) {
        const int chosen = ImageFileTypeFormat(static_cast<int>(ofn.nFilterIndex) - 1, forOpen);
        *format = chosen == kNoImageFormat ? kFormatByExtension : chosen;
    }
    return TRUE;
}
