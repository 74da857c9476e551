// quortel-draw: runs a script of display calls on the headless machine and writes the shown
// page as a PNG and/or page 0 as four plane files. A part of the page, scaled up and with one
// colour see-through, makes the program's icon.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "arguments/command_line.h"
#include "arguments/integer.h"
#include "draw_script/draw_script.h"
#include "exchange/png/page_png.h"
#include "exchange/plane_output.h"
#include "machine/headless/headless_machine.h"

namespace {

constexpr const char* kUsage =
    "usage: quortel-draw [--png FILE [--part X Y W H] [--scale N] [--transparent C]]\n"
    "                    [--planes BASE] SCRIPT\n"
    "  SCRIPT    display calls, one a line (\"-\" reads standard input)\n"
    "  --png     write the shown page as a 320x200 PNG\n"
    "  --part    only the W x H pixels from (X, Y) on, within the page\n"
    "  --scale   each pixel as an N x N block (1-16)\n"
    "  --transparent  colour C (0-15) see-through\n"
    "  --planes  write page 0 as BASE0.GRA ... BASE3.GRA (BASE may hold its extension:\n"
    "            MORVIX.ART gives MORVIX0.ART ... MORVIX3.ART)\n";

// How --png writes the page: the whole of it in RGB unless a part, a scale or a transparent
// colour is asked for.
struct PngShape {
  // Main parses --part and --transparent straight into these options; a negative `transparent`
  // means that no colour is see-through.
  exchange::PngOptions options;
  int scale = 1;
  // True while the options amount to the whole page at its own size, even if they were spelled
  // out: --scale 1 alone is still plain. Main also uses it to tell whether a shape was asked for
  // without --png.
  bool Plain() const {
    return options.x == 0 && options.y == 0 && options.width == machine::kPageWidth &&
           options.height == machine::kPageHeight && scale == 1 && options.transparent < 0;
  }
  // The stored options stay as parsed and a copy is shaped, so the order of --part and --scale on
  // the command line doesn't matter. A 32 x 32 part at scale 4 gives a 128 x 128 PNG.
  exchange::PngOptions Options() const {
    exchange::PngOptions shaped = options;
    if (Plain()) return shaped;
    shaped.colours = exchange::PngColours::Rgba;
    shaped.pngWidth = options.width * scale;
    shaped.pngHeight = options.height * scale;
    return shaped;
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string png, planes, scriptPath;
  PngShape shape;
  exchange::PngOptions& part = shape.options;
  using arguments::ParseInteger;
  // An option with a missing or out-of-range value fails its own condition and falls through to
  // the later branches, so there is no separate message for it.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An empty file name is not accepted here, because an empty `png` or `planes` later means that
    // the output was not asked for.
    if ((arg == "--png" || arg == "--planes") && i + 1 < argc && *argv[i + 1] != '\0') {
      (arg == "--png" ? png : planes) = argv[++i];
    } else if (arg == "--part" && i + 4 < argc &&
               ParseInteger(argv[i + 1], 0, machine::kPageWidth - 1, part.x) &&
               ParseInteger(argv[i + 2], 0, machine::kPageHeight - 1, part.y) &&
               ParseInteger(argv[i + 3], 1, machine::kPageWidth - part.x, part.width) &&
               ParseInteger(argv[i + 4], 1, machine::kPageHeight - part.y, part.height)) {
      // X and Y are parsed before W and H because they set the upper limits: on a page 320 wide, X
      // = 300 leaves W from 1 to 20. The loop's own ++i then steps past the option itself.
      i += 4;
    } else if (arg == "--scale" && i + 1 < argc && ParseInteger(argv[i + 1], 1, 16, shape.scale)) {
      ++i;
    } else if (arg == "--transparent" && i + 1 < argc &&
               ParseInteger(argv[i + 1], 0, 15, part.transparent)) {
      ++i;
    } else if (arguments::AsksForHelp(arg)) {
      return arguments::ShowUsage(kUsage, true);
    } else if (!arguments::TakeScriptOperand(arg, scriptPath)) {
      return arguments::ShowUsage(kUsage, false);
    }
  }
  // A part, scale or transparent colour has effect only on the PNG, so asking for one without
  // --png is a usage error. Giving neither --png nor --planes is allowed: the script then just
  // runs.
  if (scriptPath.empty() || (png.empty() && !shape.Plain()))
    return arguments::ShowUsage(kUsage, false);
  using arguments::Printable;
  // Declared at this level so that it stays open until RunDrawScript has read the script through
  // the pointer below.
  std::ifstream file;
  std::string why;
  std::istream* script = arguments::OpenScript(scriptPath, file, why);
  if (!script) {
    std::fprintf(stderr, "quortel-draw: cannot read %s: %s\n", Printable(scriptPath).c_str(),
                 why.c_str());
    return 1;
  }

  // The machine has to be in place before the script makes its first display call.
  machine::Install(std::make_unique<machine::HeadlessMachine>());
  // A script error ends the program before either output is started, so files from an earlier run
  // are not replaced by a half-drawn page.
  if (const auto error = draw_script::RunDrawScript(*script, std::cout)) {
    std::fprintf(stderr, "quortel-draw: %s:%d: %s\n", Printable(scriptPath).c_str(),
                 error->line, Printable(error->message).c_str());
    return 1;
  }
  // The PNG comes from the visual page and is written first; if the planes then fail, the PNG
  // stays.
  std::string message;
  if (!png.empty() &&
      !exchange::WritePng(png, exchange::VisualPageFrame(), shape.Options(), message)) {
    std::fprintf(stderr, "quortel-draw: %s\n", Printable(message).c_str());
    return 1;
  }
  if (!planes.empty() && !exchange::SavePlanesAs(planes, message)) {
    std::fprintf(stderr, "quortel-draw: %s\n", Printable(message).c_str());
    return 1;
  }
  return 0;
}
