// The program's command line as UTF-8 texts, read from the wide command line
// so that a name outside the system's code page arrives whole.
#pragma once

#include <string>

// The number of arguments after the program's name.
int ParamCount();
// Argument Index (1 to ParamCount()); 0 gives the program's full path. An
// index outside that range gives "".
std::string ParamStr(int Index);
