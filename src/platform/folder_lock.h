#pragma once
// An exclusive lock on a file, held while the object lives. The system releases it when the
// process ends however it ends, so a crash never leaves the folder locked. The file holds the
// holder's process id, so that a second copy can say who holds it.
#include <cstdint>
#include <string>

class FolderLock {
public:
  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  enum class Result { Taken, HeldByOther, Failed };
  // Takes the lock on the file at path, creating it when missing, and writes this process's id
  // into it. When another process holds it, nothing is written and holder is the id the file
  // names (0 when it names none); when the file cannot be opened or locked, problem says why.
  Result Take(const std::string& path, int64_t& holder, std::string& problem);
  bool Held() const { return fd_ >= 0; }

private:
  int fd_ = -1;
};
