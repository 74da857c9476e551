/*
 * Sorts the words of a command line into options and operands in one pass, and words the usage and
 * refusal messages.
 */
#include "arguments/exchange_arguments.h"

#include <cstdio>
#include <cstdlib>

namespace arguments {

Parsed ParseExchangeArguments(int argc, char** argv, bool takesScale, ExchangeArguments& out) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return Parsed::Help;
    if (arg == "--force") {
      out.force = true;
    } else if (takesScale && arg == "--scale" && i + 1 < argc) {
      char* end = nullptr;
      const long n = std::strtol(argv[++i], &end, 10);
      // strtol stops at the first character it cannot use, so "4x" leaves `end` on the x and is
      // refused. A number too big for a long comes back as the largest long and fails the range
      // test.
      if (end == argv[i] || *end != '\0' || n < 1 || n > kLargestScale) return Parsed::Usage;
      out.scale = static_cast<int>(n);
    } else if (arg.starts_with("-")) {
      // A --scale that is the last word, or is not taken, also ends here.
      return Parsed::Usage;
    } else {
      out.operands.push_back(arg);
    }
  }
  return Parsed::Run;
}

int ShowUsage(const char* usage, bool asked) {
  std::fputs(usage, asked ? stdout : stderr);
  return asked ? 0 : 2;
}

int Refuse(std::string_view program, const std::string& message) {
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(),
               message.c_str());
  return 1;
}

std::string NoPictureName(const std::string& argument) {
  return "\"" + argument + "\" is no picture name: 1-7 of A-Z, ? and @";
}

}  // namespace arguments
