// Reads, checks and writes ".mor" project files.
#include "project/project_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "filereplace/file_replace.h"
#include "utf8names/utf8_names.h"

namespace {

// The GBK bytes, as escapes so that the compiler keeps them as they are.
const char kCannotOpenFile[] = "\xB2\xBB\xC4\xDC\xB4\xF2\xBF\xAA\xCE\xC4\xBC\xFE";       // cannot open the file
const char kCannotCreateFile[] = "\xB2\xBB\xC4\xDC\xB4\xB4\xBD\xA8\xB4\xCB\xCE\xC4\xBC\xFE"; // cannot create this file

// Appended to the whole target path, so the temporary file lies in the same folder: face.mor is
// first written as face.mor.saving.
const char kTempSuffix[] = ".saving";

// Puts the bytes together by shifts, so the result does not depend on the machine's byte order.
// The work is done unsigned because a top byte of 0x80 or more would overflow a signed shift; FF
// FF FF FF gives -1. The caller makes sure that four bytes are there.
int32_t I32le(const uint8_t* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// The counterpart of I32le, appending the lowest byte first: 1000 becomes E8 03 00 00.
void PutI32le(std::vector<uint8_t>& out, int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(u >> shift));
}

// A path field: its text up to the first zero, which must lie inside the field.
bool ReadPathField(const uint8_t* field, std::string& text)
{
    // The search stops after 256 bytes, so a field without a terminator fails instead of running
    // on into the next field.
    const void* end = std::memchr(field, 0, kProjectPathField);
    if (!end)
        return false;
    text.assign(reinterpret_cast<const char*>(field), static_cast<const uint8_t*>(end) - field);
    return true;
}

// Points as the file holds them: int32 x and y. Anything outside 0..65535
// cannot be packed and lies outside every image anyway.
bool ReadPoints(const uint8_t* p, int32_t count, std::vector<uint32_t>& points)
{
    points.clear();
    points.reserve(static_cast<size_t>(count));
    // Each point takes 8 bytes. ParseInto has matched the size to the count before this runs, so
    // the reads stay inside the buffer.
    for (int32_t i = 0; i < count; ++i, p += 8) {
        const int32_t x = I32le(p), y = I32le(p + 4);
        // Tested before packing, which would cut the value to 16 bits: 70000 would turn into 4464
        // and could pass as a point inside the image. The points read so far stay in the list, and
        // ParseProjectFile discards them.
        if (x < 0 || y < 0 || x > 0xFFFF || y > 0xFFFF)
            return false;
        points.push_back(PackControlPoint(static_cast<uint32_t>(x), static_cast<uint32_t>(y)));
    }
    return true;
}

// The coordinates are unsigned, so the upper bound is the only test needed: at width 640, x = 639
// passes and 640 fails. An empty list passes for any image.
bool Inside(const std::vector<uint32_t>& points, uint32_t width, uint32_t height)
{
    for (uint32_t p : points)
        if (PointX(p) >= width || PointY(p) >= height)
            return false;
    return true;
}

} // namespace

const char kProjectSourceImageText[] = "\xB4\xF2\xB2\xBB\xBF\xAA\xC6\xF0\xCA\xBC\xCE\xC4\xBC\xFE";
const char kProjectTargetImageText[] = "Cannot Open Target Image!";

// The texts are static, so the caller does not free them. The return after the switch serves a
// value that is none of the enumerators.
const char* ProjectFaultText(ProjectFault fault)
{
    switch (fault) {
    case ProjectFault::None: return "";
    case ProjectFault::TooShort: return "The project file is too short.";
    case ProjectFault::BadPointCount: return "The project file's point count is outside 0 to 1000.";
    case ProjectFault::LengthMismatch: return "The project file's length does not match its point count.";
    case ProjectFault::SourcePathUnterminated: return "The project file's source image path is damaged.";
    case ProjectFault::TargetPathUnterminated: return "The project file's target image path is damaged.";
    case ProjectFault::SourcePointOutside: return "A source point of the project lies outside the source image.";
    case ProjectFault::TargetPointOutside: return "A target point of the project lies outside the target image.";
    case ProjectFault::PathTooLong: return "The path is too long.";
    case ProjectFault::NoFolder: return "The project and its images need full paths.";
    case ProjectFault::CannotRead: return kCannotOpenFile;
    case ProjectFault::CannotWrite: return kCannotCreateFile;
    }
    return "";
}

