#pragma once
// MD5 (RFC 1321), for names that other programs derive from it, such as a file manager's
// cached previews. Not for anything that must resist tampering.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

std::array<uint8_t, 16> Md5(std::string_view bytes);
// The digest as 32 lower-case hex digits.
std::string Md5Hex(std::string_view bytes);

}  // namespace core
