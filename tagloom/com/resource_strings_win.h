// The reader's numbered texts, read from the module's string table.
#pragma once

#include "string_table.h"

#include <windows.h>

namespace tagloom_com {

class ResourceStrings : public tagloom::StringTable {
public:
    explicit ResourceStrings(HMODULE module) : module_(module) {}
    bool find(unsigned id, std::string& text) const override;

private:
    HMODULE module_; // borrowed: the server's own module
};

} // namespace tagloom_com
