// The printer: the system's default printer (or the one the set-up dialog
// chose) with its settings, a device context with a canvas whose fonts are
// sized at the printer's resolution, the orientation, and one print job at a
// time. Every use without a printer raises EPrinter "There is no default
// printer currently selected".
#pragma once

#include "forms/canvas_win.h"
#include "forms/exceptions.h"
#include "forms/gdi_scope_win.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class EPrinter : public Exception { using Exception::Exception; };

enum class TPrinterOrientation { poPortrait, poLandscape };

class TPrinter {
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // The installed printers, local and connected; asked of the system each
    // time, since printers come and go.
    static std::vector<std::string> Printers();
    static int PrinterCount() { return static_cast<int>(Printers().size()); }

    // The printer in use: the default until the set-up dialog picks another.
    std::string PrinterName();
    // Its device context: while a job runs, the job's.
    HDC Handle();
    // Draws on Handle; its font's points are the printer's.
    TCanvas* Canvas();

    TPrinterOrientation Orientation();
    // Through the printer's settings; the device context is made again, so
    // every metric read afterwards is the new orientation's.
    void SetOrientation(TPrinterOrientation Value);

    // The job's name in the spooler.
    std::string Title;
    // One job of one page: BeginDoc starts it, EndDoc sends it, Abort
    // drops it. Failures raise EPrinter; a failed start leaves no job.
    void BeginDoc();
    void EndDoc();
    void Abort();
    bool Printing() const { return FPrinting; }
    bool Aborted() const { return FAborted; }

    // What a set-up dialog works on: copies of the printer's names and
    // settings (the caller frees them), and taking its choice back.
    void GetDevice(HGLOBAL& DevNames, HGLOBAL& DevMode);
    void SetDevice(HGLOBAL DevNames, HGLOBAL DevMode);

private:
    void Choose();
    void MakeDC();
    void FreeDC();
    DEVMODEA* Mode() { return reinterpret_cast<DEVMODEA*>(FDevMode.data()); }

    std::string FName;             // empty until a printer is chosen
    std::vector<uint8_t> FDevMode; // its settings, with the driver's extra bytes
    std::unique_ptr<TScopedDeviceDC> FOwnedDC; // made on demand
    HDC FDC = nullptr;                          // FOwnedDC's, while it lives
    std::unique_ptr<TCanvas> FCanvas;
    bool FPrinting = false, FAborted = false;
};

// The program's one printer object, made on first use.
TPrinter* Printer();
