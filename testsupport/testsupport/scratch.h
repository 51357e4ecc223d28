// The scratch folder of a test process and fresh folders inside it.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// This process's own folder for files the tests write: made empty on first use
// in the system's temporary folder, named after the process so that test
// programs and build flavours running at once never meet, and removed at exit.
const std::filesystem::path& ScratchFolder();

// `name` inside the scratch folder, as the narrow path most callers take.
std::string ScratchPath(const std::string& name);

// A fresh, empty folder `name` inside the scratch folder, removed again by the
// destructor.
class TempFolder {
public:
    explicit TempFolder(const std::string& name);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

} // namespace testsupport
