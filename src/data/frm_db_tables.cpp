// The three data tables. Each load reads the whole table into a fresh list and swaps it in
// under RunLock only when every row was good, so a failed reload never leaves a half-filled
// list behind while bags and learned magics still refer to it.
#include <algorithm>
#include <cstdio>

#include "data/frm_db.h"
#include "data/game_data.h"
#include "platform/gbk.h"
#include "platform/rounding.h"
#include "shared/config.h"
#include "shared/envir_lists.h"
#include "shared/items.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

namespace {

constexpr int kTableUnreadable = -3;

// One row of an open query, read by column name. A value that does not fit its field is
// clamped to the field's range with a log line naming table, row and column.
class RowReader {
public:
  // Keeps a reference and a bare pointer, so the query and the table name must outlive the reader.
  RowReader(TQuery& q, const char* table) : q_(q), table_(table) {}

  // Runs the query; false (with a log line) when it cannot run or lacks a column.
  bool open(const std::vector<const char*>& columns) {
    q_.SQL = std::string("select * from ") + table_;
    if (!q_.Open()) {
      MainOutMessage(std::string(table_) + ": " + q_.Error());
      return false;
    }
    // Checking the columns once here lets the getters pass FieldIndex straight on without testing
    // for a missing column. A column read by a loader must therefore be in the list it gives to
    // open.
    for (const char* c : columns) {
      if (q_.FieldIndex(c) < 0) {
        MainOutMessage(std::string(table_) + ": the table has no column " + c);
        q_.Close();
        return false;
      }
    }
    return true;
  }

  // The row goes on loading with the nearer bound: 300 read through u8 is logged and becomes 255,
  // -5 becomes 0. Because of this clamp the casts in the getters below lose nothing.
  int64_t num(const char* column, int64_t lo, int64_t hi) {
    const int64_t v = q_.AsInteger(q_.FieldIndex(column));
    if (v >= lo && v <= hi) return v;
    MainOutMessage(std::string(table_) + " row " + std::to_string(row_) + ": " + column + " " + std::to_string(v) +
                   " out of range " + std::to_string(lo) + ".." + std::to_string(hi));
    return v < lo ? lo : hi;
  }
  uint8_t u8(const char* c) { return static_cast<uint8_t>(num(c, 0, 255)); }
  int8_t i8(const char* c) { return static_cast<int8_t>(num(c, -128, 127)); }
  uint16_t u16(const char* c) { return static_cast<uint16_t>(num(c, 0, 65535)); }
  int32_t i32(const char* c) { return static_cast<int32_t>(num(c, INT32_MIN, INT32_MAX)); }
  uint32_t u32(const char* c) { return static_cast<uint32_t>(num(c, 0, UINT32_MAX)); }
  std::string text(const char* c) { return q_.AsString(q_.FieldIndex(c)); }

