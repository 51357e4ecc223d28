// RookwellMain: reads the inputs one at a time and writes the movie into a
// temporary file beside the target, which takes the target's place at the end.
#include "rookwell/rookwell.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "filereplace/file_replace.h"
#include "gif_movie_writer.h"
#include "gif_source.h"
#include "rookwell_options.h"
#include "utf8names/utf8_names.h"

namespace rookwell {

namespace {

// Added to the resolved target path, so m.gif is built as m.gif.rookwell in the same folder.
const char kTempSuffix[] = ".rookwell";

// Hands `result` back after printing, so a caller can report and return in one statement. An empty
// subject drops the colon as well.
int Report(int result, const std::string& subject, const std::string& error)
{
    std::fprintf(stderr, "rookwell: %s%s%s\n", subject.c_str(), subject.empty() ? "" : ": ", error.c_str());
    return result;
}

// The whole file, refused before reading when it is larger than any input may be.
bool ReadInput(const std::string& path, std::vector<uint8_t>& bytes, std::string& error)
{
    FILE* f = OpenUtf8File(path, "rb");
    if (!f) {
        error = "cannot open";
        return false;
    }
    // The size comes from seeking to the end, so the position must go back to the start before the
    // read.
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    ok = ok && size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
    if (!ok) {
        error = "cannot read";
    } else if (static_cast<unsigned long>(size) > kMaxInputBytes) {
        error = "file too large";
        ok = false;
    } else {
        // An empty file passes here with no bytes read, and ReadGifSource then refuses it as "not
        // a GIF file".
        bytes.resize(static_cast<size_t>(size));
        ok = bytes.empty() || std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
        if (!ok)
            error = "cannot read";
    }
    std::fclose(f);
    return ok;
}

bool Write(FILE* f, const std::vector<uint8_t>& bytes)
{
    return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
}

// Writes the movie into `path`; on any fault the caller removes the file.
int WriteMovieFile(const RookwellOptions& options, const std::string& path)
{
    FILE* out = OpenUtf8File(path, "wb");
    if (!out)
        return Report(ROOKWELL_WRITE_FAILED, options.output, "cannot create the movie");
    std::vector<uint8_t> block;
    // The header goes out before the screen size is known; its size bytes are overwritten once the
    // frames have been read.
    AppendMovieHeader(block, options.loopForever);
    bool written = Write(out, block);
    uint32_t screenWidth = 0, screenHeight = 0;
    std::vector<uint8_t> input;
    GifSourceFrame frame;
    std::string error;
    const uint16_t evenDelay = FrameDelayCs(options.timeTenths, options.inputs.size());
    for (const std::string& name : options.inputs) {
        if (!ReadInput(name, input, error) || !ReadGifSource(input.data(), input.size(), frame, error)) {
            std::fclose(out);
            return Report(ROOKWELL_BAD_INPUT, name, error);
        }
        // Offset and size can each be 65535, and their sum of 131070 would not fit the 16-bit
        // screen fields, hence the 32-bit sums and the check.
        const uint32_t right = uint32_t(frame.left) + frame.width;
        const uint32_t bottom = uint32_t(frame.top) + frame.height;
        if (right > 0xFFFF || bottom > 0xFFFF) {
            std::fclose(out);
            return Report(ROOKWELL_BAD_INPUT, name, "image lies outside the largest screen");
        }
        screenWidth = std::max(screenWidth, right);
        screenHeight = std::max(screenHeight, bottom);
        block.clear();
        // hasTime decides, not the value, so "-time 0" gives a delay of 0 instead of the input's
        // own.
        AppendMovieFrame(block, frame, options.hasTime ? evenDelay : frame.delayCs);
        // After a failed write nothing more is appended, but the remaining inputs are still read,
        // so a bad one among them is reported as ROOKWELL_BAD_INPUT.
        written = written && Write(out, block);
    }
    block.clear();
    AppendMovieTrailer(block);
    written = written && Write(out, block);
    uint8_t size[4];
    ScreenSizeBytes(static_cast<uint16_t>(screenWidth), static_cast<uint16_t>(screenHeight), size);
    written = written && std::fseek(out, static_cast<long>(kScreenSizeOffset), SEEK_SET) == 0 &&
              std::fwrite(size, 1, sizeof size, out) == sizeof size;
    written = written && std::fflush(out) == 0;
    // fclose stands first so that the file is closed even after an earlier failure; buffered data
    // can also fail to reach the disk here.
    written = std::fclose(out) == 0 && written;
    if (!written)
        return Report(ROOKWELL_WRITE_FAILED, options.output, "cannot write the movie");
    return ROOKWELL_OK;
}

int Run(int argc, char** argv)
{
    RookwellOptions options;
    std::string error;
    if (!ParseRookwellOptions(argc, argv, options, error))
        return Report(ROOKWELL_BAD_ARGUMENTS, "", error);
    const SaveTarget<char> target = ResolveSaveTarget(options.output.c_str());
    if (target.inPlace)
        return WriteMovieFile(options, target.path);
    const std::string temp = target.path + kTempSuffix;
    int result = WriteMovieFile(options, temp);
    // WriteMovieFile has closed the file before it returns, so it can now be put in place or
    // removed. A failed replacement becomes a failure result, which leads to the removal below.
    if (result == ROOKWELL_OK && !ReplaceWithFinished(temp.c_str(), target.path.c_str()))
        result = Report(ROOKWELL_WRITE_FAILED, options.output, "cannot put the movie in place");
    if (result != ROOKWELL_OK)
        RemoveUtf8File(temp);
    return result;
}

} // namespace

} // namespace rookwell

extern "C" int ROOKWELL_CALL RookwellMain(int argc, char** argv)
{
    // Running out of memory becomes a result code here, so that this exception does not cross the
    // C interface.
    try {
        return rookwell::Run(argc, argv);
    } catch (const std::bad_alloc&) {
        return rookwell::Report(ROOKWELL_WRITE_FAILED, "", "out of memory");
    }
}
