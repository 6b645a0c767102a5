// A monster template's drop lines, from the file of the MonItems directory named after it.
#include <string>

#include "data/frm_db.h"
#include "platform/file_io.h"
#include "platform/path.h"
#include "shared/envir_file.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

int TFrmDB::LoadMonitems(const std::string& sMonName, std::vector<TMonItem>& ItemList) {
  const std::string dir = envir_file("MonItems");
  if (!dir_exists(dir)) make_dirs(dir);
  // The name comes from the monster table and becomes a file name of the directory.
  if (!is_confined_name(sMonName)) {
    if (!sMonName.empty()) MainOutMessage("MonItems: monster name " + sMonName + " refused as a file name");
    return 0;
  }
  const std::string path = envir_file("MonItems\\" + sMonName + ".txt");
  if (!file_exists(path)) return 0;
  auto lines = read_lines(path);
  if (!lines) return 0;
  ItemList.clear();
  int taken = 0;
  for (const std::string& line : *lines) {
    if (line.empty() || line[0] == ';') continue;
    std::string word;
    std::string rest = CutToken(line, word, " /\t");
    const int32_t rate_point = StrToIntDefault(word, -1);
    rest = CutToken(rest, word, " /\t");
    const int32_t rate_max = StrToIntDefault(word, -1);
    std::string name;
    rest = CutTokenQuoted(rest, name, " \t");
    CutToken(rest, word, " \t");
    const int32_t count = StrToIntDefault(word, 1);
    if (rate_point <= 0 || rate_max <= 0 || name.empty()) continue;
    ItemList.push_back(TMonItem{rate_point - 1, rate_max, name, count});
    ++taken;
  }
  return taken;
}
