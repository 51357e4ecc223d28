// Status bar texts of the main window.
#include "commands/status_texts.h"

#include "imageio/image_texts.h"
#include "thumbnails/thumb_texts.h"

// FileSizeText words the size here and in FileDetailText, so both panels format sizes alike. The
// plural stays for a count of 1.
std::string ListingSummaryText(int32_t Count, int64_t TotalBytes)
{
    return "Total " + std::to_string(Count) + " images (" + FileSizeText(TotalBytes) + ")";
}

std::string FileDetailText(int64_t FileSize, uint32_t PackedTime)
{
    return FileSizeText(FileSize) + " , " + ThumbDateText(PackedTime);
}
