/*
 * Moves lists between memory and text files, and splices included files into a list of lines.
 * Loaders read the file before touching the list, and for a missing one create it empty and report
 * failure. Savers build all lines first and pass them to one writer, which logs an error.
 * Functions on shared lists take the list's lock themselves, for the in-memory part only.
 */
#include "shared/list_files.h"

#include <set>

#include "platform/file_io.h"
#include "platform/path.h"
#include "platform/gbk.h"
#include "shared/lists.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

namespace {

bool write_list(const std::string& path, const std::vector<std::string>& lines) {
  std::string err;
  if (write_lines(path, lines, &err)) return true;
  MainOutMessage("Cannot write " + path + ": " + err);
  return false;
}

bool save_entries(TGStringList& list, const std::string& path, bool permanent_only) {
  std::vector<std::string> lines;
  {
    // The lines are copied under the lock and written after it is released, so other threads do
    // not wait for the disk.
    ScopedLock guard(list.lock());
    for (int i = 0; i < list.Count(); ++i)
      if (!permanent_only || list.Objects(i) != nullptr) lines.push_back(list[i]);
  }
  return write_list(path, lines);
}

bool load_entries(TGStringList& list, const std::string& path, void* object) {
  auto lines = read_lines(path);
  if (!lines) {
    create_empty_list_file(path);
    return false;
  }
  ScopedLock guard(list.lock());
  list.Clear();
  // Blank lines are not skipped here, unlike in read_field_rows: each becomes an empty entry.
  for (const auto& line : *lines) list.AddObject(Trim(line), object);
  return true;
}

}  // namespace

void create_empty_list_file(const std::string& path) {
  std::string err;
  if (!write_file_atomic(path, {}, &err)) MainOutMessage("Cannot create " + path + ": " + err);
}

bool load_name_list(TGStringList& list, const std::string& path) { return load_entries(list, path, nullptr); }
bool save_name_list(TGStringList& list, const std::string& path) { return save_entries(list, path, false); }
bool load_deny_list(TGStringList& list, const std::string& path) {
  return load_entries(list, path, kPermanentEntry);
}
bool save_deny_list(TGStringList& list, const std::string& path) { return save_entries(list, path, true); }

bool list_has(TGStringList& list, std::string_view text) {
  ScopedLock guard(list.lock());
  return list.IndexOf(text) >= 0;
}

FieldRow cut_fields(std::string_view line, std::string_view dividers, size_t count) {
  FieldRow row(count);
  std::string rest(line);
  // CutToken puts the next field in row[i] and returns what is left; text after the last wanted
  // field is dropped.
  for (size_t i = 0; i < count; ++i) rest = CutToken(rest, row[i], dividers);
  return row;
}

std::optional<std::vector<FieldRow>> read_field_rows(const std::string& path, std::string_view dividers,
                                                      size_t count) {
  auto lines = read_lines(path);
  if (!lines) {
    create_empty_list_file(path);
    return std::nullopt;
  }
  std::vector<FieldRow> rows;
  for (const auto& raw : *lines) {
    const std::string line = Trim(raw);
    // Trimming first makes an indented ; line a comment too.
    if (line.empty() || line[0] == ';') continue;
    rows.push_back(cut_fields(line, dividers, count));
  }
  return rows;
}

bool write_field_rows(const std::string& path, const std::vector<FieldRow>& rows) {
  std::vector<std::string> lines;
  lines.reserve(rows.size());
  for (const auto& row : rows) {
    std::string line;
    for (size_t i = 0; i < row.size(); ++i) {
      if (i) line += '\t';
      line += row[i];
    }
    lines.push_back(std::move(line));
  }
  return write_list(path, lines);
}

int32_t field_number(const std::string& field) { return StrToIntDefault(field, -1); }

void free_objects(TGStringList& list, void (*free_object)(void*)) {
  ScopedLock guard(list.lock());
  // free_object is also called for entries whose object is null, and runs with the lock held.
  for (int i = 0; i < list.Count(); ++i) free_object(list.Objects(i));
  list.Clear();
}

void expand_includes(std::vector<std::string>& lines, std::string_view word, const std::string& include_dir,
                     std::string_view label) {
  std::set<std::string> taken;
  const std::string prefix = std::string(label) + ": include ";
  std::string_view dir = include_dir;
  while (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) dir.remove_suffix(1);
  dir = dir.substr(dir.find_last_of("\\/") == std::string_view::npos ? 0 : dir.find_last_of("\\/") + 1);
  // i stays put when a line is erased, because the next line has slid into its place. Included
  // lines go to the end, where the loop still reaches them: A, include x, B with x holding C
  // becomes A, B, C.
  for (size_t i = 0; i < lines.size();) {
    const std::string& line = lines[i];
    if (line.size() < word.size() || !same_text(std::string_view(line).substr(0, word.size()), word)) {
      ++i;
      continue;
    }
    std::string first;
    // name is a copy, so it outlives the erase below, which invalidates line.
    const std::string name = Trim(CutToken(line, first, " \t"));
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    if (name.empty()) continue;
    if (!is_confined_path(name)) {
      MainOutMessage(prefix + name + " refused (outside the " + std::string(dir) + " directory)");
      continue;
    }
    // Recorded before the read, so a missing file is logged as not found once and as skipped after
    // that.
    if (!taken.insert(ascii_lower(normalize_path(name))).second) {
      MainOutMessage(prefix + name + " skipped (already included)");
      continue;
    }
    if (auto more = read_lines(resolve_path(include_dir + name))) lines.insert(lines.end(), more->begin(), more->end());
    else MainOutMessage(prefix + name + " not found");
  }
}
