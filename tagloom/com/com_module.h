// The server module's shared state: its handle, the count of live objects
// and locks that decides when it may unload, and its class objects.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <string>

namespace tagloom_com {

HMODULE ModuleHandle();
std::wstring ModulePath();

void AddModuleRef();
void ReleaseModuleRef();
bool ModuleInUse();

// The class factory of Exif.
HRESULT GetExifClassObject(REFIID riid, void** ppv);

// A new Exif object, returned through riid.
HRESULT CreateExifObject(REFIID riid, void** ppv);

// Writes or removes the keys of the registration script resource.
HRESULT RunRegistrationScript(bool registering);

} // namespace tagloom_com
