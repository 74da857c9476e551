// quortel-draw: runs a script of display calls on the headless machine and writes the shown
// page as a PNG and/or page 0 as four plane files. A part of the page, scaled up and with one
// colour see-through, makes the program's icon.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "arguments/command_line.h"
#include "arguments/option_table.h"
#include "draw_script/draw_script.h"
#include "exchange/plane_output.h"
#include "exchange/png/page_png.h"
#include "machine/headless/headless_machine.h"

namespace {

constexpr arguments::Operand kOperands[] = {
    {"SCRIPT", "display calls, one a line (\"-\" reads standard input)"},
};
constexpr arguments::Command kCommand{
    "quortel-draw",
    "[--png FILE [--part X Y W H] [--scale N] [--transparent C]]\n"
    "                    [--planes BASE] SCRIPT",
    "",
    kOperands,
    "",
    true};

// How --png writes the page: the whole of it in RGB unless a part, a scale or a transparent
// colour is asked for.
struct PngShape {
  // --part sets its x, y, width and height and --transparent its transparent; the colour format
  // and PNG size are filled in only by Options().
  exchange::PngOptions options;
  int scale = 1;
  // True while the values still describe the whole page, unscaled and opaque; a negative
  // transparent means no see-through colour. It compares values, not which options were given, so
  // "--scale 1" or a --part covering the full page counts as plain.
  bool Plain() const {
    return options.x == 0 && options.y == 0 && options.width == machine::kPageWidth &&
           options.height == machine::kPageHeight && scale == 1 && options.transparent < 0;
  }
  // Works on a copy, so the parsed values stay as they were. A plain shape passes through
  // untouched; any other becomes RGBA with the PNG size worked out from the part: a 16 x 12 part
  // at scale 4 gives a 64 x 48 PNG.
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
  std::string png, planes;
  PngShape shape;
  // The option handlers below write through this reference into shape, so shape.Options() later
  // sees what they parsed.
  exchange::PngOptions& part = shape.options;
  using arguments::IntegerValue;
  using arguments::Refusal;
  using Values = std::span<const std::string>;
  const arguments::Option options[] = {
      {"--png", "FILE", "write the shown page as a 320x200 PNG",
       [&](Values v) { return arguments::PathValue(v[0], png); }},
      {"--part", "X Y W H", "only the W x H pixels from (X, Y) on, within the page",
       [&](Values v) -> Refusal {
         // X and Y must be read before W and H, because the limits for the size come from them: on
         // a page 320 wide, X = 300 leaves W only 1 to 20. The first refusal ends the chain.
         if (auto why = IntegerValue(v[0], 0, machine::kPageWidth - 1, part.x)) return why;
         if (auto why = IntegerValue(v[1], 0, machine::kPageHeight - 1, part.y)) return why;
         if (auto why = IntegerValue(v[2], 1, machine::kPageWidth - part.x, part.width)) return why;
         return IntegerValue(v[3], 1, machine::kPageHeight - part.y, part.height);
       }},
      {"--scale", "N", "each pixel as an N x N block (1-16)",
       [&](Values v) { return IntegerValue(v[0], 1, 16, shape.scale); }},
      {"--transparent", "C", "colour C (0-15) see-through",
       [&](Values v) { return IntegerValue(v[0], 0, 15, part.transparent); }},
      {"--planes", "BASE",
       "write page 0 as BASE0.GRA ... BASE3.GRA (BASE may hold its\n"
       "extension: MORVIX.ART gives MORVIX0.ART ... MORVIX3.ART)",
       [&](Values v) { return arguments::PathValue(v[0], planes); }},
  };
  std::vector<std::string> operands;
  if (const auto status = arguments::ReadCommandLine(kCommand, options, argc, argv, operands))
    return *status;
  if (const auto status = arguments::CheckOperandCount(kCommand, operands, 1, 1)) return *status;
  // Without --png the shape would have no effect, so it is refused rather than ignored.
  if (png.empty() && !shape.Plain())
    return arguments::UsageError(kCommand, "--part, --scale and --transparent shape --png's file");
  const std::string& scriptPath = operands.front();
  using arguments::Printable;
  // The stream returned by OpenScript may be this one, so it has to live until the script has run.
  std::ifstream file;
  std::string why;
  std::istream* script = arguments::OpenScript(scriptPath, file, why);
  if (!script) {
    std::fprintf(stderr, "quortel-draw: cannot read %s: %s\n", Printable(scriptPath).c_str(),
                 why.c_str());
    return 1;
  }

  // The machine has to be in place before the script's display calls run and before the pages are
  // read back for the files.
  machine::Install(std::make_unique<machine::HeadlessMachine>());
  // A script error ends the program here, before either output file is written, and names the line
  // at fault.
  if (const auto error = draw_script::RunDrawScript(*script, std::cout)) {
    std::fprintf(stderr, "quortel-draw: %s:%d: %s\n", Printable(scriptPath).c_str(), error->line,
                 Printable(error->message).c_str());
    return 1;
  }
  std::string message;
  // The PNG comes first: if it fails, the plane files are not attempted, while a failure of the
  // planes leaves the PNG already written.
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
