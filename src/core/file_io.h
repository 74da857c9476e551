#pragma once
// Reads and writes of a file descriptor that go on where a signal interrupts them (EINTR).
#include <sys/types.h>

#include <cstddef>

namespace core {

// Writes all `size` bytes: 0, or the errno of the write that failed (ENOSPC for one that took
// nothing).
int WriteAll(int fd, const void* data, size_t size);

// Reads until `size` bytes are in or the file ends: the count read, or -1 with errno set.
ssize_t ReadUpTo(int fd, void* into, size_t size);

}  // namespace core
