// A new player's defaults and what it copies from the configuration, the plug-in hooks of its
// making and freeing, its robot runner, the currency operations, the trade cancel on both sides
// and what runs before each save; the name answer, the day-phase notice and the area state.
#include "player/play_object.h"

#include <memory>
#include <vector>

#include "actors/guild_port.h"
#include "platform/gbk.h"
#include "player/player_fixture.h"
#include "shared/day_phase.h"
#include "shared/message_texts.h"
#include "support/main_log.h"

namespace {

using PlayObjectTest = PlayerTest;

TEST_F(PlayObjectTest, ThePlayerIsRaceZeroWithItsOwnDefaults) {
  TPlayObject p;
  // Read after the player was made, yet equal to its ticks, because the test clock stands still
  // until it is advanced.
  const int64_t now = clock.tick_ms();
  EXPECT_EQ(p.btRaceServer, RC_PLAYOBJECT);
  EXPECT_EQ(p.boHearBroadcast, 1);
  EXPECT_EQ(p.boTriggerOffline, 1);
  EXPECT_EQ(p.boOffLineMode, 0);
  EXPECT_EQ(p.dwLogonTick, now);
  EXPECT_EQ(p.dwLastActionTick, now);
  EXPECT_EQ(p.dwAutoExpStartTick, now);
  // Social switches on, group switches off.
  for (uint8_t on : {p.boHearWhisper, p.boBanShout, p.boBanGuildChat, p.boAllowDeal, p.boLoginLockOn, p.boRunRobots})
    EXPECT_EQ(on, 1);
  for (uint8_t off : {p.boAllowGroup, p.boAllowGuild, p.boAllowGroupReCall, p.boDealing, p.boStorageLocked,
                      p.boCanChat, p.boNoticeConfirmed, p.boLogonDone, p.boQuietLogon, p.boHasHero})
    EXPECT_EQ(off, 0);
  for (uint8_t can : {p.boCanUseItem, p.boCanDeal, p.boCanDrop, p.boCanTakeBack, p.boCanWalk, p.boCanRun, p.boCanHit,
                      p.boCanSpell})
    EXPECT_EQ(can, 1);
  EXPECT_EQ(p.btWhisperMsgColor, 252);
  EXPECT_EQ(p.btHearMsgColor, 0);
  EXPECT_EQ(p.nKillMonExpRate, 100);
  EXPECT_EQ(p.nPowerRate, 100);
  EXPECT_EQ(p.nKillMonExpMultiple, 1);
  EXPECT_EQ(p.dwDecGameGoldTime, 60000);
  EXPECT_EQ(p.dwIncGameGoldTime, 60000);
  EXPECT_EQ(p.nDecGameGold, 1);
  EXPECT_EQ(p.nIncGameGold, 1);
  EXPECT_EQ(p.sRankLevelFormat, "%s\\平民"_gbk);
  EXPECT_TRUE(p.DealPartner.empty() && p.GroupOwner.empty() && p.DearHuman.empty() && p.MasterHuman.empty() &&
              p.MyHero.empty() && p.LastNpc.empty() && p.WhisperListener.empty());
  // Counts cannot be negative, so a sum of 0 means that each of the three lists is empty.
  EXPECT_EQ(p.DealItemList.Count() + p.StorageItemList.Count() + p.DynamicVarList.Count(), 0);
  EXPECT_EQ(p.BigStorageList, nullptr);
  EXPECT_EQ(p.PlayRobotManage, nullptr);
  EXPECT_FALSE(p.InOfflinePlay());
  // The answer follows this one flag, with no other change to the player.
  p.boOffLineMode = 1;
  EXPECT_TRUE(p.InOfflinePlay());
}

TEST_F(PlayObjectTest, TheSpeedIntervalsAreTheConfigurationsAtCreationOnly) {
  // Each setting gets its own number, so a field filled from the wrong setting shows up, such as
  // run 603 against walk 604.
  Config.nHitIntervalTime = 901;
  Config.nMagicHitIntervalTime = 802;
  Config.nRunIntervalTime = 603;
  Config.nWalkIntervalTime = 604;
  Config.nTurnIntervalTime = 605;
  Config.nActionIntervalTime = 356;
  Config.nRunLongHitIntervalTime = 807;
  Config.nRunHitIntervalTime = 808;
  Config.nWalkHitIntervalTime = 809;
  Config.nRunMagicIntervalTime = 910;
  TPlayObject p;
  // Changed after `p` was made: it keeps 901, while the player made later starts with 1.
  Config.nHitIntervalTime = Config.nWalkIntervalTime = Config.nRunMagicIntervalTime = 1;
  const int32_t got[] = {p.dwHitIntervalTime,        p.dwMagicHitIntervalTime, p.dwRunIntervalTime,
                         p.dwWalkIntervalTime,       p.dwTurnIntervalTime,     p.dwActionIntervalTime,
                         p.dwRunLongHitIntervalTime, p.dwRunHitIntervalTime,   p.dwWalkHitIntervalTime,
                         p.dwRunMagicIntervalTime};
  EXPECT_EQ(std::vector<int32_t>(std::begin(got), std::end(got)),
            (std::vector<int32_t>{901, 802, 603, 604, 605, 356, 807, 808, 809, 910}));
  TPlayObject later;
  EXPECT_EQ(later.dwHitIntervalTime, 1);
}

// The hooks are plain functions with nowhere to keep state, so they record into globals, which a
// test clears before use.
std::vector<TPlayObject*> g_made, g_freed;
void on_make(TPlayObject* p) { g_made.push_back(p); }
void on_free(TPlayObject* p) {
  // Told while the player is still whole, after its lists went.
  EXPECT_EQ(p->DealItemList.Count(), 0);
  // The player can still be found by its identity during the call, so the hook runs before it is
  // struck from the lookup.
  EXPECT_EQ(find_actor(p->Ident()), p);
  g_freed.push_back(p);
}

// Notes whose runner it is and counts its own destruction. The count is static because it is read
// after the runner is gone.
class CountingRobots : public TPlayRobotManage {
public:
  explicit CountingRobots(TPlayObject* owner) : owner(owner) {}
  ~CountingRobots() override { ++freed; }
  void Run() override {}
  TPlayObject* owner;
  static inline int freed = 0;
};
// Hands the new runner over to the player, which then decides when it is destroyed.
std::unique_ptr<TPlayRobotManage> make_robots(TPlayObject* owner) { return std::make_unique<CountingRobots>(owner); }

TEST_F(PlayObjectTest, ThePlugInHooksAreToldOfEachPlayerMadeAndFreedAndEachGetsItsRobotRunner) {
  g_made.clear();
  g_freed.clear();
  // Set before the player is made, since the creation hook and the robot maker are used during
  // construction.
  PlayObjectHooks.PlayObjectCreate = on_make;
  PlayObjectHooks.PlayObjectDestroy = on_free;
  SetPlayRobotMaker(make_robots);
  CountingRobots::freed = 0;
  auto p = std::make_unique<TPlayObject>();
  // Gives the free hook something to check: its expectation of an empty list would otherwise hold
  // without any clearing.
  p->DealItemList.Add(new TUserItem);
  TPlayObject* raw = p.get();
  ASSERT_EQ(g_made, std::vector<TPlayObject*>{raw});
  auto* robots = dynamic_cast<CountingRobots*>(raw->PlayRobotManage.get());
  ASSERT_NE(robots, nullptr);
  EXPECT_EQ(robots->owner, raw);
  p.reset();
  // `raw` no longer points to a living player here and is only compared as an address.
  EXPECT_EQ(g_freed, std::vector<TPlayObject*>{raw});
  EXPECT_EQ(CountingRobots::freed, 1);
  PlayObjectHooks = {};
  SetPlayRobotMaker(nullptr);
  // Made with the hooks taken away, so the count stays at the one player recorded before.
  TPlayObject quiet;
  EXPECT_EQ(g_made.size(), 1u);
}

TEST_F(PlayObjectTest, AKeptPlayerResetForANewConnectionIsNoLongerLeavingAndIsMadeAgainForThePlugIns) {
  TPlayObject p;
  // Pointers rather than values, so that the loop sets the player's own fields. The later loop
  // only reads and can copy.
  for (uint8_t* flag : {&p.boGhost, &p.boDeath, &p.boForceClose, &p.boSoftClose, &p.boKicked, &p.boExpire,
                        &p.boReconnect, &p.boSessionClosedSent, &p.boOffLineMode, &p.boAutoExp})
    *flag = 1;
  // Zeroed ticks and a moved clock make sure that a match with the present time can only come from
  // the reset.
  p.dwRunTick = p.dwSearchTick = 0;
  clock.advance(5000);
  // The player was made before the hook was set, so the one entry expected below comes from the
  // reset alone.
  g_made.clear();
  PlayObjectHooks.PlayObjectCreate = on_make;
  p.ResetForNewConnection();
  PlayObjectHooks = {};
  for (uint8_t flag : {p.boGhost, p.boDeath, p.boForceClose, p.boSoftClose, p.boKicked, p.boExpire, p.boReconnect,
                       p.boSessionClosedSent, p.boOffLineMode, p.boAutoExp})
    EXPECT_EQ(flag, 0);
  EXPECT_EQ(p.dwRunTick, clock.tick_ms());
  EXPECT_EQ(p.dwSearchTick, clock.tick_ms());
  EXPECT_EQ(g_made, std::vector<TPlayObject*>{&p});
}

// The guild the reset looks up, recorded.
struct GuildLookups : TGuildPort {
  GuildLookups() { SetGuildPort(this); }
  // Withdrawn again, so that no later lookup reaches an object that has ended.
  ~GuildLookups() override { SetGuildPort(nullptr); }
  // Answers that the name belongs to no guild, so the test sees the lookup itself and not what a
  // found guild would change.
  TGUild* GuildOfMember(std::string_view sCharName) const override {
    looked_up.emplace_back(sCharName);
    return nullptr;
  }
  // Mutable because the port's lookup is const and still has to record the name.
  mutable std::vector<std::string> looked_up;
};

TEST_F(PlayObjectTest, AKeptPlayerResetForANewConnectionLogsOnAgainWithItsGuildLookedUpAndNoScriptVariables) {
  // Declared before the player, so it is destroyed after it and the port stays in place for the
  // whole of the player's life.
  GuildLookups guilds;
  TEnvirnoment* town = make_map("town");
  TPlayObject p;
  p.sCharName = "Kept";
  place(&p, town, 10, 10);
  // The state of a player that had finished its logon, with a script variable and a goto count
  // left over. The reset must take all of it back.
  p.boLogonDone = p.boNoticeShown = p.boNoticeConfirmed = 1;
  p.DynamicVarList.Add(new TDynamicVar{"Quest", 1, 5, ""});
  p.nScriptGotoCount = 9;
  p.ResetForNewConnection();
  EXPECT_EQ(p.boLogonDone, 0);
  EXPECT_EQ(p.boNoticeShown, 0);
  EXPECT_EQ(p.boNoticeConfirmed, 0);
  EXPECT_EQ(p.DynamicVarList.Count(), 0);
  EXPECT_EQ(p.nScriptGotoCount, 0);
  EXPECT_EQ(guilds.looked_up, std::vector<std::string>{p.sCharName.str()});
  // Off its cell until the logon places it again.
  EXPECT_EQ(town->ActorAt(10, 10, false), nullptr);
}

TEST_F(PlayObjectTest, GoldIsTakenOnlyWhenHeldAndTheOtherCurrenciesStopAtZero) {
  // Gold is taken in full or not at all: 101 out of 100 is refused and leaves 100. Taking 0
  // succeeds, and -5 is refused, so a negative amount cannot add gold.
  struct Case {
    int32_t held, take;
    bool ok;
    int32_t left;
  } gold[] = {{100, 100, true, 0}, {100, 101, false, 100}, {100, 0, true, 100}, {100, -5, false, 100}};
  for (const Case& c : gold) {
    SCOPED_TRACE(c.take);
    player.nGold = c.held;
    EXPECT_EQ(player.DecGold(c.take), c.ok);
    EXPECT_EQ(player.nGold, c.left);
  }
  // These currencies take what there is: 51 out of 50 leaves 0, not -1. In the last row, taking -1
  // from INT32_MAX would leave the 32-bit range, and the value must stay at INT32_MAX.
  struct Other {
    int32_t held, take, left;
  } others[] = {{50, 20, 30}, {50, 50, 0}, {50, 51, 0}, {50, INT32_MAX, 0}, {INT32_MAX, -1, INT32_MAX}};
  for (const Other& c : others) {
    SCOPED_TRACE(c.take);
    player.nGameGold = c.held;
    player.DecGameGold(c.take);
    EXPECT_EQ(player.nGameGold, c.left);
    player.nGamePoint = c.held;
    player.DecGamePoint(c.take);
    EXPECT_EQ(player.nGamePoint, c.left);
  }
}

class DealTest : public PlayerTest {
protected:
  DealTest() {
    // A socket and gate of its own, so that what is sent to the partner can be told from what is
    // sent to the player.
    partner.nSocket = 99;
    partner.nGateIdx = 3;
    partner.sCharName = "Partner";
    // Gives the player item 10 in the bag, 11 and 12 on offer and 300 gold on offer; the partner
    // gets 21, 22 and 23, and 40 gold.
    open(player, partner, 300, 11);
    open(partner, player, 40, 22);
  }
  // Sets one side of a confirmed trade directly, without the requests that would lead there. The
  // gold on offer is not part of the 1000 in the purse, and the offered items are not in the bag.
  // The item numbered one below the serial stays in the bag, so the order after a cancel can be
  // seen.
  static void open(TPlayObject& side, TPlayObject& other, int32_t gold, int32_t serial) {
    side.boDealing = 1;
    side.DealPartner = &other;
    side.boDealConfirmed = 1;
    side.nDealGold = gold;
    side.nGold = 1000;
    side.ItemList.Add(new TUserItem{serial - 1});
    for (int i = 0; i < 2; ++i) {
      auto* item = new TUserItem;
      item->MakeIndex = serial + i;
      side.DealItemList.Add(item);
    }
  }
  // Serial numbers in bag order, so a comparison also catches returned items put in the wrong
  // place.
  static std::vector<int32_t> bag(const TPlayObject& p) {
    std::vector<int32_t> out;
    for (int i = 0; i < p.ItemList.Count(); ++i) out.push_back(p.ItemList[i]->MakeIndex);
    return out;
  }
  // Checks one side after a cancel: the trade fields are cleared, gold and items are back, and
  // exactly one message is waiting. It empties that side's queue, so it can be used once for each
  // side and cancel.
  static void expect_closed(TPlayObject& p, int32_t gold, std::vector<int32_t> items) {
    EXPECT_EQ(p.boDealing, 0);
    EXPECT_TRUE(p.DealPartner.empty());
    EXPECT_EQ(p.nGold, gold);
    EXPECT_EQ(p.nDealGold, 0);
    EXPECT_EQ(p.boDealConfirmed, 0);
    EXPECT_EQ(p.DealItemList.Count(), 0);
    EXPECT_EQ(bag(p), items);
    const auto lines = drain(&p);
    // Stops this helper before lines[0] is read from an empty queue.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].wIdent, RM_SYSMESSAGE);
    EXPECT_TRUE(lines[0].sText.ends_with("交易取消！！！"_gbk));  // after the hint line's prefix
    EXPECT_EQ(lines[0].nParam1, Config.btGreenMsgFColor);
  }

