// quortel-import: any PNG as the four plane files of a picture that LOAD opens, such as a
// colouring page.
#include <cstdio>
#include <string>

#include "core/failure.h"
#include "display/display.h"
#include "exchange/exchange_command_line.h"
#include "exchange/output_file.h"
#include "exchange/picture_exchange.h"
#include "exchange/png/cached_thumbnails.h"
#include "exchange/png/png_import.h"
#include "pictures/pictures.h"

namespace {

constexpr const char* kProgram = "quortel-import";
constexpr arguments::Operand kOperands[] = {
    {"IN.png",
     "any PNG: fitted into the 4:3 screen, the rest white, each\n"
     "pixel the nearest of the 16 colours (a 320x200 PNG is\n"
     "taken pixel for pixel)"},
    {"NAME",
     "the picture to write, NAME0.GRA ... NAME3.GRA in the\n"
     "current folder (1-7 of A-Z, ? and @; lower case is taken\n"
     "as upper case)"},
};
// Two operands, the second the picture.
const exchange::ExchangeCommand kCommand{{kProgram, "[--force] IN.png NAME", "", kOperands, ""},
                                         "replace the picture's files if they exist",
                                         "",
                                         2,
                                         2,
                                         1};

}  // namespace

int main(int argc, char** argv) {
  exchange::ExchangeArguments args;
  if (const auto status = exchange::ReadExchangeArguments(argc, argv, kCommand, args))
    return *status;
  for (int k = 0; k < display::kPlaneCount; ++k) {
    const std::string file = pictures::PlaneFileName(args.name, k, pictures::kPictureExtension);
    std::string why;
    if (!args.force && exchange::PathExists(file))
      return exchange::Refuse(kProgram,
                              file + " exists; --force replaces the picture " + args.name);
    if (!exchange::MayReplace(file, why)) return exchange::Refuse(kProgram, why);
  }

  std::string error;
  if (!exchange::ReadPngOntoPage(args.operands[0], error)) return exchange::Refuse(kProgram, error);
  // The four files are replaced as one set: a failure leaves the old ones.
  try {
    pictures::SavePlanePicture(args.name, pictures::kPictureExtension);
  } catch (const core::Failure& failure) {
    return exchange::Refuse(kProgram,
                            "cannot write the picture " + args.name + ": " + failure.Described());
  }
  // As a SAVE does: file managers find its preview ready.
  exchange::WritePictureThumbnails(args.name);
  return 0;
}
