// Tagloom.dll in a Wine prefix: registration by regsvr32, the type library,
// creation by ProgID, every IExif member through the vtable and late-bound
// through IDispatch, and reading the same files by path, "file:" URL and
// from a local HTTP server.
#include "exif_builder.h"
#include "tagloom/tagloom_exif.h"
#include "testsupport/files.h"
#include "testsupport/scratch.h"

#include <windows.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::optional<std::wstring>>;

// Each char becomes one wchar_t with no code page conversion, which holds for ASCII text. Names
// with other characters are written as wide literals instead, as in StatusCodes.
std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// A path of the build machine as Wine sees it (drive Z: is the root).
std::wstring WinePath(const std::string& unixPath)
{
    // "/srv/a/b.jpg" becomes "Z:\srv\a\b.jpg". The backslashes matter beyond opening files: kDll
    // is compared with the path in the registry, and that comparison ignores case but not the kind
    // of slash.
    std::wstring path = L"Z:" + Wide(unixPath);
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

const std::wstring kDll = WinePath(TAGLOOM_DLL);
std::wstring DataFile(const char* name) { return WinePath(std::string(TAGLOOM_DATA) + "/" + name); }

std::wstring GuidText(const GUID& guid)
{
    // The braced text of a GUID is 38 characters and a terminator, so 64 is ample.
    wchar_t text[64];
    StringFromGUID2(guid, text, 64);
    return text;
}

// The exit code of regsvr32, 0 on success. The switches go before the quoted DLL path: an empty
// string registers and "/u" unregisters.
DWORD RunRegsvr32(const std::wstring& arguments)
{
    // /s keeps regsvr32 from showing a message box, which would hold up an unattended run until
    // the wait below expires.
    std::wstring command = L"regsvr32.exe /s " + arguments + L" \"" + kDll + L"\"";
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant. The high bit set on failure keeps the result non-zero whatever GetLastError gives.
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return GetLastError() | 0x80000000u;
    // After a minute without an exit the code read below is STILL_ACTIVE (259), so callers that
    // expect 0 fail rather than hang.
    WaitForSingleObject(pi.hProcess, 60000);
    // Stays 1, a failure, if the exit code can't be read.
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
}

// The default (or named) string value of HKCR\<key>; nullopt when absent.
std::optional<std::wstring> ClassesValue(const std::wstring& key, const wchar_t* name = nullptr)
{
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return std::nullopt;
    // Registry strings need not be stored with a terminator. The buffer is zeroed and its size
    // given one wchar_t short, so whatever is read ends in a null.
    wchar_t buffer[1024] = {};
    DWORD size = sizeof buffer - sizeof(wchar_t);
    DWORD type = 0;
    // A null name reads the key's default value. The result is kept in rc so that the key is
    // closed on each path.
    const LONG rc = RegQueryValueExW(h, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(h);
    // A missing named value is nullopt, but a missing default value is an empty string, because
    // the key itself was opened. The Programmable row of the registration test relies on this.
    if (rc != ERROR_SUCCESS)
        return name ? std::nullopt : std::optional<std::wstring>(L""); // a key without a default value
    return std::wstring(buffer);
}

bool ClassesKeyExists(const std::wstring& key)
{
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return false;
    RegCloseKey(h);
    return true;
}

// Texts of a VT_ARRAY | VT_VARIANT array with lower bound 1; fails the test otherwise.
Texts ArrayTexts(const VARIANT& v)
{
    Texts texts;
    EXPECT_EQ(v.vt, VT_ARRAY | VT_VARIANT);
    // VT_ARRAY is 0x2000 and VT_VARIANT 0x000C; the sum is pinned as a number because clients may
    // test for it in that form.
    EXPECT_EQ(v.vt, 0x200C);
    // EXPECT_EQ does not stop the function, and with another type parray would be read from the
    // wrong member of the union.
    if (v.vt != (VT_ARRAY | VT_VARIANT))
        return texts;
    EXPECT_EQ(SafeArrayGetDim(v.parray), 1u);
    // With these starting values the loop runs zero times if the bounds can't be read.
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(v.parray, 1, &lower);
    SafeArrayGetUBound(v.parray, 1, &upper);
    EXPECT_EQ(lower, 1);
    // The COM index starts at 1 and the vector at 0, so element i lands in texts[i - 1]. Text()
    // undoes this shift.
    for (LONG i = lower; i <= upper; ++i) {
        VARIANT element;
        VariantInit(&element);
        // SafeArrayGetElement hands out a copy, including a new BSTR, which is why each round ends
        // in VariantClear.
        EXPECT_EQ(SafeArrayGetElement(v.parray, &i, &element), S_OK);
        if (element.vt == VT_BSTR)
            texts.emplace_back(std::wstring(element.bstrVal, SysStringLen(element.bstrVal)));
        else {
            // An element without a value is VT_EMPTY and becomes nullopt, which stays distinct
            // from an empty string when two reads are compared.
            EXPECT_EQ(element.vt, VT_EMPTY);
            texts.emplace_back(std::nullopt);
        }
        VariantClear(&element);
    }
    return texts;
}

// Owns what a property get puts into v, be it a string or a whole array, and frees it at the end
// of the scope. VariantInit comes first so that clearing is defined even if no call filled it.
// Don't copy one, as both would free the same contents.
struct ScopedVariant {
    VARIANT v;
    ScopedVariant() { VariantInit(&v); }
    ~ScopedVariant() { VariantClear(&v); }
};

// A BSTR for an [in] argument, which stays the caller's to free after the call. An empty wstring
// gives a BSTR of length 0 and not a null pointer, so the "empty path" row tests an empty string.
struct ScopedBstr {
    BSTR b;
    explicit ScopedBstr(const std::wstring& s) : b(SysAllocStringLen(s.data(), static_cast<UINT>(s.size()))) {}
    ~ScopedBstr() { SysFreeString(b); }
};

// A property get by name, as a late-bound client makes it.
HRESULT LateGet(IDispatch* object, const wchar_t* name, VARIANT* result, WORD flags = DISPATCH_PROPERTYGET)
{
    // The name is resolved to its DISPID on each call and then invoked without arguments. An
    // unknown name returns the failure of GetIDsOfNames and leaves result untouched.
    DISPID id = 0;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr))
        return hr;
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &none, result, nullptr, nullptr);
}

