// The printer object over the spooler: the chosen printer's settings
// (DEVMODE), a device context made from them on demand, and the job calls.
#include "forms/printers_win.h"
#include "utf8names/utf8_names.h"

#include <commdlg.h>
#include <winspool.h>

#include <cstddef>
#include <cstring>

namespace {

// Keeps a printer's name, its DEVMODE bytes and a device context in step. Choose settles on a
// printer, falling back to the default one; Handle then builds the context from name and settings
// when first needed. FreeDC drops it whenever the settings, the printer or the job change, and the
// next use makes another. BeginDoc, EndDoc and Abort drive FPrinting, which blocks a change of
// orientation or device during a job. GetDevice and SetDevice exchange the same state as global
// memory blocks.
const char* const kNoDefaultPrinter = "There is no default printer currently selected";

// The printer's own settings, or false when it cannot be opened.
bool ReadDevMode(const std::string& Name, std::vector<uint8_t>& Mode)
{
    HANDLE h = nullptr;
    if (!OpenPrinterA(const_cast<char*>(Name.c_str()), &h, nullptr))
        return false;
    bool ok = false;
    // A call with size 0 returns the bytes needed, which include the driver's private data after
    // the DEVMODE; hence a byte vector rather than a plain structure.
    const LONG size = DocumentPropertiesA(nullptr, h, const_cast<char*>(Name.c_str()), nullptr, nullptr, 0);
    if (size > 0) {
        std::vector<uint8_t> buf(static_cast<size_t>(size));
        ok = DocumentPropertiesA(nullptr, h, const_cast<char*>(Name.c_str()), reinterpret_cast<DEVMODEA*>(buf.data()),
                                 nullptr, DM_OUT_BUFFER) == IDOK;
        // Mode is replaced on success alone, so a failure leaves the caller's settings as they
        // were.
        if (ok)
            Mode.swap(buf);
    }
    ClosePrinter(h);
    return ok;
}

bool PrinterExists(const std::string& Name)
{
    HANDLE h = nullptr;
    if (!OpenPrinterA(const_cast<char*>(Name.c_str()), &h, nullptr))
        return false;
    ClosePrinter(h);
    return true;
}

std::string DefaultPrinterName()
{
    DWORD size = 0;
    // The first call is there to get the size, which counts the terminator; a name of 3 characters
    // gives 4, and the resize below brings it back to 3.
    GetDefaultPrinterA(nullptr, &size);
    if (size == 0)
        return "";
    std::string name(size, '\0');
    if (!GetDefaultPrinterA(&name[0], &size))
        return "";
    name.resize(std::strlen(name.c_str()));
    return name;
}

} // namespace

TPrinter::TPrinter() = default;

TPrinter::~TPrinter()
{
    // A job still open is cancelled rather than sent. Abort frees the context itself, and the
    // FreeDC that follows then finds nothing left to do.
    if (FPrinting)
        Abort();
    FreeDC();
}

std::vector<std::string> TPrinter::Printers()
{
    const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    DWORD needed = 0, count = 0;
    // Asks for the size in bytes. The strings lie in the same buffer behind the records, so the
    // names are copied out before it goes away.
    EnumPrintersA(flags, nullptr, 4, nullptr, 0, &needed, &count);
    std::vector<std::string> names;
    if (needed == 0)
        return names;
    std::vector<uint8_t> buf(needed);
    if (!EnumPrintersA(flags, nullptr, 4, buf.data(), needed, &needed, &count))
        return names;
    const auto* info = reinterpret_cast<const PRINTER_INFO_4A*>(buf.data());
    for (DWORD i = 0; i < count; ++i)
        names.emplace_back(info[i].pPrinterName ? info[i].pPrinterName : "");
    return names;
}

void TPrinter::Choose()
{
    // A printer removed meanwhile is forgotten; the default takes its place.
    if (!FName.empty() && !FPrinting && !PrinterExists(FName)) {
        // The context belongs to the printer being forgotten. The test above leaves a running job
        // alone, since this would take its context away.
        FreeDC();
        FName.clear();
        FDevMode.clear();
    }
    if (!FName.empty())
        return;
    // Name and settings are collected in locals first, so a throw leaves FName and FDevMode both
    // empty rather than half set.
    const std::string name = DefaultPrinterName();
    std::vector<uint8_t> mode;
    if (name.empty() || !ReadDevMode(name, mode))
        throw EPrinter(kNoDefaultPrinter);
    FName = name;
    FDevMode.swap(mode);
}

