// The per-thread maps of temporary wrappers (FromHandle) shared by the GDI
// objects, DCs, image lists and menus. Private to the module.
#pragma once

#include "thread_slots_win.h"

#include <map>
#include <utility>

// Has the thread's idle time clear the temporary drawing wrappers; called
// whenever one is made, it registers once per process.
void RegisterDrawingMapsCleanup() noexcept;

// Wrappers made for borrowed handles, owned by the map. The map dies with its
// thread; clearing it hands every handle back untouched before deleting the
// wrapper, so a temporary never destroys what it borrowed.
template <class Key, class Wrapper>
class TempWrapperMap {
public:
    typedef void (*ReleaseHandle)(Wrapper*);

    explicit TempWrapperMap(ReleaseHandle release) : m_release(release) {}
    ~TempWrapperMap() { Clear(); }
    TempWrapperMap(const TempWrapperMap&) = delete;
    TempWrapperMap& operator=(const TempWrapperMap&) = delete;

    Wrapper* Find(const Key& key) const
    {
        auto it = m_entries.find(key);
        return it == m_entries.end() ? nullptr : it->second;
    }

    void Add(const Key& key, Wrapper* wrapper)
    {
        RegisterDrawingMapsCleanup();
        m_entries.emplace(key, wrapper);
    }

    void Clear()
    {
        // Moved out first: a wrapper's destructor must not find itself here.
        std::map<Key, Wrapper*> entries;
        entries.swap(m_entries);
        for (auto& entry : entries) {
            m_release(entry.second);
            delete entry.second;
        }
    }

private:
    ReleaseHandle m_release;
    std::map<Key, Wrapper*> m_entries;
};