  TPlayObject partner;
};

TEST_F(DealTest, CancellingTellsBothSidesAndGivesEachItsItemsAndGoldBack) {
  // Moves the time on, so that the deal ticks can equal the present only if the cancel set them.
  clock.advance(5000);
  player.DealCancel();
  std::vector<int> sockets;
  for (const auto& [gate, block] : gates.queued) {
    const QueuedMessage m = read_block(block);
    EXPECT_EQ(m.def.wIdent, 681);
    EXPECT_EQ(m.def.nId, 0);
    EXPECT_EQ(m.header.nLength, 12);
    sockets.push_back(m.header.nSocket);
  }
  // The player who cancels is told first, the partner second.
  EXPECT_EQ(sockets, (std::vector<int>{4321, 99}));
  // 1000 in the purse and 300 on offer make 1300, and 1000 and 40 make 1040 for the partner. The
  // offered items come back behind the one that had stayed in the bag.
  expect_closed(player, 1300, {10, 11, 12});
  expect_closed(partner, 1040, {21, 22, 23});
  EXPECT_EQ(player.dwDealTick, clock.tick_ms());
  EXPECT_EQ(partner.dwDealTick, clock.tick_ms());
}

TEST_F(DealTest, WithoutAnOpenTradeNothingIsSent) {
  // Only the trading flags are cleared; gold and items stay on offer. The unchanged 300 shows that
  // the cancel stops at the flag and gives nothing back.
  player.boDealing = 0;
  partner.boDealing = 0;
  player.DealCancel();
  EXPECT_TRUE(gates.queued.empty());
  EXPECT_EQ(player.nDealGold, 300);
  EXPECT_TRUE(drain(&player).empty());
}

TEST_F(DealTest, APartnerThatIsGoneLeavesThisSideToCancelAlone) {
  auto gone = std::make_unique<TPlayObject>();
  player.DealPartner = gone.get();
  // The partner is destroyed while the link still names it. The cancel must find the link empty,
  // finish this side and send one message in place of two.
  gone.reset();
  player.DealCancel();
  expect_closed(player, 1300, {10, 11, 12});
  EXPECT_EQ(gates.queued.size(), 1u);
}

TEST_F(DealTest, BeforeASaveTheWorkingHpIsStoredAndAnOpenTradeCancelled) {
  // Working and stored HP differ on purpose: 37 must replace 90, not the other way round.
  player.WAbility.HP = 37;
  player.Ability.HP = 90;
  player.PrepareSaveData();
  EXPECT_EQ(player.Ability.HP, 37);
  // Things on offer are in neither bag nor purse, so the cancel has to put them back before either
  // is saved. The partner's side is closed by the same call.
  expect_closed(player, 1300, {10, 11, 12});
  expect_closed(partner, 1040, {21, 22, 23});
}

TEST_F(PlayObjectTest, ANameQueryIsAnsweredWithTheNameNearThePointAndWithThePointOtherwise) {
  TEnvirnoment* map = make_map();
  place(&player, map, 10, 10);
  TPlayObject other;
  other.sCharName = "Other7";
  other.btNameColor = 249;
  place(&other, map, 12, 12);
  // The other player stands at (12, 12). The point (11, 11) is one cell off each way and counts as
  // near; (14, 11) is two off in x and does not, so the point itself is sent back.
  player.SendUserName(&other, 11, 11);
  player.SendUserName(&other, 14, 11);
  const auto out = sent();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].def.wIdent, 42);
  EXPECT_EQ(out[0].def.nId, static_cast<int32_t>(other.Ident()));
  EXPECT_EQ(out[0].def.wParam1, 249);
  EXPECT_EQ(out[0].def.wParam2, 0);
  EXPECT_EQ(out[0].def.wParam3, 0);
  // A player's shown name: its rank-level line, then the empty guild, spouse and master lines.
  EXPECT_EQ(out[0].decoded(), "Other7\\平民\\\\\\"_gbk);
  EXPECT_EQ(out[1].def.wIdent, 803);
  EXPECT_EQ(out[1].def.nId, static_cast<int32_t>(other.Ident()));
  EXPECT_EQ(out[1].def.wParam1, 14);
  EXPECT_EQ(out[1].def.wParam2, 11);
  EXPECT_EQ(out[1].header.nLength, 12);
  // A player marked as a ghost is not near even at its exact cell.
  other.boGhost = 1;
  EXPECT_FALSE(player.CretInNearXY(&other, 12, 12));
  // A player that is on no map gets false and leaves a line in the main log.
  TPlayObject nowhere;
  EXPECT_FALSE(nowhere.CretInNearXY(&other, 12, 12));
  EXPECT_TRUE(main_log_has("CretInNearXY nil PEnvir"));
}

