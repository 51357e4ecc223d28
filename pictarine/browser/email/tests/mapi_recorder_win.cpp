// A stand-in for the Simple MAPI library that tests put beside a program as
// mapi32.dll: MAPISendMail writes each message it is handed to
// "mapi_messages.txt" beside the library, then reports success.
//
//     message flags=11 window=1
//     recipient class=1 name=me@example.com address=SMTP:me@example.com
//     attachment position=-1 path=C:\pics\a.jpg file=a.jpg
//     subject=...
//     note=...
//     end
//
// Texts are written as the caller spelt them, in its code page; a missing
// text is written as "(null)".
#include <windows.h>

#include <mapi.h>

#include <cstdio>
#include <string>

namespace {

HMODULE ThisLibrary()
{
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ThisLibrary), &self);
    return self;
}

std::wstring RecordPath()
{
    wchar_t path[MAX_PATH * 4] = {};
    const DWORD n = GetModuleFileNameW(ThisLibrary(), path, static_cast<DWORD>(sizeof path / sizeof path[0]));
    std::wstring p(path, n);
    return p.substr(0, p.find_last_of(L"\\/") + 1) + L"mapi_messages.txt";
}

std::string Text(const char* S)
{
    return S ? S : "(null)";
}

} // namespace

extern "C" ULONG WINAPI MAPISendMail(LHANDLE, ULONG_PTR UIParam, lpMapiMessage Message, FLAGS Flags, ULONG)
{
    if (!Message)
        return MAPI_E_FAILURE;
    std::string r = "message flags=" + std::to_string(Flags) + " window=" + (UIParam ? "1" : "0") + "\n";
    for (ULONG i = 0; i < Message->nRecipCount; ++i) {
        const MapiRecipDesc& d = Message->lpRecips[i];
        r += "recipient class=" + std::to_string(d.ulRecipClass) + " name=" + Text(d.lpszName) +
            " address=" + Text(d.lpszAddress) + "\n";
    }
    for (ULONG i = 0; i < Message->nFileCount; ++i) {
        const MapiFileDesc& f = Message->lpFiles[i];
        r += "attachment position=" + std::to_string(static_cast<LONG>(f.nPosition)) + " path=" +
            Text(f.lpszPathName) + " file=" + Text(f.lpszFileName) + "\n";
    }
    r += "subject=" + Text(Message->lpszSubject) + "\nnote=" + Text(Message->lpszNoteText) + "\nend\n";
    FILE* file = _wfopen(RecordPath().c_str(), L"ab");
    if (!file)
        return MAPI_E_FAILURE;
    fwrite(r.data(), 1, r.size(), file);
    fclose(file);
    return SUCCESS_SUCCESS;
}
