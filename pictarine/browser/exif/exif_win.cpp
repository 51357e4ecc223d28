// TExif over Tagloom's IExif: early-bound calls and late-bound arrays.
#include "exif/exif_win.h"

#include "tagloom/tagloom_exif.h"
#include "utf8names/utf8_names.h"

#include <oleauto.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Frees the VARIANT on every path.
struct TScopedVariant {
    VARIANT V;
    TScopedVariant() { VariantInit(&V); }
    ~TScopedVariant() { VariantClear(&V); }
};

struct TScopedBstr {
    BSTR S;
    explicit TScopedBstr(const std::wstring& Text) : S(SysAllocStringLen(Text.data(), static_cast<UINT>(Text.size()))) {}
    ~TScopedBstr() { SysFreeString(S); }
};

// Whether a running server object is registered, as a helper thread last
// found out. The running object table is kept by the RpcSs service: asking
// it may start that service and wait for it, for seconds on end in a new
// Wine prefix, and the reader is used on the user-interface thread for every
// file the browser probes. So the table is asked on a thread of its own, and
// the caller waits for the answer a short while only: without one it goes on
// as when no object runs.
enum class TRunning { Asking, None, Found };

struct TRunningQuestion {
    std::mutex Lock;
    std::condition_variable Answered;
    TRunning State = TRunning::None;
};

constexpr auto kRunningAnswerWait = std::chrono::milliseconds(100);

TRunning AskForRunningObject()
{
    // Never freed: a helper still asking when the program ends may touch it.
    static auto* question = new TRunningQuestion;
    std::unique_lock<std::mutex> lock(question->Lock);
    // An earlier question still unanswered: the table is slow to answer.
    if (question->State == TRunning::Asking)
        return TRunning::Asking;
    question->State = TRunning::Asking;
    std::thread([] {
        const HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        IUnknown* running = nullptr;
        const bool found = SUCCEEDED(GetActiveObject(CLSID_Exif, nullptr, &running)) && running;
        if (running)
            running->Release();
        if (SUCCEEDED(init))
            CoUninitialize();
        std::lock_guard<std::mutex> answer(question->Lock);
        question->State = found ? TRunning::Found : TRunning::None;
        question->Answered.notify_all();
    }).detach();
    question->Answered.wait_for(lock, kRunningAnswerWait, [] { return question->State != TRunning::Asking; });
    return question->State;
}

} // namespace

HRESULT ConnectTagloom(IExif** Exif)
{
    *Exif = nullptr;
    IUnknown* running = nullptr;
    if (AskForRunningObject() == TRunning::Found && SUCCEEDED(GetActiveObject(CLSID_Exif, nullptr, &running)) &&
        running) {
        const HRESULT hr = running->QueryInterface(IID_IExif, reinterpret_cast<void**>(Exif));
        running->Release();
        if (SUCCEEDED(hr) && *Exif)
            return hr;
        *Exif = nullptr;
    }
    return CoCreateInstance(CLSID_Exif, nullptr, CLSCTX_INPROC_SERVER, IID_IExif, reinterpret_cast<void**>(Exif));
}

TExif::TExif() : FConnector(ConnectTagloom) {}

TExif::TExif(TExifConnector Connector) : FConnector(std::move(Connector)) {}

TExif::~TExif()
{
    Drop();
}

bool TExif::Connect()
{
    if (FExif)
        return true;
    IExif* exif = nullptr;
    try {
        if (FConnector && SUCCEEDED(FConnector(&exif)) && exif) {
            FExif = exif;
            return true;
        }
    } catch (...) {
    }
    if (exif)
        exif->Release();
    return false;
}

void TExif::Drop()
{
    if (FExif)
        FExif->Release();
    FExif = nullptr;
}

bool TExif::ReadImage(const std::string& Path, int16_t& Status)
{
    Status = 0;
    if (!Connect())
        return false;
    TScopedBstr path(Utf8ToWide(Path));
    if (!path.S && !Path.empty())
        return false;
    short status = 0;
    if (FAILED(FExif->ReadImage(path.S, &status))) {
        Drop();
        return false;
    }
    Status = status;
    return true;
}

bool TExif::MainUbound(int16_t& Bound)
{
    Bound = 0;
    short bound = 0;
    if (!Connect())
        return false;
    if (FAILED(FExif->get_MainUbound(&bound))) {
        Drop();
        return false;
    }
    Bound = bound;
    return true;
}

bool TExif::MakerUbound(int16_t& Bound)
{
    Bound = 0;
    short bound = 0;
    if (!Connect())
        return false;
    if (FAILED(FExif->get_MakerUbound(&bound))) {
        Drop();
        return false;
    }
    Bound = bound;
    return true;
}

bool TExif::HasExif(const std::string& Path)
{
    int16_t status = 0;
    return ReadImage(Path, status) && status > 0;
}

bool TExif::ReadTexts(const wchar_t* Name, TExifTexts& Texts)
{
    Texts.clear();
    if (!Connect())
        return false;
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[1] = {const_cast<LPOLESTR>(Name)};
    if (FAILED(FExif->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) {
        Drop();
        return false;
    }
    DISPPARAMS none{};
    TScopedVariant result;
    if (FAILED(FExif->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result.V, nullptr,
                             nullptr))) {
        Drop();
        return false;
    }
    // Before any read, and for maker arrays no directory filled, the
    // property carries no array: no information, not a failure of the link.
    if (result.V.vt != (VT_ARRAY | VT_VARIANT) || !result.V.parray)
        return false;
    SAFEARRAY* array = result.V.parray;
    LONG lower = 0, upper = -1;
    if (SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
        FAILED(SafeArrayGetUBound(array, 1, &upper)))
        return false;
    for (LONG i = lower; i <= upper; ++i) {
        TScopedVariant element;
        if (FAILED(SafeArrayGetElement(array, &i, &element.V))) {
            Texts.clear();
            return false;
        }
        if (element.V.vt == VT_BSTR)
            Texts.push_back(WideToUtf8(std::wstring(element.V.bstrVal, SysStringLen(element.V.bstrVal))));
        else
            Texts.emplace_back();
    }
    return true;
}
