// The notices a player's client is told of: one case per kind of row of the notice table (not
// to self, also to self, the sender's values, the player's values, the hero's values, each form
// of body, a sender that is gone, the hooks), then the notices that are functions: struck,
// death, turning, entering, abilities, level-up, map change, the light of the day, the hero's
// batches and reconnecting.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actors/actor_hooks.h"
#include "actors/animal_object.h"
#include "platform/binary.h"
#include "platform/gbk.h"
#include "player/actor_notices.h"
#include "player/player_fixture.h"
#include "shared/day_phase.h"

namespace {

// The values differ in their halves so a check shows which part a notice took: kP has low byte 5
// and high byte 2.
constexpr uint16_t kP = 0x0205;
// The low words are 0x11, 0x22 and 0x33 and the high words 7, 9 and 0x0A, so a wrong word or a
// wrong argument fails a check.
constexpr int32_t kN1 = 0x00070011, kN2 = 0x00090022, kN3 = 0x000A0033;
const std::string kText = "abc";
// The coding turns three bytes into four characters, rounded up: (32 + 2) / 3 = 11 characters.
// Bodies with a name tail are cut at this length.
constexpr size_t kFeatureChars = (8 * 4 + 2) / 3;  // an 8-byte record coded

// The appearance word differs by whether a viewer is named, so the body shows which one it took.
constexpr int32_t kSeenFeature = 0x01020304, kOwnFeature = 0x05060708;
int32_t feature_hook(TBaseObject*, TBaseObject* viewer) { return viewer ? kSeenFeature : kOwnFeature; }

// Decodes the front of a coded body into n int32 values. The buffer is sized and zeroed first
// because its size is the limit given to the decoder; a byte the decoder does not write reads as
// 0.
std::vector<int32_t> words(const std::string& coded, size_t n) {
  std::string raw(n * 4, '\0');
  DecodeBuffer(coded, raw.data(), static_cast<int>(raw.size()));
  ByteReader r(raw);
  std::vector<int32_t> out;
  for (size_t i = 0; i < n; ++i) out.push_back(r.i32());
  return out;
}

// Puts a player at 10, 20 and a monster at 12, 20 on one map and gives them differing values. A
// test passes an internal notice through the player's Operate and compares what the client would
// get with those values.
class ActorNoticeTest : public PlayerTest {
protected:
  ActorNoticeTest() {
    // The hook table is global, so the destructor has to empty it again.
    ActorHooks.GetFeature = feature_hook;
    LightPhase = 0;
    envir = make_map();
    place(&player, envir, 10, 20);
    player.btDirection = 4;
    player.nGold = 777;
    // Low word 6, high word 5. Notices that split the value into two words are expected to give 6
    // and then 5.
    player.nGameGold = 0x00050006;
    // Split the same way, this gives 8 and then 7.
    player.nGamePoint = 0x00070008;
    player.Ability.Exp = 1234;
    player.WAbility.Weight = 11;
    player.WAbility.WearWeight = 12;
    player.WAbility.HandWeight = 13;
    player.nLight = 4;
    player.nCharStatus = 0x4321;
    monster.btRaceServer = RC_MONSTER;
    monster.sCharName = "Deer";
    monster.nLight = 3;
    monster.btJob = 2;
    monster.btDirection = 6;
    Config.SlaveColor[0] = 249;  // the name colour of a monster of slave level 0
    monster.nCharStatus = 0x1234;
    monster.WAbility.HP = 40;
    monster.WAbility.MaxHP = 50;
    monster.WAbility.MP = 9;
    place(&monster, envir, 12, 20);
  }
  // The hooks and the light phase outlive the fixture. Without this reset a later test would call
  // a hook set here, or start in another phase of the day.
  ~ActorNoticeTest() override {
    ActorHooks = {};
    PlayObjectHooks = {};
    LightPhase = 0;
  }

