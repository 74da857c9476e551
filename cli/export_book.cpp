/*
 * Turns pictures saved in the current folder into either one PDF book or a set of PNG files,
 * depending on the command line. The options fill a request, the request is checked for
 * combinations that do not go together, and the pictures are then looked up before either writer
 * starts. Both writers refuse to replace existing files unless forced, and both carry on past a
 * picture that fails, reporting it through the exit status. The book goes through an output file
 * that is committed only once the PDF has been finished.
 */
#include "export_book.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "arguments/command_line.h"
#include "arguments/option_table.h"
#include "exchange/book/picture_files.h"
#include "exchange/exchange_command_line.h"
#include "exchange/output_file.h"
#include "exchange/picture_exchange.h"
#include "exchange/png/page_png.h"

namespace cli {

namespace {

constexpr const char* kProgram = "quortel-export";

struct FolderRequest {
  std::string book;  // --book's PDF
  std::string all;   // --all's folder
  // Zero means --scale was not given: the option accepts nothing below 1, so ExportFolder can tell
  // the two apart.
  int scale = 0;
  bool force = false;
  std::vector<std::string> names;
};

constexpr arguments::Operand kOperands[] = {
    {"NAME", "a picture of the current folder for the book (default: all of them)"},
};
const arguments::Command kCommand{
    kProgram, kFolderSynopsis,
    "An art book of the folder's pictures, newest first, one a page with its name and\n"
    "the date it was saved, after a title page; or every picture as DIR/NAME.png.\n",
    kOperands, ""};

// Matches both spellings of an option that takes a value: "--book" and "--book=x.pdf" pass, while
// "--books" fails because the character after the name is not '='.
bool IsOption(std::string_view word, std::string_view name) {
  return word == name ||
         (word.starts_with(name) && word.size() > name.size() && word[name.size()] == '=');
}

// The last component of the working directory, so "/school/Class 3" gives "Class 3". The fallback
// word covers the root folder, where nothing follows the slash, and a path that getcwd cannot fit
// into the buffer.
std::string FolderTitle() {
  std::vector<char> path(4096);
  if (!getcwd(path.data(), path.size())) return "Pictures";
  const std::string folder(path.data());
  const size_t slash = folder.find_last_of('/');
  const std::string last = slash == std::string::npos ? folder : folder.substr(slash + 1);
  return last.empty() ? "Pictures" : last;
}

// The pictures asked for, newest first; false (said) when a named one is not there.
bool ChosenPictures(const FolderRequest& request, std::vector<exchange::SavedPicture>& chosen) {
  if (request.names.empty()) {
    chosen = exchange::FolderPictures();
    if (chosen.empty()) {
      exchange::Refuse(kProgram, "no pictures in this folder");
      return false;
    }
    return true;
  }
  // The first bad name ends the whole request, before any output is opened. A name given twice is
  // kept twice and so gets two pages.
  for (const std::string& given : request.names) {
    const std::optional<std::string> name = exchange::PictureNameFrom(given);
    if (!name) {
      exchange::Refuse(kProgram, "\"" + given + "\" is no picture name: 1-7 of A-Z, ? and @");
      return false;
    }
    const std::optional<exchange::SavedPicture> picture = exchange::FolderPicture(*name);
    if (!picture) {
      exchange::Refuse(kProgram, "no picture " + *name + " in this folder");
      return false;
    }
    chosen.push_back(*picture);
  }
  // Being stable, the sort leaves pictures with equal save times in the order they were typed.
  std::stable_sort(chosen.begin(), chosen.end(),
                   [](const auto& a, const auto& b) { return a.savedAt > b.savedAt; });
  return true;
}

// Needs at least one picture, because the dates come from front() and back(); ChosenPictures
// refuses an empty folder, which guarantees it.
int WriteBook(const FolderRequest& request, const std::vector<exchange::SavedPicture>& chosen) {
  if (!request.force && exchange::PathExists(request.book))
    return exchange::Refuse(kProgram, request.book + " exists; --force replaces it");
  exchange::OutputFile out;
  std::string error;
  if (!out.Open(request.book, error)) return exchange::Refuse(kProgram, error);
  // The pages are written through a reference to the output file, so the file has to be declared
  // first and outlive them.
  exchange::PdfPages pages(
      [&out](const unsigned char* data, size_t size) { return out.Write(data, size); });
  const std::string count =
      chosen.size() == 1 ? "1 picture" : std::to_string(chosen.size()) + " pictures";
  std::vector<std::string> lines = {count};
  // Newest first, so the span of dates runs from the last one back to the first.
  const std::string first = exchange::CaptionDate(chosen.back().savedAt);
  const std::string last = exchange::CaptionDate(chosen.front().savedAt);
  lines.push_back(first == last ? first : first + " \u2013 " + last);
  pages.AddTitle(FolderTitle(), lines);
  // A left-out picture changes only this status; the remaining pages are still written and the
  // book is still committed.
  int status = 0;
  for (const exchange::SavedPicture& picture : chosen) {
    exchange::PicturePage page;
    // One unreadable picture costs its page, not the class's book.
    if (!exchange::PageOf(picture, page, error)) {
      status = exchange::Refuse(kProgram, error + " (left out)");
      continue;
    }
    pages.AddPicture(page);
  }
  if (!pages.Finish(error)) return exchange::Refuse(kProgram, request.book + ": " + error);
  if (!out.Commit(error)) return exchange::Refuse(kProgram, error);
  return status;
}

// The folder, made when missing; never a link to somewhere else.
bool EnterableFolder(const std::string& folder, std::string& error) {
  // lstat describes the link itself, where stat would follow it and hide it from the S_ISLNK test
  // below.
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0) {
    // Only a missing path is created, and mkdir makes just the last component, so "a/b" fails when
    // "a" does not exist.
    if (errno != ENOENT || mkdir(folder.c_str(), 0777) != 0) {
      error = folder + ": " + std::strerror(errno);
      return false;
    }
    return true;
  }
  if (S_ISLNK(info.st_mode) || !S_ISDIR(info.st_mode)) {
    error = folder + ": not a folder (a link is not followed)";
    return false;
  }
  return true;
}

int WriteAll(const FolderRequest& request, const std::vector<exchange::SavedPicture>& chosen) {
  std::string error;
  if (!EnterableFolder(request.all, error)) return exchange::Refuse(kProgram, error);
  // Runs parallel to the chosen pictures: paths[k] is the file for chosen[k]. The loop completes
  // every check before the first PNG is written.
  std::vector<std::string> paths;
  for (const exchange::SavedPicture& picture : chosen) {
    paths.push_back(request.all + "/" + picture.name + ".png");
    // Nothing is written when anything would be replaced unasked.
    if (!request.force && exchange::PathExists(paths.back()))
      return exchange::Refuse(kProgram, paths.back() + " exists; --force replaces it");
  }
  int status = 0;
  for (size_t k = 0; k < chosen.size(); ++k) {
    exchange::Frame frame;
    // A failed read skips the write through the short circuit, and the loop then goes on to the
    // next picture.
    if (!exchange::ReadPicture(chosen[k].name, frame, error) ||
        !exchange::WritePng(paths[k], frame, exchange::ExportPngOptions(request.scale), error))
      status = exchange::Refuse(kProgram, error);
  }
  return status;
}

}  // namespace

