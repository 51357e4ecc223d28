// The mail request's lines and the message they ask for.
#include "email/mail_request.h"

void MakeMailRequest(const std::vector<std::string>& Files, TStringList& Request)
{
    Request.Clear();
    Request.SetValue("to", "");
    Request.SetValue("subject", "");
    Request.SetValue("body", "");
    // Files should hold no empty path: it would leave a gap in the numbers, and MailMessageOf
    // stops at the first gap.
    for (size_t i = 0; i < Files.size(); ++i)
        Request.SetValue("attachment" + std::to_string(i), Files[i]);
}

std::string MailFilePart(const std::string& Path)
{
    // Without a separator the whole path is the name; after a trailing one the name is empty.
    const size_t slash = Path.find_last_of("\\/");
    return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

TMailMessage MailMessageOf(const TStringList& Request, bool HasWindow)
{
    TMailMessage m;
    const std::string to = Request.Values("to");
    if (!to.empty())
        m.Recipients.push_back(TMailRecipient{kMailRecipientTo, to, "SMTP:" + to});
    // An absent name reads as empty, which ends the loop.
    for (int i = 0;; ++i) {
        const std::string path = Request.Values("attachment" + std::to_string(i));
        if (path.empty())
            break;
        m.Attachments.push_back(TMailAttachment{path, MailFilePart(path)});
    }
    m.Subject = Request.Values("subject");
    m.NoteText = Request.Values("body");
    // With a window the flags are 0x1 + 0x2 + 0x8 = 0xB, without one 0x3.
    m.Flags = kMailLogonUI | kMailNewSession | (HasWindow ? kMailDialog : 0);
    return m;
}