  bool next() {
    // Counts from 0, so the first row of the table appears as row 0 in the log.
    ++row_;
    return q_.Next();
  }
  bool eof() const { return q_.Eof(); }
  // Closes the query; false (logged) when the rows ended because reading failed.
  bool close_ok() {
    // The outcome is taken before Close, so it does not depend on what closing does to the error
    // text. Reaching the end of the rows is not proof of a full read; this check is what tells the
    // two apart.
    const bool ok = q_.Error().empty();
    if (!ok) MainOutMessage(std::string(table_) + ": " + q_.Error());
    q_.Close();
    return ok;
  }
  int row() const { return row_; }

private:
  TQuery& q_;
  const char* table_;
  int row_ = 0;
};

// Rates are in tenths: 10 leaves a value as it is, and 15 turns 20 into 30. The result saturates
// instead of wrapping, so 60000 at rate 20 gives 65535, not the low bits of 120000.
uint16_t scaled(int64_t value, int32_t rate) {
  const int64_t v = Round(static_cast<double>(value) * rate / 10.0);
  return static_cast<uint16_t>(v < 0 ? 0 : v > 65535 ? 65535 : v);
}

int32_t scaled_pair(RowReader& r, const char* lo, const char* hi, int32_t rate) {
  // Each half is clamped and scaled by itself before packing, so a large low value cannot spill
  // into the high one.
  return MakeLong(scaled(r.u16(lo), rate), scaled(r.u16(hi), rate));
}

// The five power pairs and the other columns of one standard item.
bool listed_for_game_log(const TFrmDB&, std::string_view name) { return IsGameLogItem(name); }

// Reads the current row without moving on. Idx is left to the caller, which knows the position the
// row must have.
TStdItem read_std_item(RowReader& r, const TFrmDB& db) {
  TStdItem item;
  item.Name = r.text("Name");
  item.StdMode = r.u8("StdMode");
  item.Shape = r.u8("Shape");
  item.Weight = r.u8("Weight");
  item.AniCount = r.u8("AniCount");
  item.Source = r.i8("Source");
  item.Reserved = r.u8("Reserved");
  item.Looks = r.u16("Looks");
  item.DuraMax = r.u16("DuraMax");
  // Ac and Mac take their own rate, the three pairs below the general one. The scaled values are
  // what is stored, so a changed rate reaches the items only at the next load.
  item.AC = scaled_pair(r, "Ac", "Ac2", Config.nItemsACPowerRate);
  item.MAC = scaled_pair(r, "Mac", "MAc2", Config.nItemsACPowerRate);
  item.DC = scaled_pair(r, "Dc", "Dc2", Config.nItemsPowerRate);
  item.MC = scaled_pair(r, "Mc", "Mc2", Config.nItemsPowerRate);
  item.SC = scaled_pair(r, "Sc", "Sc2", Config.nItemsPowerRate);
  item.Need = r.i32("Need");
  item.NeedLevel = r.i32("NeedLevel");
  item.Price = r.i32("Price");
  item.boGameLog = listed_for_game_log(db, item.Name.view()) ? 1 : 0;
  return item;
}

}  // namespace

int TFrmDB::LoadItemsDB() {
  RowReader r(Query, "StdItems");
  if (!r.open({"Idx", "Name", "StdMode", "Shape", "Weight", "AniCount", "Source", "Reserved", "Looks", "DuraMax",
               "Ac", "Ac2", "Mac", "MAc2", "Dc", "Dc2", "Mc", "Mc2", "Sc", "Sc2", "Need", "NeedLevel", "Price"}))
    return kTableUnreadable;
  std::vector<TStdItem> items;
  for (; !r.eof(); r.next()) {
    TStdItem item = read_std_item(r, *this);
    const int64_t idx = Query.AsInteger(Query.FieldIndex("Idx"));
    // Idx must equal the number of rows already taken, because items are later found by position:
    // Idx 0 becomes item index 1. Rows 0, 1, 3 fail at the third, where 2 is expected. The query
    // asks for no ordering, so the table itself has to deliver the rows in Idx order.
    if (idx != static_cast<int64_t>(items.size())) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(idx));
      const std::string line = "加载物品(Idx:"_gbk + buf + " Name:" + item.Name.str() + ")数据失败！！！"_gbk;
      if (LogView) LogView(line);
      else MainOutMessage(line);
      // This path leaves before close_ok, so it closes the query itself; the list in GameData has
      // not been touched yet.
      Query.Close();
      return -100;
    }
    items.push_back(item);
  }
  // close_ok stands first so that the query is closed even when there is no GameData. A read error
  // drops the rows gathered so far.
  if (!r.close_ok() || !GameData) return kTableUnreadable;
  if (items.empty()) return -2;
  GameData->ReplaceStdItems(std::move(items));
  // The flags are worked out again only after a successful swap; a failed load keeps the earlier
  // ones.
  GameLogGold = listed_for_game_log(*this, "金币"_gbk);
  GameLogHumanDie = listed_for_game_log(*this, "人物死亡事件"_gbk);
  GameLogGameGold = listed_for_game_log(*this, Config.sGameGold);
  GameLogGamePoint = listed_for_game_log(*this, Config.sGamePoint);
  return 1;
}

