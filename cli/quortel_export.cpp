// quortel-export: a picture's four plane files as a PNG in the 16 colours, to share or print.
#include <cstdio>
#include <string>

#include "core/failure.h"
#include "exchange/exchange_command_line.h"
#include "exchange/picture_exchange.h"
#include "exchange/png/page_png.h"
#include "exchange/timelapse.h"
#include "pictures/pictures.h"

namespace {

constexpr const char* kProgram = "quortel-export";
constexpr arguments::Operand kOperands[] = {
    {"NAME",
     "the picture NAME0.GRA ... NAME3.GRA in the current folder\n"
     "(1-7 of A-Z, ? and @; lower case is taken as upper case)"},
    {"OUT.png", "the PNG to write (default NAME.png)"},
};
// Takes a scale; one operand or two, the first the picture.
const exchange::ExchangeCommand kCommand{
    {kProgram,
     "[--scale N] [--force] NAME [OUT.png]\n"
     "  or:  quortel-export --timelapse [--scale N] [--seconds S] [--force] NAME [OUT.gif]",
     "", kOperands,
     "With --timelapse, how the picture was drawn as an animated GIF\n"
     "(quortel-export --timelapse --help tells more).\n"},
    "replace OUT.png if it exists",
    "a 320N x 240N PNG, pixels 1.2 times taller than wide as\n"
    "on the screen (N 1-10; without it the PNG is 320x200, a\n"
    "pixel for each)",
    1,
    2,
    0};

}  // namespace

int main(int argc, char** argv) {
  if (exchange::AsksTimelapse(argc, argv)) return exchange::ExportTimelapse(argc, argv);
  exchange::ExchangeArguments args;
  if (const auto status = exchange::ReadExchangeArguments(argc, argv, kCommand, args))
    return *status;
  const std::string out = args.operands.size() > 1 ? args.operands[1] : args.name + ".png";
  if (!args.force && exchange::PathExists(out))
    return exchange::Refuse(kProgram, out + " exists; --force replaces it");

  // Page 0 starts black, as LOAD clears it, for a plane file shorter than a plane.
  try {
    pictures::PreviewPlanePicture(args.name, pictures::kPictureExtension);
  } catch (const core::Failure& failure) {
    return exchange::Refuse(kProgram,
                            "cannot read the picture " + args.name + ": " + failure.Described());
  }
  std::string error;
  if (!exchange::WritePng(out, exchange::PageFrame(0), exchange::ExportPngOptions(args.scale),
                          error))
    return exchange::Refuse(kProgram, error);
  return 0;
}
