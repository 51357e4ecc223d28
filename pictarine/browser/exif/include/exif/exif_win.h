// TExif: the browser's client of Tagloom's Exif class. It connects on first
// use (to a running object, else to a new in-process one), calls ReadImage
// and the two bounds through the interface table and reads the four text
// arrays late-bound by name. Every failure (no server registered, a failed
// call, a property without an array) means no information: the call answers
// false and nothing is raised; the next call tries to connect again.
//
//     TExif exif;                // on a thread that entered COM
//     int16_t status = 0;
//     if (exif.ReadImage("C:\\photos\\a.jpg", status) && status > 0) ...
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct IExif;

// Connects to the server: an owned reference in Exif, or a failure.
using TExifConnector = std::function<HRESULT(IExif** Exif)>;

// The texts of one array property: element i (from the array's lower bound)
// at [i - lower bound]; an empty element gives "".
using TExifTexts = std::vector<std::string>;

class TExif {
public:
    // The real server through COM; a test may hand its own connector.
    TExif();
    explicit TExif(TExifConnector Connector);
    ~TExif();
    TExif(const TExif&) = delete;
    TExif& operator=(const TExif&) = delete;

    // Path in the system's ANSI code page, handed over as a wide string.
    bool ReadImage(const std::string& Path, int16_t& Status);
    bool MainUbound(int16_t& Bound);
    bool MakerUbound(int16_t& Bound);
    // The arrays, copied into the caller's texts; the server's VARIANT is
    // freed here.
    bool MainExifName(TExifTexts& Texts) { return ReadTexts(L"MainExifName", Texts); }
    bool MainExifInfo(TExifTexts& Texts) { return ReadTexts(L"MainExifInfo", Texts); }
    bool MakerExifName(TExifTexts& Texts) { return ReadTexts(L"MakerExifName", Texts); }
    bool MakerExifInfo(TExifTexts& Texts) { return ReadTexts(L"MakerExifInfo", Texts); }

    // The file carries EXIF data: ReadImage answered a status above 0.
    bool HasExif(const std::string& Path);

    bool Connected() const { return FExif != nullptr; }

private:
    bool Connect();
    // A failed call drops the connection, so that the next one starts afresh.
    void Drop();
    bool ReadTexts(const wchar_t* Name, TExifTexts& Texts);

    TExifConnector FConnector;
    IExif* FExif = nullptr; // owned reference
};

// The connector of TExif(): GetActiveObject when a helper thread has just
// found a running object, else CoCreateInstance.
HRESULT ConnectTagloom(IExif** Exif);
