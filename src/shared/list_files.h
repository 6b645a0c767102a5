#pragma once
// The generic readers and writers of the Envir list files: plain name lists, deny lists whose
// entries are permanent or temporary, and lists whose lines hold fields. Every file is text in
// GBK, one entry a line, CR LF, rewritten whole.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/lists.h"

// The attached object that marks a deny-list entry permanent (saved); temporary entries carry
// nullptr and live until the next load.
inline void* const kPermanentEntry = reinterpret_cast<void*>(static_cast<intptr_t>(1));

// Creates an empty file (logging a failure); used for list files that are missing.
void create_empty_list_file(const std::string& path);

// Plain name list: every line trimmed, in file order. A missing file is created empty and the
// list is left as it was (false).
bool load_name_list(TGStringList& list, const std::string& path);
bool save_name_list(TGStringList& list, const std::string& path);
// Deny list: as a name list, every entry read being permanent; the saver writes only the
// permanent entries.
bool load_deny_list(TGStringList& list, const std::string& path);
bool save_deny_list(TGStringList& list, const std::string& path);
// Whether the list holds an entry equal to text (without regard to ASCII case), under its lock.
bool list_has(TGStringList& list, std::string_view text);

using FieldRow = std::vector<std::string>;

// The first count fields of a line, cut at any of the dividers, several in a row counting as
// one; missing fields are empty. Every field is one word: a saved text that holds a divider
// reads back cut there.
FieldRow cut_fields(std::string_view line, std::string_view dividers, size_t count);
// The field rows of a list file: lines trimmed, blank lines and lines beginning with ";"
// skipped. nullopt when the file is missing; it is then created empty.
std::optional<std::vector<FieldRow>> read_field_rows(const std::string& path, std::string_view dividers,
                                                      size_t count);
// Writes rows, fields divided by one tab.
bool write_field_rows(const std::string& path, const std::vector<FieldRow>& rows);

// A number field: -1 when it does not convert.
int32_t field_number(const std::string& field);

// Replaces each line whose first characters are the word (any case) by the lines of the file that
// the rest of the line names in the include directory (Windows form), appended at the end, so that
// every include is expanded, the included ones and consecutive ones too. A file already taken
// (names compared without regard to case) is not taken again, so files that include each other
// end; a name that would leave the directory is refused. Each refused, repeated or missing file is
// logged with the label, the list file's name.
void expand_includes(std::vector<std::string>& lines, std::string_view word, const std::string& include_dir,
                     std::string_view label);

// Frees every record of a list that owns its records, and empties it, under its lock.
template <typename T>
void free_records(TGListOf<T>& list) {
  ScopedLock guard(list.lock());
  for (int i = 0; i < list.Count(); ++i) delete list[i];
  list.Clear();
}

// Frees every attached object of a string list with free_object, and empties it, under its lock.
void free_objects(TGStringList& list, void (*free_object)(void*));
