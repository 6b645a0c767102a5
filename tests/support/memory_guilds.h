#pragma once
// A small in-memory stand-in for the guilds and castles, for the tests of the libraries below
// them: guilds with ranks and members, allies and wars (started, and told to end), the members
// detached as they left, and castles with an owner guild,
// attackers, a war area on a map and a war flag. For its lifetime it is both the player's
// guilds and castles (SetPlayerCastles) and the actor core's guild port (SetGuildPort):
//
//   MemoryGuilds guilds;
//   MemoryGuild& blades = guilds.add_guild("Blades");
//   guilds.join(player, blades, 1, "Chief");       // MyGuild, the rank number and its name
//   MemoryCastle& castle = guilds.add_castle("Sabuk");
//   castle.owner = &blades;
//   castle.set_war_area(town, 50, 50, 20);
//   guilds.leave(player);                           // no guild, off the ranks
//
// The libraries below the guilds hold a guild as an opaque TGUild* and a castle as an opaque
// TUserCastle*: here those stand for a MemoryGuild and a MemoryCastle (handle() and guild_of()
// or castle_of() turn one into the other).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "actors/base_object.h"
#include "actors/guild_port.h"
#include "platform/gbk.h"
#include "platform/random.h"
#include "player/player_services.h"

struct MemoryGuild {
  struct Rank {
    int32_t number = 0;
    std::string name;
    std::vector<std::string> members;
  };

  std::string name;
  std::vector<Rank> ranks;
  std::vector<const MemoryGuild*> allies, wars;
  int32_t fight_points = 0;
  std::vector<const TBaseObject*> died_in_fight;
  // What the player's guild requests read and change.
  std::vector<std::string> notices;
  bool ally_allowed = false;
  std::vector<std::string> messages;  // the guild messages sent to the members, in order
  int names_refreshed = 0;
  int rank_text_code = -1;  // what a chief's rank text answers
  std::string rank_text;    // the last one accepted
  bool deleted = false;     // disbanded: no longer found by name
  // The members detached as they left the world; the wars told to end at the next run.
  std::vector<std::string> detached;
  std::vector<const MemoryGuild*> wars_ending;

  TGUild* handle() { return reinterpret_cast<TGUild*>(this); }
  bool has_member(std::string_view member) const {
    for (const Rank& r : ranks)
      for (const std::string& m : r.members)
        if (same_text(m, member)) return true;
    return false;
  }
  int member_count() const {
    int n = 0;
    for (const Rank& r : ranks) n += static_cast<int>(r.members.size());
    return n;
  }
};

class MemoryCastle : public TPlayerCastle {
public:
  std::string name;
  MemoryGuild* owner = nullptr;
  std::vector<const MemoryGuild*> attackers;
  bool under_war = false;
  const TEnvirnoment* palace = nullptr;
  std::string home_map;
  int32_t home_x = 0, home_y = 0;

  // The square of half width range around (x, y) of a map; none by default.
  void set_war_area(const TEnvirnoment* envir, int32_t x, int32_t y, int32_t range) {
    area_envir_ = envir;
    area_x_ = x;
    area_y_ = y;
    area_range_ = range;
  }
  bool holds(const TBaseObject& actor) const {
    return area_envir_ && actor.PEnvir == area_envir_ && std::abs(actor.nCurrX - area_x_) <= area_range_ &&
           std::abs(actor.nCurrY - area_y_) <= area_range_;
  }
  bool is_attacker(const MemoryGuild* guild) const {
    return guild && std::find(attackers.begin(), attackers.end(), guild) != attackers.end();
  }
  TUserCastle* handle() { return reinterpret_cast<TUserCastle*>(this); }

  // --- TPlayerCastle ---
  std::string Name() const override { return name; }
  std::string HomeMap() const override { return home_map; }
  int32_t HomeX() const override { return home_x - 4 + Random(9); }
  int32_t HomeY() const override { return home_y - 4 + Random(9); }
  bool WarRunning() const override { return under_war; }
  const TEnvirnoment* PalaceEnvir() const override { return palace; }
  bool IsMasterGuild(const TGUild* Guild) const override { return Guild && owner && Guild == owner->handle(); }
  bool IsAttackGuild(const TGUild* Guild) const override { return is_attacker(of(Guild)); }
  bool CanTakeOver(TGUild* Guild) override { return is_attacker(of(Guild)); }
  void SetOwner(TGUild* Guild) override { owner = of(Guild); }
  int WarGuildCount() const override { return static_cast<int>(attackers.size()) + (owner ? 1 : 0); }
  void StopWar() override { under_war = false; }

private:
  static MemoryGuild* of(const TGUild* Guild) { return reinterpret_cast<MemoryGuild*>(const_cast<TGUild*>(Guild)); }

  const TEnvirnoment* area_envir_ = nullptr;
  int32_t area_x_ = 0, area_y_ = 0, area_range_ = 0;
};

