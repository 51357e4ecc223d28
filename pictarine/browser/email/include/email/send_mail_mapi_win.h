// Sending a mail request (mail_request.h) through Simple MAPI: the mail
// client composes the message with the request's recipient, subject, text and
// attachments and shows it to the user.
#pragma once

#include "forms/string_list.h"

#include <windows.h>

#include <mapi.h>

// Sends Request through MAPISendMail of MAPI32.DLL, loaded on first use and
// kept; the call's result, MAPI_E_FAILURE when the library or its function
// is missing.
ULONG SendMailMapi(HWND WindowHandle, const TStringList& Request);

// The same through Send, with the structures built as for the library.
// Paths and names go out in the system's code page; a path that code page
// cannot spell goes by its short form when the file system has one, and a
// file name it cannot spell as the file part of that short form.
ULONG SendMailMapiThrough(LPMAPISENDMAIL Send, HWND WindowHandle, const TStringList& Request);
