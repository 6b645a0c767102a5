/*
 * Stages a death on one map and writes down what it asks of its surroundings, so that a test can
 * call Die and compare the records afterwards. The actors note the calls made on them, while the
 * script, guild and world recorders note what reaches them through global ports. DeathTest points
 * those ports and the plug-in hook at its own recorders in the constructor and clears them in the
 * destructor, so that no port is left aimed at a destroyed fixture. Bags hold raw item pointers,
 * which the fixture frees itself.
 */
#pragma once
// What the death tests share: one map, a killer and a victim (both players unless a test makes
// them otherwise), the scripts, castles and guilds a death asks, the plug-in's ObjectDie hook,
// and the world that carries a message to every player of a map.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "actor_fixture.h"
#include "actors/actor_hooks.h"
#include "actors/animal_object.h"
#include "actors/guild_port.h"
#include "actors/world_port.h"
#include "maps/map_item.h"
#include "test_items.h"

// An actor that records what a death asks of the player and hero classes.
struct Mortal : TAnimalObject {
  // Level and maximum HP go into both ability records, so that a fresh actor looks the same
  // whichever of the two is read. A test that changes just one of them can then tell which one a
  // rule uses.
  explicit Mortal(uint8_t race, std::string name) {
    btRaceServer = race;
    sCharName = name;
    Ability.Level = WAbility.Level = 10;
    Ability.MaxHP = WAbility.MaxHP = 100;
  }
  // The amount is noted before the throw, so a failing gain still shows up as an attempt.
  void GainExp(uint32_t dwExp) override {
    gained.push_back(dwExp);
    if (gain_fails) throw std::runtime_error("no experience today");
  }
  void SetKilledMonster(std::string_view sName, int32_t nLevel) override { killed_monster = {std::string(sName), nLevel}; }
  void SetKiller(std::string_view sName, int32_t nLevel) override { killer = {std::string(sName), nLevel}; }
  void SetKilledPlayer(std::string_view sName) override { killed_player = sName; }
  int32_t TriggerKillPlay() override {
    ++kill_triggers;
    return 1;
  }
  int32_t TriggerPlayDie() override {
    ++die_triggers;
    return 1;
  }
  void CurseWeapon() override { ++curses; }
  void MarkDied() override { died = true; }
  // Appends without clearing the list. With an empty group nothing is added, which is how an actor
  // without a group looks.
  void GetGroupMembers(std::vector<TBaseObject*>& List) override { List.insert(List.end(), group.begin(), group.end()); }
  int32_t DieDropUseItemRate() const override { return own_drop_rate; }

  std::vector<uint32_t> gained;
  bool gain_fails = false;
  std::pair<std::string, int32_t> killed_monster, killer;
  std::string killed_player;
  int kill_triggers = 0, die_triggers = 0, curses = 0;
  bool died = false;
  std::vector<TBaseObject*> group;
  int32_t own_drop_rate = 0;
};

// The scripts a death runs, recorded.
struct RecordingScripts : TDeathScripts {
  // Keeps the player's name rather than its pointer, so a mismatch prints readably. Quests below
  // are kept as pointers, because their merchants are mere addresses with nothing to read.
  bool RunFunctionLabel(TBaseObject* Player, std::string_view sLabel) override {
    labels.emplace_back(Player->sCharName.str(), std::string(sLabel));
    return true;
  }
  void RunMapQuest(TMerchant* QuestNpc, TBaseObject* Player) override { quests.emplace_back(QuestNpc, Player); }

  std::vector<std::pair<std::string, std::string>> labels;
  std::vector<std::pair<TMerchant*, TBaseObject*>> quests;
};

