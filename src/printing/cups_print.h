#pragma once
// A PDF to a printer through the print system's own library: the printer's name and the
// job's title go to it as values, never through a shell or a command line.
#include <string>
#include <vector>

namespace printing {

// Prints `pdf` as one job on `printer`, or on the default printer when it is empty. False
// with `why` set when there is no such printer (or no default one) or the job is refused.
bool PrintPdf(const std::vector<unsigned char>& pdf, const std::string& printer,
              const std::string& title, std::string& why);

}  // namespace printing
