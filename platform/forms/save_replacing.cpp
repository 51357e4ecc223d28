// Saving beside the target and replacing it on success, for every file the
// form library writes by name.
#include "save_replacing.h"

#include "filereplace/file_replace.h"
#include "forms/exceptions.h"
#include "forms/streams.h"
#include "utf8names/utf8_names.h"

#include <cerrno>
#include <cstring>

namespace {

void WriteFile(const std::string& name, const std::function<void(TStream&)>& Write)
{
    TFileStream stream(name, fmCreate);
    Write(stream);
    stream.FlushBuffers();
}

} // namespace

void SaveReplacing(const std::string& FileName, const std::function<void(TStream&)>& Write)
{
    const SaveTarget<char> target = ResolveSaveTarget(FileName.c_str());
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
        if (!ReplaceWithFinished(temp.c_str(), target.path.c_str()))
            throw EFCreateError("Cannot create file \"" + FileName + "\". " + std::strerror(errno));
    } catch (...) {
        RemoveUtf8File(temp);
        throw;
    }
}