// Calls ReadImage by name, as a script would, and returns the status that comes back as the VT_I2
// result.
short LateReadImage(IDispatch* object, const std::wstring& path)
{
    DISPID id = 0;
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"ReadImage")};
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    // The same id as in the type library's member table; the vtable, the library and the
    // dispatcher have to agree on it.
    EXPECT_EQ(id, 1);
    ScopedBstr arg(path);
    // The variant borrows the string of arg and is deliberately not cleared: ScopedBstr frees it,
    // and a second free would corrupt the heap.
    VARIANT argument;
    argument.vt = VT_BSTR;
    argument.bstrVal = arg.b;
    // One positional argument and no named ones.
    DISPPARAMS params = {&argument, nullptr, 1, 0};
    ScopedVariant result;
    EXPECT_EQ(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result.v, nullptr, nullptr), S_OK);
    EXPECT_EQ(result.v.vt, VT_I2);
    return result.v.iVal;
}

// Everything one read gives, through the vtable or late-bound.
struct ReadResult {
    // The starting values show up in the comparison when a call fails to write its output.
    short status = 0;
    short mainBound = 0, makerBound = 0;
    // Whether the property gave an array at all, which differs from an array whose elements are
    // empty.
    bool hasMain = false, hasMaker = false;
    Texts main, makerNames, makerValues;
};

// The three arrays of a read; each is empty when the file has no such part.
void TakeArrays(ReadResult& r, const VARIANT& main, const VARIANT& names, const VARIANT& values)
{
    // VT_EMPTY marks a part that is absent. The names variant decides for both maker arrays, so
    // names without values fail inside ArrayTexts.
    r.hasMain = main.vt != VT_EMPTY;
    r.hasMaker = names.vt != VT_EMPTY;
    if (r.hasMain)
        r.main = ArrayTexts(main);
    if (r.hasMaker) {
        r.makerNames = ArrayTexts(names);
        r.makerValues = ArrayTexts(values);
    }
}

ReadResult ReadByVtable(IExif* exif, const std::wstring& path)
{
    ReadResult r;
    ScopedBstr bstr(path);
    // ReadImage comes first because the getters below report what the last read left in the
    // object. The HRESULT is S_OK even for a file that can't be read; the outcome is in the
    // status.
    EXPECT_EQ(exif->ReadImage(bstr.b, &r.status), S_OK);
    EXPECT_EQ(exif->get_MainUbound(&r.mainBound), S_OK);
    EXPECT_EQ(exif->get_MakerUbound(&r.makerBound), S_OK);
    ScopedVariant main, names, values;
    EXPECT_EQ(exif->get_MainExifInfo(&main.v), S_OK);
    EXPECT_EQ(exif->get_MakerExifName(&names.v), S_OK);
    EXPECT_EQ(exif->get_MakerExifInfo(&values.v), S_OK);
    // Copies the texts out while the three variants are still alive; they are freed on return.
    TakeArrays(r, main.v, names.v, values.v);
    return r;
}