  // The notice as the player's queue hands it over, from a sender's identity.
  std::vector<QueuedMessage> notice(uint16_t ident, ObjectId sender, uint16_t p = kP, int32_t n1 = kN1,
                                    int32_t n2 = kN2, int32_t n3 = kN3, const std::string& text = kText) {
    TProcessMessage m = queued_message(ident, p, n1, n2, n3, sender, false, text);
    // Operate has to return true even when the notice sends nothing, so a test judges silence by
    // the empty result and not by this value. The exact counts in the tests rest on sent() giving
    // just what this call produced.
    EXPECT_TRUE(player.Operate(m)) << ident;
    return sent();
  }

public:
  // Public and static because the lambdas of the case table call it from outside the class.
  static void expect_def(const QueuedMessage& q, uint16_t ident, int32_t id, uint16_t w1, uint16_t w2, uint16_t w3) {
    // A failed ASSERT leaves this helper alone and not the test that called it. It stops here so
    // the fields of an absent header are not compared.
    ASSERT_TRUE(q.has_def);
    EXPECT_EQ(q.def.wIdent, ident);
    EXPECT_EQ(q.def.nId, id);
    EXPECT_EQ(q.def.wParam1, w1);
    EXPECT_EQ(q.def.wParam2, w2);
    EXPECT_EQ(q.def.wParam3, w3);
  }