int TFrmDB::LoadMagicDB() {
  RowReader r(Query, "Magic");
  if (!r.open({"MagId", "MagName", "EffectType", "Effect", "Spell", "Power", "NeedL1", "NeedL2", "NeedL3", "L1Train",
               "L2Train", "L3Train", "Job", "Delay", "DefSpell", "DefPower", "MaxPower", "DefMaxPower", "Descr"}))
    return kTableUnreadable;
  std::vector<TMagic> magics;
  // Kept apart from the list because rows with id 0 are skipped: a table holding only such rows
  // returns 1 with an empty list, not -2.
  bool any_row = false;
  for (; !r.eof(); r.next()) {
    any_row = true;
    TMagic m;
    m.MagId = r.u16("MagId");
    // The loop header still calls next, so skipping a row does not stall the loop.
    if (m.MagId == 0) continue;
    m.MagName = r.text("MagName");
    m.EffectType = r.u8("EffectType");
    m.Effect = r.u8("Effect");
    m.Spell = r.u16("Spell");
    m.Power = r.u16("Power");
    m.NeedL[0] = r.u8("NeedL1");
    m.NeedL[1] = r.u8("NeedL2");
    // The fourth slot repeats the third, here and in LTrain: needs of 7, 11 and 16 are stored as
    // 7, 11, 16, 16.
    m.NeedL[2] = m.NeedL[3] = r.u8("NeedL3");
    m.LTrain[0] = r.i32("L1Train");
    m.LTrain[1] = r.i32("L2Train");
    m.LTrain[2] = m.LTrain[3] = r.i32("L3Train");
    m.LevelCount = 3;
    m.Job = r.u8("Job");
    m.Delay = r.i32("Delay");
    m.DefSpell = r.u8("DefSpell");
    m.DefPower = r.u8("DefPower");
    m.MaxPower = r.u16("MaxPower");
    m.DefMaxPower = r.u8("DefMaxPower");
    m.Descr = r.text("Descr");
    magics.push_back(m);
  }
  if (!r.close_ok() || !GameData) return kTableUnreadable;
  if (!any_row) return -2;
  GameData->ReplaceMagics(std::move(magics));
  return 1;
}

int TFrmDB::LoadMonsterDB() {
  RowReader r(Query, "Monster");
  if (!r.open({"Name", "Race", "RaceImg", "Appr", "Lvl", "Undead", "CoolEye", "Exp", "HP", "MP", "AC", "MAC", "DC",
               "DCMAX", "MC", "SC", "SPEED", "HIT", "WalkSpeed", "WalkStep", "WalkWait", "AttackSpeed"}))
    return kTableUnreadable;
  const int32_t rate = Config.nMonsterPowerRate;
  std::vector<TMonInfo> monsters;
  for (; !r.eof(); r.next()) {
    TMonInfo m;
    // Trimmed because the name also serves as the drop file's name in LoadMonitems.
    m.sName = Trim(r.text("Name"));
    m.btRace = r.u8("Race");
    m.btRaceImg = r.u8("RaceImg");
    m.wAppr = r.u16("Appr");
    m.wLevel = r.u16("Lvl");
    m.btLifeAttrib = r.u8("Undead");
    m.wCoolEye = r.u16("CoolEye");
    m.dwExp = r.u32("Exp");
    // Races 110 and 111 keep the HP of the table. For the others a rate of 20 turns 500 into 1000;
    // their remaining powers are scaled for every race.
    m.wHP = (m.btRace == 110 || m.btRace == 111) ? r.u16("HP") : scaled(r.u16("HP"), rate);
    m.wMP = scaled(r.u16("MP"), rate);
    m.wAC = scaled(r.u16("AC"), rate);
    m.wMAC = scaled(r.u16("MAC"), rate);
    m.wDC = scaled(r.u16("DC"), rate);
    m.wMaxDC = scaled(r.u16("DCMAX"), rate);
    m.wMC = scaled(r.u16("MC"), rate);
    m.wSC = scaled(r.u16("SC"), rate);
    m.wSpeed = r.u16("SPEED");
    m.wHitPoint = r.u16("HIT");
    // Lower bounds for the timing columns: a 0 in the table becomes 200 for both speeds and 1 for
    // the step count.
    m.wWalkSpeed = std::max<uint16_t>(200, r.u16("WalkSpeed"));
    m.wWalkStep = std::max<uint16_t>(1, r.u16("WalkStep"));
    m.wWalkWait = r.u16("WalkWait");
    m.wAttackSpeed = std::max<uint16_t>(200, r.u16("AttackSpeed"));
    // Runs for each row while the query is still open, before ReplaceMonsters takes RunLock. The
    // returned count is not needed: a monster without a drop file keeps an empty list.
    LoadMonitems(m.sName.str(), m.ItemList);
    monsters.push_back(std::move(m));
  }
  if (!r.close_ok() || !GameData) return kTableUnreadable;
  if (monsters.empty()) return -1;
  GameData->ReplaceMonsters(std::move(monsters));
  return 1;
}
