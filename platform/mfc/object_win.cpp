// CObject and CRuntimeClass.
#include "mfc/object_win.h"

#include <new>

// Creates objects and answers kind-of questions at run time from static class records, each linked
// to its base through a function pointer. CObject's own record has no such pointer, so it ends the
// walk up the chain.
CObject* CRuntimeClass::CreateObject() const noexcept
{
    if (m_pfnCreateObject == nullptr)
        return nullptr;
    try {
        return m_pfnCreateObject();
    } catch (...) {
        // A constructor that throws must not unwind into the caller's module.
        return nullptr;
    }
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const noexcept
{
    // The walk starts at this class itself, so a class counts as derived from itself; a null
    // pBaseClass matches no record and gives FALSE.
    for (const CRuntimeClass* p = this; p != nullptr;
         p = p->m_pfnGetBaseClass != nullptr ? p->m_pfnGetBaseClass() : nullptr) {
        if (p == pBaseClass)
            return TRUE;
    }
    return FALSE;
}

CObject::~CObject() noexcept = default;

CRuntimeClass* CObject::GetThisClass() noexcept
{
    static CRuntimeClass rc = { "CObject", (int)sizeof(CObject), 0xFFFF, nullptr, nullptr };
    return &rc;
}

CRuntimeClass* CObject::GetRuntimeClass() const noexcept
{
    return CObject::GetThisClass();
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const noexcept
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}
