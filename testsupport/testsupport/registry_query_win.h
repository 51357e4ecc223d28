// A registry key's string values as Wine's reg.exe prints them, for tests
// that check what a program wrote through another reader than its own.
#pragma once

#include <map>
#include <string>

namespace testsupport {

// "name -> data" of the REG_SZ values of Key (such as
// "HKCU\Control Panel\Desktop"), from `reg query`; raises
// std::runtime_error when reg.exe cannot read the key.
std::map<std::string, std::string> RegistryStrings(const std::string& Key);

} // namespace testsupport
