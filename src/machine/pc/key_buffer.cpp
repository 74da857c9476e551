/*
 * Queues keys in a fixed ring, where count_ alone tells full from empty.
 */
#include "machine/pc/key_buffer.h"

namespace machine {

bool KeyBuffer::Push(Key key) {
  if (count_ == kCapacity) return false;
  // The write slot wraps: first_ 13 with count_ 4 gives slot 2.
  keys_[(first_ + count_) % kCapacity] = key;
  ++count_;
  return true;
}

std::optional<Key> KeyBuffer::Take() {
  if (count_ == 0) return std::nullopt;
  const Key key = keys_[first_];
  first_ = (first_ + 1) % kCapacity;
  --count_;
  return key;
}

}  // namespace machine