TEST_F(PlayObjectTest, TheDayPhaseNoticeIsQueuedOnlyWhenThePhaseChanged) {
  // The phase is shared by the whole program, so it is noted here and put back at the end.
  const int32_t before = LightPhase.load();
  player.nBright = 1;
  // Equal to the player's nBright, so there is nothing to tell.
  LightPhase = 1;
  player.NotifyDayPhase();
  EXPECT_TRUE(drain(&player).empty());
  LightPhase = 3;
  // The first call sees 3 against the stored 1, queues the notice and stores 3. The second finds
  // them equal, so one message waits, not two.
  player.NotifyDayPhase();
  player.NotifyDayPhase();
  const auto queued = drain(&player);
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].wIdent, RM_DAYCHANGING);
  EXPECT_EQ(queued[0].Sender, player.Ident());
  EXPECT_EQ(player.nBright, 3);
  // The notice only waits in the player's own queue; this call sends nothing to the client.
  EXPECT_TRUE(gates.queued.empty());
  LightPhase = before;
}

TEST_F(PlayObjectTest, TheAreaStateTellsTheClientTheMapsFightAndSafeFlagsAndTheAreaMode) {
  TEnvirnoment* arena = make_map("arena");
  player.PEnvir = arena;
  struct Case {
    bool fight, safe;
    uint8_t mode;
    uint16_t bits;
  };
  // The bits add up: 1 for a fight map, 2 for a safe one and 4 for an area mode, where modes 1 and
  // 2 both give 4. Safe with mode 2 makes 2 + 4 = 6, and all three make 7.
  for (const Case& c : {Case{false, false, 0, 0}, Case{true, false, 0, 1}, Case{false, true, 2, 6}, Case{true, true, 1, 7}}) {
    arena->boFIGHT = c.fight;
    arena->boSAFE = c.safe;
    player.btAreaMode = c.mode;
    player.SendAreaState();
    const auto out = sent();
    // A count of one in each round also shows that sent() hands out only what is new since its
    // last call.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].def.wIdent, SM_AREASTATE);
    EXPECT_EQ(out[0].def.nId, 0);
    EXPECT_EQ(out[0].def.wParam1, c.bits);
    EXPECT_TRUE(out[0].text.empty());
  }
  // The map was set without placing the player on a cell, so it is taken back by hand.
  player.PEnvir = nullptr;
}

TEST_F(PlayObjectTest, APlayersDamageFollowsItsPersonalAttackRate) {
  TPlayObject p;
  EXPECT_EQ(p.nPowerRate, 100);
  random.values = {5};
  // The draw of 5 is added to the base of 10, and a rate of 100 leaves the 15 as it is.
  EXPECT_EQ(p.GetAttackPower(10, 5), 15);
  // 15 at 250 percent is 37.5, and at 130 percent 19.5. Cutting off the fraction would give 37 and
  // 19, so the two rates show that the result is rounded.
  p.nPowerRate = 250;
  random.values = {5};
  EXPECT_EQ(p.GetAttackPower(10, 5), 38);  // 37.5 rounds to the even 38
  p.nPowerRate = 130;
  random.values = {5};
  EXPECT_EQ(p.GetAttackPower(10, 5), 20);  // 19.5 rounds to the even 20
}

}  // namespace
