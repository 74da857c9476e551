#pragma once
// Ctrl+P on the main screen: the current picture goes to a print service, which the program
// that installs it provides (the window prints through the print system off the main thread;
// a replay prints at once). The program only plays the sounds and keeps the delay.
#include <memory>
#include <optional>
#include <string>

#include "display/display.h"

namespace program {

struct PrintJob {
  display::Page picture;  // as it stands, so drawing may go on at once
  std::string name;       // the picture's name, empty for one never saved
};

class PrintService {
 public:
  virtual ~PrintService() = default;
  // Takes the job; must not wait for the printer.
  virtual void Print(PrintJob job) = 0;
  // The outcome of a job handed over earlier, once known: whether the printer took it.
  virtual std::optional<bool> TakeOutcome() = 0;
};

// Where prints go, installed by the program that runs this one before the run. None: Ctrl+P
// does nothing, as before printing existed.
void SetPrintService(std::shared_ptr<PrintService> service);
// From the settings, at the start of each run (which then has printed nothing yet).
void SetPrintRules(bool enabled, int delaySeconds);

// Called each main loop pass: a print asked for is started (the click) or refused by the delay
// (two beeps); a job the printer refused is told by two beeps.
void PrintPass();
// A print asked for while an action ran is not carried out afterwards.
void DropPrintRequest();

}  // namespace program
