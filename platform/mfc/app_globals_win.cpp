// The module and resource handles.
#include "mfc/app_globals_win.h"

#include <atomic>

// Supplies the handle of the process's executable and a resource handle that falls back to it
// while this atomic is null.
static std::atomic<HINSTANCE> g_hInstResource{ nullptr };

HINSTANCE AfxGetInstanceHandle() noexcept
{
    return ::GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetResourceHandle() noexcept
{
    HINSTANCE h = g_hInstResource.load();
    return h != nullptr ? h : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE hInstResource) noexcept
{
    g_hInstResource.store(hInstResource);
}

HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType) noexcept
{
    HINSTANCE h = AfxGetResourceHandle();
    if (::FindResourceA(h, lpszName, lpszType) != nullptr)
        return h;
    // Returned without a search, so a handle from here does not prove that the resource exists.
    return AfxGetInstanceHandle();
}