// Guilds told apart by their addresses (tags of the test's own), their relations, a castle at
// war around a chosen actor, and the fight scores.
struct RecordingGuilds : TGuildPort {
  int MemberCount(const TGUild&) const override { return 1; }
  // The pair is ordered, so (a, b) and (b, a) are two separate entries; ally and war therefore
  // insert both.
  bool HasAlly(const TGUild& Guild, const TGUild& Other) const override { return allied.count({&Guild, &Other}) > 0; }
  bool IsAtWarWith(const TGUild& Guild, const TGUild& Other) const override {
    return at_war.count({&Guild, &Other}) > 0;
  }
  // The returned castle is just the address of a tag byte and must never be dereferenced. While
  // in_castle is null no actor matches, so nobody is in a war area.
  const TUserCastle* InCastleWarArea(const TBaseObject& Actor) const override {
    return &Actor == in_castle ? reinterpret_cast<const TUserCastle*>(&castle_tag) : nullptr;
  }
  bool IsUnderWar(const TUserCastle&) const override { return castle_at_war; }
  void MemberDiedInFight(TGUild& Guild, const TBaseObject& Member) const override { deaths.emplace_back(&Guild, &Member); }
  // The port's methods are const, hence the mutable records. An unknown guild starts at 0 points
  // and has an empty name, since operator[] creates the entry.
  void WinFightPoints(TGUild& Guild, const TBaseObject&, int32_t nPoints) const override { points[&Guild] += nPoints; }
  std::string GuildName(const TGUild& Guild) const override { return names[&Guild]; }
  int32_t FightPoints(const TGUild& Guild) const override { return points[&Guild]; }

  // Both ways, as guilds list each other.
  void ally(const TGUild* a, const TGUild* b) { allied.insert({a, b}), allied.insert({b, a}); }
  void war(const TGUild* a, const TGUild* b) { at_war.insert({a, b}), at_war.insert({b, a}); }

  std::set<std::pair<const TGUild*, const TGUild*>> allied, at_war;
  const TBaseObject* in_castle = nullptr;
  bool castle_at_war = true;
  char castle_tag = 0;
  mutable std::vector<std::pair<const TGUild*, const TBaseObject*>> deaths;
  mutable std::map<const TGUild*, int32_t> points;
  mutable std::map<const TGUild*, std::string> names;
};

struct MapWorld : WorldPort {
  void BroadcastSysMsg(std::string_view, TMsgType) override {}
  // The text is copied into a string because the view need not outlive the call.
  void SendToMapPlayers(const TEnvirnoment* Envir, uint16_t wIdent, int32_t nParam1, int32_t nParam2,
                        std::string_view sMsg) override {
    sent.push_back({Envir, wIdent, nParam1, nParam2, std::string(sMsg)});
  }
  struct Sent {
    const TEnvirnoment* envir;
    uint16_t ident;
    int32_t p1, p2;
    std::string text;
  };
  std::vector<Sent> sent;
};

// The plug-in's ObjectDie hook: counts its calls and answers as told.
inline int g_hook_calls = 0;
inline bool g_hook_answer = false;
// The hook is a plain function pointer and can carry no state, so its counter and its answer live
// in globals that the fixture resets for each test.
inline int32_t stub_object_die(TBaseObject*) {
  ++g_hook_calls;
  return g_hook_answer ? 1 : 0;
}

class DeathTest : public ActorTest {
protected:
  // Killer and victim stand side by side, at (20, 20) and (21, 20), so each is near enough to
  // receive what is broadcast around the other. The ports receive addresses of members, which the
  // destructor must take back.
  DeathTest() {
    map = make_map("field", 60, 60);
    place(&killer, map, 20, 20);
    place(&victim, map, 21, 20);
    SetDeathScripts(&scripts);
    SetGuildPort(&guilds);
    set_world_port(&world);
    ActorHooks.ObjectDie = stub_object_die;
    g_hook_calls = 0;
    g_hook_answer = false;
    sword = items.add("Sword", 5, 10, true);
    helmet = items.add("Helmet", 15, 2);
    potion = items.add("Potion", 0, 1);
  }
  // The ports are cleared first, while the recorders still exist. The named actors are members and
  // not in extra_, so their bags are freed separately.
  ~DeathTest() override {
    ActorHooks.ObjectDie = nullptr;
    SetDeathScripts(nullptr);
    SetGuildPort(nullptr);
    set_world_port(nullptr);
    for (auto& a : extra_) free_bag(a.get());
    free_bag(&killer);
    free_bag(&victim);
    LogShowExceptionMsg = false;
  }
  // Deletes the items and then clears the list, so that no dangling pointer stays behind in the
  // actor.
  static void free_bag(TBaseObject* a) {
    for (int i = 0; i < a->ItemList.Count(); ++i) delete a->ItemList[i];
    a->ItemList.Clear();
  }

