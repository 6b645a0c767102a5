// "在线人物" and its player sheet "人物属性". The list keeps a snapshot of the world's players
// copied under RunLock, but as identities (the name, the sort key and the player's identity),
// never as player objects: every fill, kick and sheet request resolves each identity first, so a
// player who left in between is passed over or answered "此人物已经不在线！！！", and nothing freed
// is ever touched. The snapshot is dropped 30001 ms after it was taken. The sheet keeps the
// identity of the player it shows; once that finds no player (or a ghost) the sheet shows "下线"
// and forgets it.
#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

#include "admin/view_page_parts.h"
#include "admin/view_pages.h"
#include "actors/actor_ref.h"
#include "actors/item_unit.h"
#include "engine/user_engine.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/run_lock.h"
#include "shared/text_routines.h"

using nlohmann::json;

namespace {

constexpr const char* kPage = "MENU_VIEW_ONLINEHUMAN";
constexpr int64_t kSnapshotLife = 30001;
constexpr const char* kNotOnline = "此人物已经不在线！！！";

std::string u(std::string_view gbk) { return to_utf8(gbk); }

// The player of an identity taken from the world's player list, while that player lives (a
// player who left stays until it is freed, as a ghost); none once it is freed. An identity is
// never that of another object, so what it finds is the player it was taken from.
TPlayObject* player_of(ObjectId id) { return static_cast<TPlayObject*>(ActorRef::OfIdentity(id).get()); }

// Kicked: logged out at its next turn, offline play ended.
void kick(TPlayObject& p) {
  p.boKicked = 1;
  p.boOffLineMode = 0;
  p.boAutoExp = 0;
}

json message(const char* text, const char* title) {
  return json{{"ok", false}, {"message", text}, {"title", title}};
}

const char* const kSlotHeads[kUseItemCount] = {"衣服", "武器", "照明物", "项链", "头盔", "左手镯", "右手镯",
                                               "左戒指", "右戒指", "物品", "腰带", "鞋子", "宝石"};

// One item row: name (with the added values laid over the standard item), serial, durability,
// DC, MC, SC, AC, MAC and the first seven added-value bytes. Empty for an empty slot.
json item_cells(const TUserItem& item) {
  const TStdItem* std_item = item.wStdIdx && UserEngine ? UserEngine->GetStdItemByIndex(item.wStdIdx) : nullptr;
  if (!std_item) return json::array();
  TStdItem s = *std_item;
  TItemUnit::GetItemAddValue(item, s);
  const uint8_t* a = item.btAddValue;
  std::string added;
  for (int i = 0; i < 7; ++i) added += (i ? "/" : "") + std::to_string(a[i]);
  return json::array({u(s.Name.view()), std::to_string(item.MakeIndex), RatioText(item.Dura, item.DuraMax),
                      LowHighText(s.DC), LowHighText(s.MC), LowHighText(s.SC), LowHighText(s.AC), LowHighText(s.MAC), added});
}

json worn_rows(const TBaseObject& b) {
  json rows = json::array();
  for (int i = 0; i < kUseItemCount; ++i) rows.push_back({{"head", kSlotHeads[i]}, {"cells", item_cells(b.UseItems[i])}});
  return rows;
}

json list_rows(const TListOf<TUserItem>& list) {
  json rows = json::array();
  for (int i = 0; i < list.Count(); ++i) rows.push_back({{"head", std::to_string(i)}, {"cells", item_cells(*list[i])}});
  return rows;
}

std::string map_text(const TBaseObject& b) {
  return u(b.sMapName.view()) + "(" + (b.PEnvir ? u(b.PEnvir->sMapDesc) : std::string()) + ")";
}

const char* status_of(const TPlayObject& p) { return p.boDeath ? "死亡" : "在线"; }

json sheet_of(TPlayObject& p) {
  const TAbility& w = p.WAbility;
  int assigned = 0;
  for (uint16_t v : p.BonusAbil) assigned += v;
  json j{{"status", status_of(p)},
         {"info",
          {{"name", u(p.sCharName.view())},
           {"map", map_text(p)},
           {"position", std::to_string(p.nCurrX) + ":" + std::to_string(p.nCurrY)},
           {"account", u(p.sAccount.view())},
           {"address", u(p.sIPAddr.view())},
           {"logonTime", u(date_time_text(p.dLogonTime))},
           {"online", std::to_string((GetTickCount() - p.dwLogonTick) / 60000) + " 分钟"},
           {"reply", u(p.sOffLineMsg)},
           {"replyEditable", p.boOffLineMode != 0}}},
         {"values",
          {{"level", uint16_t{p.Ability.Level}},
           {"gold", p.nGold},
           {"pk", p.nPkPoint},
           {"exp", uint32_t{p.Ability.Exp}},  // (copied: the record is packed)
           {"maxExp", uint32_t{p.Ability.MaxExp}},
           {"gameGold", p.nGameGold},
           {"gamePoint", p.nGamePoint},
           {"credit", p.btRenownPoints},
           {"bonus", p.nBonusPoint},
           {"assigned", assigned},
           {"gm", p.boAdminMode != 0},
           {"invincible", p.boSuperMan != 0},
           {"hidden", p.boObserverMode != 0}}},
         {"abilities",
          {{"AC", LowHighText(w.AC)},
           {"MAC", LowHighText(w.MAC)},
           {"DC", LowHighText(w.DC)},
           {"MC", LowHighText(w.MC)},
           {"SC", LowHighText(w.SC)},
           {"HP", RatioText(w.HP, w.MaxHP)},
           {"MP", RatioText(w.MP, w.MaxMP)}}},
         {"worn", worn_rows(p)},
         {"bag", list_rows(p.ItemList)},
         {"storage", list_rows(p.StorageItemList)}};
  if (TBaseObject* h = p.MyHero.get()) {
    j["hero"] = {{"name", u(h->sCharName.view())},
                 {"map", map_text(*h)},
                 {"position", std::to_string(h->nCurrX) + ":" + std::to_string(h->nCurrY)},
                 {"level", uint16_t{h->Ability.Level}},
                 {"pk", h->nPkPoint},
                 {"exp", uint32_t{h->Ability.Exp}},
                 {"maxExp", uint32_t{h->Ability.MaxExp}},
                 {"worn", worn_rows(*h)},
                 {"bag", list_rows(h->ItemList)}};
  }
  return j;
}

bool int_in(const json& req, const char* key, int64_t lo, int64_t hi, int64_t& out) {
  if (!req.contains(key) || !req[key].is_number_integer()) return false;
  out = req[key].get<int64_t>();
  return out >= lo && out <= hi;
}
bool flag_of(const json& req, const char* key) { return req.contains(key) && req[key].is_boolean() && req[key].get<bool>(); }

class OnlineHumanPage : public ConsolePage {
public:
  Answer Open(TFrmMain&) override {
    sheet_ = 0;
    take_snapshot();
    return list_answer();
  }

