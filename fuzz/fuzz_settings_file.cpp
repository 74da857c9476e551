// Settings files of any bytes, read as a system file (which may lock keys) when the first
// byte is odd, else as the user's. A bad line is a warning; a crash, a setting outside what
// its option allows, or a second reading of the same text that changes anything, is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "settings/options.h"
#include "settings/sources.h"
#include "settings_bounds.h"

namespace {

// A settings file is a few lines; the reader refuses more than 64 KiB.
constexpr size_t kLongestText = 8192;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size - 1 > kLongestText) return 0;
  const bool system = (data[0] & 1) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const settings::Environment environment{"/home/child", std::nullopt, "/nowhere", "/work"};
  settings::Layers layers(environment);
  layers.ApplyFileText("/etc/xdg/quortel-paint/settings.conf", text, system);
  fuzz::CheckSettings(layers.settings);
  const settings::Settings once = layers.settings;
  layers.ApplyFileText("/etc/xdg/quortel-paint/settings.conf", text, system);
  if (!(layers.settings == once)) std::abort();
  return 0;
}
