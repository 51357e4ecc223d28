// The framework's per-thread objects, and the DLL entry that frees a
// thread's objects as it ends.
#include "thread_slots_win.h"

#include <atomic>

namespace {

std::atomic<AfxThreadSlotBase*>& Slots()
{
    static std::atomic<AfxThreadSlotBase*> head{nullptr};
    return head;
}

}   // namespace

AfxThreadSlotBase::AfxThreadSlotBase(Create create, Destroy destroy) noexcept
    : m_index(::TlsAlloc()), m_create(create), m_destroy(destroy)
{
    // Slots are function statics, made once each; pushed without a lock.
    std::atomic<AfxThreadSlotBase*>& head = Slots();
    m_next = head.load();
    while (!head.compare_exchange_weak(m_next, this)) {
    }
}

void* AfxThreadSlotBase::Get() noexcept
{
    if (m_index == TLS_OUT_OF_INDEXES)
        return nullptr;
    void* p = ::TlsGetValue(m_index);
    if (p == nullptr) {
        try {
            p = m_create();
        } catch (...) {
            p = nullptr;
        }
        ::TlsSetValue(m_index, p);
    }
    return p;
}

void AfxThreadSlotBase::FreeCallingThread() noexcept
{
    // Deleting one object may touch another slot and make it anew (a
    // wrapper's destructor asking for the thread's state): go round until
    // nothing is left.
    for (int round = 0; round < 4; ++round) {
        bool freed = false;
        for (AfxThreadSlotBase* slot = Slots().load(); slot != nullptr; slot = slot->m_next) {
            if (slot->m_index == TLS_OUT_OF_INDEXES)
                continue;
            void* p = ::TlsGetValue(slot->m_index);
            if (p == nullptr)
                continue;
            ::TlsSetValue(slot->m_index, nullptr);
            try {
                slot->m_destroy(p);
            } catch (...) {
            }
            freed = true;
        }
        if (!freed)
            return;
    }
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved)
{
    // At process end (reserved set) other threads were killed; only the
    // calling thread's objects are ours to free, and only on FreeLibrary.
    if (reason == DLL_THREAD_DETACH || (reason == DLL_PROCESS_DETACH && reserved == nullptr))
        AfxThreadSlotBase::FreeCallingThread();
    return TRUE;
}