  Answer Act(TFrmMain&, std::string_view body) override {
    json req;
    const std::string action = PageAction(body, req);
    if (action == "refresh") {
      take_snapshot();
      return list_answer();
    }
    if (action == "sort") {
      int64_t item = 0;
      if (!int_in(req, "item", 0, 7, item)) return RefusePageAction(kPage, "no such sort item");
      take_snapshot();
      sort(static_cast<int>(item));
      return list_answer();
    }
    if (action == "tick") {
      // A snapshot too old to trust is dropped: the grid then shows no player.
      if (!snapshot_.empty() && GetTickCount() - snapshot_tick_ >= kSnapshotLife) {
        snapshot_.clear();
        return list_answer();
      }
      return {200, DumpPageJson(json{{"ok", true}, {"unchanged", true}})};
    }
    if (action == "search" || action == "match" || action == "kick") {
      if (!req.contains("text") || !req["text"].is_string()) return RefusePageAction(kPage, "text expected");
      const std::string text = Trim(to_gbk(req["text"].get<std::string>()));
      if (text.empty()) return {200, DumpPageJson(message("请输入一个人物名称！！！", "错误信息"))};
      if (action == "search") return search(text);
      if (action == "match") return {200, DumpPageJson(json{{"ok", true}, {"count", kick_by_part(text, false)}})};
      const int kicked = kick_by_part(text, true);
      take_snapshot();
      json head = list_head();
      head["kicked"] = kicked;
      return {200, list_json(head)};
    }
    if (action == "clearOffline") {
      if (UserEngine) {
        ScopedLock lock(RunLock);
        for (int i = 0; i < UserEngine->PlayObjectList.Count(); ++i)
          if (auto* p = static_cast<TPlayObject*>(UserEngine->PlayObjectList.Objects(i)); p && p->boOffLineMode) {
            p->boOffLineMode = 0;
            p->boAutoExp = 0;
          }
      }
      take_snapshot();
      return list_answer();
    }
    if (action == "sheet") return open_sheet(req);
    if (action == "sheetShow") return show_sheet();
    if (action == "sheetKick") {
      TPlayObject* p = sheet_player();
      if (!p) return show_sheet();
      kick(*p);
      return show_sheet();
    }
    if (action == "sheetSave") return save_sheet(req);
    return RefusePageAction(kPage, "unknown action");
  }

private:
  struct Entry {
    std::string key;   // what the list is sorted by (GBK)
    std::string name;  // the character name (GBK)
    ObjectId id = 0;
  };

