#pragma once
// The first steps of loading a script file, before its sections are read: the "#CALL" lines
// copy sections of the files in "QuestDiary\" into the script, the "#SETHOME", "#DEFINE" and
// "#INCLUDE" lines (includes from "Defines\") gather the replacements, and the replacements are
// made in the command lines. Every line keeps the file and the line it was written on, through
// the copies, so that a bad line is reported where it stands.
//
// A load is bounded whatever the files hold: the copies stop at kMaxExpandedLines lines or
// kMaxExpandedBytes bytes (one line says so), each include is read once, and a name that would
// leave its directory is refused.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "npc/npc_script.h"
#include "platform/path.h"

inline constexpr size_t kMaxExpandedLines = 200000;
inline constexpr size_t kMaxExpandedBytes = 64u << 20;
// "#CALL" passes: a copied section's own "#CALL" is expanded by the next pass, ten levels deep.
inline constexpr int kCallPasses = 10;
// A name's first occurrences replaced in one line; what follows a replacement is kept to this.
inline constexpr int kMaxReplacementsPerName = 10;
inline constexpr size_t kReplacedLineRest = 256;

// One line of the expanded script and where it was written.
struct TScriptLine {
  std::string sText;
  int32_t nFile = 0;  // index into TScriptExpansion::Files
  int32_t nLine = 0;  // 1-based
};

// A file a "#CALL" or an "#INCLUDE" reads, with the first line of each section header.
struct TScriptTextFile {
  explicit TScriptTextFile(std::vector<std::string> Lines);
  std::vector<std::string> Lines;
  // A trimmed line "[label]", upper-cased, and the index of its first line.
  std::unordered_map<std::string, size_t> Sections;
};
using TSharedTextFile = std::shared_ptr<const TScriptTextFile>;

// The lines of one load and what the load has read so far.
class TScriptExpansion {
public:
  // The file's lines, already decoded, as read from path.
  TScriptExpansion(std::string sPath, std::vector<std::string> Lines);

  const std::string& FileOf(const TScriptLine& Line) const { return Files[static_cast<size_t>(Line.nFile)]; }
  // Appends a line of the file (registered on its first line) unless the bounds are reached;
  // false once they are.
  bool Append(const std::string& sPath, std::string sText, int32_t nLine);
  bool Capped() const { return boCapped; }
  // The path of a "#CALL" file of "QuestDiary\", found once per load.
  const std::string& CallPath(const std::string& sFile);

  std::vector<TScriptLine> Lines;
  std::vector<std::string> Files;  // paths as read; [0] is the script file
  // Each file a "#CALL" read, decoded (nullptr: missing or unreadable).
  std::map<std::string, TSharedTextFile> CallFiles;
  std::map<std::string, std::string> CallPaths;
  // The stamps of the files found by their names, looked at once per load.
  std::map<std::string, std::optional<FileStamp>> Stamps;
  std::set<std::string> IncludesRead;
  size_t nBytes = 0;

private:
  int32_t file_index(const std::string& sPath);
  bool boCapped = false;
};

// One pass over the lines as they were when it began: each "#CALL [file] @label" that finds its
// section becomes "#ACT" and "goto @label", the section being appended to the end; one that does
// not is logged ("script error, load fail: " with the file and the label) and stays. False when
// the pass leaves no "#CALL" for a later one (none failed, none was copied in).
bool LoadCallScript(TScriptExpansion& Script);
// Appends the section "[label]" of the file (with its lines up to the closing "}", skipping
// lines that begin with "{"); true when the closing line was found.
bool LoadCallSection(TScriptExpansion& Script, const std::string& sPath, std::string_view sLabel);
// Gathers "#SETHOME" (the last wins; an empty label is none), "#DEFINE" (name upper-cased, one word of text) and
// "#INCLUDE" (its own directives, to any depth, each file once), blanking each such line.
void LoadDefineInfo(TScriptExpansion& Script, std::vector<TDefineInfo>& Defines, std::string& sHome);
// In the lines after "#IF", "#ACT" or "#ELSEACT" up to the next section, the first occurrences
// of each name (ignoring case, in the order of definition) become its text.
void ReplaceDefines(TScriptExpansion& Script, const std::vector<TDefineInfo>& Defines);
// One line's replacements of one name; the rest after each is cut on a character boundary.
void ReplaceDefine(std::string& sLine, const TDefineInfo& Define);

// The whole expansion of a file's decoded lines: the "#CALL" passes, the definitions with
// "@HOME" (the home label, "@main" without one) last, the replacements.
TScriptExpansion ExpandScript(const std::string& sPath, std::vector<std::string> Lines);
