// The Exif object: IExif through the vtable and through IDispatch over the
// embedded type library, with ISupportErrorInfo.
#include "com_module.h"
#include "tagloom/exif_source.h"
#include "resource_strings.h"
#include "tagloom/tagloom_exif.h"
#include "utf8names/utf8_names.h"

#include <oleauto.h>

#include <new>
#include <string>
#include <vector>

namespace tagloom_com {

namespace {

// A SAFEARRAY of VARIANT with lower bound 1 from texts; absent texts stay
// empty. Each text is converted straight into its element, so that every
// string is allocated once.
HRESULT MakeTextArray(const std::vector<std::optional<std::string>>& texts, VARIANT* out)
{
    // The lower bound 1 makes texts[0] element 1: three texts give the bounds 1 to 3, so the upper
    // bound equals the number of texts.
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 1, static_cast<ULONG>(texts.size()));
    if (!array)
        return E_OUTOFMEMORY;
    VARIANT* elements = nullptr;
    if (FAILED(SafeArrayAccessData(array, reinterpret_cast<void**>(&elements)))) {
        SafeArrayDestroy(array);
        return E_OUTOFMEMORY;
    }
    bool complete = true;
    for (size_t i = 0; i < texts.size() && complete; ++i) {
        if (!texts[i])
            continue;
        const std::string& text = *texts[i];
        // With an explicit length the count leaves out a terminator. An empty text skips the call,
        // which rejects a length of 0, and becomes a zero-length string, distinct from the
        // VT_EMPTY of an absent text.
        const int n = text.empty() ? 0
            : MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
        // Allocates n characters plus a terminator that SysAllocStringLen writes itself; the
        // conversion below fills the n characters in place.
        BSTR value = SysAllocStringLen(nullptr, static_cast<UINT>(n));
        if (!value) {
            complete = false;
            break;
        }
        if (n > 0)
            MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), value, n);
        // The type is set only once the string exists, so at any early exit each element is either
        // empty or owns a valid string.
        elements[i].vt = VT_BSTR; // the array was created with every element VT_EMPTY
        elements[i].bstrVal = value;
    }
    // Must come before SafeArrayDestroy, which refuses an array that is still locked by
    // SafeArrayAccessData.
    SafeArrayUnaccessData(array);
    if (!complete) {
        SafeArrayDestroy(array); // frees the strings made so far
        return E_OUTOFMEMORY;
    }
    // The variant is written only on success and then owns the array; on failure the caller's
    // variant stays as it was.
    out->vt = VT_ARRAY | VT_VARIANT;
    out->parray = array;
    return S_OK;
}

// One COM object with two interface bases, each bringing its own IUnknown. It lives by refs_ and
// deletes itself in Release, so it must be created with new. ReadImage fills data_, and the
// property getters build fresh arrays from it, which the caller then owns.
class Exif final : public IExif, public ISupportErrorInfo {
public:
    // Each live object holds one module reference, given back in the destructor, so the DLL is not
    // unloaded under it.
    Exif() : strings_(ModuleHandle()) { AddModuleRef(); }
    ~Exif()
    {
        if (typeInfo_)
            typeInfo_->Release();
        ReleaseModuleRef();
    }
    Exif(const Exif&) = delete;
    Exif& operator=(const Exif&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        // IUnknown must always give the same pointer, since COM compares it to tell objects apart;
        // with two bases, the IExif one is chosen for it.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IExif))
            *ppv = static_cast<IExif*>(this);
        else if (IsEqualIID(riid, IID_ISupportErrorInfo))
            *ppv = static_cast<ISupportErrorInfo*>(this);
        else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The new count is kept in a local, because refs_ no longer exists after the delete.
        const ULONG left = InterlockedDecrement(&refs_);
        if (left == 0)
            delete this;
        return left;
    }