std::string TPrinter::PrinterName()
{
    Choose();
    return FName;
}

void TPrinter::MakeDC()
{
    // Held in a local until the handle is known to be good; on failure FOwnedDC and FDC are
    // untouched. FDC is just a copy of the handle that FOwnedDC owns.
    auto dc = std::make_unique<TScopedDeviceDC>(FName.c_str(), Mode());
    if (!dc->Handle())
        throw EPrinter(kNoDefaultPrinter);
    FOwnedDC = std::move(dc);
    FDC = FOwnedDC->Handle();
}

void TPrinter::FreeDC()
{
    // The canvas lets go of the handle before the context is destroyed. The canvas object itself
    // stays, so a pointer from Canvas() outlives the context and gets a new handle at the next
    // call.
    if (FCanvas)
        FCanvas->SetHandle(nullptr);
    FOwnedDC.reset();
    FDC = nullptr;
}

HDC TPrinter::Handle()
{
    Choose();
    if (!FDC)
        MakeDC();
    return FDC;
}

TCanvas* TPrinter::Canvas()
{
    HDC dc = Handle();
    if (!FCanvas)
        FCanvas = std::make_unique<TCanvas>();
    // Set on every call, because FreeDC may have cleared it since the last one. The font then
    // scales to the printer: 10 points at 600 dots per inch are about 83 pixels, against 13 on a
    // screen of 96.
    FCanvas->SetHandle(dc);
    FCanvas->Font()->SetPixelsPerInch(GetDeviceCaps(dc, LOGPIXELSY));
    return FCanvas.get();
}

TPrinterOrientation TPrinter::Orientation()
{
    Choose();
    return Mode()->dmOrientation == DMORIENT_LANDSCAPE ? TPrinterOrientation::poLandscape
                                                       : TPrinterOrientation::poPortrait;
}

void TPrinter::SetOrientation(TPrinterOrientation Value)
{
    if (FPrinting)
        throw EPrinter("Printing in progress");
    Choose();
    Mode()->dmOrientation = Value == TPrinterOrientation::poLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    // The flag marks dmOrientation as a field that counts; without it the driver may ignore the
    // value.
    Mode()->dmFields |= DM_ORIENTATION;
    // The driver settles the rest of its settings to agree.
    HANDLE h = nullptr;
    if (OpenPrinterA(const_cast<char*>(FName.c_str()), &h, nullptr)) {
        // The same buffer goes in and comes out, so the driver merges the change into the settings
        // held here. If the printer cannot be opened, the orientation stays as set above.
        DocumentPropertiesA(nullptr, h, const_cast<char*>(FName.c_str()), Mode(), Mode(), DM_IN_BUFFER | DM_OUT_BUFFER);
        ClosePrinter(h);
    }
    // The old context was made from the former settings; the next Handle() builds one from these.
    FreeDC();
}

void TPrinter::BeginDoc()
{
    if (FPrinting)
        throw EPrinter("Printing in progress");
    // May throw when no printer is available; that happens before any state of the job has
    // changed.
    HDC dc = Handle();
    FAborted = false;
    // The job's name is often a file's: the spooler gets it whole.
    const std::wstring title = Utf8ToWide(Title);
    DOCINFOW info = {};
    info.cbSize = sizeof(info);
    info.lpszDocName = title.c_str();
    if (StartDocW(dc, &info) <= 0) {
        FreeDC();
        throw EPrinter("The printer did not start the print job");
    }
    // The job is already open here, so a page that fails to start has to cancel it as well as drop
    // the context.
    if (StartPage(dc) <= 0) {
        AbortDoc(dc);
        FreeDC();
        throw EPrinter("The printer did not start the page");
    }
    // Set once both job and page are open, so EndDoc and Abort can count on a page to close.
    FPrinting = true;
}

