// CRegistryValueStore: named values under one root key of the registry, read
// into buffers that each live on a private heap of their own.
#pragma once

#include <windows.h>

#include <string>

#include "frame/settings_table.h"

// One value as read: its bytes on a heap made for it alone.
class CRegistryValueBuffer {
public:
    CRegistryValueBuffer() = default;
    ~CRegistryValueBuffer() { Free(); }
    CRegistryValueBuffer(const CRegistryValueBuffer&) = delete;
    CRegistryValueBuffer& operator=(const CRegistryValueBuffer&) = delete;

    // Replaces the contents with `size` bytes (one more is kept zero, so a
    // string without terminator still ends); false when no heap is had.
    BYTE* Allocate(DWORD size);
    void Free();

    BYTE* Data() const { return data; }
    DWORD Size() const { return size; }
    DWORD Type() const { return type; }
    void SetType(DWORD newType) { type = newType; }

private:
    HANDLE heap = nullptr;  // owned: HeapCreate(0, 0, 0), destroyed with the buffer
    BYTE* data = nullptr;  // on heap
    DWORD size = 0;
    DWORD type = REG_NONE;
};

class CRegistryValueStore {
public:
    explicit CRegistryValueStore(HKEY rootKey = HKEY_LOCAL_MACHINE) : root(rootKey) {}
    virtual ~CRegistryValueStore() = default;

    // 1 with the value's bytes and type, 0 on any failure.
    int ReadValue(const char* subkey, const char* name, CRegistryValueBuffer& buffer);
    // 1 for a DWORD type of at least 4 bytes (a big-endian one turned round).
    int ReadDword(const char* subkey, const char* name, DWORD* value);
    // 1 for a string type: the text up to its first terminator.
    int ReadString(const char* subkey, const char* name, std::string* text);
    int WriteDword(const char* subkey, const char* name, DWORD value);
    int WriteString(const char* subkey, const char* name, const char* text);

    // Kept for the store's interface; nothing calls them.
    virtual int ReadBinary(const char*, const char*, void*, DWORD) { return 0; }
    virtual int WriteBinary(const char*, const char*, const void*, DWORD) { return 0; }

private:
    int Write(const char* subkey, const char* name, DWORD type, const BYTE* data, DWORD size);

    HKEY root;  // borrowed: a predefined key
};

// The settings' view of one key of a registry store.
class CRegistrySettingsStore final : public ISettingsStore {
public:
    CRegistrySettingsStore(CRegistryValueStore& valueStore, const char* subkey) : store(valueStore), key(subkey) {}
    bool ReadDword(const char* name, uint32_t* value) override;
    bool ReadString(const char* name, std::string* text) override;
    bool WriteDword(const char* name, uint32_t value) override;
    bool WriteString(const char* name, const std::string& text) override;

private:
    CRegistryValueStore& store;
    std::string key;
};
