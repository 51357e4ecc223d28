// The mail request as Simple MAPI's structures, and the call that sends it.
#include "email/send_mail_mapi_win.h"

#include "email/mail_request.h"

#include "utf8names/utf8_names.h"

#include <string>
#include <vector>

namespace {

// Text in the system's code page; Exact tells whether every character could
// be spelt.
std::string ToCodePage(const std::string& Utf8, bool* Exact = nullptr)
{
    const std::wstring wide = Utf8ToWide(Utf8);
    BOOL lossy = FALSE;
    std::string out;
    if (!wide.empty()) {
        const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), static_cast<int>(wide.size()),
                                          nullptr, 0, nullptr, &lossy);
        out.resize(static_cast<size_t>(n));
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), static_cast<int>(wide.size()), &out[0], n,
                            nullptr, &lossy);
    }
    if (Exact)
        *Exact = !lossy;
    return out;
}

// A path the client can open through the code page's calls: as it is, or by
// its short form when the code page cannot spell it.
std::string CodePagePath(const std::string& Utf8)
{
    bool exact = true;
    std::string path = ToCodePage(Utf8, &exact);
    if (exact)
        return path;
    const std::wstring wide = Utf8ToWide(Utf8);
    const DWORD n = GetShortPathNameW(wide.c_str(), nullptr, 0);
    if (n == 0)
        return path;
    std::wstring shortPath(n, L'\0');
    shortPath.resize(GetShortPathNameW(wide.c_str(), &shortPath[0], n));
    bool shortExact = true;
    std::string spelt = ToCodePage(WideToUtf8(shortPath), &shortExact);
    return shortExact ? spelt : path;
}

char* Text(std::string& S)
{
    return S.empty() ? nullptr : &S[0];
}

} // namespace

ULONG SendMailMapiThrough(LPMAPISENDMAIL Send, HWND WindowHandle, const TStringList& Request)
{
    const TMailMessage plan = MailMessageOf(Request, WindowHandle != nullptr);
    // Every string the call sees lives here until it returns.
    struct Texts {
        std::string Name, Address;
    };
    std::vector<Texts> recipientTexts;
    for (const TMailRecipient& r : plan.Recipients)
        recipientTexts.push_back(Texts{ToCodePage(r.Name), ToCodePage(r.Address)});
    std::vector<Texts> attachmentTexts;
    for (const TMailAttachment& a : plan.Attachments) {
        std::string path = CodePagePath(a.PathName);
        // The file's own name where the code page spells it, though its
        // folder may make the path go by its short form.
        bool exact = true;
        std::string name = ToCodePage(a.FileName, &exact);
        if (!exact)
            name = MailFilePart(path);
        attachmentTexts.push_back(Texts{name, path});
    }
    std::string subject = ToCodePage(plan.Subject), note = ToCodePage(plan.NoteText);

    std::vector<MapiRecipDesc> recipients(plan.Recipients.size());
    for (size_t i = 0; i < recipients.size(); ++i) {
        recipients[i] = MapiRecipDesc{};
        recipients[i].ulRecipClass = plan.Recipients[i].RecipClass;
        recipients[i].lpszName = Text(recipientTexts[i].Name);
        recipients[i].lpszAddress = Text(recipientTexts[i].Address);
    }
    std::vector<MapiFileDesc> files(plan.Attachments.size());
    for (size_t i = 0; i < files.size(); ++i) {
        files[i] = MapiFileDesc{};
        files[i].nPosition = kMailNotPlaced;
        files[i].lpszPathName = Text(attachmentTexts[i].Address);
        files[i].lpszFileName = Text(attachmentTexts[i].Name);
    }
    MapiMessage message{};
    message.lpszSubject = Text(subject);
    message.lpszNoteText = Text(note);
    message.nRecipCount = static_cast<ULONG>(recipients.size());
    message.lpRecips = recipients.empty() ? nullptr : recipients.data();
    message.nFileCount = static_cast<ULONG>(files.size());
    message.lpFiles = files.empty() ? nullptr : files.data();
    return Send(0, reinterpret_cast<ULONG_PTR>(WindowHandle), &message, plan.Flags, 0);
}

ULONG SendMailMapi(HWND WindowHandle, const TStringList& Request)
{
    // Loaded once and kept for the program's life, as the client may keep
    // its session.
    static const LPMAPISENDMAIL send = [] {
        const HMODULE mapi = LoadLibraryA("MAPI32.DLL");
        return mapi ? reinterpret_cast<LPMAPISENDMAIL>(reinterpret_cast<void*>(GetProcAddress(mapi, "MAPISendMail")))
                    : nullptr;
    }();
    if (!send)
        return MAPI_E_FAILURE;
    return SendMailMapiThrough(send, WindowHandle, Request);
}
