// What a theme component asks of the platform, the host's answers: the
// program's folder from the process's own link; forms exist on Windows only.
#include "skin/zeb_file_theme.h"

#include "forms/sysutils.h"

#include <unistd.h>

#include <vector>

std::string ProgramFolderOfProcess()
{
    std::vector<char> path(4096);
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || static_cast<size_t>(n) >= path.size())
        return std::string();
    return ExtractFilePath(std::string(path.data(), static_cast<size_t>(n)));
}

bool IsFormComponent(const TComponent*)
{
    return false;
}
