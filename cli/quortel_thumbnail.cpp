// quortel-thumbnail: a picture's preview for file managers, as its .thumbnailer entry runs it.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "arguments/command_line.h"
#include "arguments/integer.h"
#include "exchange/exchange_command_line.h"
#include "exchange/png/thumbnail.h"

namespace {

constexpr const char* kProgram = "quortel-thumbnail";
constexpr const char* kUsage =
    "usage: quortel-thumbnail -s SIZE INPUT OUTPUT\n"
    "  INPUT    one plane file of a picture, NAME0.GRA ... NAME3.GRA; all four are read\n"
    "  OUTPUT   the PNG to write, replaced if it exists\n"
    "  -s SIZE  the preview fits SIZE x SIZE: as quortel-export --scale N for the largest N\n"
    "           (1-10) with 320N <= SIZE, below 320 SIZE wide in the same 4:3 shape\n";

}  // namespace

int main(int argc, char** argv) {
  // Stays 0 until -s is read, which the check after the loop uses to make -s compulsory.
  int size = 0;
  std::vector<std::string> operands;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arguments::AsksForHelp(arg)) return arguments::ShowUsage(kUsage, true);
    if (arg == "-s") {
      // Steps on to the value first; if -s was the last argument, the test stops before argv[i] is
      // parsed. If -s is repeated, the last size counts.
      if (++i == argc ||
          !arguments::ParseInteger(argv[i], exchange::kSmallestThumbnail,
                                   exchange::kLargestThumbnail, size))
        return arguments::ShowUsage(kUsage, false);
    } else if (!arg.empty() && arg[0] == '-') {
      // Any other argument with a leading dash is refused, so a file named -a.GRA has to be given
      // as ./-a.GRA.
      return arguments::ShowUsage(kUsage, false);
    } else {
      // Operands may stand before or after -s; only their own order matters, input first and
      // output second.
      operands.emplace_back(arg);
    }
  }
  if (size == 0 || operands.size() != 2) return arguments::ShowUsage(kUsage, false);

  std::string error;
  if (!exchange::WriteThumbnail(operands[0], size, operands[1], error))
    return exchange::Refuse(kProgram, error);
  return 0;
}
