#pragma once
// The keys that type no character, by name, as the type-ahead buffer holds them: Enter,
// Backspace, Esc and Tab as their character codes, cursor and function keys as code 0 and the
// PC's scan code. The window's key map and scripted runs both take them from here.
#include <optional>
#include <string_view>

#include "machine/pc/key_buffer.h"

namespace machine {

struct NamedKeyEntry {
  std::string_view name;
  Key key;
};

// clang-format off
inline constexpr NamedKeyEntry kNamedKeys[] = {
    {"Enter", CharacterKey(13)}, {"Backspace", CharacterKey(8)}, {"Esc", CharacterKey(27)},
    {"Tab", CharacterKey(9)},    {"Up", ScanKey(72)},            {"Down", ScanKey(80)},
    {"Left", ScanKey(75)},       {"Right", ScanKey(77)},         {"Home", ScanKey(71)},
    {"End", ScanKey(79)},        {"PgUp", ScanKey(73)},          {"PgDn", ScanKey(81)},
    {"Ins", ScanKey(82)},        {"Del", ScanKey(83)},           {"F1", ScanKey(59)},
    {"F2", ScanKey(60)},         {"F3", ScanKey(61)},            {"F4", ScanKey(62)},
    {"F5", ScanKey(63)},         {"F6", ScanKey(64)},            {"F7", ScanKey(65)},
    {"F8", ScanKey(66)},         {"F9", ScanKey(67)},            {"F10", ScanKey(68)},
    {"F11", ScanKey(133)},       {"F12", ScanKey(134)},
};
// clang-format on

// The key of a name in the table, nothing for another name.
constexpr std::optional<Key> FindNamedKey(std::string_view name) {
  for (const NamedKeyEntry& entry : kNamedKeys) {
    if (entry.name == name) return entry.key;
  }
  return std::nullopt;
}

// The key of a name that must be in the table: a misspelt name does not compile where the
// call is evaluated at compile time.
consteval Key NamedKey(std::string_view name) { return FindNamedKey(name).value(); }

}  // namespace machine
