// Where an export of print copies goes: the folder name the dialog takes or
// refuses in words, the base folder under the chosen tree folder, the
// subfolder of each (size, count) and every copy to make, in export order;
// and the words that name the copies that failed.
#pragma once

#include "thumbnails/thumb_selection.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline const char* const kExportBlankName = "Output path can not be blank. Please specify a path for output";
inline const char* const kExportBadPath = "The path can not be set as output path";

// The photo sizes as folder names, in export order.
extern const std::array<const char*, Definition::kPhotoSizeCount> kExportSizeNames;

// Why the folder name Name cannot be used, or "" when it can: blank, one of
// the nine characters no file name may hold, or a name the file system would
// take for another folder ("." or "..", blanks only, a final dot or blank).
std::string ExportFolderNameProblem(const std::string& Name);

// TreePath without its trailing backslash, "\", FolderName and "\"; "" when
// TreePath is empty (no folder chosen, or a folder with no path, such as My
// Computer), which exports nothing.
std::string ExportBase(const std::string& TreePath, const std::string& FolderName);

// The subfolder of Count copies of the size SizeIndex: "4R-2", or with
// Detailed "2 copies each in 4R size".
std::string ExportSubfolderName(size_t SizeIndex, int32_t Count, bool Detailed);

struct TExportCopy {
    std::string Folder; // Base + subfolder + "\"
    std::string Source; // the file, as the list names it
    std::string Target; // Folder + the file's own name
};

// Every copy of Lists under Base, size by size in export order and in each
// list's order.
std::vector<TExportCopy> ExportPlan(const TCopyLists& Lists, const std::string& Base, bool Detailed);

// The one message that names every file that could not be copied.
std::string ExportFailureMessage(const std::vector<std::string>& Failed);