  // The header's nId is signed, so the identity is cast once here and compared without mixing
  // signs.
  int32_t me() const { return static_cast<int32_t>(player.Ident()); }
  int32_t deer() const { return static_cast<int32_t>(monster.Ident()); }

protected:
  TEnvirnoment* envir = nullptr;
  TAnimalObject monster;
};

// Who the notice names as its sender. Gone stands for the number 77777, which the cases take to
// belong to no actor.
enum class From { Other, Self, Gone };

// One row: the internal notice, its sender and the client message expected from it. The fixture is
// passed to check as an argument, so the lambdas need no captures.
struct RowCase {
  const char* what;
  uint16_t notice;
  From from;
  uint16_t client;  // 0: nothing is sent
  // Null where client is 0; the loop goes on to the next row before it would be called.
  std::function<void(ActorNoticeTest&, const QueuedMessage&)> check;
};

TEST_F(ActorNoticeTest, EachKindOfRowOfTheNoticeTable) {
  using T = ActorNoticeTest;
  const RowCase cases[] = {
      {"an action of another actor", 10004, From::Other, 14,
       [](T& t, const QueuedMessage& q) {
         // The header carries the low words of N1 and N2, 0x11 and 0x22, while P arrives whole as
         // 0x0205.
         expect_def(q, 14, t.deer(), 0x11, 0x22, kP);
         EXPECT_TRUE(q.text.empty());
       }},
      {"not to self", 10004, From::Self, 0, nullptr},
      {"also to self, with the sender's light, its appearance as seen and the name tail", 10013, From::Self, 9,
       [](T& t, const QueuedMessage& q) {
         // The low byte of P and the player's light 4 share a word: 0x05 | 0x0400 = 0x0405.
         expect_def(q, 9, t.me(), 0x11, 0x22, 0x05 | (4 << 8));
         // The first 11 characters are the coded record of appearance and status; what follows
         // them is coded separately as the name tail, so the two parts are decoded apart.
         EXPECT_EQ(words(q.text.substr(0, kFeatureChars), 2), (std::vector<int32_t>{kSeenFeature, 0x4321}));
         // The player sees its own name in its own colour.
         EXPECT_EQ(DeCodeString(q.text.substr(kFeatureChars)), kText + "/255");
       }},
      {"a step: the sender's job in the high byte", 10002, From::Other, 11,
       [](T& t, const QueuedMessage& q) {
         expect_def(q, 11, t.deer(), 0x11, 0x22, 0x05 | (2 << 8));
         // The appearance is the one for a named viewer, followed by the monster's status 0x1234.
         EXPECT_EQ(words(q.text, 2), (std::vector<int32_t>{kSeenFeature, 0x1234}));
       }},
      {"the text as the sender coded it", 10005, From::Other, 15,
       [](T&, const QueuedMessage& q) { EXPECT_EQ(q.text, kText); }},
      {"N3 in decimal", 10007, From::Other, 17,
       [](T&, const QueuedMessage& q) { EXPECT_EQ(q.text, std::to_string(kN3)); }},
      {"a line of text: the colours, 1, the text coded", 10030, From::Other, 40,
       [](T& t, const QueuedMessage& q) {
         // The low bytes of N1 and N2 are packed as two colours: 0x11 | 0x2200 = 0x2211.
         expect_def(q, 40, t.deer(), 0x11 | (0x22 << 8), 0, 1);
         EXPECT_EQ(q.decoded(), kText);
       }},
      {"the player's gold and game gold", 10136, From::Self, 653,
       [](T&, const QueuedMessage& q) { expect_def(q, 653, 777, 6, 5, 0); }},
      {"the player's point, the sender's own appearance value", 10010, From::Other, 28,
       [](T& t, const QueuedMessage& q) {
         // The identity and the position 10, 20 are the player's although the monster is the
         // sender.
         expect_def(q, 28, t.me(), 10, 20, 4);
         // The body is still the sender's: its status 0x1234, and the appearance word the hook
         // gives when no viewer is named.
         EXPECT_EQ(words(q.text, 2), (std::vector<int32_t>{kOwnFeature, 0x1234}));
       }},
      {"the sender's HP and MP", 10052, From::Other, 53,
       [](T& t, const QueuedMessage& q) { expect_def(q, 53, t.deer(), 40, 9, 50); }},
      {"the sender's values, the sender gone", 10052, From::Gone, 0, nullptr},
      {"only the sender's identity, the sender gone", 10022, From::Gone, 30,
       [](T&, const QueuedMessage& q) { expect_def(q, 30, 77777, 0, 0, 0); }},
      {"only with the sender in the world", 10119, From::Gone, 0, nullptr},
      {"only with a hero, without one", 20000, From::Self, 0, nullptr},
      {"the player's weights", 10115, From::Self, 622,
       [](T&, const QueuedMessage& q) { expect_def(q, 622, 11, 12, 13, 0); }},
      {"the sender's colour as the player sees it, the text coded", 10043, From::Other, 42,
       [](T& t, const QueuedMessage& q) {
         // 249 is SlaveColor[0] from the fixture, the colour this monster's name has for the
         // player.
         expect_def(q, 42, t.deer(), 249, 0, 0);
         EXPECT_EQ(q.decoded(), kText);
       }},
      {"the four bytes of N3", 10120, From::Other, 638,
       [](T& t, const QueuedMessage& q) {
         // N2 is split into its low word 0x22 and high word 9, and the low word of N1 comes last.
         // N3 travels whole in the body.
         expect_def(q, 638, t.deer(), 0x22, 0x09, 0x11);
         EXPECT_EQ(words(q.text, 1), (std::vector<int32_t>{kN3}));
       }},
      {"the high word of N2 in a body", 10334, From::Other, 804,
       [](T&, const QueuedMessage& q) {
         // N1 fills the 32-bit identity field in place of an actor's identity. The words hold P
         // and the low words of N2 and N3, which leaves the high word of N2 for the body.
         expect_def(q, 804, kN1, kP, 0x22, 0x33);
         EXPECT_EQ(words(q.text, 1), (std::vector<int32_t>{0x09}));
       }},
      {"three values and the text", 10500, From::Other, 1200,
       [](T& t, const QueuedMessage& q) {
         expect_def(q, 1200, t.deer(), kP, 0, 0);
         // Four int32 are 16 bytes, coded as (64 + 2) / 3 = 22 characters. The text starts right
         // after them, which is why both cuts are at 22.
         EXPECT_EQ(words(q.text.substr(0, 22), 4), (std::vector<int32_t>{kN1, kN2, kN3, 0}));
         EXPECT_EQ(DeCodeString(q.text.substr(22)), kText);
       }},
      {"the recognition value and the words from the values", 10123, From::Other, 640,
       [](T&, const QueuedMessage& q) { expect_def(q, 640, kN1, 0x22, 0x33, 0x0A); }},
  };
  // This local hides the method deer() for the rest of the test; the lambdas above still reach the
  // method through t.
  TAnimalObject* const deer = &monster;
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ObjectId sender = c.from == From::Self ? player.Ident() : c.from == From::Other ? deer->Ident() : 77777;
    const auto out = notice(c.notice, sender);
    // Must come before the call of check: these rows hold an empty std::function, and calling one
    // throws.
    if (c.client == 0) {
      EXPECT_TRUE(out.empty());
      continue;
    }
    // Stops the test on a wrong count, since out[0] is read next.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].def.wIdent, c.client);
    c.check(*this, out[0]);
  }
}

