// Key polling: the next key of the type-ahead buffer as a text, never waiting.
#include "input/input.h"
#include "machine/machine.h"

namespace input {

std::string PollKey() {
  machine::Machine& host = machine::Host();
  host.PassSlot();
  host.NoteKeyPoll();
  const std::optional<machine::Key> key = host.Keys().Take();
  if (!key) return {};
  // The extra cursor keys of an enhanced keyboard read E0h or F0h with a scan code: they
  // have no character either.
  const bool extended = (key->code == 0xE0 || key->code == 0xF0) && key->scanCode != 0;
  if (key->code == 0 || extended) return std::string{'\0', static_cast<char>(key->scanCode)};
  return std::string(1, static_cast<char>(key->code));
}

}  // namespace input
