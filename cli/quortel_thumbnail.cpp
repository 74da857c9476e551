// quortel-thumbnail: a picture's preview for file managers, as its .thumbnailer entry runs it.
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "arguments/option_table.h"
#include "exchange/exchange_command_line.h"
#include "exchange/png/thumbnail.h"

namespace {

constexpr const char* kProgram = "quortel-thumbnail";
constexpr arguments::Operand kOperands[] = {
    {"INPUT", "one plane file of a picture, NAME0.GRA ... NAME3.GRA; all\nfour are read"},
    {"OUTPUT", "the PNG to write, replaced if it exists"},
};
constexpr arguments::Command kCommand{kProgram, "-s SIZE INPUT OUTPUT", "", kOperands, ""};

}  // namespace

int main(int argc, char** argv) {
  // Zero stands for "no -s given", which holds as long as kSmallestThumbnail is above 0.
  int size = 0;
  const arguments::Option options[] = {
      {"-s", "SIZE",
       "the preview fits SIZE x SIZE: as quortel-export --scale N\n"
       "for the largest N (1-10) with 320N <= SIZE, below 320\n"
       "SIZE wide in the same 4:3 shape",
       [&](std::span<const std::string> v) {
         // Sizes outside the two limits are refused while the options are read. Inside them, by
         // the help text, a SIZE of 700 gives N = 2, a 640 x 480 preview, and a SIZE of 256 gives
         // 256 x 192.
         return arguments::IntegerValue(v[0], exchange::kSmallestThumbnail,
                                        exchange::kLargestThumbnail, size);
       }},
  };
  std::vector<std::string> operands;
  if (const auto status = arguments::ReadCommandLine(kCommand, options, argc, argv, operands))
    return *status;
  // The option is required, and its absence is reported ahead of a wrong operand count.
  if (size == 0) return arguments::UsageError(kCommand, "option '-s' is needed (SIZE)");
  // Exactly two operands, so both indexes used below exist.
  if (const auto status = arguments::CheckOperandCount(kCommand, operands, 2, 2)) return *status;

  std::string error;
  if (!exchange::WriteThumbnail(operands[0], size, operands[1], error))
    return exchange::Refuse(kProgram, error);
  return 0;
}
