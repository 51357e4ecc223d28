// Private: writing a file so that a failed write never destroys the file that
// was there.
#pragma once

#include <functional>
#include <string>

class TStream;

// Runs Write on a new file beside the file that FileName leads to (links
// followed) and puts it in that file's place, keeping its attributes, only
// when Write returned and every byte reached the disk. An exception from
// Write, or a failed replace, removes the new file and leaves the old one as
// it was. A device or a pipe is written directly.
void SaveReplacing(const std::string& FileName, const std::function<void(TStream&)>& Write);
