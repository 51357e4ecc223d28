// The dropped-files block.
#include "forms/drop_files.h"

#include <cstring>

std::vector<uint8_t> DropFilesBlock(const std::vector<std::string>& Paths)
{
    if (Paths.empty())
        return {};
    size_t size = kDropFilesHeaderBytes;
    for (const std::string& p : Paths)
        size += p.size() + 2;
    std::vector<uint8_t> block(size, 0);
    // Offset of the list, little-endian; the drop point, the non-client and
    // the wide flags stay 0.
    block[0] = static_cast<uint8_t>(kDropFilesHeaderBytes);
    size_t at = kDropFilesHeaderBytes;
    for (const std::string& p : Paths) {
        std::memcpy(block.data() + at, p.data(), p.size());
        at += p.size() + 1;
    }
    return block;
}
