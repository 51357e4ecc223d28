// Writes what the form library reads of its own command line to the file
// named by its first argument: ParamCount, then ParamStr(0) to
// ParamStr(ParamCount), one a line, as UTF-8.
#include "forms/command_line_win.h"

#include <cstdio>
#include <string>

#include "utf8names/utf8_names.h"

int main()
{
    std::FILE* out = OpenUtf8File(ParamStr(1), "wb");
    if (!out)
        return 1;
    std::fprintf(out, "%d\n", ParamCount());
    for (int i = 0; i <= ParamCount(); ++i)
        std::fprintf(out, "%s\n", ParamStr(i).c_str());
    return std::fclose(out) == 0 ? 0 : 1;
}
