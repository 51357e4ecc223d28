// The dropped-files block.
#include "forms/drop_files.h"

#include "utf8names/utf8_names.h"

namespace {

constexpr size_t kWideFlagOffset = 16;

void PutUnit(std::vector<uint8_t>& block, char16_t unit)
{
    block.push_back(static_cast<uint8_t>(unit & 0xFF));
    block.push_back(static_cast<uint8_t>(unit >> 8));
}

} // namespace

std::vector<uint8_t> DropFilesBlock(const std::vector<std::string>& Paths)
{
    if (Paths.empty())
        return {};
    // Offset of the list, little-endian; the drop point and the non-client
    // flag stay 0; the wide flag is set.
    std::vector<uint8_t> block(kDropFilesHeaderBytes, 0);
    block[0] = static_cast<uint8_t>(kDropFilesHeaderBytes);
    block[kWideFlagOffset] = 1;
    for (const std::string& p : Paths) {
        for (char16_t unit : Utf8ToUtf16(p))
            PutUnit(block, unit);
        PutUnit(block, 0);
    }
    PutUnit(block, 0);
    return block;
}
