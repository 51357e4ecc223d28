// The mail request's lines and the message they ask for: recipient,
// attachments numbered up to the first gap, flags by the owner window; the
// pictures that go out as JPEG copies, and the copies' names.
#include "email/mail_conversion.h"
#include "email/mail_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps the lines in the order given, so that a case can put attachment1 before attachment0.
TStringList Lines(const std::vector<std::string>& Lines)
{
    TStringList list;
    for (const std::string& l : Lines)
        list.Add(l);
    return list;
}

std::vector<std::string> Strings(const TStringList& List)
{
    std::vector<std::string> out;
    for (int32_t i = 0; i < List.Count(); ++i)
        out.push_back(List[i]);
    return out;
}

TEST(MailRequest, HoldsTheFilesNumberedFromZeroAndNothingElse)
{
    // The request starts with lines of an earlier use. Both must be gone afterwards, so
    // MakeMailRequest has to empty the list and not just add to it or replace lines of the same
    // name.
    TStringList request = Lines({"attachment5=C:\\old.jpg", "to=someone@example.com"});
    MakeMailRequest({"C:\\pics\\a.jpg", "D:\\\xE5\x9B\xBE\xE7\x89\x87\\b c.png"}, request);
    EXPECT_EQ(Strings(request),
              (std::vector<std::string>{"attachment0=C:\\pics\\a.jpg", "attachment1=D:\\\xE5\x9B\xBE\xE7\x89\x87\\b c.png"}));
    // No files leave no lines at all, not even those of the call before.
    MakeMailRequest({}, request);
    EXPECT_EQ(request.Count(), 0);
}