void TPrinter::EndDoc()
{
    if (!FPrinting)
        throw EPrinter("Printer is not currently printing");
    // Cleared before the calls that can fail, so the object is ready for another job even when
    // this method throws.
    FPrinting = false;
    const bool pageDone = EndPage(FDC) > 0;
    // The job is ended only after its page has ended; otherwise it is cancelled below.
    const bool sent = pageDone && ::EndDoc(FDC) > 0;
    if (!pageDone)
        AbortDoc(FDC);
    // Each job has a fresh device context.
    FreeDC();
    if (!sent)
        throw EPrinter("The printer did not finish the print job");
}

// Does nothing without a job, where EndDoc throws. FAborted stays set until the next BeginDoc.
void TPrinter::Abort()
{
    if (!FPrinting)
        return;
    AbortDoc(FDC);
    FPrinting = false;
    FAborted = true;
    FreeDC();
}

// Hands two new global blocks to the caller, who owns them from then on; on a throw both handles
// are null.
void TPrinter::GetDevice(HGLOBAL& DevNames, HGLOBAL& DevMode)
{
    Choose();
    // DEVNAMES: four offsets, then the driver, device and port names.
    const std::string driver = "winspool";
    // The last 1 is the terminator of an empty port name. For a printer called PDF the size is 8 +
    // 9 + 4 + 1 = 22, and the offsets come out as 8, 17 and 21. The zeroed allocation supplies
    // that last byte.
    const size_t names = sizeof(DEVNAMES) + driver.size() + 1 + FName.size() + 1 + 1;
    DevNames = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, names);
    DevMode = GlobalAlloc(GMEM_MOVEABLE, FDevMode.size());
    if (!DevNames || !DevMode) {
        if (DevNames)
            GlobalFree(DevNames);
        if (DevMode)
            GlobalFree(DevMode);
        DevNames = DevMode = nullptr;
        throw EOutOfResources();
    }
    auto* dn = static_cast<DEVNAMES*>(GlobalLock(DevNames));
    char* text = reinterpret_cast<char*>(dn);
    dn->wDriverOffset = sizeof(DEVNAMES);
    std::memcpy(text + dn->wDriverOffset, driver.c_str(), driver.size() + 1);
    dn->wDeviceOffset = static_cast<WORD>(dn->wDriverOffset + driver.size() + 1);
    std::memcpy(text + dn->wDeviceOffset, FName.c_str(), FName.size() + 1);
    dn->wOutputOffset = static_cast<WORD>(dn->wDeviceOffset + FName.size() + 1);
    GlobalUnlock(DevNames);
    std::memcpy(GlobalLock(DevMode), FDevMode.data(), FDevMode.size());
    GlobalUnlock(DevMode);
}

void TPrinter::SetDevice(HGLOBAL DevNames, HGLOBAL DevMode)
{
    if (FPrinting)
        throw EPrinter("Printing in progress");
    if (!DevNames)
        return;
    const auto* dn = static_cast<const DEVNAMES*>(GlobalLock(DevNames));
    if (!dn)
        return;
    // Copied into a string before the unlock, after which the pointer into the block may no longer
    // be used.
    const std::string name = reinterpret_cast<const char*>(dn) + dn->wDeviceOffset;
    GlobalUnlock(DevNames);
    std::vector<uint8_t> mode;
    if (const auto* dm = DevMode ? static_cast<const DEVMODEA*>(GlobalLock(DevMode)) : nullptr) {
        const size_t size = size_t(dm->dmSize) + dm->dmDriverExtra;
        // At least up to the orientation, and no more than the block holds.
        const size_t least = offsetof(DEVMODEA, dmFields) + sizeof(DWORD) + 2 * sizeof(short);
        if (size >= least && size <= GlobalSize(DevMode))
            mode.assign(reinterpret_cast<const uint8_t*>(dm), reinterpret_cast<const uint8_t*>(dm) + size);
        GlobalUnlock(DevMode);
    }
    // Without usable settings from the dialog, the printer's own.
    if (mode.empty() && !ReadDevMode(name, mode))
        throw EPrinter(kNoDefaultPrinter);
    // Everything that can throw for lack of a usable printer lies above, so a refused device
    // leaves the current one in place.
    FreeDC();
    FName = name;
    FDevMode.swap(mode);
}

TPrinter* Printer()
{
    // Created at the first call and shared by all callers; its destructor runs at program exit.
    static TPrinter printer;
    return &printer;
}