TEST_F(ActorNoticeTest, TheActorsThatANoticeNamesInN3AreLookedUpAndANumberNamingNobodySendsNothing) {
  // 0x7FFF1234 names no actor here. The sender does exist, so the silence comes from the failed
  // lookup of N3.
  EXPECT_TRUE(notice(10202, monster.Ident(), kP, kN1, kN2, 0x7FFF1234).empty());
  EXPECT_TRUE(notice(10204, monster.Ident(), kP, kN1, kN2, 0x7FFF1234).empty());
  auto out = notice(10202, monster.Ident(), kP, kN1, kN2, deer());
  ASSERT_EQ(out.size(), 1u);
  expect_def(out[0], 22, deer(), 0x11, 0x22, kP);
  // The position of the actor found through N3 is packed into one word, x low and y high: 12 | (20
  // << 16) = 0x0014000C.
  EXPECT_EQ(words(out[0].text, 2), (std::vector<int32_t>{12 | (20 << 16), deer()}));
  out = notice(10204, monster.Ident(), kP, kN1, kN2, deer());
  ASSERT_EQ(out.size(), 1u);
  // The last word is the monster's direction 6 and not P; P moves to the end of the body, after x,
  // y and the identity as separate words.
  expect_def(out[0], 23, deer(), 0x11, 0x22, 6);
  EXPECT_EQ(words(out[0].text, 4), (std::vector<int32_t>{12, 20, deer(), kP}));
}

TEST_F(ActorNoticeTest, TheHerosNoticesNeedTheHeroAndShowItsValues) {
  // A local object that outlives the notices below, so its fields can still be read after the
  // player has let go of it.
  TAnimalObject hero;
  hero.btRaceServer = RC_HEROOBJECT;
  hero.btJob = 1;
  hero.WAbility.Weight = 21;
  hero.WAbility.WearWeight = 22;
  hero.WAbility.HandWeight = 23;
  hero.Ability.Exp = 4321;
  hero.Ability.Level = 7;
  hero.btHitPoint = 3;
  hero.btSpeedPoint = 4;
  // A hero reference that names another kind of actor is no hero.
  player.MyHero = &monster;
  // MyHero is set but names the monster, whose race is not RC_HEROOBJECT. Being non-empty is
  // therefore not enough for these notices.
  EXPECT_TRUE(notice(20000, player.Ident()).empty());
  EXPECT_TRUE(notice(20008, player.Ident()).empty());
  player.MyHero = &hero;
  auto out = notice(20000, player.Ident());
  ASSERT_EQ(out.size(), 1u);
  expect_def(out[0], 5042, 21, 22, 23, 0);
  out = notice(20009, player.Ident());
  ASSERT_EQ(out.size(), 1u);
  // The experience 4321 is read from the hero, while 0x11 is the low word of the notice's N1.
  expect_def(out[0], 5048, 4321, 0x11, 0x07, 0);
  out = notice(20008, player.Ident());
  // One notice gives three messages in a fixed order: experience and level, the ability record,
  // then the secondary values.
  ASSERT_EQ(out.size(), 3u);
  expect_def(out[0], 5049, 4321, 7, 0, 0);
  expect_def(out[1], 5040, static_cast<int32_t>(hero.Ident()), 1 | (99 << 8), 0, 0);
  EXPECT_EQ(out[1].decoded().size(), 0u);  // a record, not a text
  // Hit and speed points share a word: 3 | (4 << 8) = 0x0403.
  expect_def(out[2], 5041, hero.nAntiMagic, 3 | (4 << 8), 0, 0);
  // The hero is gone: dead, a ghost, forgotten.
  EXPECT_TRUE(notice(20012, player.Ident()).empty());
  EXPECT_EQ(hero.boDeath, 1);
  EXPECT_EQ(hero.boGhost, 1);
  // The equality holds because the test clock stands still between the notice and this check.
  EXPECT_EQ(hero.dwDeathTick, clock.tick_ms());
  EXPECT_TRUE(player.MyHero.empty());
  // The notice before it emptied MyHero, so this one finds no hero and stays silent.
  EXPECT_TRUE(notice(20013, player.Ident()).empty());
}

