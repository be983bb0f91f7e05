/*
 * Locks a folder through flock on a read-only descriptor of the folder itself, which stays open in
 * fd_ until Unlock or the destructor closes it.
 */
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/path.h"

namespace platform {

FolderLock::~FolderLock() { Unlock(); }

FolderLock::Result FolderLock::TryLock(const std::string& folder) {
  // Any lock this object already holds is released first, so its descriptor is not lost.
  Unlock();
  const std::optional<std::string> native = ToNativePath(folder);
  if (!native || native->empty()) return Result::Unavailable;
  const int fd = ::open(native->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Result::Unavailable;
  int rc;
  // Retried when a signal interrupts the call.
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // errno is read before close, which may change it.
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? Result::Busy : Result::Unavailable;
  }
  fd_ = fd;
  return Result::Locked;
}

void FolderLock::Unlock() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor of the open folder releases its lock
  fd_ = -1;
}

}  // namespace platform
