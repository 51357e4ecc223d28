// The scratch folder of a test process.
#include "testsupport/scratch.h"

#include "testsupport/paths.h"

#include <system_error>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace testsupport {

namespace {

int ProcessId()
{
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<int>(getpid());
#endif
}

class Scratch {
public:
    // The process id in the name keeps test programs that run at the same time apart.
    Scratch() : m_path(std::filesystem::temp_directory_path() / ("suite-test-" + std::to_string(ProcessId())))
    {
        // What is there was left by an earlier process of the same id.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
        // Unlike the removal, this throws on failure, as no test could use the folder.
        std::filesystem::create_directories(m_path);
    }
    ~Scratch()
    {
        // A destructor must not throw, so a file that cannot be deleted is left behind silently.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would delete the folder while the other object still uses it.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace

const std::filesystem::path& ScratchFolder()
{
    // Created on first use and removed at normal program exit; later calls return the same path.
    static const Scratch scratch;
    return scratch.Path();
}

// Only builds the name inside the scratch folder; the file itself is not created.
std::string ScratchPath(const std::string& name)
{
    return (ScratchFolder() / Utf8Path(name)).u8string();
}

// Starts empty even if the name was used before. Two live objects must not share a name: the
// second would wipe the first one's files, and whichever ends first removes the folder for both.
TempFolder::TempFolder(const std::string& name) : m_path(ScratchFolder() / Utf8Path(name))
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
    std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace testsupport