    // IDispatch, standard dispatch over the type library
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override
    {
        if (!info)
            return E_POINTER;
        *info = nullptr;
        // The object has a single type description, in line with the count of 1 above, so 0 is the
        // only valid index.
        if (index != 0)
            return DISP_E_BADINDEX;
        const HRESULT hr = loadTypeInfo();
        if (FAILED(hr))
            return hr;
        // This reference is for the caller; the object keeps its own until it is destroyed.
        typeInfo_->AddRef();
        *info = typeInfo_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        // The parameter is reserved in IDispatch, and anything but IID_NULL is an error.
        if (!IsEqualIID(riid, IID_NULL))
            return DISP_E_UNKNOWNINTERFACE;
        const HRESULT hr = loadTypeInfo();
        return FAILED(hr) ? hr : DispGetIDsOfNames(typeInfo_, names, count, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argError) override
    {
        if (!IsEqualIID(riid, IID_NULL))
            return DISP_E_UNKNOWNINTERFACE;
        const HRESULT hr = loadTypeInfo();
        if (FAILED(hr))
            return hr;
        // DispInvoke finds the vtable slot from the type information, so it must get the IExif
        // pointer, and the order of methods in IExif must match the type library.
        return DispInvoke(static_cast<IExif*>(this), typeInfo_, id, flags, params, result, exception, argError);
    }

    // IExif
    HRESULT STDMETHODCALLTYPE ReadImage(BSTR strFilePath, short* iErrNumber) override
    {
        if (!iErrNumber)
            return E_POINTER;
        try {
            // The old result is dropped first, so a path that fails to convert does not leave the
            // previous file's texts behind.
            read_ = false;
            data_ = tagloom::ExifData();
            // UTF-8, so that a file named outside the system's code page opens.
            const std::string path = WideToUtf8(std::wstring(strFilePath, SysStringLen(strFilePath)));
            // Set before the file is opened: a file that cannot be opened still counts as a read,
            // and get_MainExifInfo then returns an array. The outcome goes to iErrNumber, while
            // the HRESULT stays S_OK.
            read_ = true;
            *iErrNumber = static_cast<short>(OpenAndReadExif(path, strings_, data_));
            return S_OK;
        } catch (const std::bad_alloc&) {
            // No C++ exception may cross a COM call, so each one is turned into an HRESULT here.
            return E_OUTOFMEMORY;
        } catch (...) {
            return E_UNEXPECTED;
        }
    }
    HRESULT STDMETHODCALLTYPE get_MainExifName(VARIANT* pVal) override
    {
        // The names come from the string table alone, so they are available before any ReadImage.
        // Slot s is looked up at kMainNameBase + s and stored at s - 1, which the array's lower
        // bound of 1 turns back into index s. A missing string leaves its element empty.
        return arrayProperty(pVal, [this](VARIANT* out) {
            std::vector<std::optional<std::string>> names(tagloom::kMainSlotCount);
            for (int s = 1; s <= tagloom::kMainSlotCount; ++s) {
                std::string name;
                if (strings_.find(tagloom::kMainNameBase + s, name))
                    names[s - 1] = name;
            }
            return MakeTextArray(names, out);
        });
    }
    HRESULT STDMETHODCALLTYPE get_MainExifInfo(VARIANT* pVal) override
    {
        return arrayProperty(pVal, [this](VARIANT* out) {
            if (!read_)
                return S_OK; // no read yet: no array
            return MakeTextArray(std::vector<std::optional<std::string>>(data_.mainValues.begin(), data_.mainValues.end()), out);
        });
    }
    HRESULT STDMETHODCALLTYPE get_MakerExifName(VARIANT* pVal) override
    {
        return arrayProperty(pVal, [this](VARIANT* out) {
            // Without maker arrays the call succeeds and the variant stays VT_EMPTY, so clients
            // must check the type before indexing.
            return data_.hasMakerArrays ? MakeTextArray(data_.makerNames, out) : S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_MakerExifInfo(VARIANT* pVal) override
    {
        return arrayProperty(pVal, [this](VARIANT* out) {
            return data_.hasMakerArrays ? MakeTextArray(data_.makerValues, out) : S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_MainUbound(short* pVal) override
    {
        if (!pVal)
            return E_POINTER;
        *pVal = tagloom::kMainSlotCount;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_MakerUbound(short* pVal) override
    {
        if (!pVal)
            return E_POINTER;
        // The reader bounds a directory by its 64 KB segment: at most 5,461 entries.
        *pVal = static_cast<short>(data_.makerCount);
        return S_OK;
    }

    // ISupportErrorInfo
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) override
    {
        return IsEqualIID(riid, IID_IExif) ? S_OK : S_FALSE;
    }

private:
    // Shared frame of the array getters: checks the pointer, makes the variant empty, runs make
    // and turns exceptions into HRESULTs.
    template <typename Make>
    HRESULT arrayProperty(VARIANT* pVal, Make make)
    {
        if (!pVal)
            return E_POINTER;
        // The caller's variant may be uninitialized, so it is set to VT_EMPTY without freeing
        // anything. A make that returns S_OK without writing thus yields an empty variant.
        VariantInit(pVal);
        try {
            return make(pVal);
        } catch (const std::bad_alloc&) {
            VariantClear(pVal);
            return E_OUTOFMEMORY;
        } catch (...) {
            VariantClear(pVal);
            return E_UNEXPECTED;
        }
    }

    // Loads the type information of IExif on first use and keeps it for later calls. When the
    // library does not load, typeInfo_ stays null and the next call tries again.
    HRESULT loadTypeInfo()
    {
        if (typeInfo_)
            return S_OK;
        const std::wstring path = ModulePath();
        ITypeLib* typeLib = nullptr;
        // REGKIND_NONE loads the library without registering it, so dispatch works from the DLL's
        // own file.
        HRESULT hr = LoadTypeLibEx(path.c_str(), REGKIND_NONE, &typeLib);
        if (FAILED(hr))
            return hr;
        hr = typeLib->GetTypeInfoOfGuid(IID_IExif, &typeInfo_);
        // The type information holds its own reference to the library that contains it.
        typeLib->Release();
        return hr;
    }

    // Starts at 1, the creator's reference, which CreateExifObject gives up.
    LONG refs_ = 1;
    ResourceStrings strings_;
    bool read_ = false;            // a ReadImage ran: the main values exist
    tagloom::ExifData data_;
    ITypeInfo* typeInfo_ = nullptr; // owned, loaded on first dispatch
};

} // namespace

HRESULT CreateExifObject(REFIID riid, void** ppv)
{
    Exif* object = new (std::nothrow) Exif();
    if (!object)
        return E_OUTOFMEMORY;
    // The count goes from 1 to 2 here and back to 1 with the Release, leaving the caller's
    // reference. If riid is not supported it goes from 1 to 0, and the Release deletes the object.
    const HRESULT hr = object->QueryInterface(riid, ppv);
    object->Release();
    return hr;
}

} // namespace tagloom_com
