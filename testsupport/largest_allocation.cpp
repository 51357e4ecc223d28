// Watches every allocation of the test program: through the sanitizer's hooks
// in the native flavour, through the linker's wrapping of malloc, calloc and
// realloc in the Windows flavours (whose C++ runtime is linked statically, so
// that operator new is wrapped as well). The wrapping can also refuse large
// allocations, as memory that has run out would.
#include "testsupport/largest_allocation.h"

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<size_t> g_largest{0};
std::atomic<size_t> g_limit{0};  // 0: no limit

void Note(size_t bytes)
{
    size_t seen = g_largest.load(std::memory_order_relaxed);
    while (bytes > seen && !g_largest.compare_exchange_weak(seen, bytes, std::memory_order_relaxed)) {
    }
}

} // namespace

namespace testsupport {

void ResetLargestAllocation()
{
    g_largest.store(0, std::memory_order_relaxed);
}

size_t LargestAllocation()
{
    return g_largest.load(std::memory_order_relaxed);
}

AllocationLimit::AllocationLimit(size_t bytes) : previous(g_limit.exchange(bytes)) {}

AllocationLimit::~AllocationLimit() { g_limit.store(previous); }

} // namespace testsupport

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SUITE_SANITIZER_HOOKS 1
#endif
#endif

#ifdef SUITE_SANITIZER_HOOKS
#include <sanitizer/allocator_interface.h>

namespace {

void OnMalloc(const volatile void*, size_t bytes)
{
    Note(bytes);
}
void OnFree(const volatile void*) {}

const int g_installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);

} // namespace
namespace testsupport {
bool AllocationLimit::Supported() { return false; }
} // namespace testsupport
#else
#include <cerrno>

namespace {

bool Refused(size_t bytes)
{
    const size_t limit = g_limit.load(std::memory_order_relaxed);
    if (limit == 0 || bytes <= limit) {
        return false;
    }
    errno = ENOMEM;
    return true;
}

} // namespace

namespace testsupport {
bool AllocationLimit::Supported() { return true; }
} // namespace testsupport

extern "C" {
void* __real_malloc(size_t bytes);
void* __real_calloc(size_t count, size_t bytes);
void* __real_realloc(void* block, size_t bytes);

void* __wrap_malloc(size_t bytes)
{
    Note(bytes);
    return Refused(bytes) ? nullptr : __real_malloc(bytes);
}

void* __wrap_calloc(size_t count, size_t bytes)
{
    // A product that overflows is left to the real calloc to refuse.
    const size_t total = count * bytes;
    Note(total);
    if (bytes != 0 && total / bytes == count && Refused(total)) {
        return nullptr;
    }
    return __real_calloc(count, bytes);
}

void* __wrap_realloc(void* block, size_t bytes)
{
    Note(bytes);
    return Refused(bytes) ? nullptr : __real_realloc(block, bytes);
}
}
#endif
