// Opens a local file, a "file:" URL or an internet URL and runs the EXIF
// reader over it.
#pragma once

#include "tagloom/exif_reader.h"

#include <windows.h>
#include <wininet.h>

#include <string>

namespace tagloom_com {

// Returns the status code of ReadImage.
int OpenAndReadExif(const std::string& path, const tagloom::StringTable& strings, tagloom::ExifData& data);

// The WinInet calls that reading a URL makes; tests put recorders in their
// place.
struct InternetCalls {
    HINTERNET(WINAPI* open)(LPCSTR, DWORD, LPCSTR, LPCSTR, DWORD) = InternetOpenA;
    HINTERNET(WINAPI* openUrl)(HINTERNET, LPCSTR, LPCSTR, DWORD, DWORD, DWORD_PTR) = InternetOpenUrlA;
    BOOL(WINAPI* read)(HINTERNET, LPVOID, DWORD, LPDWORD) = InternetReadFile;
    BOOL(WINAPI* close)(HINTERNET) = InternetCloseHandle;
};

// Reads the EXIF of an http, https, ftp or gopher URL: from the cache first,
// else from the server. Every handle is closed, each after those made on it.
int ReadInternetExif(const std::string& url, const tagloom::StringTable& strings, tagloom::ExifData& data,
                     const InternetCalls& calls = InternetCalls());

} // namespace tagloom_com
