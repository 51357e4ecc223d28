// The mail request as Simple MAPI's structures, seen by a send function the
// test puts in the library's place; paths named in Latin-1 and Chinese as
// the client's code page spells them; and a message sent through the
// library, the recorder beside this program (mapi32.dll).
#include "email/mail_request.h"
#include "email/send_mail_mapi_win.h"

#include "testsupport/file_identity_win.h"
#include "testsupport/scratch.h"
#include "utf8names/utf8_names.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What the send function saw, copied while the call lasted.
struct Seen {
    int calls = 0;
    // Session and reserved start at 1 because the test expects 0 for both: a value that was never
    // stored would show.
    LHANDLE session = 1;
    ULONG_PTR window = 0;
    FLAGS flags = 0;
    ULONG reserved = 1;
    std::string subject, note;
    bool subjectNull = false, noteNull = false;
    std::vector<std::string> recipients; // "class|name|address"
    std::vector<std::string> files;      // "reserved|flags|position|path|name|type"
} seen;

// Keeps a null pointer apart from an empty text, and avoids building a std::string from null,
// which is undefined.
std::string Field(const char* S)
{
    return S ? S : "(null)";
}

// Has the signature of MAPISendMail, so it can be handed to SendMailMapiThrough in its place.
// Recipients and files are appended to what seen already holds, so a test must reset seen before
// each call.
ULONG WINAPI RecordingSend(LHANDLE Session, ULONG_PTR Window, lpMapiMessage M, FLAGS Flags, ULONG Reserved)
{
    ++seen.calls;
    seen.session = Session;
    seen.window = Window;
    seen.flags = Flags;
    seen.reserved = Reserved;
    seen.subject = Field(M->lpszSubject);
    seen.note = Field(M->lpszNoteText);
    for (ULONG i = 0; i < M->nRecipCount; ++i) {
        const MapiRecipDesc& r = M->lpRecips[i];
        seen.recipients.push_back(std::to_string(r.ulRecipClass) + "|" + Field(r.lpszName) + "|" +
                                  Field(r.lpszAddress));
    }
    // No case expects this entry, so an array pointer passed along with a count of 0 makes the
    // comparison of recipients fail.
    if (M->nRecipCount == 0 && M->lpRecips)
        seen.recipients.push_back("a recipient array with no count");
    for (ULONG i = 0; i < M->nFileCount; ++i) {
        const MapiFileDesc& f = M->lpFiles[i];
        seen.files.push_back(std::to_string(f.ulReserved) + "|" + std::to_string(f.flFlags) + "|" +
                             std::to_string(static_cast<LONG>(f.nPosition)) + "|" + Field(f.lpszPathName) + "|" +
                             Field(f.lpszFileName) + "|" + (f.lpFileType ? "type" : "no type"));
    }
    // Not 0, the success code, so the test can tell that the result is handed back as it is and
    // not replaced.
    return 42;
}

TStringList Lines(const std::vector<std::string>& Lines)
{
    TStringList list;
    for (const std::string& l : Lines)
        list.Add(l);
    return list;
}

