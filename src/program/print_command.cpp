// Printing from the main screen. Children press the key again and again: a print too soon
// after the last one is refused with the two beeps rather than wasting paper.
#include <cstdint>
#include <utility>

#include "machine/machine.h"
#include "program/printing.h"
#include "shell/page_roles.h"
#include "shell/shell.h"

namespace program {

namespace {

struct Printing {
  std::shared_ptr<PrintService> service;
  bool enabled = false;
  int64_t delayMicroseconds = 0;
  std::optional<int64_t> lastPrint;
};

Printing& State() {
  static Printing printing;
  return printing;
}

void StartPrint() {
  Printing& printing = State();
  const int64_t now = machine::Host().NowMicroseconds();
  if (printing.lastPrint && now - *printing.lastPrint < printing.delayMicroseconds) {
    shell::PlayErrorBeeps();
    return;
  }
  printing.lastPrint = now;
  shell::PlayClick();
  printing.service->Print(
      {display::State().pages[shell::kPicturePage], shell::State().pictureName});
}

}  // namespace

void SetPrintService(std::shared_ptr<PrintService> service) {
  State().service = std::move(service);
}

void SetPrintRules(bool enabled, int delaySeconds) {
  Printing& printing = State();
  printing.enabled = enabled;
  printing.delayMicroseconds = int64_t{delaySeconds} * 1'000'000;
  printing.lastPrint.reset();
}

void PrintPass() {
  Printing& printing = State();
  if (!printing.service || !printing.enabled) {
    DropPrintRequest();
    return;
  }
  if (machine::Host().TakePrintRequest()) StartPrint();
  if (const std::optional<bool> taken = printing.service->TakeOutcome(); taken && !*taken)
    shell::PlayErrorBeeps();
}

void DropPrintRequest() { machine::Host().TakePrintRequest(); }

}  // namespace program
