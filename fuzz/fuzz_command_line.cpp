// Command lines of any bytes, a NUL between two words, with no settings files to read; the same
// bytes as an address's query. A wrong command line is a usage answer naming what is wrong; a
// crash, a usage answer without its reason, or a setting outside what its option allows, is a
// fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "settings/options.h"
#include "settings_bounds.h"

namespace {

constexpr size_t kLongestText = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kLongestText) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\0', start);
    if (end == std::string_view::npos) end = text.size();
    args.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (size == 0) args.clear();

  // No HOME and a system folder that is not there: only the command line counts.
  const settings::Environment environment{std::nullopt, std::nullopt, "/nowhere", "/work"};
  const settings::Request request = settings::ReadRequest(args, environment);
  if ((request.kind == settings::Request::Kind::Usage) == request.error.empty()) std::abort();
  fuzz::CheckSettings(request.settings);
  const std::string answer = settings::SaveDirAnswer(request);
  if (request.kind == settings::Request::Kind::Run && !answer.starts_with("savedir=")) std::abort();

  std::vector<std::string> warnings;
  fuzz::CheckSettings(settings::ReadQuery(text, warnings));
  return 0;
}
