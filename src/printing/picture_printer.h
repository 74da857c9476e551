#pragma once
// The program's print service: each job laid out as the art book's page and sent to the
// printer. The window sends from a thread of its own, so a slow or missing print system never
// holds up drawing; a replay sends at once, so its runs stay the same every time.
#include <memory>
#include <string>

#include "program/printing.h"

namespace printing {

enum class Sending { AtOnce, InBackground };

// Prints on `printer`, or the default printer when it is empty; why a job failed goes to
// standard error under the program's name.
std::shared_ptr<program::PrintService> MakePicturePrinter(std::string program, std::string printer,
                                                          Sending sending);

}  // namespace printing
