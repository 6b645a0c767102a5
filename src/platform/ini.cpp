/*
 * Reads and writes INI files by parsing the whole text into an IniDocument, which keeps the
 * original lines beside lookup indexes folded to upper case. Outside a batch each TIniFile read or
 * change loads the file afresh through read_doc or change_doc, and a change that alters the
 * content is written back at once. Between begin_batch and the matching end_batch the calls share
 * batch_doc_, and the outermost end stores it once if it changed. The typed reads and writes go
 * through ReadString and WriteString, with ini_parse_integer, ini_parse_float and ini_float_text
 * converting the text. lock_ is held during each load, change and store.
 */
#include "platform/ini.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <unordered_map>

#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/path.h"

EIniFileException::EIniFileException(const std::string& file_name)
    : std::runtime_error("Unable to write to " + file_name) {}

namespace {

constexpr size_t kMaxValueBytes = 2047;

void stderr_log(std::string_view line) { std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data()); }
IniErrorLog g_error_log = stderr_log;

// Space and the control characters. Second bytes of GBK characters start at 0x40, so trimming byte
// by byte from the end cannot cut a character in half.
bool blank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view trim_left(std::string_view s) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  return s;
}

bool quoted(std::string_view s) { return s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front(); }

// CR and LF become blanks, so that nothing written can start a line of its own.
std::string one_line(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

// Adds quotes where decode_value would otherwise lose something: it trims blanks and strips one
// pair of quotes. The value "a" with its own quotes is written as ""a"" and read back as "a".
std::string encode_value(std::string_view value) {
  std::string v = one_line(value);
  if (!v.empty() && (blank(v.front()) || blank(v.back()) || quoted(v))) return '"' + v + '"';
  return v;
}

std::string decode_value(std::string_view raw) {
  std::string_view v = trim(raw);
  if (quoted(v)) v = v.substr(1, v.size() - 2);
  return std::string(gbk_cut(v, kMaxValueBytes));
}

}  // namespace

void set_ini_error_log(IniErrorLog log) { g_error_log = log ? log : stderr_log; }

// The file as lines, grouped by section, with indexes for the first occurrence of each section
// and key (the one the profile routines find). Lines are kept byte for byte except the ones a
// write replaces.
class IniDocument {
public:
  struct Line {
    std::string text;
    std::string key;        // as written in the file; empty when the line is no pair
    std::string key_upper;  // lookup form
  };
  struct Section {
    std::string header;
    std::string name;
    std::vector<Line> lines;            // up to the last non-blank line
    std::vector<std::string> trailing;  // the blank lines after it
    // Upper-case key to its index in lines; of duplicate keys the first is held, so any removal
    // from lines calls for reindex().
    std::unordered_map<std::string, size_t> keys;
  };

  // Goes line by line: a header opens a section, lines before the first header go to preamble_,
  // and the rest belong to the last section opened. Section and key indexes use emplace, which
  // ignores a name already present, so the first occurrence wins.
  static IniDocument parse(std::string_view bytes) {
    IniDocument doc;
    for (std::string& text : split_lines(bytes)) {
      const std::string_view t = trim_left(text);
      if (!t.empty() && t.front() == '[') {
        std::string_view name = t.substr(1);
        // The name ends at the line's last "]" (a guild may be named "a]b"); the second byte of a
        // two-byte character may be "]" too, and closes nothing.
        size_t close = std::string_view::npos;
        for (size_t i = 0; i < name.size(); i += gbk_char_len(name, i))
          if (name[i] == ']') close = i;
        // A header without a closing bracket still opens a section, named by all that follows the
        // "[".
        if (close != std::string_view::npos) name = name.substr(0, close);
        doc.sections_.push_back(Section{text, std::string(trim(name)), {}, {}, {}});
        doc.section_index_.emplace(ascii_upper(doc.sections_.back().name), doc.sections_.size() - 1);
        continue;
      }
      const bool comment = !t.empty() && t.front() == ';';
      if (doc.sections_.empty()) {
        if (!t.empty() && !comment) ++doc.unread_lines_;
        doc.preamble_.push_back(std::move(text));
        continue;
      }
      Section& sec = doc.sections_.back();
      if (t.empty()) {
        sec.trailing.push_back(std::move(text));
        continue;
      }
      // Blank lines wait in trailing until another line follows them, so that a key added later
      // lands right after the last non-blank line and before the gap.
      for (std::string& b : sec.trailing) sec.lines.push_back(Line{std::move(b), {}, {}});
      sec.trailing.clear();
      Line line;
      // '=' is 0x3D, below any GBK second byte, so a plain search cannot hit half a character. The
      // first one splits the pair: "a=b=c" is key a with value b=c.
      const size_t eq = t.front() == ';' ? std::string_view::npos : t.find('=');
      if (eq != std::string_view::npos) {
        line.key = std::string(trim(t.substr(0, eq)));
        if (!line.key.empty()) {
          line.key_upper = ascii_upper(line.key);
          sec.keys.emplace(line.key_upper, sec.lines.size());
        }
      }
      if (!comment && line.key.empty()) ++doc.unread_lines_;
      // Comes last because t is a view into text.
      line.text = std::move(text);
      sec.lines.push_back(std::move(line));
    }
    return doc;
  }

