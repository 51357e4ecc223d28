// The class factory of the Exif class.
#include "com_module.h"

namespace tagloom_com {

namespace {

// Hands out Exif objects through COM's class factory protocol. GetExifClassObject passes the one
// static factory to the caller, and CreateInstance forwards to CreateExifObject. The factory has
// no count of its own: its references and server locks go into the module's counter, so either one
// keeps the DLL loaded.
class ExifClassFactory : public IClassFactory {
public:
    // IUnknown: the factory is a static object; its references keep the module.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override
    {
        AddModuleRef();
        // The result is a fixed number; the real count is the module's, and nothing is ever
        // deleted at zero.
        return 2;
    }
    ULONG STDMETHODCALLTYPE Release() override
    {
        ReleaseModuleRef();
        return 1;
    }

    // IClassFactory
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        // Exif cannot delegate its IUnknown to an outer object, so aggregation is refused.
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return CreateExifObject(riid, ppv);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override
    {
        if (lock)
            AddModuleRef();
        else
            ReleaseModuleRef();
        return S_OK;
    }
};

ExifClassFactory g_factory;

} // namespace

HRESULT GetExifClassObject(REFIID riid, void** ppv)
{
    return g_factory.QueryInterface(riid, ppv);
}

} // namespace tagloom_com
