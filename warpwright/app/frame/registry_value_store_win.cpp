// The registry value store over the advapi32 calls.
#include "registry_value_store_win.h"

#include <cstring>

#include "frame/registry_value.h"

// Reads and writes registry values through advapi32. ReadValue fetches the bytes into a
// CRegistryValueBuffer, and ReadDword and ReadString have them decoded according to the stored
// type; both writers go through Write. CRegistrySettingsStore supplies a fixed subkey and turns
// the 1 or 0 results into bool. The subkey is opened and closed within each read or write, so no
// key handle is held between calls.
BYTE* CRegistryValueBuffer::Allocate(DWORD newSize)
{
    Free();
    heap = ::HeapCreate(0, 0, 0);
    if (!heap) {
        return nullptr;
    }
    // The extra byte is not counted in Size: a 4-byte value gets a 5-byte block, and a value of no
    // bytes still gets a valid pointer.
    data = static_cast<BYTE*>(::HeapAlloc(heap, HEAP_ZERO_MEMORY, static_cast<SIZE_T>(newSize) + 1));
    if (!data) {
        Free();
        return nullptr;
    }
    size = newSize;
    return data;
}

void CRegistryValueBuffer::Free()
{
    // Destroying the heap releases the data block with it, so no HeapFree is needed.
    if (heap) {
        ::HeapDestroy(heap);
    }
    heap = nullptr;
    data = nullptr;
    size = 0;
}

int CRegistryValueStore::ReadValue(const char* subkey, const char* name, CRegistryValueBuffer& buffer)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return 0;
    }
    DWORD type = REG_NONE;
    DWORD size = 0;
    int ok = 0;
    // The first query passes no buffer and gets just the type and size; the second fetches the
    // bytes. If the value grew in between, the second query fails and so does the read.
    if (::RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && buffer.Allocate(size)) {
        DWORD got = size;
        if (::RegQueryValueExA(key, name, nullptr, &type, buffer.Data(), &got) == ERROR_SUCCESS && got <= size) {
            buffer.SetType(type);
            ok = 1;
        }
    }
    ::RegCloseKey(key);
    if (!ok) {
        buffer.Free();
    }
    return ok;
}

int CRegistryValueStore::ReadDword(const char* subkey, const char* name, DWORD* value)
{
    CRegistryValueBuffer buffer;
    if (!ReadValue(subkey, name, buffer)) {
        return 0;
    }
    uint32_t read = 0;
    if (!DwordFromRegistryValue(buffer.Type(), buffer.Data(), buffer.Size(), &read)) {
        return 0;
    }
    *value = read;
    return 1;
}

int CRegistryValueStore::ReadString(const char* subkey, const char* name, std::string* text)
{
    CRegistryValueBuffer buffer;
    if (!ReadValue(subkey, name, buffer)) {
        return 0;
    }
    return StringFromRegistryValue(buffer.Type(), buffer.Data(), buffer.Size(), text) ? 1 : 0;
}

int CRegistryValueStore::WriteDword(const char* subkey, const char* name, DWORD value)
{
    return Write(subkey, name, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

int CRegistryValueStore::WriteString(const char* subkey, const char* name, const char* text)
{
    // strlen leaves out the terminator, which REG_SZ data should include: "abc" is stored as 4
    // bytes.
    return Write(subkey, name, REG_SZ, reinterpret_cast<const BYTE*>(text),
                 static_cast<DWORD>(std::strlen(text) + 1));
}

int CRegistryValueStore::Write(const char* subkey, const char* name, DWORD type, const BYTE* data, DWORD size)
{
    HKEY key = nullptr;
    // Opens the subkey, or creates it when it is missing, so a first write needs no setup.
    if (::RegCreateKeyExA(root, subkey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return 0;
    }
    const LONG result = ::RegSetValueExA(key, name, 0, type, data, size);
    ::RegCloseKey(key);
    return result == ERROR_SUCCESS ? 1 : 0;
}

bool CRegistrySettingsStore::ReadDword(const char* name, uint32_t* value)
{
    DWORD read = 0;
    if (!store.ReadDword(key.c_str(), name, &read)) {
        return false;
    }
    *value = read;
    return true;
}

bool CRegistrySettingsStore::ReadString(const char* name, std::string* text)
{
    return store.ReadString(key.c_str(), name, text) != 0;
}

bool CRegistrySettingsStore::WriteDword(const char* name, uint32_t value)
{
    return store.WriteDword(key.c_str(), name, value) != 0;
}

bool CRegistrySettingsStore::WriteString(const char* name, const std::string& text)
{
    return store.WriteString(key.c_str(), name, text.c_str()) != 0;
}
