// A printer for the Windows tests: Wine's PostScript driver with a port that
// names a file, so that each print job lands there as PostScript. The
// printer lives in the test's Wine prefix; tests that add one take the CTest
// resource lock "printers", so no other test sees it.
#pragma once

#include <string>

namespace testsupport {

class FilePrinter {
public:
    // Adds printer Name writing to PortFile (a Windows path; each job
    // overwrites it) and makes it the default; Error() says what failed.
    FilePrinter(const std::string& Name, const std::string& PortFile);
    // Removes the printer again.
    ~FilePrinter();
    FilePrinter(const FilePrinter&) = delete;
    FilePrinter& operator=(const FilePrinter&) = delete;
    bool Installed() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }

private:
    std::string m_name, m_error;
};

// Removes printer Name when present (left by a run that crashed).
void RemovePrinter(const std::string& Name);
// How many printers the system lists.
int PrinterCount();

} // namespace testsupport