namespace {

// The order of the checks matters: the size before N is read, N's range before it is used in
// arithmetic, and the exact length before any point is read.
ProjectFault ParseInto(const uint8_t* bytes, size_t size, MorphProjectFile& project)
{
    if (size < kProjectHeaderBytes)
        return ProjectFault::TooShort;
    const int32_t count = I32le(bytes + 2 * kProjectPathField);
    if (count < 0 || count > kMaxProjectPoints)
        return ProjectFault::BadPointCount;
    // Extra bytes at the end are refused as well as missing ones: N = 3 needs exactly 516 + 48 =
    // 564 bytes.
    if (size != kProjectHeaderBytes + kProjectPairBytes * static_cast<size_t>(count))
        return ProjectFault::LengthMismatch;
    if (!ReadPathField(bytes, project.sourceField))
        return ProjectFault::SourcePathUnterminated;
    if (!ReadPathField(bytes + kProjectPathField, project.targetField))
        return ProjectFault::TargetPathUnterminated;
    const uint8_t* points = bytes + kProjectHeaderBytes;
    if (!ReadPoints(points, count, project.sourcePoints))
        return ProjectFault::SourcePointOutside;
    // The target points follow the whole source block: with N = 3 the sources start at byte 516
    // and the targets at 516 + 24 = 540.
    if (!ReadPoints(points + 8 * static_cast<size_t>(count), count, project.targetPoints))
        return ProjectFault::TargetPointOutside;
    return ProjectFault::None;
}

} // namespace

ProjectFault ParseProjectFile(const uint8_t* bytes, size_t size, MorphProjectFile& project)
{
    // Nothing of a refused file is handed on.
    MorphProjectFile read;
    const ProjectFault fault = ParseInto(bytes, size, read);
    // On a fault the caller's project is emptied too, so it does not keep what an earlier file put
    // there.
    project = fault == ProjectFault::None ? std::move(read) : MorphProjectFile();
    return fault;
}

// The source is checked first, so a project with bad points on both sides reports the source
// fault.
ProjectFault CheckProjectPoints(const MorphProjectFile& project, uint32_t sourceWidth, uint32_t sourceHeight,
                                uint32_t targetWidth, uint32_t targetHeight)
{
    if (!Inside(project.sourcePoints, sourceWidth, sourceHeight))
        return ProjectFault::SourcePointOutside;
    if (!Inside(project.targetPoints, targetWidth, targetHeight))
        return ProjectFault::TargetPointOutside;
    return ProjectFault::None;
}

ProjectFault BuildProjectFile(const std::string& sourceField, const std::string& targetField,
                              const std::vector<uint32_t>& sourcePoints, const std::vector<uint32_t>& targetPoints,
                              std::vector<uint8_t>& bytes)
{
    // Cleared before the checks, so a refusal leaves the buffer empty.
    bytes.clear();
    // The terminator needs a byte of its own, so 255 characters fit and 256 do not.
    if (sourceField.size() >= kProjectPathField || targetField.size() >= kProjectPathField)
        return ProjectFault::PathTooLong;
    // A source point whose partner is not placed yet is left out, as the
    // engine leaves it out.
    size_t count = std::min(sourcePoints.size(), targetPoints.size());
    // Keeps the written count within the limit that ParseInto accepts.
    if (count > static_cast<size_t>(kMaxProjectPoints))
        count = static_cast<size_t>(kMaxProjectPoints);
    bytes.reserve(kProjectHeaderBytes + kProjectPairBytes * count);
    for (const std::string* field : {&sourceField, &targetField}) {
        bytes.insert(bytes.end(), field->begin(), field->end());
        // Zeros fill the field to exactly 256 bytes: a name of 10 characters gets 246. The length
        // check above leaves room for at least one, the terminator.
        bytes.resize(bytes.size() + kProjectPathField - field->size(), 0);
    }
    PutI32le(bytes, static_cast<int32_t>(count));
    // All source points come before all target points, the order in which ParseInto reads them.
    for (const std::vector<uint32_t>* list : {&sourcePoints, &targetPoints})
        for (size_t i = 0; i < count; ++i) {
            PutI32le(bytes, static_cast<int32_t>(PointX((*list)[i])));
            PutI32le(bytes, static_cast<int32_t>(PointY((*list)[i])));
        }
    return ProjectFault::None;
}