TEST_F(ActorNoticeTest, APlugInsHookTakesTheNoticeItReplaces) {
  // Static so that lambdas without captures can write to it. It is cleared next because a repeated
  // run in the same process would still hold the old entries.
  static std::vector<std::vector<int32_t>> calls;
  calls.clear();
  // The direction parameter is one byte, so P = 0x0205 reaches the hook as 5.
  PlayObjectHooks.SendWalkMsg = [](TPlayObject*, TBaseObject* s, int32_t x, int32_t y, uint8_t dir) {
    calls.push_back({static_cast<int32_t>(s->Ident()), x, y, dir});
  };
  PlayObjectHooks.SendDeathMsg = [](TPlayObject*, TBaseObject*, int32_t x, int32_t y, uint8_t dir, int32_t n3) {
    calls.push_back({x, y, dir, n3});
  };
  // The narrow parameters cut their values: x keeps the low word of N1, 0x11, and ident keeps the
  // low byte of 10331, which is 10331 - 40 * 256 = 91.
  PlayObjectHooks.SendSpaceMoveMsg = [](TPlayObject*, TBaseObject*, uint16_t x, int32_t y, uint16_t p, uint8_t ident,
                                        const char* text) { calls.push_back({x, y, p, ident, text[0]}); };
  PlayObjectHooks.SendGoodsList = [](TPlayObject*, int32_t n1, int32_t n2, int32_t n3, const char* text) {
    calls.push_back({n1, n2, n3, text[0]});
  };
  EXPECT_TRUE(notice(10002, monster.Ident()).empty());
  EXPECT_TRUE(notice(10021, monster.Ident()).empty());
  EXPECT_TRUE(notice(10331, monster.Ident()).empty());
  EXPECT_TRUE(notice(10128, monster.Ident()).empty());
  // The order of the entries is the order of the four notices above. N1 and N2 arrive whole at the
  // other hooks, unlike x in the third entry.
  EXPECT_EQ(calls, (std::vector<std::vector<int32_t>>{{deer(), kN1, kN2, 5},
                                                       {kN1, kN2, 5, kN3},
                                                       {0x11, kN2, kP, 10331 & 0xFF, 'a'},
                                                       {kN1, kN2, kN3, 'a'}}));
  // A step of the player itself is not shown to it, hook or not.
  EXPECT_TRUE(notice(10002, player.Ident()).empty());
  // Still four: the sender is compared with the player before the hook is tried.
  EXPECT_EQ(calls.size(), 4u);
}

TEST_F(ActorNoticeTest, EachMoveHookTakesItsOwnNoticeAndOneThatFailsLeavesTheBuiltInNotice) {
  struct Case {
    uint16_t ident;
    // A pointer to member, so one loop can set and clear a different hook for each case.
    TSendMoveMsgHook TPlayObjectHooks::*slot;
  };
  static int calls = 0;
  for (const Case c : {Case{10002, &TPlayObjectHooks::SendWalkMsg}, Case{10003, &TPlayObjectHooks::SendRunMsg},
                       Case{11000, &TPlayObjectHooks::SendHorseRunMsg},
                       Case{10024, &TPlayObjectHooks::SendSkeletonMsg}, Case{10153, &TPlayObjectHooks::SendAliveMsg}}) {
    SCOPED_TRACE(c.ident);
    const size_t built_in = notice(c.ident, monster.Ident()).size();
    // Without this a notice that sends nothing anyway would make the check for a taken notice
    // pass.
    ASSERT_GT(built_in, 0u);
    calls = 0;
    PlayObjectHooks.*c.slot = [](TPlayObject*, TBaseObject*, int32_t, int32_t, uint8_t) { ++calls; };
    EXPECT_TRUE(notice(c.ident, monster.Ident()).empty());
    EXPECT_EQ(calls, 1);
    // The exception must not leave Operate. The notice falls back to its built-in form, and the
    // count is expected to equal the one taken before a hook was set.
    PlayObjectHooks.*c.slot = [](TPlayObject*, TBaseObject*, int32_t, int32_t, uint8_t) {
      throw std::runtime_error("the plug-in failed");
    };
    EXPECT_EQ(notice(c.ident, monster.Ident()).size(), built_in);
    PlayObjectHooks = {};
  }
}