ReadResult ReadLateBound(IDispatch* exif, const std::wstring& path)
{
    ReadResult r;
    r.status = LateReadImage(exif, path);
    ScopedVariant mainBound, makerBound, main, names, values;
    // Scripting clients ask with both flags.
    EXPECT_EQ(LateGet(exif, L"MainUbound", &mainBound.v, DISPATCH_PROPERTYGET | DISPATCH_METHOD), S_OK);
    // Together with the array gets below, which pass DISPATCH_PROPERTYGET alone, this covers both
    // ways a client may ask for a property.
    EXPECT_EQ(LateGet(exif, L"MakerUbound", &makerBound.v, DISPATCH_PROPERTYGET | DISPATCH_METHOD), S_OK);
    EXPECT_EQ(mainBound.v.vt, VT_I2);
    r.mainBound = mainBound.v.iVal;
    r.makerBound = makerBound.v.iVal;
    EXPECT_EQ(LateGet(exif, L"MainExifInfo", &main.v), S_OK);
    EXPECT_EQ(LateGet(exif, L"MakerExifName", &names.v), S_OK);
    EXPECT_EQ(LateGet(exif, L"MakerExifInfo", &values.v), S_OK);
    TakeArrays(r, main.v, names.v, values.v);
    return r;
}

void ExpectSameRead(const ReadResult& a, const ReadResult& b)
{
    // Compared field by field, so a failure names the part that differs.
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.mainBound, b.mainBound);
    EXPECT_EQ(a.makerBound, b.makerBound);
    EXPECT_EQ(a.hasMain, b.hasMain);
    EXPECT_EQ(a.hasMaker, b.hasMaker);
    EXPECT_EQ(a.main, b.main);
    EXPECT_EQ(a.makerNames, b.makerNames);
    EXPECT_EQ(a.makerValues, b.makerValues);
}

std::wstring Text(const Texts& texts, size_t slot)
{
    // Slots count from 1 like the COM arrays, so slot 7 reads texts[6]. An empty element or a slot
    // past the end gives "<empty>", which makes the expectation fail with a readable message.
    return slot <= texts.size() && texts[slot - 1] ? *texts[slot - 1] : L"<empty>";
}

class ComEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The test thread becomes a single-threaded apartment. That suits the server's "Apartment"
        // threading model, so objects are created in this apartment and called directly, without a
        // proxy. SUCCEEDED also accepts S_FALSE, for COM already initialized.
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        // Must succeed before the first fixture runs, as ExifObject finds the class through the
        // registry.
        ASSERT_EQ(RunRegsvr32(L""), 0u) << "regsvr32 failed to register " << std::string(kDll.begin(), kDll.end());
    }
    void TearDown() override { CoUninitialize(); }
};

// The initializer runs before main and so adds the environment before the tests start. GoogleTest
// owns and deletes the object.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ComEnvironment);

// Gives each test a new object, found by ProgID as a client would find it, and checks at the end
// that the test released every reference it took.
class ExifObject : public ::testing::Test {
protected:
    void SetUp() override
    {
        CLSID clsid;
        ASSERT_EQ(CLSIDFromProgID(L"Tagloom.Exif", &clsid), S_OK);
        ASSERT_TRUE(IsEqualCLSID(clsid, CLSID_Exif));
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IExif, reinterpret_cast<void**>(&exif)), S_OK);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion in SetUp, when no object was created.
        if (exif) {
            // The fixture's reference must be the last one; a count above 0 means the test leaked
            // an interface pointer.
            EXPECT_EQ(exif->Release(), 0u);
        }
    }
    IExif* exif = nullptr;
};

TEST(Registration, KeysAsTheScriptWritesThem)
{
    const std::wstring clsid = GuidText(CLSID_Exif);
    const std::wstring classKey = L"CLSID\\" + clsid;
    // A null name stands for the default value of the key.
    struct Row {
        std::wstring key;
        const wchar_t* name;
        std::wstring value;
    };
    const Row rows[] = {
        {L"Tagloom.Exif.1", nullptr, L"Exif Class"},
        {L"Tagloom.Exif.1\\CLSID", nullptr, clsid},
        {L"Tagloom.Exif", nullptr, L"Exif Class"},
        {L"Tagloom.Exif\\CLSID", nullptr, clsid},
        {L"Tagloom.Exif\\CurVer", nullptr, L"Tagloom.Exif.1"},
        {classKey, nullptr, L"Exif Class"},
        {classKey + L"\\ProgID", nullptr, L"Tagloom.Exif.1"},
        {classKey + L"\\VersionIndependentProgID", nullptr, L"Tagloom.Exif"},
        {classKey + L"\\Programmable", nullptr, L""},
        {classKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
        {classKey + L"\\TypeLib", nullptr, GuidText(LIBID_TAGLOOMLib)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key.begin(), row.key.end()));
        // "<missing>" separates an absent key from one with an empty default value, which is what
        // Programmable is expected to have.
        EXPECT_EQ(ClassesValue(row.key, row.name).value_or(L"<missing>"), row.value);
    }
    // The server path is checked apart from the rows because it may differ from kDll in case; the
    // TRUE passed to CompareStringOrdinal ignores that.
    const std::wstring server = ClassesValue(classKey + L"\\InprocServer32").value_or(L"");
    EXPECT_EQ(CompareStringOrdinal(server.c_str(), -1, kDll.c_str(), -1, TRUE), CSTR_EQUAL)
        << std::string(server.begin(), server.end());
    EXPECT_TRUE(ClassesKeyExists(L"TypeLib\\" + GuidText(LIBID_TAGLOOMLib) + L"\\1.0"));
}