// Only a backslash counts as a separator. C:\work\face.mor gives C:\work, and C:\face.mor gives C:
// without its backslash, which ResolveProjectImagePath puts back. On false, folder is not changed.
bool ProjectFolderOf(const std::string& path, std::string& folder)
{
    const size_t slash = path.rfind('\\');
    if (slash == std::string::npos)
        return false;
    folder = path.substr(0, slash);
    return true;
}

ProjectFault ProjectImageField(const std::string& projectPath, const std::string& imagePath, std::string& field)
{
    std::string projectFolder, imageFolder;
    if (!ProjectFolderOf(projectPath, projectFolder) || !ProjectFolderOf(imagePath, imageFolder))
        return ProjectFault::NoFolder;
    // The extra 1 skips the backslash: with the project in C:\work, C:\work\a.bmp is stored as
    // a.bmp, while C:\work\sub\b.bmp keeps its full path.
    field = imageFolder == projectFolder ? imagePath.substr(imageFolder.size() + 1) : imagePath;
    return field.size() < kProjectPathField ? ProjectFault::None : ProjectFault::PathTooLong;
}

ProjectFault ResolveProjectImagePath(const std::string& projectPath, const std::string& field, std::string& path)
{
    // A backslash anywhere marks a field that stands by itself, even when the path is relative;
    // the project's folder is then not used.
    if (field.find('\\') != std::string::npos) {
        path = field;
    } else {
        std::string folder;
        if (!ProjectFolderOf(projectPath, folder))
            return ProjectFault::NoFolder;
        path = folder + "\\" + field;
    }
    return path.size() <= kMaxProjectPathChars ? ProjectFault::None : ProjectFault::PathTooLong;
}

std::string WithProjectExtension(const std::string& path)
{
    static const char kExtension[] = ".MOR";
    // A shorter name cannot end in the extension, and the test keeps the index below from wrapping
    // under zero.
    if (path.size() >= 4) {
        bool same = true;
        for (size_t i = 0; i < 4; ++i) {
            const char c = path[path.size() - 4 + i];
            // Only a to z are raised, whatever the locale. So face.mor comes back unchanged and
            // face becomes face.Mor.
            const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            same = same && upper == kExtension[i];
        }
        if (same)
            return path;
    }
    return path + ".Mor";
}

ProjectFault LoadProjectFile(const std::string& path, MorphProjectFile& project)
{
    // Emptied before the file is opened, so no failure leaves the previous project in place.
    project = MorphProjectFile();
    FILE* f = OpenUtf8File(path, "rb");
    if (!f)
        return ProjectFault::CannotRead;
    // One byte more than the largest project tells a longer file from it.
    std::vector<uint8_t> bytes(kMaxProjectFileBytes + 1);
    const size_t size = std::fread(bytes.data(), 1, bytes.size(), f);
    // The stream's error state has to be read before fclose, after which f is no longer valid. A
    // short read alone is no error, since most projects are smaller than the buffer.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed)
        return ProjectFault::CannotRead;
    if (size > kMaxProjectFileBytes) {
        // Longer than any project: the count decides which fault it is.
        const int32_t count = I32le(bytes.data() + 2 * kProjectPathField);
        return count < 0 || count > kMaxProjectPoints ? ProjectFault::BadPointCount : ProjectFault::LengthMismatch;
    }
    return ParseProjectFile(bytes.data(), size, project);
}

ProjectFault SaveProjectFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const SaveTarget<char> target = ResolveSaveTarget(path.c_str());
    // An in-place target is written directly; otherwise the bytes go to the temporary file and the
    // target is not touched yet.
    const std::string written = target.inPlace ? target.path : target.path + kTempSuffix;
    FILE* f = OpenUtf8File(written, "wb");
    if (!f)
        return ProjectFault::CannotWrite;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The call to fclose stands first so that it runs even after a failed write. It also flushes
    // the buffered bytes, so a full disk may show up only here.
    ok = std::fclose(f) == 0 && ok;
    if (!target.inPlace) {
        // Replacing comes after the close, once all bytes are written out. If any step failed, the
        // temporary file is removed.
        ok = ok && ReplaceWithFinished(written.c_str(), target.path.c_str());
        if (!ok)
            RemoveUtf8File(written);
    }
    return ok ? ProjectFault::None : ProjectFault::CannotWrite;
}