class MemoryGuilds : public TPlayerCastles, public TGuildPort {
public:
  MemoryGuilds() {
    SetPlayerCastles(this);
    SetGuildPort(this);
  }
  ~MemoryGuilds() override {
    SetPlayerCastles(nullptr);
    SetGuildPort(nullptr);
  }
  MemoryGuilds(const MemoryGuilds&) = delete;
  MemoryGuilds& operator=(const MemoryGuilds&) = delete;

  MemoryGuild& add_guild(std::string name) {
    guilds_.push_back(std::make_unique<MemoryGuild>());
    guilds_.back()->name = std::move(name);
    return *guilds_.back();
  }
  MemoryCastle& add_castle(std::string name) {
    castles_.push_back(std::make_unique<MemoryCastle>());
    castles_.back()->name = std::move(name);
    return *castles_.back();
  }
  // Lists the actor under the rank (made when the guild has none of that number) and gives it
  // the guild, the rank number and the rank name, as its entry into the world would.
  void join(TBaseObject& actor, MemoryGuild& guild, int32_t rank_number, const std::string& rank_name) {
    auto rank = std::find_if(guild.ranks.begin(), guild.ranks.end(),
                             [&](const MemoryGuild::Rank& r) { return r.number == rank_number; });
    if (rank == guild.ranks.end()) rank = guild.ranks.insert(guild.ranks.end(), {rank_number, rank_name, {}});
    rank->members.push_back(actor.sCharName.str());
    actor.MyGuild = guild.handle();
    actor.nGuildRankNo = rank_number;
    actor.sGuildRankName = rank_name;
  }
  // The actor leaves its guild: its name off the ranks, and no guild or rank any more.
  void leave(TBaseObject& actor) {
    if (MemoryGuild* guild = guild_of(actor.MyGuild))
      for (MemoryGuild::Rank& r : guild->ranks)
        std::erase_if(r.members, [&](const std::string& m) { return same_text(m, actor.sCharName.view()); });
    actor.MyGuild = nullptr;
    actor.nGuildRankNo = 0;
    actor.sGuildRankName.clear();
  }
  static MemoryGuild* guild_of(const TGUild* Guild) {
    return reinterpret_cast<MemoryGuild*>(const_cast<TGUild*>(Guild));
  }
  static const MemoryCastle* castle_of(const TUserCastle* Castle) {
    return reinterpret_cast<const MemoryCastle*>(Castle);
  }

  // --- TPlayerCastles ---
  TPlayerCastle* CastleAtPosition(const TBaseObject* Actor) override { return Actor ? castle_holding(*Actor) : nullptr; }
  TPlayerCastle* CastleOfGuildMember(const TBaseObject* Actor) override {
    const MemoryGuild* guild = Actor ? guild_of(Actor->MyGuild) : nullptr;
    for (const auto& c : castles_)
      if (guild && c->owner == guild) return c.get();
    return nullptr;
  }

  // --- TGuildPort ---
  int MemberCount(const TGUild& Guild) const override { return guild_of(&Guild)->member_count(); }
  bool HasMember(const TGUild& Guild, std::string_view sName) const override { return guild_of(&Guild)->has_member(sName); }
  bool HasAlly(const TGUild& Guild, const TGUild& Other) const override { return lists(guild_of(&Guild)->allies, Other); }
  bool IsAtWarWith(const TGUild& Guild, const TGUild& Other) const override { return lists(guild_of(&Guild)->wars, Other); }
  bool GuildAtWar(const TGUild& Guild) const override { return !guild_of(&Guild)->wars.empty(); }
  TGUild* GuildOfMember(std::string_view sCharName) const override {
    for (const auto& g : guilds_)
      if (g->has_member(sCharName)) return g->handle();
    return nullptr;
  }
  const TUserCastle* InCastleWarArea(const TBaseObject& Actor) const override {
    MemoryCastle* c = castle_holding(Actor);
    return c ? c->handle() : nullptr;
  }
  bool IsUnderWar(const TUserCastle& Castle) const override { return castle_of(&Castle)->under_war; }
  bool IsMasterGuild(const TUserCastle& Castle, const TGUild& Guild) const override {
    return castle_of(&Castle)->IsMasterGuild(&Guild);
  }
  bool IsAttackGuild(const TUserCastle& Castle, const TGUild& Guild) const override {
    return castle_of(&Castle)->IsAttackGuild(&Guild);
  }
  void MemberDiedInFight(TGUild& Guild, const TBaseObject& Member) const override {
    guild_of(&Guild)->died_in_fight.push_back(&Member);
  }
  void WinFightPoints(TGUild& Guild, const TBaseObject&, int32_t nPoints) const override {
    guild_of(&Guild)->fight_points += nPoints;
  }
  std::string GuildName(const TGUild& Guild) const override { return guild_of(&Guild)->name; }
  int32_t FightPoints(const TGUild& Guild) const override { return guild_of(&Guild)->fight_points; }
  void DetachMember(TGUild& Guild, const TBaseObject& Member) const override {
    guild_of(&Guild)->detached.push_back(Member.sCharName.str());
  }
  // A war against an ally (as the guild lists its allies) or no guild is refused.
  bool StartWar(TGUild& Guild, TGUild* Other) const override {
    MemoryGuild* guild = guild_of(&Guild);
    if (!Other || lists(guild->allies, *Other)) return false;
    if (!lists(guild->wars, *Other)) guild->wars.push_back(guild_of(Other));
    return true;
  }
  void EndWarAtNextRun(TGUild& Guild, const TGUild& Other) const override {
    guild_of(&Guild)->wars_ending.push_back(guild_of(&Other));
  }

