/*
 * Parses numbered text files into a list of diaries and hands out pointers into it. A load clears
 * the list, sizes it to one place per number and fills the places whose file can be read. Pointers
 * from a lookup end with the next load or free.
 */
#include "shared/quest_diary.h"

#include <set>

#include "platform/file_io.h"
#include "platform/path.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

std::vector<std::unique_ptr<TQuestDiary>> QuestDiaryList;

namespace {

// A line that starts an entry: "[" and more than two characters.
bool starts_entry(const std::string& line) { return line.size() > 2 && line[0] == '['; }

}  // namespace

TQuestDiary ReadQuestDiary(int n, const std::vector<std::string>& lines) {
  TQuestDiary diary;
  for (const std::string& line : lines) {
    if (!line.empty() && line[0] == ';') continue;
    if (starts_entry(line)) {
      TQDDinfo entry;
      std::string bracketed;
      const std::string rest = TakeBracketed(line, bracketed, '[', ']');
      if (diary.empty()) {
        // The file's first entry is the diary's own title page.
        entry.nIndex = n;
        entry.sTitle = bracketed;
      } else {
        entry.nIndex = StrToIntDefault(Trim(bracketed), 0);
        entry.sTitle = Trim(rest);
      }
      diary.push_back(std::move(entry));
      continue;
    }
    // Blank lines and short bracket lines such as "[]" are kept as text of the current entry.
    if (!diary.empty()) diary.back().Lines.Add(line);
  }
  return diary;
}

// For example, 7 gives 700.txt and 104 gives 1040.txt.
std::string QuestDiaryFileName(int n) { return IntToStr(n) + (n < 100 ? "00" : n < 1000 ? "0" : "") + ".txt"; }

int LoadQuestDiary() {
  FreeQuestDiaryList();
  QuestDiaryList.resize(kQuestDiaryCount);
  std::set<std::string> read;
  for (int n = 1; n <= kQuestDiaryCount; ++n) {
    const std::string name = QuestDiaryFileName(n);
    const std::string path = resolve_path(".\\QuestDiary\\" + name);
    auto lines = read_lines(path);
    if (!lines) continue;
    // Diary 100 meets the 1000.txt of diary 10 here; it is logged but still loaded, with 100 as
    // its title page's number.
    if (!read.insert(name).second)
      MainOutMessage("QuestDiary\\" + name + " read again for diary " + IntToStr(n));
    QuestDiaryList[static_cast<size_t>(n - 1)] = std::make_unique<TQuestDiary>(ReadQuestDiary(n, *lines));
  }
  return 1;
}

const TQuestDiary* FindQuestDiary(int n) {
  // Before the first load the list is empty, so this test refuses every number.
  if (n < 1 || n > static_cast<int>(QuestDiaryList.size())) return nullptr;
  return QuestDiaryList[static_cast<size_t>(n - 1)].get();
}

void FreeQuestDiaryList() { QuestDiaryList.clear(); }