TEST_F(ActorNoticeTest, APlugInsHookTakesAChangeOfFace) {
  // Run without the hook first, to show that these values do produce a message. N2 has to name an
  // actor here, so it holds the monster's identity.
  const auto built_in = notice(10415, monster.Ident(), kP, kN1, deer());
  ASSERT_EQ(built_in.size(), 1u);
  EXPECT_EQ(built_in[0].def.wIdent, 1104);
  static std::vector<int32_t> seen;
  seen.clear();
  PlayObjectHooks.SendChangeFaceMsg = [](TPlayObject*, TBaseObject* sender, int32_t p2, int32_t p1) {
    seen = {static_cast<int32_t>(sender->Ident()), p2, p1};
  };
  EXPECT_TRUE(notice(10415, monster.Ident(), kP, kN1, deer()).empty());
  // The first entry is the sender and the second is N2; they are equal because the monster plays
  // both parts. The hook is given N2 ahead of N1.
  EXPECT_EQ(seen, (std::vector<int32_t>{deer(), deer(), kN1}));
}

TEST_F(ActorNoticeTest, DeathIsShownWithTheFallUnlessN3IsOneAndToThePlayerToo) {
  // N3 = 0 gives message 32. The player is its own sender here and is still told, unlike with a
  // step or a turn.
  auto out = notice(10021, player.Ident(), kP, kN1, kN2, 0);
  ASSERT_EQ(out.size(), 1u);
  expect_def(out[0], 32, me(), 0x11, 0x22, kP);
  // N3 = 1 gives message 34 with the same header layout.
  out = notice(10021, monster.Ident(), kP, kN1, kN2, 1);
  ASSERT_EQ(out.size(), 1u);
  expect_def(out[0], 34, deer(), 0x11, 0x22, kP);
  EXPECT_EQ(words(out[0].text, 2), (std::vector<int32_t>{kSeenFeature, 0x1234}));
}

TEST_F(ActorNoticeTest, ATurnOfAnotherActorIsFollowedByItsAppearance) {
  monster.boOnHorse = 1;
  monster.btHorseType = 3;
  monster.btDressEffType = 2;
  // The player's own turn sends neither the turn nor the appearance that would follow it.
  EXPECT_TRUE(notice(10001, player.Ident()).empty());
  const auto out = notice(10001, monster.Ident());
  ASSERT_EQ(out.size(), 2u);
  expect_def(out[0], 10, deer(), 0x11, 0x22, 0x05 | (3 << 8));
  EXPECT_EQ(DeCodeString(out[0].text.substr(kFeatureChars)), kText + "/249");
  // The appearance without a viewer is split into 0x0708 and 0x0506. The last word packs the horse
  // type low and the dress effect high: 3 | (2 << 8) = 0x0203.
  expect_def(out[1], 41, deer(), kOwnFeature & 0xFFFF, kOwnFeature >> 16, 3 | (2 << 8));
}

TEST_F(ActorNoticeTest, StruckWithoutDamageSendsNothingAndWithDamageShowsTheSenderAndTheAttacker) {
  // P carries the damage, so 0 here is a blow without damage.
  EXPECT_TRUE(notice(10020, monster.Ident(), 0).empty());
  auto out = notice(10027, monster.Ident(), 15, 0, 0, deer());
  ASSERT_EQ(out.size(), 1u);
  // HP 40, maximum HP 50 and the damage 15 from P.
  expect_def(out[0], 31, deer(), 40, 50, 15);
  // The attacker comes from N3. The last word is 1 for notice 10027 and 0 for the 10020 sent
  // further down.
  EXPECT_EQ(words(out[0].text, 4), (std::vector<int32_t>{kSeenFeature, 0x1234, deer(), 1}));
  // Struck itself: the attacker is its last hitter, the regeneration starts over.
  player.nHealthTick = player.nSpellTick = 500;
  player.nPerHealth = player.nPerSpell = 5;
  player.nPkPoint = 250;
  out = notice(10020, player.Ident(), 7, 0, 0, deer());
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(words(out[0].text, 4)[3], 0);
  EXPECT_TRUE(player.LastHiter.is(&monster));
  EXPECT_EQ(player.nHealthTick, 0);
  EXPECT_EQ(player.nSpellTick, 0);
  EXPECT_EQ(player.nPerHealth, 4);
  EXPECT_EQ(player.nPerSpell, 4);
  EXPECT_EQ(player.dwStruckTick, clock.tick_ms());
  EXPECT_EQ(player.dwRedHitTick, clock.tick_ms());
  // Shown as a change of HP instead when struck notices are off.
  Config.boDisableSelfStruck = true;
  // With the player as sender this switch is enough to silence the notice; for the monster as
  // sender the next one is set as well.
  EXPECT_TRUE(notice(10020, player.Ident(), 7, 0, 0, deer()).empty());
  Config.boDisableStruck = true;
  EXPECT_TRUE(notice(10020, monster.Ident(), 7, 0, 0, deer()).empty());
  // A plug-in's hook takes it all.
  static TBaseObject* hooked_attacker = nullptr;
  static uint16_t hooked_damage = 0;
  PlayObjectHooks.SendUserStruckMsg = [](TPlayObject*, TBaseObject*, TBaseObject* a, uint16_t damage) {
    hooked_attacker = a;
    hooked_damage = damage;
  };
  // Both switches are still on, yet the hook is called, so it is tried before them. The value
  // stays 9 because the hook also replaces the built-in lowering of the regeneration.
  player.nPerHealth = 9;
  EXPECT_TRUE(notice(10020, player.Ident(), 7, 0, 0, deer()).empty());
  EXPECT_EQ(hooked_attacker, &monster);
  EXPECT_EQ(hooked_damage, 7);
  EXPECT_EQ(player.nPerHealth, 9);
}

