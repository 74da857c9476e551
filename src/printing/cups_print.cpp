/*
 * Sends a finished PDF to a CUPS destination over the default connection. The destination is
 * looked up first, then a job is created and its single document is opened, filled and finished,
 * in that order. A failure on the way puts a reason in `why` and returns false; once a job exists,
 * it is cancelled as well.
 */
#include "printing/cups_print.h"

#include <cups/cups.h>

#include <memory>

namespace printing {

namespace {

// One destination, asked for by name, without looking for every printer on the network.
struct Destination {
  cups_dest_t* dest = nullptr;
  ~Destination() {
    if (dest) cupsFreeDests(1, dest);
  }
};

std::string LastError() {
  const char* message = cupsLastErrorString();
  return message && *message ? message : "the print system refused";
}

}  // namespace

bool PrintPdf(const std::vector<unsigned char>& pdf, const std::string& printer,
              const std::string& title, std::string& why) {
  Destination named;
  named.dest =
      cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.empty() ? nullptr : printer.c_str(), nullptr);
  const cups_dest_t* dest = named.dest;
  if (!dest) {
    why = printer.empty() ? "no default printer" : "no printer called " + printer;
    return false;
  }
  cups_option_t* options = nullptr;
  int optionCount = 0;
  optionCount = cupsAddOption(CUPS_COPIES, "1", optionCount, &options);
  optionCount = cupsAddOption("fit-to-page", "true", optionCount, &options);
  const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, dest->name, title.c_str(), optionCount, options);
  // Freed before the result is looked at, so both outcomes release the list.
  cupsFreeOptions(optionCount, options);
  if (job == 0) {
    why = LastError();
    return false;
  }
  // The closing 1 marks this as the job's last document.
  bool sent = cupsStartDocument(CUPS_HTTP_DEFAULT, dest->name, job, title.c_str(), CUPS_FORMAT_PDF,
                                1) == HTTP_STATUS_CONTINUE;
  if (sent) {
    sent = cupsWriteRequestData(CUPS_HTTP_DEFAULT, reinterpret_cast<const char*>(pdf.data()),
                                pdf.size()) == HTTP_STATUS_CONTINUE;
  }
  const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, dest->name) == IPP_STATUS_OK;
  if (!sent || !finished) {
    // Read before the cancel, whose own request would replace the last error.
    why = LastError();
    cupsCancelJob2(CUPS_HTTP_DEFAULT, dest->name, job, 0);
    return false;
  }
  return true;
}

}  // namespace printing