TEST(Registration, TypeLibraryDescribesTheInterface)
{
    ITypeLib* lib = nullptr;
    // Loads version 1.0 through its registry entry and not from the DLL's path, so this also tests
    // the TypeLib registration.
    ASSERT_EQ(LoadRegTypeLib(LIBID_TAGLOOMLib, 1, 0, 0, &lib), S_OK);
    BSTR name = nullptr, doc = nullptr;
    // Index -1 asks for the documentation of the library itself.
    ASSERT_EQ(lib->GetDocumentation(-1, &name, &doc, nullptr, nullptr), S_OK);
    EXPECT_STREQ(name, L"TAGLOOMLib");
    EXPECT_STREQ(doc, L"Tagloom 1.0 Type Library");
    // GetDocumentation allocates both strings for the caller. They are freed here because the next
    // call overwrites the pointers.
    SysFreeString(name);
    SysFreeString(doc);
    TLIBATTR* libAttr = nullptr;
    ASSERT_EQ(lib->GetLibAttr(&libAttr), S_OK);
    EXPECT_EQ(libAttr->wMajorVerNum, 1);
    EXPECT_EQ(libAttr->wMinorVerNum, 0);
    // Attributes go back to the object that gave them out; they are not freed directly.
    lib->ReleaseTLibAttr(libAttr);

    ITypeInfo* coclass = nullptr;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(CLSID_Exif, &coclass), S_OK);
    ASSERT_EQ(coclass->GetDocumentation(MEMBERID_NIL, &name, &doc, nullptr, nullptr), S_OK);
    EXPECT_STREQ(name, L"Exif");
    EXPECT_STREQ(doc, L"Exif Class");
    SysFreeString(name);
    SysFreeString(doc);
    coclass->Release();

    ITypeInfo* info = nullptr;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(IID_IExif, &info), S_OK);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    // A dual interface is described first by its dispatch side; the vtable side is a second
    // description reached below.
    EXPECT_EQ(attr->typekind, TKIND_DISPATCH);
    EXPECT_TRUE(attr->wTypeFlags & TYPEFLAG_FDUAL);
    info->ReleaseTypeAttr(attr);
    // The vtable side of the dual interface: OLE Automation compatible.
    HREFTYPE vtableRef = 0;
    ITypeInfo* vtable = nullptr;
    // Index -1 is the special value that leads from the dispatch side of a dual interface to its
    // vtable side.
    ASSERT_EQ(info->GetRefTypeOfImplType(-1, &vtableRef), S_OK);
    ASSERT_EQ(info->GetRefTypeInfo(vtableRef, &vtable), S_OK);
    ASSERT_EQ(vtable->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->typekind, TKIND_INTERFACE);
    EXPECT_TRUE(attr->wTypeFlags & TYPEFLAG_FOLEAUTOMATION) << std::hex << attr->wTypeFlags;
    EXPECT_TRUE(attr->wTypeFlags & TYPEFLAG_FDUAL);
    // The three of IUnknown, the four of IDispatch, then the seven members.
    EXPECT_EQ(attr->cbSizeVft, (3 + 4 + 7) * sizeof(void*));
    vtable->ReleaseTypeAttr(attr);
    vtable->Release();
    ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, &name, &doc, nullptr, nullptr), S_OK);
    EXPECT_STREQ(name, L"IExif");
    EXPECT_STREQ(doc, L"IExif Interface");
    SysFreeString(name);
    SysFreeString(doc);

    struct Member {
        const wchar_t* name;
        MEMBERID id;
        const wchar_t* help;
    };
    // Clients may store these ids, so each member has to keep its number and not just its name.
    const Member members[] = {
        {L"ReadImage", 1, L"method ReadImage"},         {L"MainExifName", 2, L"property MainExifName"},
        {L"MainExifInfo", 3, L"property MainExifInfo"}, {L"MakerExifName", 4, L"property MakerExifName"},
        {L"MakerExifInfo", 5, L"property MakerExifInfo"}, {L"MainUbound", 6, L"property MainUbound"},
        {L"MakerUbound", 7, L"property MakerUbound"},
    };
    for (const Member& m : members) {
        // The trace shows the length of the name, 9 for ReadImage.
        SCOPED_TRACE(std::wstring(m.name).size());
        MEMBERID id = 0;
        LPOLESTR names[] = {const_cast<LPOLESTR>(m.name)};
        ASSERT_EQ(info->GetIDsOfNames(names, 1, &id), S_OK);
        EXPECT_EQ(id, m.id);
        ASSERT_EQ(info->GetDocumentation(id, nullptr, &doc, nullptr, nullptr), S_OK);
        EXPECT_STREQ(doc, m.help);
        SysFreeString(doc);
    }
    info->Release();
    lib->Release();
}