  void take_snapshot() {
    snapshot_.clear();
    snapshot_tick_ = GetTickCount();
    if (!UserEngine) return;
    ScopedLock lock(RunLock);
    const TPlayerList& list = UserEngine->PlayObjectList;
    snapshot_.reserve(static_cast<size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i)
      if (const auto* p = static_cast<const TPlayObject*>(list.Objects(i)))
        snapshot_.push_back({list.Strings(i), list.Strings(i), p->Ident()});
  }

  // Item 0 sorts by name; the others by a key written as text, numbers too (so 10 comes before 9),
  // compared without regard to case.
  void sort(int item) {
    if (item != 0) {
      for (Entry& e : snapshot_) {
        const TPlayObject* p = player_of(e.id);
        if (!p) continue;
        switch (item) {
          case 1: e.key = std::to_string(p->btGender); break;
          case 2: e.key = std::to_string(p->btJob); break;
          case 3: e.key = std::to_string(p->Ability.Level); break;
          case 4: e.key = std::string(p->sMapName.view()); break;
          case 5: e.key = std::string(p->sIPAddr.view()); break;
          case 6: e.key = std::to_string(p->btPermission); break;
          default: e.key = p->sIPLocation; break;
        }
      }
    }
    std::stable_sort(snapshot_.begin(), snapshot_.end(),
                     [](const Entry& a, const Entry& b) { return compare_text(a.key, b.key) < 0; });
  }

  static void prefetch_row(const TPlayObject& p) {
    for (const void* at : {static_cast<const void*>(&p.btGender), static_cast<const void*>(&p.Ability),
                           static_cast<const void*>(&p.sMapName), static_cast<const void*>(&p.nCurrX),
                           static_cast<const void*>(&p.sAccount), static_cast<const void*>(&p.sIPAddr),
                           static_cast<const void*>(&p.btPermission), static_cast<const void*>(&p.sIPLocation),
                           static_cast<const void*>(&p.nGameGold), static_cast<const void*>(&p.boOffLineMode),
                           static_cast<const void*>(&p.sOffLineMsg)})
      __builtin_prefetch(at);
  }

