// The reader's numbered texts, read from the module's string table.
#pragma once

#include "tagloom/string_table.h"

#include <windows.h>

#include <optional>
#include <string>
#include <unordered_map>

namespace tagloom_com {

// Each string is loaded once and kept: a file's read asks for the same few
// dozen texts as the file before. Used by one object on one thread.
class ResourceStrings : public tagloom::StringTable {
public:
    explicit ResourceStrings(HMODULE module) : module_(module) {}
    bool find(unsigned id, std::string& text) const override;

private:
    HMODULE module_; // borrowed: the server's own module
    mutable std::unordered_map<unsigned, std::optional<std::string>> loaded_; // absent strings too
};

} // namespace tagloom_com
