#pragma once
// Picture files: a page kept as four plane files, one per bit plane of page 0, each a 7-byte
// header and the plane's bytes. Every routine completes or fails with a file error (codes
// 53-76 of core/failure.h); nothing is retried or shown here.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "display/display.h"

namespace pictures {

// The program's own pictures: NAME0.GRA ... NAME3.GRA.
inline constexpr std::string_view kPictureExtension = ".GRA";
// The intro pictures it comes with, in the same files: NAME0.ART ... NAME3.ART.
inline constexpr std::string_view kIntroExtension = ".ART";

inline constexpr int kHeaderBytes = 7;
inline constexpr uint8_t kPlaneFileId = 0xFD;
inline constexpr uint16_t kDisplaySegment = 0xA000;
inline constexpr int kLongestData = display::kPlaneBytes;  // a plane; more would run past the page
inline constexpr int kPlaneFileBytes = kHeaderBytes + kLongestData;

// Little-endian on disk: id, segment, offset, length. Only id and length matter on reading.
struct PlaneFileHeader {
  uint8_t id = kPlaneFileId;
  uint16_t segment = kDisplaySegment;
  uint16_t offset = 0;
  uint16_t length = kLongestData;
};
// A whole plane file for some data (at most 8000 bytes; more is an invalid argument): the
// header, its length the data's size, then the data.
std::vector<uint8_t> PlaneFileBytes(std::span<const uint8_t> data);

// --- One plane file ----------------------------------------------------------------------
// Writes the header and data (at most 8000 bytes), replacing a file of that name. The file is
// written under a temporary name and renamed into place, so a failure leaves the old file as it
// was.
void SavePlaneFile(std::string_view name, std::span<const uint8_t> data);
// The header's length of data bytes (0-8000); bytes after them are ignored.
std::vector<uint8_t> LoadPlaneFile(std::string_view name);

// --- A picture: four plane files of page 0 -----------------------------------------------
// The name of plane k's file: base, the digit k, extension ("CAT", 2, ".GRA" is CAT2.GRA).
std::string PlaneFileName(std::string_view base, int k, std::string_view extension);
// Whether any of the picture's four files is there (a link or a damaged file too): a name
// that holds a picture, or part of one.
bool PictureExists(std::string_view base, std::string_view extension);
// Writes planes 0-3 of page 0 as one set: all four files are replaced, or after a failure
// the old ones are left untouched.
void SavePlanePicture(std::string_view base, std::string_view extension);
// Reads planes 0, 1, 2, 3 in turn into page 0, each from its first byte on, once what a save
// cut short left is settled (never a half-saved set); a short file replaces only the start of
// its plane. A failure stops there: earlier planes stay loaded.
void LoadPlanePicture(std::string_view base, std::string_view extension);
// The same for a preview, which never writes in the folder: the files are read as they stand.
void PreviewPlanePicture(std::string_view base, std::string_view extension);

// --- Building blocks ---------------------------------------------------------------------
// Several files written as one set, whole or not at all even across a crash: each goes to a
// temporary file beside it, flushed; then a hidden commit record naming them is written, each
// old file is renamed aside and its temporary over it, and the old files and the record are
// removed. A save that fails leaves the old files as they were (put back where it had begun
// renaming, now or by the next recovery); a killed one leaves the old set or, once all were in
// place, the new one. A new file keeps the mode of the one it replaces. The set is a file
// and, for plane 0 of a picture (CAT0.GRA), the picture's other three and its history. In a shared
// folder a save the kernel would refuse part way (another user's file in a sticky folder) fails
// first.
struct FileToSave {
  std::string name;
  std::span<const uint8_t> bytes;  // the whole file
};
void SaveFileSet(std::span<const FileToSave> files);
// SavePlanePicture with one more file of the set beside the four (the picture's history).
void SavePlanePicture(std::string_view base, std::string_view extension, const FileToSave& beside);

// What a set save cut short left for these names (the first one names the record): the old
// set is put back unless all the new one is in place, temporaries without a record are
// removed. Only the running user's own records and temporaries are looked at; another user's
// are left as they are. Fails with a file error when a recorded set cannot be settled; its
// files are then no set to be read. Where another program of ours keeps the folder more than
// 2 s it is left to that one.
void RecoverFileSet(std::span<const std::string> names);
// The same for every set in the current directory, as at start-up. Never fails: a set that
// cannot be settled is left for its next SAVE or LOAD.
void RecoverFileSets();

// Where the folder is only a copy of storage kept elsewhere (the web app's browser storage): a
// set in place is handed to the keeper before the save finishes; a non-zero error number from
// it fails the save with that error, and the old set comes back. An empty function: none.
void SetFileSetKeeper(std::function<int(std::span<const FileToSave>)> keeper);

// For tests: asked before each step of a set save or recovery (Restore: an old file put back);
// a non-zero error number makes that step fail with it. An empty function ends the faults.
enum class FileSetStep { Write, Record, Rename, Restore };
void SetFileSetFault(std::function<int(FileSetStep)> fault);

// Names come from the user: only a plain file name in the current directory is taken (no
// "/", no NUL, not empty, not "." or ".."); anything else fails with "Bad file name".
void CheckFileName(std::string_view name);

// The file error for an operating-system error number at a step of a file routine: opening to
// read, reading, creating, writing (and syncing), or putting a written file in place.
enum class FileStep { Open, Read, Create, Write, Replace };
int FileErrorCode(int error, FileStep step);
[[noreturn]] void FailFileError(int error, FileStep step);

}  // namespace pictures
