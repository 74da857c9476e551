// quortel-replay: runs the program on the headless machine in the current directory, driven by
// a script of pointer moves, button presses and keys on the virtual clock.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "arguments/command_line.h"
#include "exchange/output_file.h"
#include "program/recovery.h"
#include "replay/replay_run.h"
#include "replay/replay_script.h"
#include "settings/options.h"

namespace {

constexpr const char* kUsage =
    "usage: quortel-replay [--sound-log FILE] [--frames DIR] [--state-dir DIR] [SETTING]... SCRIPT\n"
    "  Runs the program in the current directory until the script ends (status 0), the\n"
    "  program quits (prints \"quit\", status 0) or fails (its message, status 1).\n"
    "  SCRIPT lines, \"-\" reads standard input:\n"
    "    wait MS                  the program runs on for MS virtual milliseconds\n"
    "    move X Y                 the pointer to picture pixel X, Y\n"
    "    press left|right|middle|both   release left|right|middle|both\n"
    "    key TEXT                 typed keys; <Enter> <Esc> <Backspace> <Tab> <Up> <Down>\n"
    "                             <Left> <Right> <Home> <End> <PgUp> <PgDn> <Ins> <Del>\n"
    "                             <F1>..<F12> <Space> <Lt>; the buffer holds 15 keys\n"
    "    shot FILE.png            the shown page as a PNG\n"
    "    planes BASE              page 0 as BASE0.GRA .. BASE3.GRA (BASE.ART: .ART files)\n"
    "    # comment\n"
    "  --sound-log FILE  one line per sound entry started: step, frequency, steps, sound|gap\n"
    "  --frames DIR      every presented frame as DIR/000001.png, DIR/000002.png ...\n"
    "  --state-dir DIR   keeps the unsaved picture in DIR as the program does, and puts one\n"
    "                    found there back at the start; the script's end is a closed window\n"
    "  SETTING           an option of quortel-paint's settings (--noquit, --start-blank ...);\n"
    "                    those of the window (--fullscreen, --grab, --nosound) and --savedir\n"
    "                    change nothing: the run is headless, in the current directory\n";

}  // namespace

int main(int argc, char** argv) {
  using arguments::Printable;
  // An empty string means that the option was not given, which is why the branches below take no
  // empty value for these options.
  std::string soundLog, frames, stateDir, scriptPath;
  // The program name is kept at index 0, so an index into `args` is the same as one into `argv`.
  const std::vector<std::string> args(argv, argv + argc);
  settings::Settings chosen;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // TakeSettingOption may move `at` on over a value it uses. It works on a copy of `i`, which is
    // taken back only when the setting is accepted.
    size_t at = static_cast<size_t>(i);
    std::string wrong;
    // Settings are tried before this program's own options, so an argument claimed here never
    // reaches the branches below. True with a nonempty `wrong` means that the setting was
    // recognised but can't be used as given.
    if (settings::TakeSettingOption(args, at, chosen, wrong)) {
      if (!wrong.empty()) {
        std::fprintf(stderr, "quortel-replay: %s\n", wrong.c_str());
        return arguments::ShowUsage(kUsage, false);
      }
      i = static_cast<int>(at);
    } else if ((arg == "--sound-log" || arg == "--frames") && i + 1 < argc && *argv[i + 1] != '\0') {
      (arg == "--sound-log" ? soundLog : frames) = argv[++i];
    } else if (arg == "--state-dir" && i + 1 < argc && argv[i + 1][0] != '\0') {
      stateDir = argv[++i];
    } else if (arguments::AsksForHelp(arg)) {
      return arguments::ShowUsage(kUsage, true);
    } else if (!arguments::TakeScriptOperand(arg, scriptPath)) {
      return arguments::ShowUsage(kUsage, false);
    }
  }
  if (scriptPath.empty()) return arguments::ShowUsage(kUsage, false);

  // The whole script is read and checked before anything runs.
  replay::Script script;
  {
    // This block closes the script file before the run starts; only the parsed `script` outlives
    // it.
    std::ifstream file;
    std::string why;
    std::istream* in = arguments::OpenScript(scriptPath, file, why);
    if (!in) {
      std::fprintf(stderr, "quortel-replay: cannot read %s: %s\n", Printable(scriptPath).c_str(),
                   why.c_str());
      return 2;
    }
    try {
      script = replay::ParseScript(*in);
    } catch (const replay::ScriptError& error) {
      // A parse error is reported as file, line and message. Like the other failures of
      // preparation below, it returns 2, while a sound log that can't be completed after the run
      // returns 1.
      std::fprintf(stderr, "%s:%d: %s\n", Printable(scriptPath).c_str(), error.line(),
                   Printable(error.what()).c_str());
      return 2;
    }
  }
  // The log is opened before the run, so that a path that can't be written is reported at once and
  // not after a long replay. Its text is written only when the run is over.
  exchange::OutputFile log;
  std::string logError;
  if (!soundLog.empty() && !log.Open(soundLog, logError)) {
    std::fprintf(stderr, "quortel-replay: cannot write %s\n", Printable(logError).c_str());
    return 2;
  }
  if (!frames.empty()) {
    std::error_code error;
    // Missing parent folders are made too, and a folder that already exists is no error.
    std::filesystem::create_directories(frames, error);
    if (error) {
      std::fprintf(stderr, "quortel-replay: cannot make %s: %s\n", Printable(frames).c_str(),
                   error.message().c_str());
      return 2;
    }
  }

  // Recovery is enabled before the run is prepared, because a picture left in the folder is put
  // back at the start. A folder that can't be used stops the program here.
  if (!stateDir.empty()) {
    try {
      program::EnableRecovery(stateDir);
    } catch (const std::system_error& error) {
      std::fprintf(stderr, "quortel-replay: %s\n", error.what());
      return 2;
    }
  }
  // The script is moved into the run, so `script` must not be used after this line.
  replay::ReplayMachine& host = replay::PrepareRun(std::move(script));
  // This has to be set before RunReplay, or the frames presented during the run would not be
  // written.
  if (!frames.empty()) host.WriteFramesTo(frames);
  const replay::RunOutcome outcome = replay::RunReplay(host, chosen);
  // Called on each path that comes back from the run, whether or not --state-dir had enabled
  // recovery.
  program::DisableRecovery();
  // The log is written whatever way the run ended, so a failed replay still leaves the sounds up
  // to that point.
  if (!soundLog.empty()) {
    std::ostringstream lines;
    replay::WriteSoundLog(host.SoundLog(), lines);
    const std::string text = lines.str();
    log.Write(text.data(), text.size());
    // The result of the log as a whole is tested here, after the single Write.
    if (!log.Commit(logError)) {
      std::fprintf(stderr, "quortel-replay: cannot write %s\n", Printable(logError).c_str());
      return 1;
    }
  }
  // Only the message depends on the kind of end; the exit status comes ready in `outcome`. "quit"
  // goes to standard output, where a calling script can read it, and failures go to standard
  // error.
  switch (outcome.end) {
    case replay::RunEnd::ScriptOver:
      break;
    case replay::RunEnd::ProgramEnded:
      std::puts("quit");
      break;
    case replay::RunEnd::Failed:
      std::fprintf(stderr, "%s\n", Printable(outcome.message).c_str());
      break;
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