bool AsksForFolder(int argc, char** argv) {
  for (int k = 1; k < argc; ++k) {
    const std::string_view word = argv[k];
    // Words after "--" are operands, so an option name there does not count.
    if (word == "--") break;
    if (IsOption(word, "--book") || IsOption(word, "--all")) return true;
  }
  return false;
}

int ExportFolder(int argc, char** argv) {
  using Values = std::span<const std::string>;
  FolderRequest request;
  const std::vector<arguments::Option> options = {
      {"--book", "OUT.pdf", "write the art book as OUT.pdf",
       [&](Values v) { return arguments::PathValue(v[0], request.book); }},
      {"--all", "DIR", "write every picture as DIR/NAME.png (DIR made if missing)",
       [&](Values v) { return arguments::PathValue(v[0], request.all); }},
      {"--scale", "N", "with --all: 320N x 240N PNGs, as for one picture",
       [&](Values v) {
         return arguments::IntegerValue(v[0], 1, exchange::kLargestScale, request.scale,
                                        arguments::IntegerForm::CLibrary);
       }},
      {"--force", "", "replace OUT.pdf or the PNGs if they exist",
       [&](Values) {
         request.force = true;
         return arguments::Refusal();
       }},
  };
  if (const auto status = arguments::ReadCommandLine(kCommand, options, argc, argv, request.names))
    return *status;
  // The two sides are equal when neither option was given and also when both were, so one test
  // catches both mistakes.
  if (request.book.empty() == request.all.empty())
    return arguments::UsageError(kCommand, "--book or --all, one of them");
  if (!request.all.empty() && !request.names.empty())
    return arguments::UsageError(kCommand, "--all takes no picture names");
  if (!request.book.empty() && request.scale != 0)
    return arguments::UsageError(kCommand, "--scale goes with --all");
  std::vector<exchange::SavedPicture> chosen;
  if (!ChosenPictures(request, chosen)) return 1;
  if (!request.all.empty()) return WriteAll(request, chosen);
  // The status is held so that the fonts are released whichever way WriteBook returns.
  const int status = WriteBook(request, chosen);
  exchange::ReleasePageFonts();
  return status;
}

}  // namespace cli