  // Each line goes out as stored but ends in CR LF, so a file with bare LF ends is changed
  // throughout by its first write.
  std::string serialize() const {
    std::vector<std::string> out = preamble_;
    for (const Section& sec : sections_) {
      out.push_back(sec.header);
      for (const Line& line : sec.lines) out.push_back(line.text);
      out.insert(out.end(), sec.trailing.begin(), sec.trailing.end());
    }
    return join_lines(out);
  }

  const Section* find_section(std::string_view name) const {
    auto it = section_index_.find(ascii_upper(trim(name)));
    return it == section_index_.end() ? nullptr : &sections_[it->second];
  }

  const Line* find(std::string_view section, std::string_view key) const {
    const Section* sec = find_section(section);
    if (!sec) return nullptr;
    auto it = sec->keys.find(ascii_upper(trim(key)));
    return it == sec->keys.end() ? nullptr : &sec->lines[it->second];
  }

  // Sets the value in place, or appends the key to its section, or the section to the file.
  // Returns whether the content changed.
  bool set(std::string_view section, std::string_view key, std::string_view value) {
    const std::string k = one_line(trim(key));
    const std::string encoded = encode_value(value);
    Section& sec = section_for_write(section);
    const std::string upper = ascii_upper(k);
    auto it = sec.keys.find(upper);
    if (it != sec.keys.end()) {
      Line& line = sec.lines[it->second];
      // Keeps the key's spelling from the file, but drops blanks around '=': setting 5 on "Key =
      // 5" gives "Key=5" and counts as a change.
      std::string text = line.key + "=" + encoded;
      if (text == line.text) return false;
      line.text = std::move(text);
      return true;
    }
    sec.keys.emplace(upper, sec.lines.size());
    sec.lines.push_back(Line{k + "=" + encoded, k, upper});
    return true;
  }

  // Removes the first occurrence only; a later duplicate of the key then becomes the one found.
  bool erase_key(std::string_view section, std::string_view key) {
    Section* sec = mutable_section(section);
    if (!sec) return false;
    auto it = sec->keys.find(ascii_upper(trim(key)));
    if (it == sec->keys.end()) return false;
    sec->lines.erase(sec->lines.begin() + static_cast<std::ptrdiff_t>(it->second));
    reindex(*sec);
    return true;
  }

  bool erase_section(std::string_view section) {
    auto it = section_index_.find(ascii_upper(trim(section)));
    if (it == section_index_.end()) return false;
    sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(it->second));
    // Every section after the erased one has moved down, so the index is rebuilt; a later section
    // of the same name now takes its place.
    section_index_.clear();
    for (size_t i = 0; i < sections_.size(); ++i) section_index_.emplace(ascii_upper(sections_[i].name), i);
    return true;
  }

  std::vector<std::string> keys_of(std::string_view section) const {
    std::vector<std::string> out;
    if (const Section* sec = find_section(section))
      for (const Line& line : sec->lines)
        if (!line.key.empty()) out.push_back(line.key);
    return out;
  }

  size_t unread_lines() const { return unread_lines_; }

  std::vector<std::string> section_names() const {
    std::vector<std::string> out;
    for (const Section& sec : sections_) out.push_back(sec.name);
    return out;
  }

private:
  Section* mutable_section(std::string_view name) {
    auto it = section_index_.find(ascii_upper(trim(name)));
    return it == section_index_.end() ? nullptr : &sections_[it->second];
  }

  Section& section_for_write(std::string_view name) {
    if (Section* sec = mutable_section(name)) return *sec;
    // A new section starts after one blank line, for the reader's eye.
    if (!sections_.empty()) {
      if (sections_.back().trailing.empty()) sections_.back().trailing.emplace_back();
    } else if (!preamble_.empty() && !trim(preamble_.back()).empty()) {
      preamble_.emplace_back();
    }
    const std::string n = one_line(trim(name));
    sections_.push_back(Section{"[" + n + "]", n, {}, {}, {}});
    section_index_.emplace(ascii_upper(n), sections_.size() - 1);
    return sections_.back();
  }

  static void reindex(Section& sec) {
    sec.keys.clear();
    for (size_t i = 0; i < sec.lines.size(); ++i)
      if (!sec.lines[i].key.empty()) sec.keys.emplace(sec.lines[i].key_upper, i);
  }

  std::vector<std::string> preamble_;
  // Counted while parsing: non-blank, non-comment lines that stand before any section or have no
  // key. Later changes do not adjust it.
  size_t unread_lines_ = 0;
  std::vector<Section> sections_;
  std::unordered_map<std::string, size_t> section_index_;
};