TEST_F(ActorNoticeTest, EnteringSendsItsNoticesInOrder) {
  envir->sMapDesc = "Town";
  Config.nServerConfigValues[0] = 1;
  Config.nServerConfigValues[1] = 2;
  Config.nServerConfigValues[2] = 3;
  Config.nServerConfigValues[3] = 4;
  // Empties the queue so that the last check sees just what entering itself puts there.
  drain(&player);
  const auto out = notice(10050, player.Ident());
  std::vector<uint16_t> idents;
  for (const auto& q : out) idents.push_back(q.def.wIdent);
  // The client gets these eight in exactly this order; a message added or moved in the entering
  // sequence breaks the comparison.
  EXPECT_EQ(idents, (std::vector<uint16_t>{51, 50, 41, 42, 708, 54, 55, 1106}));
  expect_def(out[0], 51, me(), 10, 20, 1);
  EXPECT_EQ(out[0].decoded(), "Town");
  // Game gold fills the identity field whole, and the game points are split into low word 8 and
  // high word 7. The text names both, parted by a carriage return.
  expect_def(out[6], 55, 0x00050006, 8, 7, 0);
  EXPECT_EQ(out[6].decoded(), Config.sGameGold + "\r" + Config.sGamePoint);
  // Three of the four configuration values fit the header's words; the fourth goes into the body.
  expect_def(out[7], 1106, 1, 2, 3, 0);
  EXPECT_EQ(words(out[7].text, 1), (std::vector<int32_t>{4}));
  // The change of light is not sent at once but queued to the player as a further notice, so it
  // shows up here and not in out.
  const auto queued = drain(&player);
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].wIdent, RM_CHANGELIGHT);
}

TEST_F(ActorNoticeTest, TheLightOfTheDayByMapAndPhase) {
  struct Case {
    bool dark, day;
    int32_t phase;
    uint16_t light;
  };
  // The columns are dark, day, phase and light. An unmarked map gives 0 in phase 1 and 1 in phases
  // 0 and 3, a dark map gives 1 even in phase 1, and a day map gives 0 even when it is marked dark
  // too.
  const Case cases[] = {
      {false, false, 1, 0}, {false, false, 0, 1}, {false, false, 3, 1}, {true, false, 1, 1},
      {false, true, 3, 0},  {true, true, 3, 0},
  };
  for (const Case& c : cases) {
    envir->boDARK = c.dark;
    envir->boDAY = c.day;
    LightPhase = c.phase;
    EXPECT_EQ(DayLightOf(player), c.light) << c.dark << c.day << c.phase;
    // Sender 0: the values come from the phase and the player's map, so no actor is needed.
    const auto out = notice(10053, 0);
    ASSERT_EQ(out.size(), 1u);
    expect_def(out[0], 46, 0, static_cast<uint16_t>(c.phase), c.light, 0);
  }
}

