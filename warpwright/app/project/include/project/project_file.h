// The ".mor" project file: two 256-byte image paths, the number of point
// pairs N, N source points and N target points, each an int32 x and y,
// little-endian, no signature. Read, checked and written here, apart from
// the windows that open the images and fill the point lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Layout and limits.
const size_t kProjectPathField = 256;              // zero-terminated, zero-padded
const size_t kProjectHeaderBytes = 2 * kProjectPathField + 4;  // 516: the paths and N
const size_t kProjectPairBytes = 16;               // a source and a target point of 8 bytes
// The point lists, the engine's arrays and the history all hold 1000 points.
const int32_t kMaxProjectPoints = 1000;
// A path of the file system: the 260 characters of MAX_PATH with the terminator.
const size_t kMaxProjectPathChars = 259;
const size_t kMaxProjectFileBytes = kProjectHeaderBytes + kProjectPairBytes * kMaxProjectPoints;

// A control point as the documents keep it: x in the high 16 bits, y in the
// low 16 bits, in pixels of its image, y from the top row.
inline uint32_t PackControlPoint(uint32_t x, uint32_t y) { return x << 16 | (y & 0xFFFF); }
inline uint32_t PointX(uint32_t packed) { return packed >> 16; }
inline uint32_t PointY(uint32_t packed) { return packed & 0xFFFF; }

struct MorphProjectFile {
    std::string sourceField;  // as stored: a bare name or a full path
    std::string targetField;
    std::vector<uint32_t> sourcePoints; // packed
    std::vector<uint32_t> targetPoints; // packed, as many as sourcePoints
};

// Why a project file is refused. Each has its own message.
enum class ProjectFault {
    None,
    TooShort,             // shorter than the two paths and N
    BadPointCount,        // N outside 0..1000
    LengthMismatch,       // not exactly 516 + 16 N bytes
    SourcePathUnterminated,
    TargetPathUnterminated,
    SourcePointOutside,   // a point outside its image (coordinates -1, 70000 ...)
    TargetPointOutside,
    PathTooLong,          // a resolved or stored path longer than the system's or the field's limit
    NoFolder,             // a path without a backslash
    CannotRead,
    CannotWrite,
};

// The message box text of a fault. Opening and creating the file keep the
// program's own messages, Chinese text in the GBK code page shown as stored.
const char* ProjectFaultText(ProjectFault fault);

// The reader's messages for the images it cannot open.
extern const char kProjectSourceImageText[]; // GBK "cannot open the source file"
extern const char kProjectTargetImageText[];

// Reads the file's bytes: paths, N and the points, with the length and the
// terminators checked. The points are checked against their images by
// CheckProjectPoints once the images are open.
ProjectFault ParseProjectFile(const uint8_t* bytes, size_t size, MorphProjectFile& project);

// Every source point inside the source image and every target point inside
// the target image (0 <= x < width, 0 <= y < height).
ProjectFault CheckProjectPoints(const MorphProjectFile& project, uint32_t sourceWidth, uint32_t sourceHeight,
                                uint32_t targetWidth, uint32_t targetHeight);

// The file's bytes for the two image paths (as stored) and the point lists.
// N is the smaller of the two lists' lengths, the number of pairs the engine
// morphs. Refuses paths that do not fit their 256-byte field.
ProjectFault BuildProjectFile(const std::string& sourceField, const std::string& targetField,
                              const std::vector<uint32_t>& sourcePoints, const std::vector<uint32_t>& targetPoints,
                              std::vector<uint8_t>& bytes);

// ---- paths ----
// The folder of a path: its text before the last backslash; false without one.
bool ProjectFolderOf(const std::string& path, std::string& folder);
// What the file stores for an image: the bare file name when the image lies
// in the project's folder (folders compared as text, case-sensitively), else
// the full path. Both paths need a folder.
ProjectFault ProjectImageField(const std::string& projectPath, const std::string& imagePath, std::string& field);
// The image path a stored field stands for: a field without a backslash is a
// name in the project's folder. Refuses a result beyond the system's limit.
ProjectFault ResolveProjectImagePath(const std::string& projectPath, const std::string& field, std::string& path);
// The save dialog's name with ".Mor" appended unless it already ends in
// ".MOR" in any case.
std::string WithProjectExtension(const std::string& path);

// ---- files ----
// Reads a whole project file; refuses anything longer than the largest
// project before reading it.
ProjectFault LoadProjectFile(const std::string& path, MorphProjectFile& project);
// Writes the project to a temporary file beside `path`, which takes the
// place of the old file only when complete: a failure leaves it untouched.
ProjectFault SaveProjectFile(const std::string& path, const std::vector<uint8_t>& bytes);
