/*
 * Expands one script's lines in three steps whose order matters: sections named by "#CALL" are
 * copied in, definitions are gathered from the grown script, and then the names are replaced in
 * command lines. Copying comes first so that directives inside copied sections take part.
 * ExpandScript drives the steps over one TScriptExpansion, which carries the lines, the byte count
 * and what this load has already looked up. Files read on the way come from a process-wide cache,
 * guarded by a mutex and checked against each file's stamp.
 */
#include "npc/script_expand.h"

#include <bitset>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "shared/envir_file.h"
#include "shared/logs.h"
#include "shared/script_decode.h"
#include "shared/text_routines.h"

namespace {

constexpr std::string_view kLoadFail = "script error, load fail: ";
constexpr std::string_view kBlanks = " \t";

char ascii_upper_char(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// The text after the first blank or tab, trimmed.
std::string argument(std::string_view line) {
  const size_t at = line.find_first_of(kBlanks);
  return at == std::string_view::npos ? std::string() : Trim(line.substr(at));
}

// "#CALL [file] @label": the file (a leading "\" and then a leading ".\" dropped) and the label.
bool call_target(std::string_view line, std::string& file, std::string& label) {
  const size_t open = line.find('[');
  // A missing "[" passes npos on, so the single test below covers either bracket missing. For
  // "[\.\Quest\a.txt] @x" the two erasures leave "Quest\a.txt", and the label is "@x".
  const size_t close = open == std::string_view::npos ? open : line.find(']', open + 1);
  if (close == std::string_view::npos) return false;
  file = Trim(line.substr(open + 1, close - open - 1));
  if (!file.empty() && file[0] == '\\') file.erase(0, 1);
  if (file.size() > 1 && file[1] == '\\') file.erase(0, 2);
  label = Trim(line.substr(close + 1));
  return true;
}


// The files "#CALL" and "#INCLUDE" lines read, kept between loads for as long as each stays as it
// is on disk: a start-up or a reload reads the quest and define files its NPCs share once, not
// once per NPC.
class SharedFiles {
public:
  // The file's lines, read again when it changed; nullptr when it is missing (no stamp) or
  // unreadable.
  TSharedTextFile File(const std::string& path, const std::optional<FileStamp>& stamp) {
    if (!stamp) return nullptr;
    // Held during the disk read as well, so two threads asking for the same changed file read it
    // once, while requests for other files wait.
    std::lock_guard<std::mutex> guard(lock_);
    auto it = files_.find(path);
    // The caller shares ownership of the lines, so they outlive a later replacement or clearing of
    // this entry.
    if (it != files_.end() && it->second.stamp == *stamp) return it->second.lines;
    std::optional<std::vector<std::string>> read = read_lines(path);
    if (!read) return nullptr;
    size_t bytes = path.size();
    // Counted before the lines are moved out below. Adding the string objects makes a file of many
    // short lines weigh more than its text.
    for (const std::string& line : *read) bytes += line.size() + sizeof(std::string);
    auto lines = std::make_shared<const TScriptTextFile>(std::move(*read));
    if (it != files_.end()) {
      bytes_ -= it->second.bytes;
      files_.erase(it);
    }
    // The cache is emptied as a whole when the new file would pass the limit. A file that alone
    // exceeds 16 MiB is still returned to the caller but not kept.
    if (bytes_ + bytes > kMaxCachedBytes) {
      files_.clear();
      bytes_ = 0;
    }
    if (bytes <= kMaxCachedBytes) {
      files_.emplace(path, Entry{*stamp, lines, bytes});
      bytes_ += bytes;
    }
    return lines;
  }

private:
  static constexpr size_t kMaxCachedBytes = 16u << 20;
  struct Entry {
    FileStamp stamp;
    TSharedTextFile lines;
    size_t bytes;
  };
  std::mutex lock_;
  std::map<std::string, Entry> files_;
  // Equals the sum of Entry::bytes over files_; every insertion, erasure and clearing must adjust
  // it under lock_.
  size_t bytes_ = 0;
};

SharedFiles& shared_files() {
  static SharedFiles files;
  return files;
}

// A "#CALL" file as decoded; enciphered ones are decoded for each load.
const TSharedTextFile& call_file(TScriptExpansion& script, const std::string& path) {
  // A missing or unreadable file is stored as nullptr too, so later calls and passes of this load
  // do not try the disk again.
  auto it = script.CallFiles.find(path);
  if (it != script.CallFiles.end()) return it->second;
  const auto known = script.Stamps.find(path);
  TSharedTextFile file = shared_files().File(path, known != script.Stamps.end() ? known->second : file_stamp(path));
  if (file && !file->Lines.empty() && file->Lines.front().starts_with(kEncipheredScriptMarker)) {
    // The cached object is const and shared, so decoding works on a copy. Building a new
    // TScriptTextFile from it indexes the section headers of the decoded text. The cache itself
    // keeps the enciphered lines.
    std::vector<std::string> decoded = file->Lines;
    DecodeScriptList(decoded);
    file = std::make_shared<const TScriptTextFile>(std::move(decoded));
  }
  return script.CallFiles.emplace(path, std::move(file)).first->second;
}

// Holds references only, so it must not outlive the script, list and home label it was made from.
struct DefineScan {
  TScriptExpansion& script;
  std::vector<TDefineInfo>& defines;
  std::string& home;
};

void include_file(DefineScan& scan, const std::string& name);

// One line's directive; true when the line was one (its caller blanks it).
bool directive(DefineScan& scan, std::string_view line) {
  const std::string_view text = TrimmedView(line);
  if (text.empty() || text[0] != '#') return false;
  if (starts_with_text(text, "#SETHOME")) {
    scan.home = argument(text);
  } else if (starts_with_text(text, "#DEFINE")) {
    std::string word, name, replacement;
    // The first cut takes off "#DEFINE" itself. A name without a text is kept with an empty
    // replacement, which deletes the name from command lines; a line without a name defines
    // nothing but is still blanked.
    std::string rest = CutToken(text, word, kBlanks);
    rest = CutToken(rest, name, kBlanks);
    CutToken(rest, replacement, kBlanks);
    if (!name.empty()) scan.defines.push_back({ascii_upper(name), replacement});
  } else if (starts_with_text(text, "#INCLUDE")) {
    include_file(scan, argument(text));
  } else {
    // Other "#" lines, such as "#IF" and "#ACT", must not be blanked, because the replacement step
    // and the script need them.
    return false;
  }
  return true;
}

// Calls directive for each line, which may call back here. The path enters IncludesRead before its
// lines are scanned, so when A includes B and B includes A, the second A stops the recursion,
// taking the same load-fail branch as a missing file.
void include_file(DefineScan& scan, const std::string& name) {
  const std::string relative = "Defines\\" + name;
  if (!is_confined_path(name)) {
    MainOutMessage(std::string(kLoadFail) + relative);
    return;
  }
  std::string path;
  const std::optional<FileStamp> stamp = resolve_file_stamp(envir_windows_path(relative), path);
  // A file read again (it includes itself, or two include each other) adds nothing new.
  const TSharedTextFile file =
      scan.script.IncludesRead.insert(path).second ? shared_files().File(path, stamp) : nullptr;
  if (!file) {
    MainOutMessage(std::string(kLoadFail) + path);
    return;
  }
  // The result is ignored: the shared file cannot be blanked, and its lines that are no directives
  // do not enter the script.
  for (const std::string& line : file->Lines) directive(scan, line);
}

bool opens_commands(std::string_view text) {
  return starts_with_text(text, "#IF") || starts_with_text(text, "#ACT") || starts_with_text(text, "#ELSEACT");
}

}  // namespace

TScriptTextFile::TScriptTextFile(std::vector<std::string> Source) : Lines(std::move(Source)) {
  for (size_t i = 0; i < Lines.size(); ++i) {
    const std::string_view text = TrimmedView(Lines[i]);
    // The size test keeps front and back off an empty line. emplace leaves an existing key alone,
    // so the first of two equal headers wins.
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') Sections.emplace(ascii_upper(text), i);
  }
}

// The script's own path becomes Files[0], which is why its lines carry file 0. These lines are
// counted in nBytes but not held to the bounds; only appended copies are.
TScriptExpansion::TScriptExpansion(std::string sPath, std::vector<std::string> Source) {
  Files.push_back(std::move(sPath));
  Lines.reserve(Source.size());
  int32_t n = 0;
  for (std::string& text : Source) {
    nBytes += text.size();
    Lines.push_back({std::move(text), 0, ++n});
  }
}

const std::string& TScriptExpansion::CallPath(const std::string& sFile) {
  auto it = CallPaths.find(sFile);
  if (it == CallPaths.end()) {
    std::string path;
    const std::optional<FileStamp> stamp = resolve_file_stamp(envir_windows_path("QuestDiary\\" + sFile), path);
    // Kept so that call_file can compare this stamp with the cache without looking at the disk a
    // second time.
    Stamps.emplace(path, stamp);
    it = CallPaths.emplace(sFile, std::move(path)).first;
  }
  return it->second;
}

int32_t TScriptExpansion::file_index(const std::string& sPath) {
  for (size_t i = 0; i < Files.size(); ++i)
    if (Files[i] == sPath) return static_cast<int32_t>(i);
  Files.push_back(sPath);
  return static_cast<int32_t>(Files.size() - 1);
}

bool TScriptExpansion::Append(const std::string& sPath, std::string sText, int32_t nLine) {
  if (boCapped) return false;
  if (Lines.size() >= kMaxExpandedLines || nBytes + sText.size() > kMaxExpandedBytes) {
    // Stays set for the rest of the load. A shorter line that would still fit is refused as well,
    // and the message is logged once.
    boCapped = true;
    MainOutMessage("Script " + Files[0] + ": the #CALL copies stop at " + std::to_string(Lines.size()) + " lines");
    return false;
  }
  nBytes += sText.size();
  Lines.push_back({std::move(sText), file_index(sPath), nLine});
  return true;
}

bool LoadCallSection(TScriptExpansion& Script, const std::string& sPath, std::string_view sLabel) {
  const TSharedTextFile file = call_file(Script, sPath);
  if (!file) return false;
  // The label is wrapped and upper-cased to fit the keys, so "@shop" finds "[@SHOP]" however the
  // header is written.
  const auto found = file->Sections.find(ascii_upper("[" + std::string(sLabel) + "]"));
  if (found == file->Sections.end()) return false;
  const std::vector<std::string>& lines = file->Lines;
  size_t i = found->second;
  // The header is copied along with the body, as the jump written in place of the "#CALL" needs a
  // section to reach.
  if (!Script.Append(sPath, Trim(lines[i]), static_cast<int32_t>(i + 1))) return false;
  for (++i; i < lines.size(); ++i) {
    std::string text = Trim(lines[i]);
    if (text.empty() || text[0] == '{') continue;
    if (text[0] == '}') return true;
    if (!Script.Append(sPath, std::move(text), static_cast<int32_t>(i + 1))) return false;
  }
  // The end of the file came before "}". Lines appended up to here are not taken back.
  return false;
}

bool LoadCallScript(TScriptExpansion& Script) {
  // Fixed before anything is appended, so copied lines are left for the next pass and a section
  // that calls itself cannot keep this loop running.
  const size_t count = Script.Lines.size();
  bool again = false;
  // Where a found "#CALL" puts its jump, after the line it replaces.
  std::vector<std::pair<size_t, TScriptLine>> jumps;
  for (size_t i = 0; i < count && !Script.Capped(); ++i) {
    // A view into a line that LoadCallSection may move when it grows the vector. It must not be
    // used after that call, which is why file and label are copies and the line is looked up again
    // below.
    const std::string_view text = TrimmedView(Script.Lines[i].sText);
    if (!starts_with_text(text, "#CALL")) continue;
    std::string file, label;
    const bool named = call_target(text, file, label);
    const size_t before = Script.Lines.size();
    const bool copied = named && is_confined_path(file) && LoadCallSection(Script, Script.CallPath(file), label);
    for (size_t k = before; k < Script.Lines.size() && !again; ++k)
      again = starts_with_text(TrimmedView(Script.Lines[k].sText), "#CALL");
    if (copied) {
      TScriptLine& line = Script.Lines[i];
      line.sText = "#ACT";
      // Inserting here would shift the indexes still to be visited, so jumps are collected and
      // merged in one rebuild. A "#CALL" at index 3 ends as "#ACT" at 3 and the goto at 4.
      jumps.emplace_back(i, TScriptLine{"goto " + label, line.nFile, line.nLine});
      continue;
    }
    // Tried again, and logged again, by the next pass.
    again = true;
    if (!Script.Capped()) MainOutMessage(std::string(kLoadFail) + file + label);
  }
  if (jumps.empty()) return again;
  std::vector<TScriptLine> lines;
  lines.reserve(Script.Lines.size() + jumps.size());
  size_t next = 0;
  for (size_t i = 0; i < Script.Lines.size(); ++i) {
    lines.push_back(std::move(Script.Lines[i]));
    // Jumps were collected in rising index order, so one cursor is enough to merge them.
    if (next < jumps.size() && jumps[next].first == i) {
      Script.nBytes += jumps[next].second.sText.size();
      lines.push_back(std::move(jumps[next++].second));
    }
  }
  Script.Lines = std::move(lines);
  return again;
}

void LoadDefineInfo(TScriptExpansion& Script, std::vector<TDefineInfo>& Defines, std::string& sHome) {
  DefineScan scan{Script, Defines, sHome};
  for (TScriptLine& line : Script.Lines)
    if (directive(scan, line.sText)) line.sText.clear();
}

void ReplaceDefine(std::string& sLine, const TDefineInfo& Define) {
  // An empty name would match at every position.
  if (Define.sName.empty()) return;
  size_t from = 0;
  for (int n = 0; n < kMaxReplacementsPerName && from <= sLine.size(); ++n) {
    const size_t found = find_text(std::string_view(sLine).substr(from), Define.sName);
    if (found == std::string_view::npos) break;
    const size_t at = from + found;
    sLine.replace(at, Define.sName.size(), Define.sText);
    // The search resumes after the inserted text, so a replacement that contains its own name,
    // such as "@A" becoming "@AB", is not replaced again.
    from = at + Define.sText.size();
    // After each replacement, what follows is cut to 256 bytes at most and the excess is lost.
    // gbk_cut avoids splitting a two-byte character. A line without the name keeps its full
    // length.
    sLine.resize(from + gbk_cut(std::string_view(sLine).substr(from), kReplacedLineRest).size());
  }
}

void ReplaceDefines(TScriptExpansion& Script, const std::vector<TDefineInfo>& Defines) {
  // The bytes that begin a name, in both cases, each once.
  std::string firsts;
  for (const TDefineInfo& define : Defines) {
    if (define.sName.empty()) continue;
    const char upper = ascii_upper_char(define.sName[0]);
    const char lower = upper >= 'A' && upper <= 'Z' ? static_cast<char>(upper + 32) : upper;
    for (const char c : {upper, lower})
      if (firsts.find(c) == std::string::npos) firsts += c;
  }
  bool commands = false;
  for (TScriptLine& line : Script.Lines) {
    const std::string_view text = TrimmedView(line.sText);
    // A section header ends the command part, so the text after it is left alone until the next
    // opening line.
    if (!text.empty() && text[0] == '[') {
      commands = false;
      continue;
    }
    if (opens_commands(text)) {
      commands = true;
      continue;
    }
    if (!commands || text.empty()) continue;
    if (text.size() != line.sText.size()) {
      Script.nBytes -= line.sText.size() - text.size();
      // The temporary string is built before the assignment, as text points into the line it
      // replaces. After this, text is no longer valid.
      line.sText = std::string(text);
    }
    const size_t before = line.sText.size();
    // Most lines hold no byte that could begin a name: a name is looked for only when its first
    // byte (in either case) is there.
    std::bitset<256> present;
    for (const char c : firsts)
      if (line.sText.find(c) != std::string::npos) present.set(static_cast<unsigned char>(ascii_upper_char(c)));
    for (const TDefineInfo& define : Defines)
      if (!define.sName.empty() && present.test(static_cast<unsigned char>(ascii_upper_char(define.sName[0]))))
        ReplaceDefine(line.sText, define);
    // Correct for a shrinking line too: from 20 to 15 bytes the unsigned difference wraps, and
    // adding it wraps back to 5 less.
    Script.nBytes += line.sText.size() - before;
    // Checked after the line is done, so this line keeps its replacements and the later ones stay
    // as written.
    if (Script.nBytes > kMaxExpandedBytes) {
      MainOutMessage("Script " + Script.Files[0] + ": the replacements stop at " + std::to_string(Script.nBytes) +
                     " bytes");
      return;
    }
  }
}

TScriptExpansion ExpandScript(const std::string& sPath, std::vector<std::string> Lines) {
  TScriptExpansion script(sPath, std::move(Lines));
  // A pass that leaves no "#CALL" to try leaves nothing for the next one.
  for (int pass = 0; pass < kCallPasses && LoadCallScript(script); ++pass) {
  }
  std::vector<TDefineInfo> defines;
  std::string home;
  LoadDefineInfo(script, defines, home);
  // Added behind the script's own definitions, so a "#DEFINE @HOME" in the script gets the first
  // turn at each line.
  defines.push_back({"@HOME", home.empty() ? std::string("@main") : home});
  ReplaceDefines(script, defines);
  return script;
}