// Each case turns request lines into a message. Attachments are looked up by number from 0 and end
// at the first number that is missing or empty, so attachment0 and attachment2 give one file, and
// attachment1 alone gives none. The order of the lines does not matter.
TEST(MailRequest, AsAMessage)
{
    const struct {
        const char* label;
        std::vector<std::string> lines;
        bool window;
        // Flat pairs: one recipient takes two entries. The name is the bare address, and the
        // address has "SMTP:" before it.
        std::vector<std::string> recipients; // name, address, each
        // The file name is what follows the last separator, a slash as well as a backslash:
        // "/tmp/c d.jpg" gives "c d.jpg". A path without a folder is its own file name.
        std::vector<std::string> attachments; // path, file name, each
        std::string subject, note;
        // 11 with an owner window and 3 without: the window adds 8, and nothing else in the
        // request changes the flags.
        uint32_t flags;
    } cases[] = {
        {"nothing, with a window", {}, true, {}, {}, "", "", 11},
        {"nothing, without a window", {}, false, {}, {}, "", "", 3},
        {"a recipient", {"to=me@example.com"}, true, {"me@example.com", "SMTP:me@example.com"}, {}, "", "", 11},
        {"an empty recipient", {"to="}, false, {}, {}, "", "", 3},
        {"three attachments",
         {"attachment0=C:\\a.jpg", "attachment1=C:\\pics\\b.jpg", "attachment2=/tmp/c d.jpg"},
         true,
         {},
         {"C:\\a.jpg", "a.jpg", "C:\\pics\\b.jpg", "b.jpg", "/tmp/c d.jpg", "c d.jpg"},
         "",
         "",
         11},
        {"attachments 0 and 2 without 1", {"attachment0=C:\\a.jpg", "attachment2=C:\\c.jpg"}, true, {},
         {"C:\\a.jpg", "a.jpg"}, "", "", 11},
        {"no attachment 0", {"attachment1=C:\\b.jpg"}, true, {}, {}, "", "", 11},
        {"an empty attachment 0 ends them", {"attachment0=", "attachment1=C:\\b.jpg"}, true, {}, {}, "", "", 11},
        {"in any order, a name without its folder",
         {"attachment1=b.jpg", "subject=Photos", "attachment0=C:\\\xC3\xA9t\xC3\xA9\\\xE5\x9B\xBE.jpg",
          "body=See them", "to=x@y.org"},
         false,
         {"x@y.org", "SMTP:x@y.org"},
         {"C:\\\xC3\xA9t\xC3\xA9\\\xE5\x9B\xBE.jpg", "\xE5\x9B\xBE.jpg", "b.jpg", "b.jpg"},
         "Photos",
         "See them",
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const TMailMessage m = MailMessageOf(Lines(c.lines), c.window);
        // Flattened into the form of the table, so that one comparison also catches an entry too
        // many, too few or out of order.
        std::vector<std::string> recipients, attachments;
        for (const TMailRecipient& r : m.Recipients) {
            EXPECT_EQ(r.RecipClass, 1u);
            recipients.push_back(r.Name);
            recipients.push_back(r.Address);
        }
        for (const TMailAttachment& a : m.Attachments) {
            attachments.push_back(a.PathName);
            attachments.push_back(a.FileName);
        }
        EXPECT_EQ(recipients, c.recipients);
        EXPECT_EQ(attachments, c.attachments);
        EXPECT_EQ(m.Subject, c.subject);
        EXPECT_EQ(m.NoteText, c.note);
        EXPECT_EQ(m.Flags, c.flags);
    }
}

// None of these files is created, so the name alone decides. Only the last extension counts, in
// either case of letters: "a.jpg.bmp" is copied, and so is a picture in a folder named "x.jpg".
// The spellings .jpeg and .jpe are copied too, although they usually name JPEG files.
TEST(MailConversion, EveryPictureButAJpgFileGoesAsACopy)
{
    const struct {
        const char* name;
        bool copied;
    } cases[] = {
        {"a.jpg", false},          {"C:\\pics\\A.JPG", false}, {"b.Jpg", false},   {"a.jpeg", true},
        {"a.jpe", true},           {"a.bmp", true},            {"a.gif", true},    {"a.png", true},
        {"noextension", true},     {"a.jpg.bmp", true},        {"C:\\x.jpg\\y.png", true},
        {"\xE5\x9B\xBE\xE7\x89\x87.jpg", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NeedsMailConversion(c.name), c.copied);
    }
}

// The copy takes the picture's name with its last extension replaced by .jpg, so "a.b.c.png"
// becomes "a.b.c.jpg". If that is taken, the lowest free number from 2 upwards is added: with
// "a.jpg" and "a (3).jpg" taken, the name is "a (2).jpg".
TEST(MailConversion, ACopysNameIsApartFromTheOthers)
{
    // The backslash at the end is part of the folder, as the name is appended directly.
    const std::string temp = "C:\\Temp\\";
    const struct {
        const char* label;
        std::string file;
        // Full paths, compared without regard to case: "c:\TEMP\A.JPG" takes the name
        // "C:\Temp\a.jpg". The same file name in another folder takes nothing.
        std::vector<std::string> taken;
        std::string name;
    } cases[] = {
        {"free", "D:\\pics\\a.bmp", {}, temp + "a.jpg"},
        {"a picture's own name", "D:\\pics\\a.b.c.png", {"D:\\pics\\a.b.c.png"}, temp + "a.b.c.jpg"},
        {"taken by a copy", "D:\\pics\\a.png", {temp + "a.jpg"}, temp + "a (2).jpg"},
        {"taken without case", "D:\\pics\\a.png", {"c:\\TEMP\\A.JPG"}, "C:\\Temp\\a (2).jpg"},
        {"taken twice", "E:\\other\\a.gif", {temp + "a.jpg", temp + "a (2).jpg"}, temp + "a (3).jpg"},
        {"a gap", "E:\\other\\a.gif", {temp + "a.jpg", temp + "a (3).jpg"}, temp + "a (2).jpg"},
        {"Latin-1 and Chinese", "D:\\\xC3\xA9t\xC3\xA9\\caf\xC3\xA9 \xE5\x9B\xBE.bmp",
         {temp + "caf\xC3\xA9 \xE5\x9B\xBE.jpg"}, temp + "caf\xC3\xA9 \xE5\x9B\xBE (2).jpg"},
        {"no extension", "D:\\pics\\scan", {}, temp + "scan.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(MailTempName(temp, c.file, c.taken), c.name);
    }
}

} // namespace
