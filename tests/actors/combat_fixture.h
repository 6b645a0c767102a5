#pragma once
// What the target, combat and name-colour tests share: a player whose relations the test names,
// guilds and castles answered by the test, and a world of open maps with start points.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "actors/guild_port.h"
#include "shared/fake_lookups.h"
#include "world_fixture.h"

// The guilds and castles of these tests: plain records that the fake port reads.
class TGUild {
public:
  std::vector<std::string> members;
  std::vector<const TGUild*> allies, wars;
};

class TUserCastle {
public:
  bool under_war = true;
  const TGUild* owner = nullptr;
  std::vector<const TGUild*> attackers;
};

struct FakeGuilds : TGuildPort {
  FakeGuilds() { SetGuildPort(this); }
  ~FakeGuilds() override { SetGuildPort(nullptr); }
  FakeGuilds(const FakeGuilds&) = delete;
  FakeGuilds& operator=(const FakeGuilds&) = delete;

  template <typename T>
  static bool has(const std::vector<T>& list, const T& x) {
    return std::find(list.begin(), list.end(), x) != list.end();
  }
  int MemberCount(const TGUild& g) const override { return static_cast<int>(g.members.size()); }
  bool HasMember(const TGUild& g, std::string_view name) const override { return has(g.members, std::string(name)); }
  bool HasAlly(const TGUild& g, const TGUild& other) const override { return has(g.allies, &other); }
  bool IsAtWarWith(const TGUild& g, const TGUild& other) const override { return has(g.wars, &other); }
  const TUserCastle* InCastleWarArea(const TBaseObject&) const override { return castle; }
  bool IsUnderWar(const TUserCastle& c) const override { return c.under_war; }
  bool IsMasterGuild(const TUserCastle& c, const TGUild& g) const override { return c.owner == &g; }
  bool IsAttackGuild(const TUserCastle& c, const TGUild& g) const override { return has(c.attackers, &g); }

  const TUserCastle* castle = nullptr;
};

// Makes mutual allies or enemies of two guilds.
inline void ally(TGUild& a, TGUild& b) {
  a.allies.push_back(&b);
  b.allies.push_back(&a);
}
inline void at_war(TGUild& a, TGUild& b) {
  a.wars.push_back(&b);
  b.wars.push_back(&a);
}

// A player as the actor core sees one, with the relations the test gives it.
struct Fighter : TAnimalObject {
  Fighter() {
    btRaceServer = RC_PLAYOBJECT;
    boHearBroadcast = 1;
  }
  static bool listed(const std::vector<const TBaseObject*>& list, const TBaseObject* o) {
    return o && std::find(list.begin(), list.end(), o) != list.end();
  }
  bool IsSpouse(const TBaseObject* o) const override { return o && o == spouse; }
  bool HasOnMasterList(const TBaseObject* o) const override { return is_master && listed(master_list, o); }
  bool IsMaster() const override { return is_master; }
  bool IsGroupMember(const TBaseObject* o) const override { return listed(group, o); }
  bool IsMyHero(const TBaseObject* o) const override { return o && o == hero; }
  void SendDelItem(const TUserItem* item) override { deleted.push_back(*item); }
  void SendItemUpdate(const TUserItem* item) override { updated.push_back(*item); }
  void RecalcAbility() override {
    ++recalcs;
    if (real_recalc) TAnimalObject::RecalcAbility();
  }

  const TBaseObject* spouse = nullptr;
  const TBaseObject* hero = nullptr;
  bool is_master = false;  // the master of its bond: its list is of its apprentices
  std::vector<const TBaseObject*> master_list, group;
  std::vector<TUserItem> deleted, updated;
  int recalcs = 0;
  bool real_recalc = false;
};

// A monster that keeps its abilities as the test sets them.
struct Beast : TAnimalObject {
  Beast() { btRaceServer = RC_MONSTER; }
  void RecalcAbility() override { ++recalcs; }
  int recalcs = 0;
};

// A queued message as it waits (delayed ones included), without what it carries.
struct Waiting {
  uint16_t wIdent;
  uint16_t wParam;
  int32_t nParam1, nParam2, nParam3;
  ObjectId Sender;
  int64_t dwDueTick;
};

inline std::vector<Waiting> waiting(const TBaseObject* actor, uint16_t ident) {
  std::vector<Waiting> out;
  for (size_t i = 0; i < actor->MsgList.size(); ++i) {
    const TQueuedMessage& m = actor->MsgList.at(i);
    if (m.wIdent == ident) out.push_back({m.wIdent, m.wParam, m.nParam1, m.nParam2, m.nParam3, m.Sender, m.dwDueTick});
  }
  return out;
}

class CombatTest : public WorldTest {
protected:
  CombatTest() { map = add_map("field", 200, 200); }

  // A member of a guild by name.
  static void join(TBaseObject* actor, TGUild& guild) {
    actor->MyGuild = &guild;
    guild.members.push_back(actor->sCharName.str());
  }

  // The messages queued to an actor, of one ident.
  static std::vector<TProcessMessage> taken_of(TBaseObject* actor, uint16_t ident) {
    return messages_of(take_messages(actor), ident);
  }

  // A warrior skill put in a skill slot of the actor, learned at a level, whose training needs no
  // level; its cost by the magic's spell cost and base cost.
  TUserMagic* learn_skill(TBaseObject* actor, int slot, uint16_t id, uint16_t spell = 0, uint8_t def_spell = 0,
                          uint8_t level = 0) {
    auto info = std::make_unique<TMagic>();
    info->MagId = id;
    info->LevelCount = 3;
    info->Spell = spell;
    info->DefSpell = def_spell;
    info->LTrain[0] = info->LTrain[1] = info->LTrain[2] = 1000;
    auto magic = std::make_unique<TUserMagic>();
    magic->MagicInfo = info.get();
    magic->wMagIdx = id;
    magic->btLevel = level;
    actor->SkillMagics[slot] = magic.get();
    infos_.push_back(std::move(info));
    magics_.push_back(std::move(magic));
    return magics_.back().get();
  }

  FakeEngine engine;
  FakeGuilds guilds;
  TEnvirnoment* map = nullptr;

private:
  std::vector<std::unique_ptr<TMagic>> infos_;
  std::vector<std::unique_ptr<TUserMagic>> magics_;
};
