#pragma once
// The keyboard's type-ahead buffer, as the BIOS kept it: 15 keys, first in first out; a key
// typed into a full buffer is lost.
#include <array>
#include <cstdint>
#include <optional>

namespace machine {

// A key as the BIOS stored it: a character code, or code 0 and the key's scan code for keys
// without a character (cursor and function keys).
struct Key {
  uint8_t code = 0;
  uint8_t scanCode = 0;
  bool operator==(const Key&) const = default;
};

constexpr Key CharacterKey(uint8_t code) { return {code, 0}; }
constexpr Key ScanKey(uint8_t scanCode) { return {0, scanCode}; }

class KeyBuffer {
 public:
  static constexpr int kCapacity = 15;

  // Appends a key; says false and drops it when the buffer is full.
  bool Push(Key key);
  // The oldest key, taken out; nothing when the buffer is empty.
  std::optional<Key> Take();
  bool Empty() const { return count_ == 0; }
  int Count() const { return count_; }
  void Clear() { first_ = count_ = 0; }

 private:
  std::array<Key, kCapacity> keys_{};
  int first_ = 0;
  int count_ = 0;
};

}  // namespace machine
