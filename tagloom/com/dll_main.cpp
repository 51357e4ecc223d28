// Entry points of Tagloom.dll: the four exports and the module's counters.
#include "com_module.h"
#include "tagloom_ids.h"

#include <oleauto.h>

namespace tagloom_com {

namespace {

// Answers COM's calls into the DLL and keeps the state behind them. DllMain stores the module
// handle, from which ModulePath derives the file that the type library is loaded from. Live
// objects, factory references and server locks move one counter, and DllCanUnloadNow agrees to
// unload only while it is zero. Registration runs the script resource and registers the type
// library; unregistration undoes both.
HMODULE g_module = nullptr;
LONG g_moduleRefs = 0; // live objects plus server locks

} // namespace

HMODULE ModuleHandle() { return g_module; }

std::wstring ModulePath()
{
    wchar_t path[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameW(g_module, path, ARRAYSIZE(path));
    // A path that does not fit is cut and n comes back as the buffer size, 1040, so n >= 1040
    // counts as failure and yields an empty string.
    return (n == 0 || n >= ARRAYSIZE(path)) ? std::wstring() : std::wstring(path, n);
}

void AddModuleRef() { InterlockedIncrement(&g_moduleRefs); }
void ReleaseModuleRef() { InterlockedDecrement(&g_moduleRefs); }
bool ModuleInUse() { return g_moduleRefs != 0; }

} // namespace tagloom_com

using namespace tagloom_com;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
    return ModuleInUse() ? S_FALSE : S_OK;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualCLSID(rclsid, CLSID_Exif))
        return CLASS_E_CLASSNOTAVAILABLE;
    return GetExifClassObject(riid, ppv);
}

namespace {

// The embedded type library, loaded from this module's own file.
HRESULT LoadOwnTypeLib(ITypeLib** typeLib)
{
    const std::wstring path = ModulePath();
    if (path.empty())
        return E_FAIL;
    return LoadTypeLibEx(path.c_str(), REGKIND_NONE, typeLib);
}

} // namespace

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer()
{
    HRESULT hr = RunRegistrationScript(true);
    if (FAILED(hr))
        return hr;
    ITypeLib* typeLib = nullptr;
    hr = LoadOwnTypeLib(&typeLib);
    if (FAILED(hr))
        return hr;
    // RegisterTypeLib takes a non-const path, hence the local, writable copy.
    std::wstring path = ModulePath();
    hr = RegisterTypeLib(typeLib, &path[0], nullptr);
    typeLib->Release();
    return hr;
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer()
{
    ITypeLib* typeLib = nullptr;
    HRESULT typeLibResult = LoadOwnTypeLib(&typeLib);
    if (SUCCEEDED(typeLibResult)) {
        TLIBATTR* attr = nullptr;
        typeLibResult = typeLib->GetLibAttr(&attr);
        if (SUCCEEDED(typeLibResult)) {
            // The attributes belong to the library: they are used first, then given back, and only
            // then is the library released.
            typeLibResult = UnRegisterTypeLib(attr->guid, attr->wMajorVerNum, attr->wMinorVerNum, attr->lcid, attr->syskind);
            typeLib->ReleaseTLibAttr(attr);
        }
        typeLib->Release();
    }
    // The script runs even when the type library failed, so its keys still go; its error takes
    // precedence in the result.
    const HRESULT scriptResult = RunRegistrationScript(false);
    return FAILED(scriptResult) ? scriptResult : (FAILED(typeLibResult) ? typeLibResult : S_OK);
}