TIniFile::TIniFile(std::string file_name) : file_name_(std::move(file_name)) {}
TIniFile::~TIniFile() = default;

// A file that cannot be read gives an empty document to a reader; so does a missing one to a
// writer, whose store() then creates it.
std::unique_ptr<IniDocument> TIniFile::load(bool for_write, const std::string& path) const {
  auto bytes = read_file(path);
  if (!bytes) {
    // A file that exists but cannot be read must not be replaced by one holding a single key.
    if (for_write && ::access(path.c_str(), F_OK) == 0) throw EIniFileException(file_name_);
    return std::make_unique<IniDocument>();
  }
  return std::make_unique<IniDocument>(IniDocument::parse(*bytes));
}

// Checks the directory as well, since the atomic write creates a file there and renames it. The
// file's own check is needed because a rename would replace a read-only file without complaint.
// The directory of "a/b.ini" is "a", of "/b.ini" it is "/", of "b.ini" it is ".".
void TIniFile::require_writable(const std::string& path) const {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  if (::access(dir.c_str(), W_OK) != 0) throw EIniFileException(file_name_);
  if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) throw EIniFileException(file_name_);
}

void TIniFile::store(const std::string& path, const IniDocument& doc) const {
  if (!write_file_atomic(path, doc.serialize())) throw EIniFileException(file_name_);
}

// Hands f the batch's document, pending changes included, or one loaded for this call. That one is
// gone on return, so f must return copies, not views into it.
template <class F>
auto TIniFile::read_doc(F&& f) {
  ScopedLock guard(lock_);
  if (batch_depth_ > 0) return f(static_cast<const IniDocument&>(*batch_doc_));
  const auto doc = load(false, resolve_path(file_name_));
  return f(static_cast<const IniDocument&>(*doc));
}

// f returns whether it changed the document. Permission is checked before f runs, so a write to a
// protected file throws even when the value would stay the same; in a batch the check is not
// repeated once it has passed.
template <class F>
void TIniFile::change_doc(F&& f) {
  ScopedLock guard(lock_);
  if (batch_depth_ > 0) {
    if (batch_unreadable_) throw EIniFileException(file_name_);
    if (!batch_writable_checked_) {
      require_writable(batch_path_);
      batch_writable_checked_ = true;
    }
    if (f(*batch_doc_)) batch_dirty_ = true;
    return;
  }
  const std::string path = resolve_path(file_name_);
  auto doc = load(true, path);
  require_writable(path);
  if (f(*doc)) store(path, *doc);
}

void TIniFile::begin_batch() {
  ScopedLock guard(lock_);
  // Inner batches only add to the depth and share the outer document.
  if (batch_depth_++ > 0) return;
  batch_path_ = resolve_path(file_name_);
  batch_unreadable_ = false;
  batch_writable_checked_ = false;
  batch_dirty_ = false;
  try {
    batch_doc_ = load(true, batch_path_);
  } catch (const EIniFileException&) {
    // Remembered instead of thrown: reads in this batch see an empty document, as they would
    // outside one, and a write throws from change_doc.
    batch_unreadable_ = true;
    batch_doc_ = std::make_unique<IniDocument>();
  }
}

void TIniFile::end_batch(bool raise) {
  ScopedLock guard(lock_);
  if (batch_depth_ == 0 || --batch_depth_ > 0) return;
  std::unique_ptr<IniDocument> doc = std::move(batch_doc_);
  if (!batch_dirty_) return;
  batch_dirty_ = false;
  try {
    store(batch_path_, *doc);
  } catch (const EIniFileException& e) {
    // The destructor of IniBatch passes false, since an exception leaving it would end the
    // program; the failure is logged instead.
    if (raise) throw;
    g_error_log(e.what());
  }
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) {
  return read_doc([&](const IniDocument& doc) {
    const IniDocument::Line* line = doc.find(section, key);
    // The default is cut like a stored value but not unquoted. It serves only for a missing key:
    // "Key=" yields an empty string.
    if (!line) return std::string(gbk_cut(def, kMaxValueBytes));
    const std::string_view text = line->text;
    return decode_value(text.substr(text.find('=') + 1));
  });
}

