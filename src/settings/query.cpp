// The settings of the web app's address: each part of its query is read as the command line
// reads the option of that name.
#include <algorithm>
#include <cctype>
#include <string>

#include "arguments/command_line.h"
#include "arguments/option_table.h"
#include "settings/options.h"

namespace settings {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const int lower = std::tolower(static_cast<unsigned char>(c));
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

// "%2F" as "/", "+" as a space; a "%" without two hex digits stays as it is.
std::string Decoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
               HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

Settings ReadQuery(std::string_view query, std::vector<std::string>& warnings) {
  Settings settings;
  const std::vector<arguments::Option> options = SettingOptions(settings);
  if (query.starts_with('?')) query.remove_prefix(1);
  while (!query.empty()) {
    const size_t end = query.find('&');
    const std::string_view part = query.substr(0, end);
    query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
    if (part.empty()) continue;
    const size_t equals = part.find('=');
    const std::string name = Decoded(part.substr(0, equals));
    const bool known = std::any_of(options.begin(), options.end(),
                                   [&](const auto& option) { return option.name == "--" + name; });
    if (!known) {
      warnings.push_back("unknown setting '" + arguments::Printable(name) +
                         "' in the address: ignored");
      continue;
    }
    std::string word = "--" + name;
    if (equals != std::string_view::npos) word += "=" + Decoded(part.substr(equals + 1));
    const std::string args[] = {word};
    size_t i = 0;
    // A value only ever comes glued: the option's word is the whole of the part.
    if (const arguments::Refusal why = arguments::TakeOption(options, args, i))
      warnings.push_back(*why + " (in the address): ignored");
  }
  return settings;
}

}  // namespace settings
