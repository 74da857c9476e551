// quortel-replay: runs the program on the headless machine in the current directory, driven by
// a script of pointer moves, button presses and keys on the virtual clock.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "arguments/command_line.h"
#include "arguments/option_table.h"
#include "exchange/output_file.h"
#include "printing/picture_printer.h"
#include "program/printing.h"
#include "program/recovery.h"
#include "replay/replay_run.h"
#include "replay/replay_script.h"
#include "settings/options.h"

namespace {

constexpr arguments::Operand kOperands[] = {
    {"SCRIPT", "its lines, below; \"-\" reads standard input"},
};
constexpr arguments::Command kCommand{
    "quortel-replay",
    "[--sound-log FILE] [--frames DIR] [--state-dir DIR] [SETTING]... SCRIPT",
    "Runs the program in the current directory until the script ends (status 0), the\n"
    "program quits (prints \"quit\", status 0) or fails (its message, status 1).\n",
    kOperands,
    "SCRIPT lines:\n"
    "  wait MS                  the program runs on for MS virtual milliseconds\n"
    "  move X Y                 the pointer to picture pixel X, Y\n"
    "  press left|right|middle|both   release left|right|middle|both\n"
    "  key TEXT                 typed keys; <Enter> <Esc> <Backspace> <Tab> <Up> <Down>\n"
    "                           <Left> <Right> <Home> <End> <PgUp> <PgDn> <Ins> <Del>\n"
    "                           <F1>..<F12> <Space> <Lt>; the buffer holds 15 keys\n"
    "  keydown NAME   keyup NAME   a key held and let go: Up, Space, KP5, KPEnter ...;\n"
    "                           the keyboard pointer's keys move and click with --keyboard\n"
    "  shot FILE.png            the shown page as a PNG\n"
    "  planes BASE              page 0 as BASE0.GRA .. BASE3.GRA (BASE.ART: .ART files)\n"
    "  # comment\n"
    "SETTING is any option above from --fullscreen on, as quortel-paint takes it; those\n"
    "of the window (--fullscreen, --windowed, --grab, --nosound) and --savedir change\n"
    "nothing: the run is headless, in the current directory.\n",
    true};

}  // namespace

