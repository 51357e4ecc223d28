// The numbered texts the reader looks names and value texts up in. The DLL
// reads them from its string table resource; the portable build has the same
// texts compiled in (both come from tagloom_strings.inc).
#pragma once

#include <string>

namespace tagloom {

class StringTable {
public:
    virtual ~StringTable() = default;
    // True and the text when string `id` exists.
    virtual bool find(unsigned id, std::string& text) const = 0;
};

class BuiltinStrings : public StringTable {
public:
    bool find(unsigned id, std::string& text) const override;
};

} // namespace tagloom
