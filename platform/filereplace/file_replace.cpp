// Saving over a file on POSIX systems: symbolic links followed by hand, the
// old file's permissions and owner given to the new one before the rename.
#include "filereplace/file_replace.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Links deeper than this are taken for a loop, as the system itself does.
const int kMaxLinkHops = 40;

std::string DirectoryOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

SaveTarget<char> ResolveSaveTarget(const char* path)
{
    SaveTarget<char> target = {path, false};
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st;
        if (lstat(target.path.c_str(), &st) != 0)
            return target; // no file yet (or a link to none): it is made here
        if (!S_ISLNK(st.st_mode)) {
            target.inPlace = !S_ISREG(st.st_mode);
            return target;
        }
        char link[PATH_MAX];
        const ssize_t n = readlink(target.path.c_str(), link, sizeof link - 1);
        if (n <= 0)
            return target;
        link[n] = 0;
        target.path = link[0] == '/' ? std::string(link) : DirectoryOf(target.path) + link;
    }
    return target;
}

bool ReplaceWithFinished(const char* temp, const char* target)
{
    struct stat old;
    if (stat(target, &old) == 0) {
        // Owner first: changing it may clear the set-id bits that chmod then restores.
        if (chown(temp, old.st_uid, old.st_gid) != 0 && errno != EPERM)
            return false;
        if (chmod(temp, old.st_mode & 07777) != 0)
            return false;
    }
    return rename(temp, target) == 0;
}
