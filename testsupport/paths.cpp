// Paths that reach a test as UTF-8.
#include "testsupport/paths.h"

#include "utf8names/utf8_names.h"

namespace testsupport {

std::filesystem::path Utf8Path(const std::string& utf8)
{
#ifdef _WIN32
    return std::filesystem::path(Utf8ToWide(utf8));
#else
    return std::filesystem::path(utf8);
#endif
}

} // namespace testsupport
