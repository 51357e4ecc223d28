// Saving an image to a named file: encoded beside the file the name leads to
// and put in its place only when complete; private to the load and save files.
#pragma once

#include <string>

#include "filereplace/file_replace.h"
#include "imagelib_private.h"

inline void RemoveFile(const char* path)
{
    remove(path);
}
#ifdef _WIN32
inline void RemoveFile(const wchar_t* path)
{
    _wremove(path);
}
#endif

// Encodes into a stream opened on path; false with the image's text when the
// file cannot be made or not every byte reached it.
template <class Char>
bool EncodeToFile(CRasterImage& image, const Char* path, const Char* mode, DWORD imagetype)
{
    CFileStream stream;
    if (!stream.Open(path, mode)) {
        RasterCodecAccess::Fail(image, "Can't create file");
        return false;
    }
    if (!image.Encode(&stream, imagetype))
        return false;
    if (!stream.Flush() || stream.Error() != 0 || !stream.Close()) {
        RasterCodecAccess::Fail(image, "Error writing file");
        return false;
    }
    return true;
}

// Saves beside the file that the name leads to (links followed) and puts the
// result in its place only when the whole file was written, so that a failed
// save never destroys the file that was there, and the link, the old file's
// attributes and its permissions stay. A device or a pipe is written directly.
template <class Char>
bool SaveReplacing(CRasterImage& image, const Char* filename, const Char* mode, DWORD imagetype)
{
    static const Char kSuffix[] = {'.', 's', 'a', 'v', 'i', 'n', 'g', 0};
    RasterCodecAccess::Info(image).lastError[0] = 0;
    if (!filename) {
        RasterCodecAccess::Fail(image, "Can't create file");
        return false;
    }
    const SaveTarget<Char> target = ResolveSaveTarget(filename);
    if (target.inPlace)
        return EncodeToFile(image, target.path.c_str(), mode, imagetype);
    const std::basic_string<Char> temp = target.path + kSuffix;
    bool ok = EncodeToFile(image, temp.c_str(), mode, imagetype);
    if (ok && !ReplaceWithFinished(temp.c_str(), target.path.c_str())) {
        RasterCodecAccess::Fail(image, "Error writing file");
        ok = false;
    }
    if (!ok)
        RemoveFile(temp.c_str());
    return ok;
}