  // The rows as JSON text, written straight out: a list of thousands of players is built between
  // two world passes, and a tree of JSON values per cell would cost the world several passes.
  void append_rows(std::string& out) const {
    // The texts of the few fixed values, converted once per answer.
    std::string sex[3], job[3], yes_no[2];
    for (int i = 0; i < 3; ++i) {
      sex[i] = u(SexName(i));
      job[i] = u(JobName(i));
    }
    yes_no[0] = u(YesNoText(false));
    yes_no[1] = u(YesNoText(true));
    out.reserve(out.size() + snapshot_.size() * 160 + 2);
    // The players first, so that the fields of the next few can be fetched from memory while a
    // row is written (a row reads a dozen places of a large object: memory, not work, is its cost).
    std::vector<TPlayObject*> players(snapshot_.size());
    for (size_t n = 0; n < snapshot_.size(); ++n) players[n] = player_of(snapshot_[n].id);
    constexpr size_t kAhead = 4;
    out += '[';
    for (size_t n = 0; n < snapshot_.size(); ++n) {
      if (n + kAhead < players.size() && players[n + kAhead]) prefetch_row(*players[n + kAhead]);
      const Entry& e = snapshot_[n];
      const auto digits = [&](int64_t v) {
        char buf[24];
        out.append(buf, static_cast<size_t>(std::to_chars(buf, buf + sizeof buf, v).ptr - buf));
      };
      out += n ? ",[\"" : "[\"";
      digits(static_cast<int64_t>(n));
      out += "\",";
      AppendJsonText(out, e.name);
      TPlayObject* p = players[n];
      if (!p) {
        for (int i = 2; i < 17; ++i) out += ",\"\"";
        out += ']';
        continue;
      }
      const auto number = [&](int64_t v) {
        out += ",\"";
        digits(v);
        out += '"';
      };
      const auto text = [&](std::string_view gbk) {
        out += ',';
        AppendJsonText(out, gbk);
      };
      const auto utf8 = [&](const std::string& t) {
        out += ',';
        AppendJsonText(out, t, false);
      };
      utf8(p->btGender < 3 ? sex[p->btGender] : u(SexName(p->btGender)));
      utf8(p->btJob < 3 ? job[p->btJob] : u(JobName(p->btJob)));
      number(p->Ability.Level);
      text(p->sMapName.view());
      out += ",\"";
      digits(p->nCurrX);
      out += ':';
      digits(p->nCurrY);
      out += '"';
      text(p->sAccount.view());
      text(p->sIPAddr.view());
      number(p->btPermission);
      text(p->sIPLocation);
      number(p->nGameGold);
      number(p->nGamePoint);
      number(p->nPayMentPoint);
      utf8(yes_no[p->boOffLineMode != 0]);
      text(p->sOffLineMsg);
      number(p->MsgCount());
      out += ']';
    }
    out += ']';
  }

  json list_head() const {
    const int count = UserEngine ? UserEngine->GetPlayObjectCount() : 0;
    return json{{"ok", true},
                {"caption", "在线人物"},
                {"title", "在线人物 [在线人数：" + std::to_string(count) + "]"},
                {"headings", json::array({"序号", "人物名称", "性别", "职业", "等级", "地图", "座标", "登录帐号", "登录IP",
                                          "权限", "所在地区", u(Config.sGameGold), u(Config.sGamePoint),
                                          u(Config.sPayMentPointName), "离线挂机", "自动回复", "未处理消息"})},
                {"sorts", json::array({"名称", "性别", "职业", "等级", "地图", "ＩＰ", "权限", "所在地区"})}};
  }
  // The head, with the rows written in as the last member.
  std::string list_json(const json& head) const {
    std::string out = DumpPageJson(head);
    out.pop_back();
    out += ",\"rows\":";
    append_rows(out);
    out += '}';
    return out;
  }
  Answer list_answer() const { return {200, list_json(list_head())}; }

  Answer search(const std::string& text) const {
    for (size_t i = 0; i < snapshot_.size(); ++i)
      if (same_text(snapshot_[i].name, text)) return {200, DumpPageJson(json{{"ok", true}, {"row", i}})};
    return {200, DumpPageJson(message("人物没有在线！！！", "提示信息"))};
  }

  // The snapshot's players still in the world whose name holds the text (any case); kicked when
  // asked. How many.
  int kick_by_part(const std::string& text, bool act) {
    int n = 0;
    for (const Entry& e : snapshot_) {
      if (find_text(e.name, text) == std::string::npos) continue;
      TPlayObject* p = player_of(e.id);
      if (!p || p->boGhost) continue;  // gone, or leaving already
      ++n;
      if (act) kick(*p);
    }
    return n;
  }