TEST_F(ExifObject, QueryInterface)
{
    struct Row {
        const char* label;
        IID iid;
        HRESULT result;
    };
    const Row rows[] = {
        {"IUnknown", IID_IUnknown, S_OK},
        {"IDispatch", IID_IDispatch, S_OK},
        {"IExif", IID_IExif, S_OK},
        {"ISupportErrorInfo", IID_ISupportErrorInfo, S_OK},
        {"IClassFactory", IID_IClassFactory, E_NOINTERFACE},
        {"IPersist", IID_IPersist, E_NOINTERFACE},
        {"IDispatchEx-like unknown", CLSID_Exif, E_NOINTERFACE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // A failed QueryInterface must set the pointer to null; the poison shows if it was left
        // alone.
        void* out = reinterpret_cast<void*>(0x1234); // poisoned
        EXPECT_EQ(exif->QueryInterface(row.iid, &out), row.result);
        if (row.result == S_OK) {
            ASSERT_NE(out, nullptr);
            // Each success added a reference, which has to go before TearDown expects the count to
            // reach 0.
            static_cast<IUnknown*>(out)->Release();
        } else {
            EXPECT_EQ(out, nullptr);
        }
    }
    EXPECT_EQ(exif->QueryInterface(IID_IExif, nullptr), E_POINTER);
    // One identity for IUnknown whichever interface it is reached from.
    IUnknown* a = nullptr;
    ISupportErrorInfo* support = nullptr;
    IUnknown* b = nullptr;
    ASSERT_EQ(exif->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a)), S_OK);
    ASSERT_EQ(exif->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&support)), S_OK);
    ASSERT_EQ(support->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b)), S_OK);
    // COM's identity rule: asking any interface of an object for IUnknown gives the same pointer,
    // and clients compare these to tell objects apart.
    EXPECT_EQ(a, b);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IExif), S_OK);
    // Only IExif is declared to give rich error information; for the others the answer is S_FALSE
    // and not a failure.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IUnknown), S_FALSE);
    b->Release();
    support->Release();
    // The count goes from 1 to 4 with a, support and b, then back to 2 by the two releases above.
    // This one leaves the fixture's own reference.
    EXPECT_EQ(a->Release(), 1u);
}

TEST_F(ExifObject, NoArraysBeforeAnyRead)
{
    // MainExifName is left out because it gives its array even before a read, as a later test
    // shows.
    for (const wchar_t* property : {L"MainExifInfo", L"MakerExifName", L"MakerExifInfo"}) {
        SCOPED_TRACE(std::wstring(property).size());
        ScopedVariant late;
        // VT_I4 owns no memory, so the getter can overwrite it without a leak while a getter that
        // writes nothing is still caught.
        late.v.vt = VT_I4; // poisoned
        EXPECT_EQ(LateGet(exif, property, &late.v), S_OK);
        EXPECT_EQ(late.v.vt, VT_EMPTY);
    }
    ScopedVariant early;
    EXPECT_EQ(exif->get_MakerExifInfo(&early.v), S_OK);
    EXPECT_EQ(early.v.vt, VT_EMPTY);
    short bound = -1;
    EXPECT_EQ(exif->get_MakerUbound(&bound), S_OK);
    EXPECT_EQ(bound, 0);
    // Null output pointers are refused with E_POINTER before anything is written.
    EXPECT_EQ(exif->get_MainExifInfo(nullptr), E_POINTER);
    EXPECT_EQ(exif->get_MainUbound(nullptr), E_POINTER);
    EXPECT_EQ(exif->ReadImage(nullptr, nullptr), E_POINTER);
}

