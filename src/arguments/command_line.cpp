/*
 * Helps programs with their command line: it recognises a call for help, prints the usage, picks
 * out and opens the script, and makes text fit to show in a message.
 */
#include "arguments/command_line.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace arguments {

bool AsksForHelp(std::string_view arg) { return arg == "--help" || arg == "-h"; }

int ShowUsage(const char* usage, bool asked) {
  std::fputs(usage, asked ? stdout : stderr);
  return asked ? 0 : 2;
}

bool TakeScriptOperand(const std::string& arg, std::string& scriptPath) {
  if (!scriptPath.empty() || (arg != "-" && arg[0] == '-')) return false;
  scriptPath = arg;
  return true;
}

std::istream* OpenScript(const std::string& scriptPath, std::ifstream& file, std::string& why) {
  if (scriptPath == "-") return &std::cin;
  // The caller owns the stream, and the pointer returned below refers to it, so `file` must
  // outlive the reading.
  file.open(scriptPath);
  if (!file) {
    why = std::strerror(errno);
    return nullptr;
  }
  // A folder opens, and then reads as an empty script.
  struct stat info;
  if (::stat(scriptPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    why = std::strerror(EISDIR);
    return nullptr;
  }
  return &file;
}

std::string Printable(std::string_view text) {
  std::string shown;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the character's length: 0xC3 >> 5 is 6, so two bytes are
    // expected. A stray continuation byte such as 0x80 gets 0 and is escaped.
    const size_t length = lead < 0x80 ? 1 : lead >> 5 == 6 ? 2 : lead >> 4 == 14 ? 3 : lead >> 3 == 30 ? 4 : 0;
    bool plain = length > 0 && i + length <= text.size();
    for (size_t k = 1; plain && k < length; ++k)
      plain = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (plain && length == 1) plain = lead >= 0x20 && lead != 0x7F;
    // Two bytes: neither an over-long form nor one of the C1 controls U+0080-U+009F.
    if (plain && length == 2)
      plain = lead > 0xC2 || (lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) >= 0xA0);
    if (plain) {
      shown.append(text.substr(i, length));
      i += length;
      continue;
    }
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02x", lead);
    shown += escape;
    // Only one byte is passed over, so those after it are judged afresh: 0xE2 followed by "A" is
    // shown as \xe2A.
    ++i;
  }
  return shown;
}

}  // namespace arguments
