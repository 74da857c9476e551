/*
 * Opens the script a program reads, and turns text from outside into text fit for a message; the
 * two functions share no state.
 */
#include "arguments/command_line.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "core/utf8.h"

namespace arguments {

std::istream* OpenScript(const std::string& scriptPath, std::ifstream& file, std::string& why) {
  if (scriptPath == "-") return &std::cin;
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
    const core::Utf8Character c = core::DecodeUtf8(text, i);
    // No control character, C1 (U+0080-U+009F) included.
    if (c.valid && c.code >= 0x20 && c.code != 0x7F && (c.code < 0x80 || c.code >= 0xA0)) {
      shown.append(text.substr(i, c.length));
      i += c.length;
      continue;
    }
    // One byte at a time, so decoding starts again at the next byte: U+009B, the bytes C2 9B,
    // fails the test above and comes out as \xc2\x9b.
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(text[i]));
    shown += escape;
    ++i;
  }
  return shown;
}

}  // namespace arguments
