/*
 * Turns Windows-form GBK paths into Linux paths and finds their files whatever the ASCII case of
 * the names. normalize_path does the work on the text, and most other functions start from its
 * result. resolve_path then consults the disk, reading a directory only for a component not found
 * as spelled. The confinement checks judge the text alone. Nothing is cached, so each call sees
 * the disk as it is at that moment.
 */
#include "platform/path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

#include "platform/gbk.h"

std::string normalize_path(std::string_view windows_path) {
  std::string out;
  out.reserve(windows_path.size());
  // Set while the last byte written is a slash, so a run of mixed separators gives one: "a\/b"
  // becomes "a/b".
  bool after_separator = false;
  for (size_t i = 0; i < windows_path.size();) {
    // A two-byte character is copied whole: its second byte may be 0x5C, which is no separator.
    if (gbk_char_len(windows_path, i) == 2) {
      out.append(windows_path.substr(i, 2));
      i += 2;
      after_separator = false;
      continue;
    }
    char c = windows_path[i++];
    if (c == '\\') c = '/';
    if (c == '/' && after_separator) continue;
    after_separator = c == '/';
    out.push_back(c);
  }
  return out;
}

namespace {

// Whether the path's last character is a separator; the second byte of a two-byte character is not.
bool ends_with_separator(std::string_view path) {
  if (path.empty()) return false;
  size_t last = 0;
  // Character starts can only be found from the front, since a final 0x5C may be a backslash or a
  // second byte.
  for (size_t i = 0; i < path.size(); i += gbk_char_len(path, i)) last = i;
  return gbk_char_len(path, last) == 1 && (path[last] == '/' || path[last] == '\\');
}

bool exists(const std::string& p) {
  struct stat st{};
  return ::stat(p.c_str(), &st) == 0;
}

bool has_high_bytes(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The entry of dir whose name equals want without regard to ASCII case, or empty. Names of the
// data are GBK, as a data set made on Windows names its files; a copy whose file names were
// turned into UTF-8 (as Linux tools and checkouts keep them) is found under the same name.
std::string find_entry(const std::string& dir, const std::string& want) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  // Left empty for a pure ASCII name, whose bytes are the same in both encodings; that also
  // switches off the second comparison below.
  const std::string want_utf8 = has_high_bytes(want) ? to_utf8(want) : std::string();
  std::string found, found_utf8;
  while (dirent* e = ::readdir(d)) {
    if (same_text(e->d_name, want)) {
      found = e->d_name;
      break;
    }
    // Only remembered, not returned: a match on the name's own bytes may still follow and takes
    // precedence.
    if (found_utf8.empty() && !want_utf8.empty() && same_text(e->d_name, want_utf8)) found_utf8 = e->d_name;
  }
  ::closedir(d);
  return found.empty() ? found_utf8 : found;
}

}  // namespace

std::string resolve_path(std::string_view windows_path) {
  const std::string norm = normalize_path(windows_path);
  if (norm.empty() || exists(norm)) return norm;
  // Walk the components, taking each one's spelling on disk while the directories exist.
  std::string out = norm[0] == '/' ? "/" : "";
  size_t pos = out.size();
  bool missing = false;
  while (pos < norm.size()) {
    const size_t next = norm.find('/', pos);
    const bool last = next == std::string::npos;
    std::string comp = norm.substr(pos, last ? std::string::npos : next - pos);
    // Once a component is missing nothing below it can exist, so the rest is kept as written. With
    // only "Envir" on disk, "envir/Map/x.txt" becomes "Envir/Map/x.txt".
    if (!missing && comp != "." && comp != ".." && !exists(out + comp)) {
      const std::string on_disk = find_entry(out.empty() ? "." : out, comp);
      if (on_disk.empty())
        missing = true;
      else
        comp = on_disk;
    }
    out += comp;
    if (last) break;
    out += '/';
    pos = next + 1;
  }
  return out;
}

std::string join_path(std::string_view dir, std::string_view name) {
  std::string out(dir);
  // An empty dir gets no separator, which would turn a relative name into an absolute path.
  if (!out.empty() && !ends_with_separator(out)) out += '/';
  while (!name.empty() && (name.front() == '/' || name.front() == '\\')) name.remove_prefix(1);
  out += name;
  return normalize_path(out);
}

bool is_confined_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (size_t i = 0; i < name.size(); i += gbk_char_len(name, i)) {
    const char c = name[i];
    // A NUL would end the path early in the C calls that take it, so it is refused along with
    // separators and the colon.
    if (gbk_char_len(name, i) == 1 && (c == '/' || c == '\\' || c == '\0' || c == ':')) return false;
  }
  return true;
}

bool is_confined_path(std::string_view relative_path) {
  // Backslashes are slashes after this, so one separator is enough for the checks below.
  const std::string norm = normalize_path(relative_path);
  if (norm.empty()) return false;
  if (norm[0] == '/') return false;
  if (norm.find(':') != std::string::npos) return false;
  if (norm.find('\0') != std::string::npos) return false;
  size_t pos = 0;
  while (pos <= norm.size()) {
    size_t next = norm.find('/', pos);
    std::string_view comp = std::string_view(norm).substr(pos, next == std::string::npos ? std::string::npos : next - pos);
    // Whole components are compared: "a\..\b" is refused, while "a..b" passes.
    if (comp == "..") return false;
    if (next == std::string::npos) break;
    pos = next + 1;
  }
  return true;
}

bool file_exists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<FileStamp> file_stamp(const std::string& path) {
  struct stat st{};
  // stat follows symbolic links, so the stamp describes the file a link points to.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  FileStamp stamp;
  stamp.device = static_cast<uint64_t>(st.st_dev);
  stamp.inode = static_cast<uint64_t>(st.st_ino);
  stamp.size = static_cast<int64_t>(st.st_size);
  stamp.modified_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  return stamp;
}

std::optional<FileStamp> resolve_file_stamp(std::string_view windows_path, std::string& resolved) {
  resolved = normalize_path(windows_path);
  // The walk through resolve_path is needed only when the plain spelling names no regular file.
  // resolved is set even when nullopt is returned.
  if (std::optional<FileStamp> stamp = file_stamp(resolved)) return stamp;
  resolved = resolve_path(windows_path);
  return file_stamp(resolved);
}

bool dir_exists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool make_dirs(const std::string& path) {
  const std::string norm = normalize_path(path);
  if (norm.empty()) return false;
  std::string cur;
  size_t pos = 0;
  while (true) {
    size_t next = norm.find('/', pos);
    cur = norm.substr(0, next == std::string::npos ? norm.size() : next);
    // Each prefix is tried in turn: "/a/b" gives "", "/a" and "/a/b", the empty one standing for
    // the root.
    if (!cur.empty() && cur != "." && !dir_exists(cur)) {
      // EEXIST is accepted because another process may create the directory between the check and
      // this call. If something other than a directory has the name, the final dir_exists reports
      // it.
      if (::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    if (next == std::string::npos) break;
    pos = next + 1;
  }
  return dir_exists(norm);
}

std::string absolute_path(std::string_view path) {
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(path), ec);
  if (ec) return std::string(path);
  // Works on the text without looking at links: "/srv/a/../b" becomes "/srv/b". Backslashes are
  // not converted here.
  return full.lexically_normal().string();
}