int main(int argc, char** argv) {
  using arguments::Printable;
  // An empty string means the option was not given; each feature below is switched on by testing
  // for that.
  std::string soundLog, frames, stateDir;
  // Handed to SettingOptions, then to PrepareRun and RunReplay, so it must outlive the option
  // table and the run.
  settings::Settings chosen;
  using Values = std::span<const std::string>;
  // A vector rather than a fixed array, since the program's own settings are appended to these
  // three.
  std::vector<arguments::Option> options = {
      {"--sound-log", "FILE",
       "one line per sound entry started: step, frequency,\nsteps, sound|gap",
       [&](Values v) { return arguments::PathValue(v[0], soundLog); }},
      {"--frames", "DIR", "every presented frame as DIR/000001.png, DIR/000002.png ...",
       [&](Values v) { return arguments::PathValue(v[0], frames); }},
      {"--state-dir", "DIR",
       "keeps the unsaved picture in DIR as the program does,\n"
       "and puts one found there back at the start; the\n"
       "script's end is a closed window",
       [&](Values v) { return arguments::PathValue(v[0], stateDir); }},
  };
  // Appended after this tool's own options, which keeps the order that the usage text's "any
  // option above from --fullscreen on" relies on.
  for (arguments::Option& setting : settings::SettingOptions(chosen))
    options.push_back(std::move(setting));
  std::vector<std::string> operands;
  if (const auto status = arguments::ReadCommandLine(kCommand, options, argc, argv, operands))
    return *status;
  if (const auto status = arguments::CheckOperandCount(kCommand, operands, 1, 1)) return *status;
  const std::string& scriptPath = operands.front();

  // The whole script is read and checked before anything runs.
  replay::Script script;
  {
    // The inner block closes the script file once it is parsed, so it is not held open during the
    // run. Only the parsed script leaves the block.
    std::ifstream file;
    std::string why;
    std::istream* in = arguments::OpenScript(scriptPath, file, why);
    if (!in) {
      std::fprintf(stderr, "quortel-replay: cannot read %s: %s\n", Printable(scriptPath).c_str(),
                   why.c_str());
      return 2;
    }
    // A malformed line is reported as SCRIPT:LINE: message. Like the other setup failures below,
    // it gives status 2, which keeps it apart from status 1 for a program that fails while
    // running.
    try {
      script = replay::ParseScript(*in);
    } catch (const replay::ScriptError& error) {
      std::fprintf(stderr, "%s:%d: %s\n", Printable(scriptPath).c_str(), error.line(),
                   Printable(error.what()).c_str());
      return 2;
    }
  }
  // Opened before the run so that an unwritable path is found at once, not after a long replay;
  // the text goes in after the run, and Commit finishes the file.
  exchange::OutputFile log;
  std::string logError;
  if (!soundLog.empty() && !log.Open(soundLog, logError)) {
    std::fprintf(stderr, "quortel-replay: cannot write %s\n", Printable(logError).c_str());
    return 2;
  }
  // A folder that already exists is no error, and missing parent folders are made too. The
  // error_code overload keeps a failure from throwing.
  if (!frames.empty()) {
    std::error_code error;
    std::filesystem::create_directories(frames, error);
    if (error) {
      std::fprintf(stderr, "quortel-replay: cannot make %s: %s\n", Printable(frames).c_str(),
                   error.message().c_str());
      return 2;
    }
  }

  // Has to come before the run, since a picture found in the folder is put back at the program's
  // start.
  if (!stateDir.empty()) {
    try {
      program::EnableRecovery(stateDir);
    } catch (const std::system_error& error) {
      std::fprintf(stderr, "quortel-replay: %s\n", error.what());
      return 2;
    }
  }
  // The script is moved into the machine and must not be used after this. The host reference is
  // still needed after the run, for its sound log.
  replay::ReplayMachine& host = replay::PrepareRun(std::move(script), chosen);
  // Set between PrepareRun and RunReplay, so that frames are recorded from the first one on; the
  // folder was made above.
  if (!frames.empty()) host.WriteFramesTo(frames);
  // A script's print goes to the printer at once, so a run's sounds come out the same.
  program::SetPrintService(
      printing::MakePicturePrinter("quortel-replay", chosen.printer, printing::Sending::AtOnce));
  const replay::RunOutcome outcome = replay::RunReplay(host, chosen);
  // The print service and the recovery are both taken down before the results are reported. This
  // happens on every outcome, and also when no --state-dir was given.
  program::SetPrintService(nullptr);
  program::DisableRecovery();
  // Written whatever the outcome, so a run that failed still leaves the sounds it started up to
  // then.
  if (!soundLog.empty()) {
    std::ostringstream lines;
    replay::WriteSoundLog(host.SoundLog(), lines);
    const std::string text = lines.str();
    log.Write(text.data(), text.size());
    // This return comes before the switch below, so when the log cannot be written its error is
    // the one reported and the run's own outcome is not printed.
    if (!log.Commit(logError)) {
      std::fprintf(stderr, "quortel-replay: cannot write %s\n", Printable(logError).c_str());
      return 1;
    }
  }
  // The switch only chooses what to print; the exit status comes from the outcome itself.
  switch (outcome.end) {
    // The script's normal end prints nothing, which tells it apart from a program that quit by
    // itself.
    case replay::RunEnd::ScriptOver:
      break;
    case replay::RunEnd::ProgramEnded:
      std::puts("quit");
      break;
    // The program's own message goes out as it is, without this tool's name in front.
    case replay::RunEnd::Failed:
      std::fprintf(stderr, "%s\n", Printable(outcome.message).c_str());
      break;
    // A failed script action is reported with its script line when it has one, such as
    // "demo.txt:12: ...". A line of 0 or less means there is none to point at, so the tool's name
    // stands there instead.
    case replay::RunEnd::ActionFailed:
      if (outcome.line > 0) {
        std::fprintf(stderr, "%s:%d: %s\n", Printable(scriptPath).c_str(), outcome.line,
                     Printable(outcome.message).c_str());
      } else {
        std::fprintf(stderr, "quortel-replay: %s\n", Printable(outcome.message).c_str());
      }
      break;
  }
  return outcome.status;
}
