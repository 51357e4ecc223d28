// The project reader on arbitrary bytes: whatever it accepts is checked
// against two small images and must be written back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "project/project_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MorphProjectFile project;
    if (ParseProjectFile(data, size, project) != ProjectFault::None)
        return 0;
    CheckProjectPoints(project, 64, 48, 640, 480);
    std::vector<uint8_t> again;
    if (BuildProjectFile(project.sourceField, project.targetField, project.sourcePoints, project.targetPoints,
                         again) != ProjectFault::None)
        std::abort(); // fields read from a file always fit it again
    // The paths' padding may hold anything after the terminator; the rest is exact.
    MorphProjectFile reread;
    if (ParseProjectFile(again.data(), again.size(), reread) != ProjectFault::None || again.size() != size ||
        reread.sourceField != project.sourceField || reread.targetField != project.targetField ||
        reread.sourcePoints != project.sourcePoints || reread.targetPoints != project.targetPoints)
        std::abort();
    return 0;
}
