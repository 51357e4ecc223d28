// The mail request that the e-mail dialog hands to the mail client: lines
// "name=value" with the names "to", "subject", "body" and "attachment0",
// "attachment1", ... (full paths, numbered without gaps). An empty value
// removes its line, so an unset name is absent.
//
// What a request asks of the mail client is read from it here, apart from
// the call that sends it, so that it can be checked without a mail client.
#pragma once

#include "forms/string_list.h"

#include <cstdint>
#include <string>
#include <vector>

// The Simple MAPI values the message takes.
constexpr uint32_t kMailRecipientTo = 1;     // the recipient's class "to"
constexpr uint32_t kMailLogonUI = 0x1;       // the client may ask the user to log on
constexpr uint32_t kMailNewSession = 0x2;    // in a session of its own
constexpr uint32_t kMailDialog = 0x8;        // the client shows its compose window
constexpr uint32_t kMailNotPlaced = 0xFFFFFFFF; // an attachment's place in the text: none

// Clears Request and fills it to send Files as attachments, with no
// recipient, subject or text.
void MakeMailRequest(const std::vector<std::string>& Files, TStringList& Request);

struct TMailRecipient {
    uint32_t RecipClass = kMailRecipientTo;
    std::string Name;
    std::string Address; // "SMTP:" and the address
};

struct TMailAttachment {
    std::string PathName; // the file to attach
    std::string FileName; // the name the client shows: the path's file part
};

// The message a request asks for.
struct TMailMessage {
    std::vector<TMailRecipient> Recipients;
    std::vector<TMailAttachment> Attachments;
    std::string Subject;
    std::string NoteText;
    uint32_t Flags = 0;
};

// The message of Request: one recipient when "to" is set, the attachments
// numbered from 0 up to the first missing number, the subject and text;
// the compose window is asked for only when there is a window to own it.
TMailMessage MailMessageOf(const TStringList& Request, bool HasWindow);

// The file part of a path, after its last backslash or slash.
std::string MailFilePart(const std::string& Path);
