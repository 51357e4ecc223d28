// Making an export on disk: the base folder with its parents, each
// subfolder, each copy replacing a file of its name. Names are UTF-8.
#pragma once

#include "export/export_names.h"

#include <string>
#include <vector>

// Makes Folder and every missing folder above it; false when one cannot be
// made (a file stands in its place, a drive that is not there).
bool ForceExportFolder(const std::string& Folder);

// Makes Base, then every copy of Plan in its order. A base or a subfolder
// that cannot be made raises Exception(kExportBadPath), the copies made so
// far staying; a copy that fails is left for the next one. The sources of
// the failed copies, in order.
std::vector<std::string> RunExport(const std::string& Base, const std::vector<TExportCopy>& Plan);
