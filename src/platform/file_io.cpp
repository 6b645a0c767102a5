/*
 * Reads, writes, splits, lists and renames files through system calls, reporting failure by return
 * value. write_lines joins its lines and goes through write_file_atomic, read_lines goes through
 * read_file and split_lines, and both writers of bytes share write_all, which finishes partial
 * writes. Reading lines and writing them back turns LF ends into CR LF.
 */
#include "platform/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include <atomic>
#include <cerrno>
#include <cstring>

std::optional<std::string> read_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string out;
  char buf[65536];
  while (true) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

namespace {

// write() may take only part of the bytes, so the rest is offered again. On false, errno still
// holds the reason, which write_file_atomic reads at once.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// With the process id it keeps temporary names apart between threads and processes writing the
// same path.
std::atomic<unsigned> g_temp_counter{0};

}  // namespace

bool write_file_atomic(const std::string& path, std::string_view bytes, std::string* err) {
  const std::string tmp =
      path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(g_temp_counter.fetch_add(1));
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (err) *err = std::strerror(errno);
    return false;
  }
  bool ok = write_all(fd, bytes);
  // Kept at once, since close() and unlink() may change errno.
  int saved = errno;
  // The data must be on disk before the rename, or a crash could leave the new name on an empty or
  // partial file.
  if (ok && ::fdatasync(fd) != 0) {
    ok = false;
    saved = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    if (err) *err = std::strerror(saved);
  }
  return ok;
}

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    size_t end = nl == std::string_view::npos ? text.size() : nl;
    size_t line_end = end;
    // Drops one CR only: "a\r\n\nb" gives "a", "" and "b". A final line end adds no empty line, so
    // "a\n" is one line.
    if (line_end > pos && text[line_end - 1] == '\r') --line_end;
    lines.emplace_back(text.substr(pos, line_end - pos));
    if (nl == std::string_view::npos) break;
    pos = nl + 1;
  }
  return lines;
}

std::optional<std::vector<std::string>> read_lines(const std::string& path) {
  auto bytes = read_file(path);
  if (!bytes) return std::nullopt;
  return split_lines(*bytes);
}

std::string join_lines(const std::vector<std::string>& lines) {
  std::string out;
  size_t total = 0;
  for (const auto& l : lines) total += l.size() + 2;
  out.reserve(total);
  for (const auto& l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

bool write_lines(const std::string& path, const std::vector<std::string>& lines, std::string* err) {
  return write_file_atomic(path, join_lines(lines), err);
}

// Adds in place, without a temporary file, so a failure midway leaves the bytes already written.
bool append_file(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok = write_all(fd, bytes);
  ::close(fd);
  return ok;
}

std::vector<std::string> list_files(const std::string& dir) {
  std::vector<std::string> out;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return out;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    struct stat st {};
    const std::string path = dir.empty() ? name : dir + "/" + name;
    // stat() follows links, so a link to a regular file is listed; "." and ".." drop out as
    // directories.
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) out.push_back(name);
  }
  ::closedir(d);
  std::sort(out.begin(), out.end());
  return out;
}

bool rename_file(const std::string& from, const std::string& to, std::string* err) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  if (err) *err = std::strerror(errno);
  return false;
}
