// Names made of every double-byte CP932 character whose trail byte is an ASCII character, for
// the tests that every name check, cut and save takes such characters as characters.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace testsupport {

// Every double-byte CP932 character whose trail byte is an ASCII character (0x40-0x7E, among
// them the backslash, '|', '@', '[' and '~') and that reads back unchanged through UTF-8, as
// 2-byte strings, in code order.
std::vector<std::string> AsciiTrailCharacters();
// The characters joined into names of at most `perName` characters each.
std::vector<std::string> NamesOf(const std::vector<std::string>& characters, size_t perName);

}  // namespace testsupport
