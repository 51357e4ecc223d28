// Whole files for tests.
#include "testsupport/files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace testsupport {

// An empty file gives an empty vector; a file that cannot be opened, or a stream that goes bad
// while being read, throws.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path.u8string());
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        throw std::runtime_error("cannot read " + path.u8string());
    return bytes;
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closed before the check because buffered bytes may reach the disk only now; a failure then
    // shows in the stream state.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.u8string());
}

// With the error_code overload a missing or unreachable path gives false instead of an exception.
// Directories give false too.
bool FileExists(const std::filesystem::path& path)
{
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

} // namespace testsupport