  // Another actor on the map, owned by the test.
  Mortal* make(uint8_t race, const std::string& name, int x, int y) {
    // The vector holds unique_ptrs, so the returned pointer stays valid when a later call makes
    // the vector grow.
    extra_.push_back(std::make_unique<Mortal>(race, name));
    place(extra_.back().get(), map, x, y);
    return extra_.back().get();
  }
  // A monster struck down by a hitter: both the last hitter and the one credited.
  Mortal* monster_hit_by(TBaseObject* hitter, const std::string& name = "Deer", int x = 22, int y = 20) {
    Mortal* m = make(RC_MONSTER, name, x, y);
    m->SetLastHiter(hitter);
    return m;
  }
  static TUserItem item(int index, int32_t serial) {
    TUserItem u;
    u.MakeIndex = serial;
    u.wStdIdx = static_cast<uint16_t>(index);
    u.Dura = u.DuraMax = 1000;
    return u;
  }
  void give_bag(TBaseObject* a, std::initializer_list<std::pair<int, int32_t>> list) {
    // The bag gets heap copies, which free_bag deletes if they are still in the bag at the end.
    for (auto [index, serial] : list) a->ItemList.Add(new TUserItem(item(index, serial)));
  }
  // Every item and pile on the map.
  std::vector<const TMapItem*> ground() const {
    std::vector<const TMapItem*> out;
    for (int x = 0; x < map->nWidth; ++x)
      for (int y = 0; y < map->nHeight; ++y) {
        TMapCell cell;
        // Cells outside the map or without an object list are skipped; below, item() is null for
        // an object that is no item, such as an actor.
        if (!map->CellAt(x, y, cell) || !cell.ObjectList) continue;
        for (const TCellObject& o : *cell.ObjectList)
          if (const TMapItem* it = o.item()) out.push_back(it);
      }
    return out;
  }
  std::vector<int32_t> ground_serials() const {
    std::vector<int32_t> out;
    for (const TMapItem* it : ground()) out.push_back(it->UserItem.MakeIndex);
    // Sorted, so a test can compare the serials without knowing on which cells the drops landed.
    std::sort(out.begin(), out.end());
    return out;
  }
  // Every cell but (x, y) closed, which holds n items besides whoever stands there.
  void crowd_around(int x, int y, int n) {
    for (int cx = 0; cx < map->nWidth; ++cx)
      for (int cy = 0; cy < map->nHeight; ++cy)
        if (cx != x || cy != y) map->SetCellOpen(cx, cy, false);
    for (int i = 0; i < n; ++i) {
      auto* junk = new TMapItem;
      junk->sName = "Junk";
      junk->nCount = 1;
      // The map must hand back the very pile it was given. A failed ASSERT leaves just this
      // helper, not the test that called it.
      ASSERT_EQ(map->AddToMap(x, y, OS_ITEMOBJECT, junk), junk);
    }
  }
  static std::vector<std::string> lines(TBaseObject* a) {
    std::vector<std::string> out;
    // Everything waiting is taken, but just the system messages are kept; the other messages of
    // that batch are not available to a later check.
    for (const auto& m : messages_of(take_messages(a), RM_SYSMESSAGE)) out.push_back(m.sText);
    return out;
  }
  static bool logged(const std::vector<std::string>& log, const std::string& text) {
    // Looks for the text anywhere in a line, so whatever the log puts before or after it does not
    // matter.
    return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }

  TestItems items;
  TEnvirnoment* map = nullptr;
  Mortal killer{RC_PLAYOBJECT, "Killer"};
  Mortal victim{RC_PLAYOBJECT, "Victim"};
  RecordingScripts scripts;
  RecordingGuilds guilds;
  MapWorld world;
  int sword = 0, helmet = 0, potion = 0;

private:
  std::vector<std::unique_ptr<Mortal>> extra_;
};