  // --- The player's guild requests ---
  bool GetRankInfo(TGUild& Guild, TBaseObject& Member, int32_t& nRankNo, std::string& sRankName) const override {
    sRankName.clear();
    for (const MemoryGuild::Rank& r : guild_of(&Guild)->ranks)
      for (const std::string& m : r.members)
        if (same_text(m, Member.sCharName.view())) {
          nRankNo = r.number;
          sRankName = r.name;
          return true;
        }
    return false;
  }
  TGUild* GuildByName(std::string_view sGuildName) const override {
    for (const auto& g : guilds_)
      if (!g->deleted && same_text(g->name, sGuildName)) return g->handle();
    return nullptr;
  }
  std::vector<std::string> NoticeLines(const TGUild& Guild) const override { return guild_of(&Guild)->notices; }
  std::vector<std::string> WarGuildNames(const TGUild& Guild) const override { return names(guild_of(&Guild)->wars); }
  std::vector<std::string> AllyGuildNames(const TGUild& Guild) const override { return names(guild_of(&Guild)->allies); }
  std::vector<TGuildRankInfo> Ranks(const TGUild& Guild) const override {
    std::vector<TGuildRankInfo> out;
    for (const MemoryGuild::Rank& r : guild_of(&Guild)->ranks) out.push_back({r.number, r.name, r.members});
    return out;
  }
  bool AllyAllowed(const TGUild& Guild) const override { return guild_of(&Guild)->ally_allowed; }
  // A new member joins rank 99 ("Member" when the guild has no such rank).
  bool AddMember(TGUild& Guild, TBaseObject& Player) const override {
    MemoryGuild& g = *guild_of(&Guild);
    auto rank = std::find_if(g.ranks.begin(), g.ranks.end(), [](const MemoryGuild::Rank& r) { return r.number == 99; });
    if (rank == g.ranks.end()) rank = g.ranks.insert(g.ranks.end(), {99, "Member", {}});
    rank->members.push_back(Player.sCharName.str());
    return true;
  }
  bool DelMemberByName(TGUild& Guild, std::string_view sCharName) const override {
    for (MemoryGuild::Rank& r : guild_of(&Guild)->ranks)
      if (std::erase_if(r.members, [&](const std::string& m) { return same_text(m, sCharName); }) > 0) return true;
    return false;
  }
  bool CanDisbandBy(TGUild& Guild, std::string_view sCharName) const override {
    const MemoryGuild& g = *guild_of(&Guild);
    return g.ranks.size() == 1 && g.ranks[0].members.size() == 1 && same_text(g.ranks[0].members[0], sCharName);
  }
  bool DeleteGuild(std::string_view sGuildName) const override {
    TGUild* g = GuildByName(sGuildName);
    if (!g) return false;
    guild_of(g)->deleted = true;
    return true;
  }
  void SetNotices(TGUild& Guild, const std::vector<std::string>& Lines) const override { guild_of(&Guild)->notices = Lines; }
  // The code the test set; an accepted text is kept.
  int UpdateRanksFromText(TGUild& Guild, std::string_view sRankText) const override {
    MemoryGuild& g = *guild_of(&Guild);
    if (g.rank_text_code == 0) g.rank_text = sRankText;
    return g.rank_text_code;
  }
  bool IsNotAtWarWith(const TGUild& Guild, const TGUild& Other) const override { return !IsAtWarWith(Guild, Other); }
  bool AddAlly(TGUild& Guild, TGUild& Other) const override {
    if (HasAlly(Guild, Other)) return false;
    guild_of(&Guild)->allies.push_back(guild_of(&Other));
    return true;
  }
  bool DelAlly(TGUild& Guild, const TGUild& Other) const override {
    return std::erase(guild_of(&Guild)->allies, guild_of(&Other)) > 0;
  }
  void SendGuildMsg(TGUild& Guild, std::string_view sMsg) const override { guild_of(&Guild)->messages.emplace_back(sMsg); }
  void RefreshMemberNames(TGUild& Guild) const override { ++guild_of(&Guild)->names_refreshed; }

private:
  static std::vector<std::string> names(const std::vector<const MemoryGuild*>& guilds) {
    std::vector<std::string> out;
    for (const MemoryGuild* g : guilds) out.push_back(g->name);
    return out;
  }
  MemoryCastle* castle_holding(const TBaseObject& actor) const {
    for (const auto& c : castles_)
      if (c->holds(actor)) return c.get();
    return nullptr;
  }
  static bool lists(const std::vector<const MemoryGuild*>& guilds, const TGUild& other) {
    return std::find(guilds.begin(), guilds.end(), guild_of(&other)) != guilds.end();
  }

  std::vector<std::unique_ptr<MemoryGuild>> guilds_;
  std::vector<std::unique_ptr<MemoryCastle>> castles_;
};
