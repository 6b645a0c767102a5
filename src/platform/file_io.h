#pragma once
// Whole-file reading and writing. A file that is rewritten whole goes to a temporary file that is
// renamed over the old one, so a crash or a full disk never leaves half a file.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

std::optional<std::string> read_file(const std::string& path);

// Writes bytes to path atomically. On failure the old file is left as it was, and err (when
// given) says why.
bool write_file_atomic(const std::string& path, std::string_view bytes, std::string* err = nullptr);

// Lines of a text file: CR LF and LF both end a line; a last line without an end counts; bytes
// are kept as they are. nullopt when the file cannot be read.
std::optional<std::vector<std::string>> read_lines(const std::string& path);
std::vector<std::string> split_lines(std::string_view text);

// The lines joined with CR LF after each, written atomically.
bool write_lines(const std::string& path, const std::vector<std::string>& lines, std::string* err = nullptr);
std::string join_lines(const std::vector<std::string>& lines);

// Appends bytes to a file, creating it when missing.
bool append_file(const std::string& path, std::string_view bytes);

// The names of the regular files in a directory, sorted; none when it cannot be read.
std::vector<std::string> list_files(const std::string& dir);
// Renames a file within one file system; err (when given) says why it could not.
bool rename_file(const std::string& from, const std::string& to, std::string* err = nullptr);
