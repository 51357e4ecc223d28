// Per-thread objects of the framework, held in the system's own thread slots
// and deleted when their thread detaches from this DLL. C++ thread_local
// objects with destructors are not used here: with the mingw runtime, a
// thread started by _beginthreadex can have their storage released before
// their destructor runs, so the destructor works on freed memory.
#pragma once

#include <windows.h>

class AfxThreadSlotBase {
public:
    typedef void* (*Create)();
    typedef void (*Destroy)(void*);

    AfxThreadSlotBase(Create create, Destroy destroy) noexcept;
    AfxThreadSlotBase(const AfxThreadSlotBase&) = delete;
    AfxThreadSlotBase& operator=(const AfxThreadSlotBase&) = delete;

    // The calling thread's object, made on first use; null only when memory
    // or thread slots ran out.
    void* Get() noexcept;

    // Deletes every slot's object of the calling thread, the newest slot
    // first; called as the thread detaches.
    static void FreeCallingThread() noexcept;

private:
    DWORD m_index;
    Create m_create;
    Destroy m_destroy;
    AfxThreadSlotBase* m_next = nullptr;   // every slot of the process, newest first
};

template <class T>
class AfxThreadSlot : public AfxThreadSlotBase {
public:
    explicit AfxThreadSlot(void* (*create)()) noexcept : AfxThreadSlotBase(create, &Delete) {}
    T* Get() noexcept { return static_cast<T*>(AfxThreadSlotBase::Get()); }

private:
    static void Delete(void* p) { delete static_cast<T*>(p); }
};

// The calling thread's object of a slot. A thread that cannot have it has
// no memory left for the framework at all, and ends the program with a text.
template <class T>
T& AfxThreadObject(AfxThreadSlot<T>& slot) noexcept
{
    T* p = slot.Get();
    if (p == nullptr)
        ::FatalAppExitA(0, "The window framework has no memory left for this thread.");
    return *p;
}
