/*
 * Supplies the console's access key and the random, hash and compare helpers around it.
 * LoadOrCreateConsoleKey tries the file first: it narrows the permissions, reads the text, trims
 * it and tests it. If no usable key comes out, it takes fresh random bytes as hex and lets
 * write_key_file put them in place through a temporary file and a rename. Failures on that path
 * come back as a false result with a text in problem.
 */
#include "admin/console_key.h"

#include <fcntl.h>
#include <nettle/memops.h>
#include <nettle/sha2.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/file_io.h"

namespace {

// 32 random bytes become 64 hex characters, which is above kMinConsoleKeyLength, so a key made
// here passes usable_key on the next start.
constexpr size_t kKeyBytes = 32;

std::string hex(const unsigned char* data, size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    // High half first: the byte 0xAF gives "af".
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
  }
  return out;
}

std::string trimmed(std::string s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.back())) s.pop_back();
  size_t start = 0;
  while (start < s.size() && blank(s[start])) ++start;
  return s.substr(start);
}

bool usable_key(const std::string& key) {
  if (key.size() < kMinConsoleKeyLength) return false;
  // Bytes from 0x80 up fail whether char is signed or not: they are either negative, and so below
  // the space, or above '~'.
  for (char c : key)
    if (c <= ' ' || c > '~') return false;
  return true;
}

// Created with owner-only permissions from the start, so the key is never readable by others,
// not even for a moment; written whole or not at all.
bool write_key_file(const std::string& path, const std::string& key, std::string& problem) {
  const std::string temp = path + ".tmp";
  ::unlink(temp.c_str());
  // The mode counts only when open creates the file. O_EXCL insists on that, so a temp file left
  // by an interrupted run has to be unlinked beforehand.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    problem = "cannot create " + temp + ": " + std::strerror(errno);
    return false;
  }
  const std::string text = key + "\n";
  // The data is synced before the rename, so the final name never stands for text that is still
  // unwritten. A short write counts as a failure.
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
    problem = "cannot write " + path + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::string RandomHex(size_t bytes) {
  std::vector<unsigned char> buf(bytes);
  size_t got = 0;
  // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes
  // on from got until the buffer is full.
  while (got < bytes) {
    const ssize_t n = ::getrandom(buf.data() + got, bytes - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("no random source: ") + std::strerror(errno));
    }
    got += static_cast<size_t>(n);
  }
  return hex(buf.data(), bytes);
}

bool SameSecret(std::string_view a, std::string_view b) {
  // Hashing first gives both sides one length, so the length does not show either.
  const std::string ha = Sha256Hex(a);
  const std::string hb = Sha256Hex(b);
  return memeql_sec(ha.data(), hb.data(), ha.size()) != 0;
}

std::string Sha256Hex(std::string_view text) {
  sha256_ctx ctx;
  sha256_init(&ctx);
  sha256_update(&ctx, text.size(), reinterpret_cast<const uint8_t*>(text.data()));
  unsigned char digest[SHA256_DIGEST_SIZE];
  sha256_digest(&ctx, SHA256_DIGEST_SIZE, digest);
  return hex(digest, sizeof digest);
}

bool LoadOrCreateConsoleKey(const std::string& path, ConsoleKeyFile& out, std::string& problem) {
  out = {};
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    // A directory or device at path stops the start here, before the rename could try to replace
    // it.
    if (!S_ISREG(st.st_mode)) {
      problem = path + " is not a file";
      return false;
    }
    // The mask picks the group and other bits: mode 0640 leaves 040 and is tightened, mode 0600
    // leaves 0 and is kept.
    if ((st.st_mode & 077) != 0) {
      if (::chmod(path.c_str(), 0600) != 0) {
        problem = "cannot make " + path + " owner only: " + std::strerror(errno);
        return false;
      }
      out.tightened = true;
    }
    if (const auto text = read_file(path)) {
      out.key = trimmed(*text);
      if (usable_key(out.key)) return true;
    }
  }
  try {
    // This replaces whatever unusable text was read into out.key above.
    out.key = RandomHex(kKeyBytes);
  } catch (const std::exception& e) {
    problem = e.what();
    return false;
  }
  if (!write_key_file(path, out.key, problem)) return false;
  out.created = true;
  return true;
}