TEST(SendMailMapi, TheRequestAsTheLibrarysStructures)
{
    // A valid window handle that the test need neither create nor destroy.
    const HWND window = GetDesktopWindow();
    const struct {
        const char* label;
        std::vector<std::string> lines;
        HWND window;
        // In the form RecordingSend writes. "0|0|-1|C:\b c.jpg|b c.jpg|no type" is a file with
        // reserved and flags 0, position -1, its path, the name shown and a null type pointer.
        std::vector<std::string> recipients, files;
        // "(null)" where the request has no such line: a text not asked for goes as a null
        // pointer, not as an empty string.
        std::string subject, note;
        FLAGS flags;
    } cases[] = {
        {"two files, with a window",
         {"attachment0=C:\\pics\\a.jpg", "attachment1=C:\\b c.jpg"},
         window,
         {},
         {"0|0|-1|C:\\pics\\a.jpg|a.jpg|no type", "0|0|-1|C:\\b c.jpg|b c.jpg|no type"},
         "(null)",
         "(null)",
         11},
        {"attachments 0 and 2 without 1, no window",
         {"attachment0=C:\\a.jpg", "attachment2=C:\\c.jpg"},
         nullptr,
         {},
         {"0|0|-1|C:\\a.jpg|a.jpg|no type"},
         "(null)",
         "(null)",
         3},
        {"a recipient, a subject and a text",
         {"to=me@example.com", "subject=Photos", "body=Here they are"},
         window,
         {"1|me@example.com|SMTP:me@example.com"},
         {},
         "Photos",
         "Here they are",
         11},
        {"an empty recipient", {"to=", "attachment0=a.jpg"}, nullptr, {}, {"0|0|-1|a.jpg|a.jpg|no type"}, "(null)",
         "(null)", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Clears the count and the lists of the case before, which would otherwise add up.
        seen = Seen{};
        EXPECT_EQ(SendMailMapiThrough(RecordingSend, c.window, Lines(c.lines)), 42u) << "the call's own result";
        EXPECT_EQ(seen.calls, 1);
        EXPECT_EQ(seen.session, 0u);
        EXPECT_EQ(seen.window, reinterpret_cast<ULONG_PTR>(c.window));
        EXPECT_EQ(seen.reserved, 0u);
        EXPECT_EQ(seen.flags, c.flags);
        EXPECT_EQ(seen.recipients, c.recipients);
        EXPECT_EQ(seen.files, c.files);
        EXPECT_EQ(seen.subject, c.subject);
        EXPECT_EQ(seen.note, c.note);
    }
}

TEST(SendMailMapi, PathsOutsideTheCodePageStillLeadTheClientToTheirFiles)
{
    // In a folder whose Chinese name the code page cannot spell, so that
    // every path goes by its short form.
    testsupport::TempFolder folder(".hidden mail \xC3\xA9t\xC3\xA9 \xE5\x9B\xBE\xE7\x89\x87");
    // One name in Latin-1, one in Chinese and one in plain ASCII, so that the name shown is tested
    // both where the code page can spell it and where it cannot.
    const std::string names[] = {"caf\xC3\xA9 photo.jpg", "\xE5\x9B\xBE\xE7\x89\x87 \xE7\xBB\xBF.jpg", "plain name.jpg"};
    std::vector<std::string> lines, paths;
    for (const std::string& n : names) {
        // u8path reads the bytes as UTF-8. A path built directly from the string would take them
        // in the system's code page and name another file.
        const std::string path = (folder.Path() / std::filesystem::u8path(n)).u8string();
        // The files have to exist, since a short form and a file identity can be asked only of a
        // file on disk.
        std::ofstream(std::filesystem::u8path(path), std::ios::binary) << n;
        paths.push_back(path);
        // The size is read before the line is added, so the numbers run 0, 1, 2 without a gap; a
        // gap would end the attachments early.
        lines.push_back("attachment" + std::to_string(lines.size()) + "=" + path);
    }
    seen = Seen{};
    SendMailMapiThrough(RecordingSend, nullptr, Lines(lines));
    // Fatal, because the loop below indexes three entries.
    ASSERT_EQ(seen.files.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        std::vector<std::string> parts;
        std::stringstream fields(seen.files[i]);
        // A Windows file name cannot hold '|', so splitting there always gives back the six
        // fields.
        for (std::string p; std::getline(fields, p, '|');)
            parts.push_back(p);
        ASSERT_EQ(parts.size(), 6u);
        const std::string& path = parts[3];
        // Without this, two empty identities would compare equal and a path leading nowhere could
        // pass.
        ASSERT_NE(testsupport::FileIdentity(paths[i]), "");
        EXPECT_EQ(testsupport::CodePageFileIdentity(path), testsupport::FileIdentity(paths[i])) << path;
        // The name the client shows: the file's own where the code page
        // spells it, else the file part of the path sent.
        const std::string own = testsupport::ExactlyInCodePage(names[i]);
        // The short path differs from the path asked for as text, so the path is judged by the
        // file it opens and only the name by its spelling.
        EXPECT_EQ(parts[4], own.empty() ? path.substr(path.find_last_of('\\') + 1) : own);
    }
    EXPECT_EQ(testsupport::ExactlyInCodePage(names[1]), "")
        << "the code page spells Chinese: nothing goes by its short form";
}

// The records the recorder beside this program wrote, and the file it
// writes them to.
std::string RecordFile()
{
    wchar_t exe[MAX_PATH * 4] = {};
    // A null module means the running program, whose folder also holds the recorder's mapi32.dll
    // and thus its text file.
    GetModuleFileNameW(nullptr, exe, MAX_PATH * 4);
    const std::string path = WideToUtf8(exe);
    return path.substr(0, path.find_last_of('\\') + 1) + "mapi_messages.txt";
}

// Gives an empty text when there is no file, so a recorder that was never called shows as a failed
// comparison. Binary, as the recorder writes it, so that line ends stay as they are.
std::string Records()
{
    std::ifstream in(std::filesystem::u8path(RecordFile()), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SendMailMapi, GoesThroughTheLibraryBesideTheProgram)
{
    // The recorder appends to its file, so records left by an earlier run would come before those
    // expected here.
    DeleteFileW(Utf8ToWide(RecordFile()).c_str());
    const TStringList request =
        Lines({"to=me@example.com", "attachment0=C:\\pics\\a.jpg", "attachment1=C:\\pics\\b.jpg", "subject=Hi"});
    // 0 is the recorder's SUCCESS_SUCCESS. The same request goes twice, so the two records may
    // differ only in their first line, which shows the window and the flags. The attachments need
    // not exist, as the recorder only writes down their paths.
    EXPECT_EQ(SendMailMapi(GetDesktopWindow(), request), 0u);
    EXPECT_EQ(SendMailMapi(nullptr, request), 0u);
    const std::string one = "recipient class=1 name=me@example.com address=SMTP:me@example.com\n"
                            "attachment position=-1 path=C:\\pics\\a.jpg file=a.jpg\n"
                            "attachment position=-1 path=C:\\pics\\b.jpg file=b.jpg\n"
                            "subject=Hi\nnote=(null)\nend\n";
    EXPECT_EQ(Records(), "message flags=11 window=1\n" + one + "message flags=3 window=0\n" + one)
        << "Wine's own MAPI32 was loaded unless the prefix's DllOverrides for this program name mapi32 "
           "native first";
    DeleteFileW(Utf8ToWide(RecordFile()).c_str());
}

} // namespace
