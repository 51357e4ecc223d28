// CObject and CRuntimeClass: run-time class information and dynamic creation.
#pragma once

#include "mfc/mfc_api.h"

#include <windows.h>

class CObject;

// One per class that declares itself dynamic: its name, size and base, and
// for dynamically creatable classes the function that makes an object.
struct MFC_API CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();          // null unless DECLARE_DYNCREATE
    CRuntimeClass* (*m_pfnGetBaseClass)();     // null for CObject

    // A new object of the class, or null when the class is not creatable or
    // its construction failed.
    CObject* CreateObject() const noexcept;
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const noexcept;
};

class MFC_API CObject {
public:
    virtual ~CObject() noexcept;
    virtual CRuntimeClass* GetRuntimeClass() const noexcept;
    BOOL IsKindOf(const CRuntimeClass* pClass) const noexcept;

    static CRuntimeClass* GetThisClass() noexcept;

protected:
    CObject() noexcept = default;

public:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define DECLARE_DYNAMIC(class_name) \
public: \
    static CRuntimeClass* GetThisClass() noexcept; \
    CRuntimeClass* GetRuntimeClass() const noexcept override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name) \
    static CObject* CreateObject();

#define MFC_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, pfnNew) \
    CRuntimeClass* class_name::GetThisClass() noexcept { \
        static CRuntimeClass rc = { #class_name, (int)sizeof(class_name), 0xFFFF, pfnNew, \
                                    &base_class_name::GetThisClass }; \
        return &rc; \
    } \
    CRuntimeClass* class_name::GetRuntimeClass() const noexcept { return class_name::GetThisClass(); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    MFC_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* class_name::CreateObject() { return new class_name; } \
    MFC_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, &class_name::CreateObject)

// The object as `class_name*` when it is one, else null.
#define DYNAMIC_DOWNCAST(class_name, object) \
    (MfcDynamicDowncast<class_name>(object))

template <class T, class O>
T* MfcDynamicDowncast(O* pObject) noexcept
{
    if (pObject != nullptr && pObject->IsKindOf(RUNTIME_CLASS(T)))
        return static_cast<T*>(pObject);
    return nullptr;
}
