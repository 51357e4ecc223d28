// Which file a name opens, so that a test can tell whether two names (one
// in UTF-8, one in the code page or in its short form) lead to the same file.
#pragma once

#include <string>

namespace testsupport {

// The volume and file numbers of the file a UTF-8 name opens, "" when it
// opens none.
std::string FileIdentity(const std::string& utf8);
// The same for a name in the system's code page, as the narrow calls read it.
std::string CodePageFileIdentity(const std::string& name);
// A UTF-8 text in the system's code page, or "" when the code page cannot
// spell every character of it.
std::string ExactlyInCodePage(const std::string& utf8);

} // namespace testsupport