  Answer open_sheet(const json& req) {
    int64_t row = 0;
    if (!int_in(req, "row", 0, INT32_MAX, row) || row >= static_cast<int64_t>(snapshot_.size()))
      return {200, DumpPageJson(message("请先选择一个要查看的人物！！！", "提示信息"))};
    const Entry& e = snapshot_[static_cast<size_t>(row)];
    TPlayObject* p = player_of(e.id);
    if (!p || !UserEngine->GetPlayObject(e.name)) return {200, DumpPageJson(message(kNotOnline, "提示信息"))};
    sheet_ = e.id;
    json j = sheet_of(*p);
    j["ok"] = true;
    return {200, DumpPageJson(j)};
  }

  // The sheet's player; none (and the sheet forgets it) once it left or became a ghost.
  TPlayObject* sheet_player() {
    TPlayObject* p = sheet_ ? player_of(sheet_) : nullptr;
    if (!p || p->boGhost) {
      sheet_ = 0;
      return nullptr;
    }
    return p;
  }

  Answer show_sheet() {
    TPlayObject* p = sheet_player();
    if (!p) return {200, DumpPageJson(json{{"ok", true}, {"status", "下线"}, {"gone", true}})};
    json j = sheet_of(*p);
    j["ok"] = true;
    return {200, DumpPageJson(j)};
  }

  Answer save_sheet(const json& req) {
    TPlayObject* p = sheet_player();
    if (!p) return show_sheet();
    int64_t level, gold, pk, credit, bonus, game_gold, game_point;
    if (!int_in(req, "gameGold", INT32_MIN, INT32_MAX, game_gold) ||
        !int_in(req, "gamePoint", INT32_MIN, INT32_MAX, game_point) || !req.contains("reply") || !req["reply"].is_string())
      return RefusePageAction(kPage, "the sheet's values are malformed");
    // The reply goes to whoever whispers to the player: a line break or other control character
    // (which the reply field cannot hold) would break their lines.
    const std::string reply = Trim(to_gbk(req["reply"].get<std::string>()));
    if (HasControlCharacter(reply)) return RefusePageAction(kPage, "the reply holds a control character");
    if (!int_in(req, "level", 0, 65535, level) || !int_in(req, "gold", 0, 200000000, gold) ||
        !int_in(req, "pk", 0, 2000000, pk) || !int_in(req, "credit", 0, 255, credit) ||
        !int_in(req, "bonus", 0, 20000000, bonus))
      return {200, DumpPageJson(message("输入数据不正确！！！", "错误信息"))};
    TBaseObject* hero = p->MyHero.get();
    int64_t hero_level = 0, hero_pk = 0;
    // The hero's values are held to the player's bounds: a level is one word.
    if (hero && (!int_in(req, "heroLevel", 0, 65535, hero_level) || !int_in(req, "heroPk", 0, 2000000, hero_pk)))
      return {200, DumpPageJson(message("输入数据不正确！！！", "错误信息"))};
    p->sOffLineMsg = reply;
    p->Ability.Level = static_cast<uint16_t>(level);
    p->nGold = static_cast<int32_t>(gold);
    p->nPkPoint = static_cast<int32_t>(pk);
    p->nGameGold = static_cast<int32_t>(game_gold);
    p->nGamePoint = static_cast<int32_t>(game_point);
    p->btRenownPoints = static_cast<uint8_t>(credit);
    p->nBonusPoint = static_cast<int32_t>(bonus);
    p->boAdminMode = flag_of(req, "gm");
    p->boObserverMode = flag_of(req, "hidden");
    p->boSuperMan = flag_of(req, "invincible");
    p->RecalcAbility();
    p->GoldChanged();
    if (hero) {
      hero->Ability.Level = static_cast<uint16_t>(hero_level);
      hero->nPkPoint = static_cast<int32_t>(hero_pk);
      hero->RecalcAbility();
      hero->ApplyLevel();
    }
    json j = sheet_of(*p);
    j["ok"] = true;
    j["message"] = "人物数据已保存。";
    j["title"] = "提示信息";
    return {200, DumpPageJson(j)};
  }

  std::vector<Entry> snapshot_;
  int64_t snapshot_tick_ = 0;
  ObjectId sheet_ = 0;
};

}  // namespace

std::unique_ptr<ConsolePage> MakeOnlineHumanPage() { return std::make_unique<OnlineHumanPage>(); }
