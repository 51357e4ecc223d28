// Installing a printer through the spooler the way Wine registers its own
// queues: the generic PPD that winspool carries, the wineps driver, the
// winprint processor (wineps refuses the RAW data type) and a file port.
#include "testsupport/file_printer_win.h"

#include "utf8names/utf8_names.h"

#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <string>

namespace testsupport {

namespace {

// Reads the thread's last error, so it has to be called before any other API call can overwrite
// the code.
std::string LastError(const char* what)
{
    return std::string(what) + " failed with error " + std::to_string(GetLastError());
}

// Wine's generic PPD, resource PPDFILE #1 of winspool.drv, as a file.
std::string WriteGenericPpd(const std::wstring& path)
{
    // Mapped as data only: the resources can be read, but the module's entry point does not run.
    HMODULE ws = LoadLibraryExW(L"winspool.drv", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!ws)
        return LastError("loading winspool.drv");
    HRSRC res = FindResourceW(ws, MAKEINTRESOURCEW(1), L"PPDFILE");
    HGLOBAL data = res ? LoadResource(ws, res) : nullptr;
    const char* bytes = data ? static_cast<const char*>(LockResource(data)) : nullptr;
    // A missing resource, a failed load and a failed lock all arrive here as null, because each
    // step passes the null on.
    if (!bytes) {
        FreeLibrary(ws);
        return "winspool.drv carries no PPD";
    }
    const DWORD size = SizeofResource(ws, res);
    DWORD length = 0;
    // Stops at the first NUL, so a terminator or padding in the resource stays out of the file;
    // the size bounds the scan when there is none.
    while (length < size && bytes[length] != '\0')
        ++length;
    std::string error;
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (!f || fwrite(bytes, 1, length, f) != length)
        error = "writing the PPD failed";
    if (f)
        fclose(f);
    // The bytes lie inside the mapped module, so it may be released only after they are written.
    FreeLibrary(ws);
    return error;
}

} // namespace

// Does nothing when no printer of that name can be opened, which lets it run both before an
// installation and after a failed one.
void RemovePrinter(const std::string& Name)
{
    std::wstring name = Utf8ToWide(Name);
    // Deleting needs more than the default access, so the handle is opened with full rights.
    PRINTER_DEFAULTSW access = {nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE h = nullptr;
    if (OpenPrinterW(&name[0], &h, &access)) {
        DeletePrinter(h);
        ClosePrinter(h);
    }
}

int PrinterCount()
{
    DWORD needed = 0, count = 0;
    // The first call has no buffer and serves only to learn the byte count; the second fills a
    // buffer of that size. A count of zero bytes means there is nothing to list.
    EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &count);
    if (needed == 0)
        return 0;
    std::string buf(needed, '\0');
    EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, reinterpret_cast<BYTE*>(&buf[0]), needed,
                  &needed, &count);
    return static_cast<int>(count);
}

// Runs in a fixed order: remove a queue of the same name, write the PPD to the temp folder, add
// the driver that refers to it, add the printer that refers to the driver, make it the default.
// The first failing step leaves its message in m_error and the later ones are skipped; nothing is
// thrown for it, so the destructor still runs.
FilePrinter::FilePrinter(const std::string& Name, const std::string& PortFile) : m_name(Name)
{
    RemovePrinter(Name);
    std::wstring name = Utf8ToWide(Name), port = Utf8ToWide(PortFile);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring ppd = std::wstring(temp) + name + L".ppd";
    m_error = WriteGenericPpd(ppd);
    if (!m_error.empty())
        return;
    // Named variables rather than literals because the spooler structures take non-const pointers;
    // they must outlive the calls below.
    std::wstring environment = L"Windows x64", driverFile = L"wineps.drv", raw = L"RAW";
#ifndef _WIN64
    environment = L"Windows 4.0";
#endif
    DRIVER_INFO_3W driver = {};
    driver.cVersion = 3;
    driver.pName = &name[0];
    driver.pEnvironment = &environment[0];
    driver.pDriverPath = driver.pConfigFile = &driverFile[0];
    driver.pDataFile = &ppd[0];
    driver.pDefaultDataType = &raw[0];
    if (!AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&driver),
                             APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY)) {
        m_error = LastError("AddPrinterDriverEx");
        return;
    }
    std::wstring processor = L"winprint", empty;
    PRINTER_INFO_2W info = {};
    // Driver and queue share one name, which ties the printer to the driver just added.
    info.pPrinterName = info.pDriverName = &name[0];
    info.pPortName = &port[0];
    info.pPrintProcessor = &processor[0];
    info.pDatatype = &raw[0];
    info.pParameters = info.pShareName = info.pSepFile = &empty[0];
    HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info));
    if (!h) {
        m_error = LastError("AddPrinter");
        return;
    }
    // Closes only the handle; the queue itself stays until RemovePrinter.
    ClosePrinter(h);
    if (!SetDefaultPrinterW(name.c_str()))
        m_error = LastError("SetDefaultPrinter");
}

FilePrinter::~FilePrinter()
{
    // Also right after a failed setup: a queue that was never added is simply not found.
    RemovePrinter(m_name);
}

} // namespace testsupport
