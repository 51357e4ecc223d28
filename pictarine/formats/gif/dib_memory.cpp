// The DIB writer's pixel memory without Windows: the heap.
#include "dib_access.h"

#include <cstdlib>

void* TDIBMemory::Allocate(uint64_t Bytes, void*& Handle)
{
    Handle = std::calloc(size_t(Bytes ? Bytes : 1), 1);
    return Handle;
}

void TDIBMemory::Free(void* Handle)
{
    std::free(Handle);
}
