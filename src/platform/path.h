#pragma once
// Configured paths come in Windows form (".\Envir\", "\Market_Storage\"). They are turned into
// Linux paths and found without regard to letter case, since data sets are made on Windows.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Backslashes to slashes, repeated separators collapsed. Nothing is looked up.
std::string normalize_path(std::string_view windows_path);

// The normalised path, with each component that exists on disk under another letter case
// replaced by its name on disk. Components that do not exist are kept as written, so the result
// can be used to create a file. A trailing separator is kept.
std::string resolve_path(std::string_view windows_path);

// The path made absolute against the working directory, "." and ".." components worked out; the
// path itself when the working directory cannot be had.
std::string absolute_path(std::string_view path);

// Joins a directory and a name with exactly one separator between them.
std::string join_path(std::string_view dir, std::string_view name);

// True for a name that comes from outside and may become one component of a path inside its
// directory: not empty, no separator, no "..", no NUL, not absolute, no drive colon.
bool is_confined_name(std::string_view name);

// True when the relative path stays inside its base directory: no absolute path and no ".."
// component (after normalisation).
bool is_confined_path(std::string_view relative_path);

bool file_exists(const std::string& path);
// What tells one state of a regular file from another: device, inode, size and modification
// time (to the nanosecond). nullopt when the path is no regular file.
struct FileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modified_ns = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
std::optional<FileStamp> file_stamp(const std::string& path);
// The file a Windows-form path names, found as resolve_path finds it (its path on this machine in
// resolved), with its stamp: one look at the disk when it exists as written.
std::optional<FileStamp> resolve_file_stamp(std::string_view windows_path, std::string& resolved);
bool dir_exists(const std::string& path);
// Creates the directory and its parents; true when it exists afterwards.
bool make_dirs(const std::string& path);
