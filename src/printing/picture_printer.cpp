/*
 * Turns print jobs into PDF pages and sends them to the printer, either inside Print or from one
 * worker thread. In the background, Print lays out the page, queues it and wakes the worker, which
 * makes and sends the PDF and queues the result for TakeOutcome, oldest first. Pages go out one at
 * a time, in the order they were queued. One mutex guards what the two threads share: both queues
 * and the ending flag.
 */
#include "printing/picture_printer.h"

#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>

#include "exchange/book/picture_files.h"
#include "printing/cups_print.h"

namespace printing {

namespace {

// A picture with files is dated by its save; one never saved by the day it is printed.
exchange::PicturePage PageOf(const program::PrintJob& job) {
  exchange::PicturePage page;
  page.frame = exchange::FrameOf(display::PlaneViewOf(job.picture));
  page.name = job.name;
  const std::optional<exchange::SavedPicture> saved =
      job.name.empty() ? std::nullopt : exchange::FolderPicture(job.name);
  page.date = exchange::CaptionDate(saved ? saved->savedAt : std::time(nullptr));
  return page;
}

bool Send(const exchange::PicturePage& page, const std::string& printer,
          const std::string& program) {
  std::vector<unsigned char> pdf;
  std::string why;
  const std::string title = page.name.empty() ? "Quortel Paint picture" : page.name;
  // Printing is tried only once the PDF is made, so `why` tells of the step that failed.
  if (exchange::PicturePdf(page, pdf, why) && PrintPdf(pdf, printer, title, why)) return true;
  std::fprintf(stderr, "%s: cannot print: %s\n", program.c_str(), why.c_str());
  return false;
}

class PicturePrinter : public program::PrintService {
 public:
  PicturePrinter(std::string program, std::string printer, Sending sending)
      : program_(std::move(program)), printer_(std::move(printer)), sending_(sending) {}
  // Waits until the worker has sent what is still queued. The fonts go after the join, when the
  // worker can no longer be making a page.
  ~PicturePrinter() override {
    {
      std::lock_guard lock(mutex_);
      ending_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    if (printed_) exchange::ReleasePageFonts();
  }

  void Print(program::PrintJob job) override {
    // The page is laid out here: the picture's date is read in the folder the program runs in.
    exchange::PicturePage page = PageOf(job);
    printed_ = true;
    if (sending_ == Sending::AtOnce) {
      // No worker runs in this mode, so there is no thread of this class to share the queue with.
      outcomes_.push_back(Send(page, printer_, program_));
      return;
    }
    std::lock_guard lock(mutex_);
    // Started by the first background job; the new thread waits for the mutex until this call has
    // queued its page.
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    pages_.push_back(std::move(page));
    wake_.notify_all();
  }

  std::optional<bool> TakeOutcome() override {
    std::lock_guard lock(mutex_);
    if (outcomes_.empty()) return std::nullopt;
    const bool taken = outcomes_.front();
    outcomes_.pop_front();
    return taken;
  }

 private:
  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return ending_ || !pages_.empty(); });
      // Reached with an empty queue only when ending: two pages left at that point are both sent
      // first.
      if (pages_.empty()) return;
      const exchange::PicturePage page = std::move(pages_.front());
      pages_.pop_front();
      // Let go while sending, so Print and TakeOutcome need not wait for the printer.
      lock.unlock();
      const bool taken = Send(page, printer_, program_);
      lock.lock();
      outcomes_.push_back(taken);
    }
  }

  const std::string program_;
  const std::string printer_;
  const Sending sending_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<exchange::PicturePage> pages_;
  std::deque<bool> outcomes_;
  bool ending_ = false;
  bool printed_ = false;
  std::thread worker_;
};

}  // namespace

std::shared_ptr<program::PrintService> MakePicturePrinter(std::string program, std::string printer,
                                                          Sending sending) {
  return std::make_shared<PicturePrinter>(std::move(program), std::move(printer), sending);
}

}  // namespace printing
