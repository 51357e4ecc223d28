// Saving beside the target and replacing it on success, for every file the
// form library writes by name.
#include "save_replacing.h"

#include "filereplace/file_replace.h"
#include "forms/exceptions.h"
#include "forms/streams.h"
#include "wide_names.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The file a name leads to, as a UTF-8 name for TFileStream.
SaveTarget<char> TargetOf(const std::string& FileName)
{
#ifdef _WIN32
    const SaveTarget<wchar_t> wide = ResolveSaveTarget(Utf8ToWide(FileName).c_str());
    return {WideToUtf8(wide.path), wide.inPlace};
#else
    return ResolveSaveTarget(FileName.c_str());
#endif
}

void RemoveQuietly(const std::string& name)
{
#ifdef _WIN32
    _wremove(Utf8ToWide(name).c_str());
#else
    std::remove(name.c_str());
#endif
}

bool Replace(const std::string& temp, const std::string& target)
{
#ifdef _WIN32
    return ReplaceWithFinished(Utf8ToWide(temp).c_str(), Utf8ToWide(target).c_str());
#else
    return ReplaceWithFinished(temp.c_str(), target.c_str());
#endif
}

void WriteFile(const std::string& name, const std::function<void(TStream&)>& Write)
{
    TFileStream stream(name, fmCreate);
    Write(stream);
    stream.FlushBuffers();
}

} // namespace

void SaveReplacing(const std::string& FileName, const std::function<void(TStream&)>& Write)
{
    const SaveTarget<char> target = TargetOf(FileName);
    if (target.inPlace) {
        WriteFile(target.path, Write);
        return;
    }
    const std::string temp = target.path + ".saving";
    try {
        try {
            WriteFile(temp, Write);
        } catch (const EFCreateError&) {
            // The error names the file the caller asked for, not the one beside it.
            throw EFCreateError("Cannot create file \"" + FileName + "\". " + std::strerror(errno));
        }
        if (!Replace(temp, target.path))
            throw EFCreateError("Cannot create file \"" + FileName + "\". " + std::strerror(errno));
    } catch (...) {
        RemoveQuietly(temp);
        throw;
    }
}
