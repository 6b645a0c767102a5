// The player-like monster's setup: the setup file of a monster of the table, the configured bag
// of a follower or copy.
#include "creatures/play_monster_setup.h"

#include <string>

#include "actors/world_port.h"
#include "creatures/play_monster.h"
#include "data/game_data.h"
#include "platform/gbk.h"
#include "platform/ini.h"
#include "platform/path.h"
#include "shared/config.h"
#include "shared/envir_file.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

namespace {

constexpr size_t kItemNameMax = 16;
constexpr uint8_t kAnyJob = 99;
constexpr int kSetupMagicLevel = 3;

// The position in this table is the worn slot number: ReadPlayMonsterSetup reads key n into
// UseItemNames[n], and LoadPlayMonsterSetup wears it in slot n. Reordering the keys would put
// items in the wrong slots.
constexpr const char* kUseItemKeys[13] = {"DRESSNAME",    "WEAPONNAME",   "RIGHTHANDNAME", "NECKLACENAME", "HELMETNAME",
                                          "ARMRINGLNAME", "ARMRINGRNAME", "RINGLNAME",     "RINGRNAME",    "BUJUKNAME",
                                          "BELTNAME",     "BOOTSNAME",    "CHARMNAME"};

bool separator(char c) { return c == ',' || c == '/' || c == '\\' || c == '|'; }

// The bag setting of a follower's or copy's job.
const std::string& bag_setting(uint8_t job) {
  switch (job) {
    case 1: return Config.sCopyHumBagItems2;
    case 2: return Config.sCopyHumBagItems3;
    default: return Config.sCopyHumBagItems1;
  }
}

}  // namespace

// Cuts at each separator and drops pieces that are empty after trimming, so "A, B||C/" gives A, B
// and C. Order and duplicates are kept.
std::vector<std::string> SplitSetupNames(std::string_view sText) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at <= sText.size()) {
    // A GBK character's second byte may be 0x5C or 0x7C: the cut is made between characters.
    size_t end = at;
    while (end < sText.size() && !separator(sText[end])) end += gbk_char_len(sText, end);
    // A lead byte at the very end of the text can carry the step past its size, so the end is
    // pulled back before the cut.
    if (end > sText.size()) end = sText.size();
    std::string name = Trim(std::string(sText.substr(at, end - at)));
    if (!name.empty()) out.push_back(std::move(name));
    at = end + 1;
  }
  return out;
}

TPlayMonsterSetupFile ReadPlayMonsterSetup(TIniFile& Ini) {
  TPlayMonsterSetupFile f;
  f.nJob = Ini.ReadInteger("BaseInfo", "Job", 0);
  f.nGender = Ini.ReadInteger("BaseInfo", "Gender", 0);
  f.nHair = Ini.ReadInteger("BaseInfo", "Hair", 0);
  f.Magics = SplitSetupNames(Ini.ReadString("BaseInfo", "Magic", ""));
  for (size_t slot = 0; slot < f.UseItemNames.size(); ++slot)
    f.UseItemNames[slot] = gbk_cut_string(Trim(Ini.ReadString("UseItems", kUseItemKeys[slot], "")), kItemNameMax);
  f.nDieDropUseItemRate = Ini.ReadInteger("UseItems", "DieDropUseItemRate", 100);
  return f;
}

// Returns an empty path when the monster's name is not accepted as a confined name; the caller
// must test for that before opening anything.
std::string TPlayMonster::SetupFilePath(std::string_view sMonName) {
  if (!is_confined_name(sMonName)) return {};
  return envir_file("MonUseItems\\" + std::string(sMonName) + ".txt");
}

void TPlayMonster::LoadPlayMonsterSetup() {
  // Followers and copies take only a bag from the configuration, chosen by the job they already
  // have. They never reach the setup file below.
  if (nActorKind >= kSlaveKindFollower) {
    for (const std::string& name : SplitSetupNames(Trim(bag_setting(btJob)))) {
      TUserItem made;
      if (make_item_by_name(name, made)) ItemList.Add(new TUserItem(made));
    }
    return;
  }
  const std::string path = SetupFilePath(sCharName.view());
  if (path.empty()) {
    MainOutMessage("player-like monster " + sCharName.str() + ": the name cannot name a setup file");
    return;
  }
  // A missing file is not an error: the monster keeps the values it already had.
  if (!file_exists(path)) return;
  TIniFile ini(path);
  const TPlayMonsterSetupFile f = ReadPlayMonsterSetup(ini);
  // The job has to be set before the magics are learned, because each magic is checked against it.
  btJob = static_cast<uint8_t>(f.nJob);
  btGender = static_cast<uint8_t>(f.nGender);
  btHair = static_cast<uint8_t>(f.nHair);
  for (const std::string& name : f.Magics) {
    // A name listed twice, or a magic already known, is learned once only.
    if (FindUserMagicByName(name)) continue;
    const TMagic* magic = GameData ? GameData->FindMagicByName(name) : nullptr;
    // Unknown magics are passed over, as are those of another job; job 99 in the magic table fits
    // every job.
    if (!magic || (magic->Job != kAnyJob && magic->Job != btJob)) continue;
    auto* learned = new TUserMagic;
    learned->MagicInfo = magic;
    learned->wMagIdx = magic->MagId;
    learned->btLevel = kSetupMagicLevel;
    learned->nTranPoint = magic->LTrain[kSetupMagicLevel];
    MagicList.Add(learned);
  }
  for (size_t slot = 0; slot < f.UseItemNames.size(); ++slot) {
    TUserItem made;
    if (make_item_by_name(f.UseItemNames[slot], made)) SetUseItem(made, static_cast<int>(slot));
  }
  nDieDropUseItemRate = f.nDieDropUseItemRate;
}
