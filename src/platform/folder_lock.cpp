/*
 * Takes a non-blocking flock() on a file and keeps the descriptor open in fd_, because closing it
 * is what gives the lock up.
 */
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Reads leading digits only, so "1234\n" gives 1234 and an empty file 0.
int64_t pid_in(int fd) {
  char buf[32] = {};
  const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  if (n <= 0) return 0;
  int64_t pid = 0;
  for (ssize_t i = 0; i < n && buf[i] >= '0' && buf[i] <= '9'; ++i) pid = pid * 10 + (buf[i] - '0');
  return pid;
}

}  // namespace

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

FolderLock::Result FolderLock::Take(const std::string& path, int64_t& holder, std::string& problem) {
  holder = 0;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    problem = std::strerror(errno);
    return Result::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved because close() below may change errno.
    const int err = errno;
    if (err == EWOULDBLOCK) holder = pid_in(fd);
    else problem = std::strerror(err);
    ::close(fd);
    return err == EWOULDBLOCK ? Result::HeldByOther : Result::Failed;
  }
  // Written only once the lock is held, so a refused copy leaves the holder's id intact.
  const std::string text = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
    // The lock holds all the same; only the holder's id is missing for a second copy.
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  return Result::Taken;
}
