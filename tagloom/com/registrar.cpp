// Runs the registration script resource against the registry: mingw has no
// registrar component to hand it to, so this does the registrar's part.
#include "com_module.h"
#include "tagloom/registry_script.h"
#include "resource_ids.h"
#include "utf8names/utf8_names.h"

#include <olectl.h>

#include <string>
#include <vector>

namespace tagloom_com {

namespace {

bool ScriptText(std::string& text)
{
    HMODULE module = ModuleHandle();
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(IDR_EXIF), L"REGISTRY");
    if (!found)
        return false;
    HGLOBAL loaded = LoadResource(module, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return false;
    text.assign(static_cast<const char*>(bytes), SizeofResource(module, found));
    return true;
}

HKEY RootKey(const std::string& name)
{
    if (name == "HKCR" || name == "HKEY_CLASSES_ROOT")
        return HKEY_CLASSES_ROOT;
    if (name == "HKCU" || name == "HKEY_CURRENT_USER")
        return HKEY_CURRENT_USER;
    if (name == "HKLM" || name == "HKEY_LOCAL_MACHINE")
        return HKEY_LOCAL_MACHINE;
    return nullptr;
}

LONG SetString(HKEY key, const wchar_t* name, const std::string& value)
{
    const std::wstring wide = Utf8ToWide(value);
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                          static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
}

LONG RegisterKey(HKEY parent, const tagloom::RegistryKey& node)
{
    const std::wstring name = Utf8ToWide(node.name);
    if (node.removal == tagloom::RegistryKey::Removal::ForceRemove)
        RegDeleteTreeW(parent, name.c_str()); // a fresh key, without stale subkeys
    HKEY key = nullptr;
    LONG rc = RegCreateKeyExW(parent, name.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr);
    if (rc != ERROR_SUCCESS)
        return rc;
    if (node.hasDefault)
        rc = SetString(key, nullptr, node.defaultValue);
    for (const auto& [valueName, value] : node.values) {
        if (rc == ERROR_SUCCESS)
            rc = SetString(key, Utf8ToWide(valueName).c_str(), value);
    }
    for (const tagloom::RegistryKey& sub : node.subkeys) {
        if (rc == ERROR_SUCCESS)
            rc = RegisterKey(key, sub);
    }
    RegCloseKey(key);
    return rc;
}

void UnregisterKey(HKEY parent, const tagloom::RegistryKey& node)
{
    const std::wstring name = Utf8ToWide(node.name);
    if (node.removal == tagloom::RegistryKey::Removal::ForceRemove) {
        RegDeleteTreeW(parent, name.c_str());
        return;
    }
    HKEY key = nullptr;
    if (RegOpenKeyExW(parent, name.c_str(), 0, KEY_READ | KEY_WRITE, &key) != ERROR_SUCCESS)
        return;
    for (const tagloom::RegistryKey& sub : node.subkeys)
        UnregisterKey(key, sub);
    RegCloseKey(key);
    // A plain key goes once its own subkeys are gone; one that still holds
    // keys of others stays.
    if (node.removal == tagloom::RegistryKey::Removal::Normal)
        RegDeleteKeyW(parent, name.c_str());
}

} // namespace

HRESULT RunRegistrationScript(bool registering)
{
    std::string script;
    if (!ScriptText(script))
        return SELFREG_E_CLASS;
    std::vector<tagloom::RegistryKey> roots;
    std::string error;
    // The path goes inside a quoted text, where a quote is written twice.
    std::string modulePath;
    // UTF-8, so that a path outside the system's code page reaches the
    // registry whole.
    for (char c : WideToUtf8(ModulePath()))
        modulePath += c == '\'' ? std::string("''") : std::string(1, c);
    if (!tagloom::ParseRegistryScript(script, {{"MODULE", modulePath}}, roots, error))
        return SELFREG_E_CLASS;
    for (const tagloom::RegistryKey& root : roots) {
        HKEY rootKey = RootKey(root.name);
        if (!rootKey)
            return SELFREG_E_CLASS;
        for (const tagloom::RegistryKey& node : root.subkeys) {
            if (!registering) {
                UnregisterKey(rootKey, node);
                continue;
            }
            const LONG rc = RegisterKey(rootKey, node);
            if (rc != ERROR_SUCCESS)
                return HRESULT_FROM_WIN32(rc);
        }
    }
    return S_OK;
}

} // namespace tagloom_com