TEST_F(ExifObject, DispatchOverTheTypeLibrary)
{
    UINT count = 0;
    EXPECT_EQ(exif->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ITypeInfo* info = nullptr;
    // Index 0 is the only one, in keeping with the count of 1.
    EXPECT_EQ(exif->GetTypeInfo(1, 0, &info), DISP_E_BADINDEX);
    ASSERT_EQ(exif->GetTypeInfo(0, 0, &info), S_OK);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    EXPECT_TRUE(IsEqualIID(attr->guid, IID_IExif));
    info->ReleaseTypeAttr(attr);
    info->Release();

    DISPID id = 0;
    LPOLESTR unknown[] = {const_cast<LPOLESTR>(L"NoSuchMember")};
    EXPECT_EQ(exif->GetIDsOfNames(IID_NULL, unknown, 1, LOCALE_USER_DEFAULT, &id), DISP_E_UNKNOWNNAME);
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"MakerExifInfo"), const_cast<LPOLESTR>(L"MainUbound")};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(exif->GetIDsOfNames(IID_NULL, &names[i], 1, LOCALE_USER_DEFAULT, &id), S_OK);
        EXPECT_EQ(id, i == 0 ? 5 : 6);
    }
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    ScopedVariant result;
    // The members have the ids 1 to 7, so 99 reaches none.
    EXPECT_EQ(exif->Invoke(99, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result.v, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    // ReadImage without its argument fails in the dispatcher (Windows and
    // Wine differ in which of the two codes they give).
    const HRESULT hr = exif->Invoke(1, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, &result.v, nullptr, nullptr);
    EXPECT_TRUE(hr == DISP_E_PARAMNOTOPTIONAL || hr == DISP_E_BADPARAMCOUNT) << std::hex << hr;
}

TEST_F(ExifObject, MainExifNameGivesIndependentArraysOfTheNames)
{
    ScopedVariant first, second;
    EXPECT_EQ(exif->get_MainExifName(&first.v), S_OK);
    EXPECT_EQ(LateGet(exif, L"MainExifName", &second.v), S_OK);
    // Each get builds its own array. With a shared one, the client that frees first would leave
    // the other with a dangling pointer.
    ASSERT_NE(first.v.parray, second.v.parray);
    const Texts names = ArrayTexts(first.v);
    VariantClear(&first.v); // freeing one leaves the other whole
    EXPECT_EQ(ArrayTexts(second.v), names);
    ASSERT_EQ(names.size(), 89u);
    EXPECT_EQ(Text(names, 1), L"Image width");
    EXPECT_EQ(Text(names, 12), L"Rows perStrip");
    EXPECT_EQ(Text(names, 33), L"Exposure time");
    EXPECT_EQ(Text(names, 81), L"Focal length in 35mm Film");
    EXPECT_EQ(Text(names, 89), L"Image unique ID");
    short bound = 0;
    // No file has been read here: the names and their count of 89 are fixed and don't depend on an
    // image.
    EXPECT_EQ(exif->get_MainUbound(&bound), S_OK);
    EXPECT_EQ(bound, 89);
}

TEST_F(ExifObject, StatusCodes)
{
    struct Row {
        const char* label;
        std::wstring path;
        short status;
    };
    const Row rows[] = {
        {"empty path", L"", -3},
        {"three characters", L"abc", -3},
        {"missing file", DataFile("missing.jpg"), -3},
        {"PNG file", DataFile("plain.png"), -2},
        {"JPEG without EXIF", DataFile("noexif.jpg"), -1},
        {"EXIF with a thumbnail, little-endian", DataFile("day_ii.jpg"), 101},
        {"EXIF with a thumbnail, big-endian", DataFile("day_mm.jpg"), 101},
        {"file: URL with a blank", L"file:///" + DataFile("day copy.jpg").substr(0, 2) + L"/" +
             [] { std::wstring p = DataFile("day%20copy.jpg").substr(3); for (wchar_t& c : p) if (c == L'\\') c = L'/'; return p; }(),
         101},
        {"URL nobody serves", L"http://127.0.0.1:9/none.jpg", -3},
        {"named outside the code page", WinePath(TAGLOOM_DATA) + L"\\\u7167\u7247 \u00E9t\u00E9.jpg", 101},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ScopedBstr path(row.path);
        // No row expects 0, so a status that was never written fails.
        short status = 0;
        EXPECT_EQ(exif->ReadImage(path.b, &status), S_OK);
        EXPECT_EQ(status, row.status);
        // A failed read still leaves 89 empty main elements.
        ScopedVariant main;
        EXPECT_EQ(exif->get_MainExifInfo(&main.v), S_OK);
        EXPECT_EQ(ArrayTexts(main.v).size(), 89u);
    }
}

TEST_F(ExifObject, VtableAndLateBoundGiveTheSameTexts)
{
    for (const char* file : {"day_ii.jpg", "day_mm.jpg"}) {
        SCOPED_TRACE(file);
        // Both reads use the same object, so the second must replace the arrays of the first and
        // not add to them.
        const ReadResult early = ReadByVtable(exif, DataFile(file));
        const ReadResult late = ReadLateBound(exif, DataFile(file));
        ExpectSameRead(early, late);
        EXPECT_EQ(early.status, 101);
        EXPECT_EQ(early.mainBound, 89);
        ASSERT_EQ(early.main.size(), 89u);
        // The values exiftool wrote into the file.
        EXPECT_EQ(Text(early.main, 7), L"Canon");
        EXPECT_EQ(Text(early.main, 8), L"Canon EOS 5D");
        EXPECT_EQ(Text(early.main, 33), L"1/3200");
        EXPECT_EQ(Text(early.main, 34), L"2.8");
        EXPECT_EQ(Text(early.main, 35), L"Normal program");
        EXPECT_EQ(Text(early.main, 37), L"400");
        EXPECT_EQ(Text(early.main, 39), L"2.3");
        EXPECT_EQ(Text(early.main, 40), L"2024:01:02 03:04:05");
        EXPECT_EQ(Text(early.main, 52), L"Flash fired, auto mode");
        EXPECT_EQ(Text(early.main, 53), L"50");
        EXPECT_EQ(Text(early.main, 61), L"sRGB");
        EXPECT_EQ(Text(early.main, 81), L"75 mm");
        // Each get hands out a copy of its own.
        ScopedVariant again1, again2;
        ASSERT_EQ(exif->get_MainExifInfo(&again1.v), S_OK);
        ASSERT_EQ(exif->get_MainExifInfo(&again2.v), S_OK);
        EXPECT_NE(again1.v.parray, again2.v.parray);
        EXPECT_EQ(ArrayTexts(again1.v), ArrayTexts(again2.v));
        // A Canon make without a maker note: the arrays hold IFD1.
        ASSERT_TRUE(early.hasMaker);
        EXPECT_GT(early.makerBound, 0);
        // The bound is the number of elements, which equals the upper bound because the arrays
        // start at 1.
        EXPECT_EQ(static_cast<size_t>(early.makerBound), early.makerNames.size());
        // An entry without a decoded name is named by its tag in hex.
        EXPECT_EQ(early.makerNames[0].value_or(L""), L"0x0103"); // compression
        EXPECT_EQ(early.makerValues[0].value_or(L""), L"6");
    }
}

TEST_F(ExifObject, UrlGivesTheSameTextsAsThePath)
{
    // The port is read from a file next to the test images. Without it the test fails and is not
    // skipped.
    std::ifstream portFile(std::string(TAGLOOM_DATA) + "/http.port");
    int port = 0;
    ASSERT_TRUE(portFile >> port) << "no HTTP server port";
    for (const char* file : {"day_ii.jpg", "day_mm.jpg", "noexif.jpg", "plain.png"}) {
        SCOPED_TRACE(file);
        const ReadResult fromPath = ReadByVtable(exif, DataFile(file));
        const std::wstring url = L"http://127.0.0.1:" + std::to_wstring(port) + L"/" + Wide(file);
        // The files without EXIF are included so that the failure statuses are also compared
        // between URL and path.
        ExpectSameRead(ReadByVtable(exif, url), fromPath);
        ExpectSameRead(ReadLateBound(exif, url), fromPath);
    }
}

TEST_F(ExifObject, MakerNoteArrays)
{
    using namespace tagloom_test;
    ExifBuilder b(false);
    // The maker note is decoded by the make in IFD0, so CASIO has to be there for the names
    // expected below.
    b.add(ExifBuilder::IFD0, b.w.ascii(0x010F, "CASIO"));
    const Writer w = b.w;
    // The directory is given its offset in the file because entry values too long for their field
    // are stored by offset. The lambda holds its own copy of the writer.
    b.makerNote([w](uint32_t at) { return w.directory({w.shorts(1, {2}), w.shorts(5, {11}), w.longs(10, {0x10000})}, at); });
    const Bytes file = JpegWithExif(b.tiff());
    const std::filesystem::path scratch = testsupport::ScratchFolder() / "maker_note.jpg";
    testsupport::WriteFile(scratch, file);
    const std::wstring path = scratch.wstring();

    const ReadResult early = ReadByVtable(exif, path);
    ExpectSameRead(early, ReadLateBound(exif, path));
    // Deleted only after both reads, since each opens the file anew.
    DeleteFileW(path.c_str());
    // 11 is the status for EXIF with a maker note; the thumbnail files above give 101.
    EXPECT_EQ(early.status, 11);
    ASSERT_EQ(early.makerBound, 3);
    const Texts names = {L"Recording mode", L"Flash intensity", L"Digital zoom"};
    const Texts values = {L"Panorama", L"Weak", L"Not used"};
    EXPECT_EQ(early.makerNames, names);
    EXPECT_EQ(early.makerValues, values);
}

TEST(Module, CanUnloadOnlyWithoutObjectsAndLocks)
{
    // This handle keeps the DLL mapped for the whole test, whatever COM unloads, so the function
    // pointers below stay valid.
    HMODULE dll = LoadLibraryW(kDll.c_str());
    ASSERT_NE(dll, nullptr);
    auto canUnload = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
        reinterpret_cast<void*>(GetProcAddress(dll, "DllCanUnloadNow")));
    auto getClass = reinterpret_cast<HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**)>(
        reinterpret_cast<void*>(GetProcAddress(dll, "DllGetClassObject")));
    ASSERT_NE(canUnload, nullptr);
    ASSERT_NE(getClass, nullptr);
    CoFreeUnusedLibraries();
    // Holds only if the tests that ran before released all their objects.
    EXPECT_EQ(canUnload(), S_OK);

    void* out = reinterpret_cast<void*>(0x1234);
    // An interface id is passed as the class id, a value the DLL serves no class for.
    EXPECT_EQ(getClass(IID_IExif, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(out, nullptr);
    IClassFactory* factory = nullptr;
    ASSERT_EQ(getClass(CLSID_Exif, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    EXPECT_EQ(canUnload(), S_FALSE);
    // Any non-null outer must be refused, and the factory is at hand as a valid IUnknown.
    IUnknown* outer = reinterpret_cast<IUnknown*>(factory);
    out = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(factory->CreateInstance(outer, IID_IUnknown, &out), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(out, nullptr);
    IExif* object = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IExif, reinterpret_cast<void**>(&object)), S_OK);
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    // From here the object and the lock keep the module in use. Releasing one must not be enough,
    // so canUnload turns to S_OK only after the object is gone and the lock is undone.
    factory->Release();
    EXPECT_EQ(canUnload(), S_FALSE); // the object and the lock
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_EQ(canUnload(), S_FALSE); // the lock
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(canUnload(), S_OK);
    FreeLibrary(dll);
}

// A server registered from a folder named outside the system's code page
// names itself by that path; the build's own is registered again after.
TEST(Registration, AServerInAFolderNamedOutsideTheCodePage)
{
    wchar_t temp[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    const std::wstring folder = std::wstring(temp) + L"\u56FE\u7247 Tagloom";
    const std::wstring copy = folder + L"\\Tagloom.dll";
    // The folder may remain from an earlier run, so the result is not tested; the copy that
    // follows fails if there is no folder.
    CreateDirectoryW(folder.c_str(), nullptr);
    ASSERT_TRUE(CopyFileW(kDll.c_str(), copy.c_str(), FALSE));
    HMODULE dll = LoadLibraryW(copy.c_str());
    ASSERT_TRUE(dll);
    // The entry point is called directly because RunRegsvr32 works on kDll alone.
    const auto registerServer = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
        reinterpret_cast<void*>(GetProcAddress(dll, "DllRegisterServer")));
    ASSERT_TRUE(registerServer);
    EXPECT_EQ(registerServer(), S_OK);
    // Windows doesn't delete the file of a loaded DLL, so it is unloaded before the cleanup below.
    FreeLibrary(dll);
    const std::wstring server = ClassesValue(L"CLSID\\" + GuidText(CLSID_Exif) + L"\\InprocServer32").value_or(L"");
    EXPECT_EQ(CompareStringOrdinal(server.c_str(), -1, copy.c_str(), -1, TRUE), CSTR_EQUAL);
    // GoogleTest runs the tests of a suite together, so the ExifObject tests come after this one.
    // Without this step they would look for the server in the folder deleted next.
    ASSERT_EQ(RunRegsvr32(L""), 0u);
    DeleteFileW(copy.c_str());
    RemoveDirectoryW(folder.c_str());
}

// Last: unregistering removes what registration wrote, but not HKCR\CLSID.
TEST(Unregistration, RemovesTheKeys)
{
    ASSERT_EQ(RunRegsvr32(L"/u"), 0u);
    const std::wstring clsid = GuidText(CLSID_Exif);
    for (const std::wstring& key : {std::wstring(L"Tagloom.Exif.1"), std::wstring(L"Tagloom.Exif"), L"CLSID\\" + clsid,
                                    L"TypeLib\\" + GuidText(LIBID_TAGLOOMLib) + L"\\1.0"}) {
        SCOPED_TRACE(std::string(key.begin(), key.end()));
        EXPECT_FALSE(ClassesKeyExists(key));
    }
    // HKCR\CLSID is shared by every COM class on the system, so unregistering may remove only the
    // class's own key under it.
    EXPECT_TRUE(ClassesKeyExists(L"CLSID"));
    CLSID found;
    EXPECT_NE(CLSIDFromProgID(L"Tagloom.Exif", &found), S_OK);
    // And it registers again.
    ASSERT_EQ(RunRegsvr32(L""), 0u);
    // Leaves the server registered and shows that unregistering left nothing behind that blocks a
    // new registration.
    EXPECT_EQ(CLSIDFromProgID(L"Tagloom.Exif", &found), S_OK);
}

} // namespace
