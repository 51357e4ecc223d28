// The GDI handle table: 65536 entries of 24 bytes in 64-bit processes, each
// a live object when its type byte is non-zero. The process environment
// block points at it from offset 0xF8.
#include "testsupport/gdi_table_win.h"

#include <windows.h>
#include <winternl.h>

#include <cstddef>
#include <cstdint>

namespace testsupport {

long LiveGdiObjects()
{
#if defined(_WIN64)
    constexpr size_t kTableOffset = 0xF8, kEntries = 0x10000, kEntryBytes = 24, kTypeOffset = 14;
    PROCESS_BASIC_INFORMATION info{};
    if (NtQueryInformationProcess(GetCurrentProcess(), ProcessBasicInformation, &info, sizeof(info), nullptr) != 0 ||
        !info.PebBaseAddress)
        return -1;
    const auto* peb = reinterpret_cast<const uint8_t*>(info.PebBaseAddress);
    const uint8_t* table = *reinterpret_cast<const uint8_t* const*>(peb + kTableOffset);
    if (!table)
        return -1;
    long live = 0;
    for (size_t i = 0; i < kEntries; ++i)
        if (table[i * kEntryBytes + kTypeOffset] != 0)
            ++live;
    return live;
#else
    return -1;
#endif
}

} // namespace testsupport
