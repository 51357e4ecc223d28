// Reading a URL through WinInet: which handles are opened with which flags,
// and that every handle is closed once, each after the handles made on it.
#include "tagloom/exif_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// A recorded WinInet: handles are small numbers; each open can be told to fail.
struct FakeInternet {
    bool sessionFails[2] = {false, false}; // first and second InternetOpenA
    bool urlFails[2] = {false, false};     // first and second InternetOpenUrlA
    int sessions = 0, urls = 0;
    std::vector<DWORD> sessionFlags, urlFlags;
    std::map<HINTERNET, HINTERNET> parentOf; // nullptr for a session
    std::vector<HINTERNET> live, closed;
    std::vector<std::string> faults;
    uintptr_t next = 0x100;
    size_t served = 0;

    HINTERNET make(HINTERNET parent)
    {
        const auto h = reinterpret_cast<HINTERNET>(next += 0x10);
        parentOf[h] = parent;
        live.push_back(h);
        return h;
    }
};

FakeInternet* fake = nullptr;

HINTERNET WINAPI FakeOpen(LPCSTR, DWORD, LPCSTR, LPCSTR, DWORD flags)
{
    fake->sessionFlags.push_back(flags);
    return fake->sessionFails[fake->sessions++] ? nullptr : fake->make(nullptr);
}

HINTERNET WINAPI FakeOpenUrl(HINTERNET session, LPCSTR, LPCSTR, DWORD, DWORD flags, DWORD_PTR)
{
    fake->urlFlags.push_back(flags);
    if (std::find(fake->live.begin(), fake->live.end(), session) == fake->live.end())
        fake->faults.push_back("URL opened on a closed session");
    return fake->urlFails[fake->urls++] ? nullptr : fake->make(session);
}

// The resource is a JPEG with no EXIF segment: start of image, an APP0 of
// two data bytes, start of scan.
BOOL WINAPI FakeRead(HINTERNET, LPVOID buffer, DWORD size, LPDWORD got)
{
    static const uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xDA, 0x00, 0x02};
    const size_t n = std::min<size_t>(size, sizeof kJpeg - fake->served);
    std::copy(kJpeg + fake->served, kJpeg + fake->served + n, static_cast<uint8_t*>(buffer));
    fake->served += n;
    *got = static_cast<DWORD>(n);
    return TRUE;
}

BOOL WINAPI FakeClose(HINTERNET h)
{
    const auto it = std::find(fake->live.begin(), fake->live.end(), h);
    if (it == fake->live.end()) {
        fake->faults.push_back("a handle closed twice or never opened");
        return FALSE;
    }
    // Closing a parent first would invalidate its children.
    for (HINTERNET other : fake->live)
        if (fake->parentOf[other] == h)
            fake->faults.push_back("a session closed before the URL made on it");
    fake->live.erase(it);
    fake->closed.push_back(h);
    return TRUE;
}

TEST(InternetSource, EveryHandleIsClosedOnceAndChildrenFirst)
{
    struct Case {
        const char* label;
        bool sessionFails[2];
        bool urlFails[2];
        int status;
        std::vector<DWORD> sessionFlags, urlFlags;
    };
    const Case cases[] = {
        {"from the cache", {false, false}, {false, false}, tagloom::kStatusNoExif,
         {INTERNET_FLAG_FROM_CACHE}, {0}},
        {"from the server", {false, false}, {true, false}, tagloom::kStatusNoExif,
         {INTERNET_FLAG_FROM_CACHE, 0}, {0, INTERNET_FLAG_RELOAD}},
        {"no session", {true, false}, {false, false}, tagloom::kStatusNoInternet, {INTERNET_FLAG_FROM_CACHE}, {}},
        {"no second session", {false, true}, {true, false}, tagloom::kStatusNoInternet,
         {INTERNET_FLAG_FROM_CACHE, 0}, {0}},
        {"no URL at all", {false, false}, {true, true}, tagloom::kStatusCannotOpen,
         {INTERNET_FLAG_FROM_CACHE, 0}, {0, INTERNET_FLAG_RELOAD}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FakeInternet recorder;
        std::copy(std::begin(c.sessionFails), std::end(c.sessionFails), recorder.sessionFails);
        std::copy(std::begin(c.urlFails), std::end(c.urlFails), recorder.urlFails);
        fake = &recorder;
        tagloom_com::InternetCalls calls;
        calls.open = FakeOpen;
        calls.openUrl = FakeOpenUrl;
        calls.read = FakeRead;
        calls.close = FakeClose;
        tagloom::BuiltinStrings strings;
        tagloom::ExifData data;
        EXPECT_EQ(tagloom_com::ReadInternetExif("http://127.0.0.1/a.jpg", strings, data, calls), c.status);
        fake = nullptr;
        EXPECT_EQ(recorder.sessionFlags, c.sessionFlags);
        EXPECT_EQ(recorder.urlFlags, c.urlFlags);
        EXPECT_TRUE(recorder.live.empty()) << recorder.live.size() << " handles left open";
        EXPECT_EQ(recorder.faults, std::vector<std::string>{});
    }
}

} // namespace
