#pragma once
// The quest diaries: pages of text the client's quest log shows, one file per diary number
// under "QuestDiary\" of the working directory.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/lists.h"

// One entry of a diary.
struct TQDDinfo {
  int32_t nIndex = 0;
  std::string sTitle;
  TStringList Lines;
};

using TQuestDiary = std::vector<TQDDinfo>;

constexpr int kQuestDiaryCount = 104;

// One place per diary number 1 to 104 (index n - 1), empty where that diary's file is missing.
extern std::vector<std::unique_ptr<TQuestDiary>> QuestDiaryList;

// The file diary n reads: n's digits followed by "00" below 100, by "0" from 100 on. Diaries 10
// and 100 thus both read 1000.txt; stored data sets are named by this rule, so it stays.
std::string QuestDiaryFileName(int n);

// The entries of diary n's file: a line of "[" and more beyond begins one (the file's first such
// line is the diary's title page, numbered n; each later one holds its number in the brackets and
// its title after them), lines beginning with ";" are skipped, and the lines before the first
// entry are ignored.
TQuestDiary ReadQuestDiary(int n, const std::vector<std::string>& lines);

// Frees what the list held, then reads every diary. Always 1.
int LoadQuestDiary();
// Diary n, or nullptr when it is missing or n is outside 1 to 104.
const TQuestDiary* FindQuestDiary(int n);
void FreeQuestDiaryList();