TEST_F(ActorNoticeTest, TheAbilitiesInTheClientsFormAndAnOldClientToldWhatItCannotShow) {
  player.btJob = 2;
  player.WAbility.MaxHP = 300;
  // 256 is one more than a byte can hold.
  player.Ability.Level = 256;
  drain(&player);
  auto out = notice(10051, player.Ident());
  ASSERT_EQ(out.size(), 1u);
  // Gold 777, the job 2 in the low byte of the first word, then the low and high words of the game
  // gold.
  expect_def(out[0], 52, 777, 2 | (99 << 8), 6, 5);
  // A 40-byte record codes to 162 / 3 = 54 characters; the longer one below is 50 bytes, 202 / 3 =
  // 67 characters.
  EXPECT_EQ(out[0].text.size(), (40 * 4 + 2) / 3);
  std::vector<std::string> lines;
  // The lines are queued as system messages and not sent directly, so they are read from the
  // queue.
  for (const auto& m : drain(&player))
    if (m.wIdent == RM_SYSMESSAGE) lines.push_back(m.sText);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_NE(lines[1].find("当前等级: 256"_gbk), std::string::npos);
  EXPECT_NE(lines[2].find("当前生命值: 0-300"_gbk), std::string::npos);
  // A newer client gets the long record and no lines.
  player.nSoftVersionDateEx = 1;
  out = notice(10051, player.Ident());
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].text.size(), (50 * 4 + 2) / 3);
  EXPECT_TRUE(drain(&player).empty());
  static int hooked = 0;
  PlayObjectHooks.SendUserAbilieyMsg = [](TPlayObject*) { ++hooked; };
  EXPECT_TRUE(notice(10051, player.Ident()).empty());
  EXPECT_EQ(hooked, 1);
}

TEST_F(ActorNoticeTest, ALevelUpSendsTheLevelTheAbilitiesAndTheValuesUnlessTheHookTakesIt) {
  // Chosen so that the abilities message brings no extra text lines with it.
  player.nSoftVersionDateEx = 1;
  player.Ability.Level = 12;
  auto out = notice(10045, player.Ident());
  ASSERT_EQ(out.size(), 3u);
  expect_def(out[0], 45, 1234, 12, 0, 0);
  EXPECT_EQ(out[1].def.wIdent, 52);
  EXPECT_EQ(out[2].def.wIdent, 752);
  // An empty hook is enough to suppress all three messages: being set counts, not what it does.
  PlayObjectHooks.SendUserLevelUpMsg = [](TPlayObject*) {};
  EXPECT_TRUE(notice(10045, player.Ident()).empty());
}

TEST_F(ActorNoticeTest, AMapChangeTellsTheMapThenTheAreaAndTheDescription) {
  envir->sMapDesc = "Cave";
  envir->boSAFE = 1;
  const auto out = notice(10118, player.Ident(), 0, 0, 0, 0, "cave");
  ASSERT_EQ(out.size(), 3u);
  // The position is read from the player, since the notice itself carries zeros. The map's name
  // comes from the notice's text.
  expect_def(out[0], 634, me(), 10, 20, 1);
  EXPECT_EQ(out[0].decoded(), "cave");
  expect_def(out[1], 708, 0, 2, 0, 0);
  expect_def(out[2], 54, -1, 0, 0, 0);
  EXPECT_EQ(out[2].decoded(), "Cave\r");
}

TEST_F(ActorNoticeTest, TheReconnectNoticeMarksThePlayerToReconnect) {
  const auto out = notice(11332, 0, 0, 0, 0, 0, "server 2");
  ASSERT_EQ(out.size(), 1u);
  expect_def(out[0], 802, 0, 0, 0, 0);
  EXPECT_EQ(out[0].decoded(), "server 2");
  // Besides sending the text the notice changes the player's state, which other code can read
  // after the send.
  EXPECT_EQ(player.boReconnect, 1);
}

TEST_F(ActorNoticeTest, ANoticeAnotherOperationHandlesTakesTheDefaultPath) {
  static std::vector<uint16_t> hooked;
  hooked.clear();
  PlayObjectHooks.PlayOperateMessage = [](TPlayObject*, uint16_t ident, uint16_t, int32_t, int32_t, int32_t,
                                          TBaseObject*, int64_t, const char*, uint8_t*) -> uint8_t {
    hooked.push_back(ident);
    return true;
  };
  EXPECT_TRUE(notice(20002, player.Ident()).empty());
  EXPECT_TRUE(notice(49999, player.Ident()).empty());
  // Operate accepts both notices, but 20002 alone is offered to the hook; 49999 leaves no entry.
  EXPECT_EQ(hooked, std::vector<uint16_t>{20002});
}

}  // namespace
