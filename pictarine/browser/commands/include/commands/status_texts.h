// The texts of the main window's status bar.
#pragma once

#include <cstdint>
#include <string>

// Panel 0: "Total 12 images (3.4 MB)".
std::string ListingSummaryText(int32_t Count, int64_t TotalBytes);
// Panel 2: the file's size text, " , ", and its packed time as
// "9:5 7-3-2004" (no leading zeros).
std::string FileDetailText(int64_t FileSize, uint32_t PackedTime);
