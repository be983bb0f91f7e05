// An exclusive lock on a folder that other processes see: two copies of the program that
// would change the same set of files in one folder take turns instead of mixing their files.
//
// The lock is flock(2) on the folder itself, so no file is added to the folder and a
// read-only folder can be locked too. It belongs to the open folder, not to the process: a
// second FolderLock on the same folder, in this process or another, is refused while the
// first holds it, and the system releases it when the holder ends, however it ends.
#pragma once

#include <string>

namespace platform {

class FolderLock {
 public:
  enum class Result {
    Locked,      // this object holds the lock
    Busy,        // another holder has it
    Unavailable  // the folder cannot be opened, or its file system has no such locks
  };

  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Tries once, without waiting, to lock the folder at the inside path `folder`.
  Result TryLock(const std::string& folder);
  void Unlock();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace platform
