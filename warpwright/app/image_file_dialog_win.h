// The program's dialog for choosing an image file to open or save: the
// file-type table as its filter, the format's row preselected, and the chosen
// row's format handed back.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <string>

// Shows the dialog; `path` gives the proposed name and receives the choice.
// `format` (may be null, meaning none) gives the format whose row is
// preselected, JPEG when none is given, and receives the chosen row's format
// (kFormatByExtension for "Supported files"). `title` replaces "Open image
// file" / "Save image file" when given. TRUE for OK.
BOOL ShowImageFileDialog(std::string& path, DWORD flags, BOOL open, int* format, HWND owner = nullptr,
                         const char* title = nullptr);

// What runs the prepared dialog: GetOpenFileNameA or GetSaveFileNameA, or a
// test's stand-in; null restores the common dialogs.
typedef BOOL (*ImageFileDialogRunner)(OPENFILENAMEA* ofn, BOOL open);
void SetImageFileDialogRunner(ImageFileDialogRunner runner);

// The format preselected when the caller names none.
constexpr int kDefaultDialogFormat = 2;
