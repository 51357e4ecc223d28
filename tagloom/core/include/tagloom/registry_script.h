// The registration script language of the COM registrar (keys, default
// values, named values, NoRemove and ForceRemove), parsed into a tree that
// the Windows side writes to or removes from the registry.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tagloom {

struct RegistryKey {
    enum class Removal { Normal, NoRemove, ForceRemove };
    std::string name;
    Removal removal = Removal::Normal;
    bool hasDefault = false;
    std::string defaultValue;
    std::vector<std::pair<std::string, std::string>> values; // named string values
    std::vector<RegistryKey> subkeys;
};

// Parses `script` after replacing each "%NAME%" from `replacements`; the
// top-level keys are the roots (HKCR and so on). False with `error` set
// when the script is malformed.
bool ParseRegistryScript(const std::string& script,
                         const std::vector<std::pair<std::string, std::string>>& replacements,
                         std::vector<RegistryKey>& roots, std::string& error);

} // namespace tagloom