// Missing, empty, malformed and out-of-range text all fail to parse and give def.
int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) {
  int32_t v;
  return ini_parse_integer(ReadString(section, key, ""), v) ? v : def;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool def) {
  // Any number but 0 is true; words such as "true" are no number and give def.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(std::string_view section, std::string_view key, double def) {
  double v;
  return ini_parse_float(ReadString(section, key, ""), v) ? v : def;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  change_doc([&](IniDocument& doc) { return doc.set(section, key, value); });
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int64_t value) {
  WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void TIniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
  WriteString(section, key, ini_float_text(value));
}

bool TIniFile::SectionExists(std::string_view section) {
  return read_doc([&](const IniDocument& doc) { return doc.find_section(section) != nullptr; });
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) {
  return read_doc([&](const IniDocument& doc) { return doc.find(section, key) != nullptr; });
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) {
  return read_doc([&](const IniDocument& doc) { return doc.keys_of(section); });
}

size_t TIniFile::UnreadLineCount() {
  return read_doc([&](const IniDocument& doc) { return doc.unread_lines(); });
}

std::vector<std::string> TIniFile::ReadSections() {
  return read_doc([&](const IniDocument& doc) { return doc.section_names(); });
}

void TIniFile::EraseSection(std::string_view section) {
  change_doc([&](IniDocument& doc) { return doc.erase_section(section); });
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
  change_doc([&](IniDocument& doc) { return doc.erase_key(section, key); });
}

IniBatch::IniBatch(TIniFile& ini) : ini_(&ini) { ini_->begin_batch(); }

IniBatch::~IniBatch() {
  if (ini_) ini_->end_batch(false);
}

void IniBatch::commit() {
  TIniFile* ini = ini_;
  // Cleared first, so that the destructor does not end the batch again when end_batch throws.
  ini_ = nullptr;
  if (ini) ini->end_batch(true);
}

// Accepts a sign, then decimal digits or hexadecimal ones after "$" or "0x": "-$10" is -16. value
// is set only on success.
bool ini_parse_integer(std::string_view text, int32_t& value) {
  std::string_view t = trim(text);
  bool negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  int base = 10;
  if (!t.empty() && t.front() == '$') {
    base = 16;
    t.remove_prefix(1);
  } else if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    base = 16;
    t.remove_prefix(2);
  }
  if (t.empty()) return false;
  uint64_t v = 0;
  for (char c : t) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    // Checked at each digit, so the 64-bit v cannot wrap however long the text is.
    if (v > 0xFFFFFFFFull) return false;
  }
  if (base == 16) {
    // Hexadecimal covers the 32 bits, as "$FFFFFFFF" is -1.
    const auto bits = static_cast<int32_t>(static_cast<uint32_t>(v));
    // Negated as unsigned, so "-$80000000" gives the lowest integer without signed overflow.
    value = negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(bits)) : bits;
    return true;
  }
  // The negative side reaches one further: "-2147483648" passes, "2147483648" does not.
  if (negative ? v > 0x80000000ull : v > 0x7FFFFFFFull) return false;
  value = negative ? static_cast<int32_t>(-static_cast<int64_t>(v)) : static_cast<int32_t>(v);
  return true;
}

bool ini_parse_float(std::string_view text, double& value) {
  std::string_view t = trim(text);
  std::string s;
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  // Only plain decimal forms: no "inf", "nan" or hexadecimal floats.
  size_t i = 0, digits = 0;
  if (i < t.size() && t[i] == '-') ++i;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  }
  // Counts digits on both sides of the point: "5." and ".5" pass, "." does not.
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t exp_digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  if (i != t.size()) return false;
  double v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  // Fails on magnitudes a double cannot hold, such as "1e999".
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
  value = v;
  return true;
}

// Rewrites the exponent in a short form: 1e20 prints as "1e+20" and becomes "1E20", 1.5e-7 prints
// as "1.5e-07" and becomes "1.5E-7".
std::string ini_float_text(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", value);
  std::string s = buf;
  const size_t e = s.find('e');
  if (e == std::string::npos) return s;
  std::string mantissa = s.substr(0, e);
  std::string_view exp = std::string_view(s).substr(e + 1);
  const bool negative = !exp.empty() && exp.front() == '-';
  if (!exp.empty() && (exp.front() == '+' || exp.front() == '-')) exp.remove_prefix(1);
  while (exp.size() > 1 && exp.front() == '0') exp.remove_prefix(1);
  return mantissa + "E" + (negative ? "-" : "") + std::string(exp);
}
