// The player's turn, in its order: the timed upkeep before the messages (group, trade, paid
// time, the plug-in's hook, offline experience, the flaming sword, timed teleport and label,
// home point and crowding, castles, the one-second steps), the messages for a bounded time,
// leaving, worn items, robots, currencies, map HP, hunger, rates, the leading players, renewal
// colours, spirit prayer, the references it keeps, timed experience, and the creature's turn.
#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "actors/guild_port.h"
#include "actors/world_port.h"
#include "data/game_data.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "platform/random.h"
#include "player/client_messages.h"
#include "player/leading_players.h"
#include "player/play_object.h"
#include "player/player_services.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/plugin_call.h"
#include "shared/server_state.h"
#include "shared/world_lookups.h"

// Runs one player's turn as a chain of stages, each with its own exception guard, so a failure in
// one stage does not keep the later ones from running. Run first does the timed upkeep, then
// handles queued messages for a limited time and lets the player leave, then sees to items,
// currencies, health and rates, and last hands over to the creature's turn. Most steps keep a tick
// on the player and do nothing until their interval has passed. The references defined here are
// shared by all players: each living player's turn compares itself with the holders and may
// replace them.
ActorRef HighLevelHuman;
ActorRef HighPKHuman;
ActorRef HighDCHuman;
ActorRef HighMCHuman;
ActorRef HighSCHuman;
ActorRef HighOnlineHuman;

namespace {

// Times are in milliseconds, and passed needs more than the interval: 30000 after the last check
// is not yet due, 30001 is.
constexpr int64_t kVerifyInterval = 30000;
constexpr int64_t kAutoExpInterval = 59999;
constexpr int64_t kFireSwordTime = 20000;
constexpr int64_t kThreeSeconds = 3000;
constexpr int64_t kOneSecond = 1000;
constexpr int64_t kClearRefInterval = 60000;
constexpr int64_t kCrowdManyAfter = 3000;   // three or more on one cell
constexpr int64_t kCrowdTwoAfter = 10000;   // two on one cell
// Counted from the same start as the two limits above, so pushing happens only between a limit and
// this age.
constexpr int64_t kCrowdGivenUpAfter = 20000;
constexpr int64_t kBillingMinOnline = 60000;
constexpr int kBillingLastSecond = 30;
constexpr int kRenewalColours = 10;
constexpr uint8_t kFirstPrayerShape = 126, kLastPrayerShape = 129;
constexpr uint8_t kLeadingPermissionMax = 5;  // permission 6 and above never leads
constexpr int32_t kHungerHealthLoss = 60, kHungerSpellLoss = 10;
constexpr uint16_t kCastleChangedOwner = 211;

// Whether more than the interval has passed since the tick; a tick in the future is not due.
bool passed(int64_t now, int64_t tick, int64_t interval) { return now - tick > interval; }

// Two tests on purpose: a trade partner who is dead but not a ghost still counts as present, while
// group, marriage and apprentice links also end at death.
bool gone(const TBaseObject* a) { return !a || a->boGhost; }
bool dead_or_gone(const TBaseObject* a) { return !a || a->boDeath || a->boGhost; }

// A reference cleared once the actor it names is dead, a ghost or freed.
void clear_if_dead(ActorRef& ref) {
  if (!ref.empty() && dead_or_gone(ref.get())) ref.clear();
}
// The entries of a name list whose actor (its object) is dead, a ghost or freed, last to first.
void drop_dead_entries(TStringList& list) {
  // Going backwards, a deletion only shifts entries that were already looked at, so none is
  // skipped.
  for (int i = list.Count() - 1; i >= 0; --i)
    if (dead_or_gone(find_actor(static_cast<ObjectId>(list.ObjectInt(i))))) list.Delete(i);
}

// The player leaves at the end of its turn without running the offline scripts.
void make_leave(TPlayObject& p) {
  p.boForceClose = 1;
  p.boTriggerOffline = 0;
  // Offline mode has to go as well, because leave_if_asked does not make an offline player a
  // ghost.
  p.boOffLineMode = 0;
  p.boAutoExp = 0;
}

// --- Before the messages ---

void check_group_and_trade_links(TPlayObject& p, int64_t now) {
  if (!passed(now, p.dwVerifyTick, kVerifyInterval)) return;
  p.dwVerifyTick = now;
  if (p.btRaceServer == RC_PLAYOBJECT) {
    // The player's own link to a dead group owner goes first; the member list is then pruned only
    // by a player who still leads the group.
    if (!p.GroupOwner.empty() && dead_or_gone(p.GroupOwner.get())) p.GroupOwner.clear();
    if (p.GroupOwner.is(&p)) drop_dead_entries(p.GroupMembersList);
    if (!p.DealPartner.empty() && gone(p.DealPartner.get())) p.DealPartner.clear();
  }
  if (!p.boNoVerifyMapTime && p.PEnvir) p.PEnvir->VerifyMapTime(p.nCurrX, p.nCurrY, &p);
}

void check_trade_partner(TPlayObject& p) {
  if (!p.boDealing) return;
  const TBaseObject* partner = p.DealPartner.get();
  // The trade lasts only while GetPoseCreate still gives the same partner. A lost partner, or the
  // player itself as partner, cancels it too.
  if (!partner || partner == &p || p.GetPoseCreate() != partner) p.DealCancel();
}

void check_paid_time(TPlayObject& p) {
  if (!p.boPaidTimeOver) return;
  p.SysMsg("您的帐户充值时间已到期！！！"_gbk, mcRed, mtHint);
  p.SysMsg("游戏被强行中断！！！"_gbk, mcRed, mtHint);
  make_leave(p);
  // Cleared last, so the two notices appear once and not on each turn until the player is gone.
  p.boPaidTimeOver = 0;
}

void offline_experience(TPlayObject& p, int64_t now) {
  if (!p.boOffLineMode || !p.boAutoExp || p.nAutoExpValue <= 0) return;
  // The gain comes before the end check, so a last payment can still fall in the turn that ends
  // offline mode.
  if (passed(now, p.dwAutoExpTick, kAutoExpInterval)) {
    p.dwAutoExpTick = now;
    p.AddExp(static_cast<uint32_t>(p.nAutoExpValue));
  }
  if (passed(now, p.dwAutoExpStartTick, p.dwAutoExpTime)) {
    p.boTriggerOffline = 0;
    p.boOffLineMode = 0;
    p.boAutoExp = 0;
  }
}

void end_flaming_sword(TPlayObject& p, int64_t now) {
  if (p.boOffLineMode || !p.boStrikeFlag7 || !passed(now, p.dwFireSwordTick, kFireSwordTime)) return;
  // Clearing the flag keeps the notice and the client's signal to a single sending.
  p.boStrikeFlag7 = 0;
  p.SysMsg("召唤烈火结束！！！"_gbk, mcRed, mtHint);
  p.SendSocket(nullptr, "+UFIR");
}

void timed_recall_and_label(TPlayObject& p, int64_t now, int& code) {
  // The code tells Run's log line which step was under way when an exception came, so each number
  // should stay with its step.
  code = 4;
  if (p.boTimeRecall && now > p.dwTimeRecallTick) {
    // The flag is dropped before the move, so the recall is tried once, even if the move throws.
    p.boTimeRecall = 0;
    p.SpaceMove(p.sTimeRecallMap.view(), p.nTimeRecallX, p.nTimeRecallY, 0);
  }
  code = 5;
  if (p.boTimeGoto && now > p.dwTimeGotoTick) {
    p.boTimeGoto = 0;
    // If the NPC no longer exists, the jump is simply lost, because its flag has already been
    // cleared.
    if (TBaseObject* npc = p.TimeGotoNpc.get()) PlayerScripts().GotoLabel(npc, &p, p.sTimeGotoLabel);
  }
}

// The live actor of the cell that stepped last.
TBaseObject* last_to_move(const TEnvirnoment& envir, int32_t x, int32_t y) {
  std::vector<MapActor*> actors;
  envir.ActorsAt(x, y, actors, true);
  TBaseObject* latest = nullptr;
  for (MapActor* m : actors) {
    TBaseObject* a = m->AsBaseObject();
    // Entries that are not creatures are passed over. On equal ticks the first one found stays.
    if (a && (!latest || a->dwStationTick > latest->dwStationTick)) latest = a;
  }
  return latest;
}

void handle_crowding(TPlayObject& p, int64_t now, int& code) {
  code = 7;
  if (p.boOffLineMode || !p.PEnvir) return;
  code = 8;
  const int count = p.PEnvir->ActorCountAt(p.nCurrX, p.nCurrY);
  if (count < 2) {
    code = 9;
    p.boCrowd = 0;
    return;
  }
  code = 10;
  // The clock starts when the cell is first seen crowded and restarts only after a check finds
  // fewer than two actors there. A push does not reset it.
  if (!p.boCrowd) {
    p.boCrowd = 1;
    p.dwCrowdTick = now;
  }
  code = 11;
  const int64_t age = now - p.dwCrowdTick;
  // Three on a cell are due after 3 seconds and two after 10. With two actors, an age of 9000 does
  // nothing, 12000 pushes, and from 20000 on they are left alone.
  const bool due = (count > 2 && age > kCrowdManyAfter) || (count == 2 && age > kCrowdTwoAfter);
  if (!due || age >= kCrowdGivenUpAfter) return;
  code = 12;
  // The actor pushed is the last one to arrive, which need not be the player whose turn this is.
  // It goes one step in a random direction.
  if (TBaseObject* pushed = last_to_move(*p.PEnvir, p.nCurrX, p.nCurrY))
    pushed->PushBack(static_cast<uint8_t>(Random(8)), 1);
}

void every_three_seconds(TPlayObject& p, int64_t now, int& code) {
  code = 6;
  if (!passed(now, p.dw3SecondTick, kThreeSeconds)) return;
  // Home point and crowding share this tick, so crowding is looked at only about every three
  // seconds and its limits are met that coarsely.
  p.dw3SecondTick = now;
  p.RefreshHomePoint();
  handle_crowding(p, now, code);
}

// A new billing period at the half-fee hours.
void night_billing(TPlayObject& p, int64_t now) {
  if (!Config.boDiscountForNightTime) return;
  const DateTimeParts t = DecodeDateTime(Now());
  // Open only during the first 31 seconds, 0 to 30, of either hour.
  if ((t.hour != Config.nHalfFeeStart && t.hour != Config.nHalfFeeEnd) || t.minute != 0 || t.second > kBillingLastSecond)
    return;
  if (!passed(now, p.dwLogonTick, kBillingMinOnline)) return;
  p.WritePlayTimeLog();
  // Restarting the logon tick is what stops a second record in the same window: a new one needs
  // more than 60 seconds online. The same tick decides who leads HighOnlineHuman.
  p.dwLogonTick = now;
  p.dLogonTime = Now();
}

void guild_war_colour(TPlayObject& p) {
  if (!p.MyGuild || !GuildPort().GuildAtWar(*p.MyGuild)) return;
  const uint8_t safe = p.InSafeZone() ? 1 : 0;
  // The last zone state is kept, so the name colour is sent again only when a player of a warring
  // guild enters or leaves the safe zone.
  if (safe == p.boSafeZoneAtWar) return;
  p.boSafeZoneAtWar = safe;
  p.RefNameColor();
}

void castle_takeover(TPlayObject& p, TPlayerCastle* castle) {
  if (!castle || !castle->WarRunning()) {
    p.SetAreaMode(0);
    return;
  }
  TGUild* guild = p.MyGuild;
  // The palace falls to a player standing on the palace map whose guild is an attacker, does not
  // already own the castle and meets CanTakeOver. One failed test leaves the owner unchanged.
  if (!guild || p.PEnvir != castle->PalaceEnvir() || castle->IsMasterGuild(guild) || !castle->IsAttackGuild(guild) ||
      !castle->CanTakeOver(guild))
    return;
  // The new owner is set before the server group is told, and the war ends at once when no more
  // than one warring guild is left.
  castle->SetOwner(guild);
  PlayerLinks().SendToServerGroup(kCastleChangedOwner, ServerIndex, GuildPort().GuildName(*guild));
  if (castle->WarGuildCount() <= 1) castle->StopWar();
}

void every_second(TPlayObject& p, TPlayerCastle* castle, int64_t now, int& code) {
  code = 14;
  if (!passed(now, p.dwSecondTick, kOneSecond)) return;
  p.dwSecondTick = now;
  night_billing(p, now);
  guild_war_colour(p);
  code = 15;
  castle_takeover(p, castle);
  code = 16;
  // Checked after the castle step, so one message a second covers the changes gathered until then.
  if (p.boAreaStateChanged) {
    p.boAreaStateChanged = 0;
    p.SendAreaState();
    p.RefShowName();
  }
}

// --- After the messages ---

void leave_if_asked(TPlayObject& p) {
  if (!p.leaving()) return;
  // The script runs first, while the player is still on its map. Offline mode is read again at
  // each step below, so a label that turns it on keeps the player in the world.
  if (p.boTriggerOffline && !p.boOffLineMode && !ServerClosing && !p.boPaidTimeOver)
    PlayerScripts().RunFunctionLabel(&p, p.boReconnect ? "@PlayReconnection" : "@PlayOffLine");
  if (p.boLeaveToPoint && !p.boOffLineMode) {
    // Taken off its cell first: the map must not keep the player at a point it no longer names.
    p.DisappearFromMap();
    p.sMapName = p.sLeavePointMap.view();
    p.nCurrX = p.nLeavePointX;
    p.nCurrY = p.nLeavePointY;
  }
  if (!p.boOffLineMode) p.MakeGhost();
  if (p.boKicked) p.SendDefMessage(SM_OUTOFCONNECTION, 0, 0, 0, 0, {});
  // Sent once for each player, guarded by its own flag, and not at all when the player is
  // reconnecting.
  if (p.boSoftClose && !p.boReconnect && !p.boSessionClosedSent) {
    p.boSessionClosedSent = 1;
    PlayerLinks().SendSessionClosed(p.sAccount.view(), p.nSelectID);
  }
}

void check_worn_items(TPlayObject& p) {
  for (int slot = 0; slot < kUseItemCount; ++slot) {
    TUserItem& item = p.UseItems[slot];
    if (item.wStdIdx == 0) continue;
    if (!find_std_item(item.wStdIdx)) {
      // Logged before the slot is cleared, since the log needs the item's data.
      p.LogUnknownItemDestroyed("worn slot", slot, item);
      item = TUserItem{};
      continue;
    }
    if (p.IsWornItemAllowed(item)) continue;
    bool moved = false;
    // The bag gets a copy of its own because the worn record lives inside the player. If the bag
    // takes it, the copy belongs to the bag; otherwise it is deleted and the item is dropped on
    // the map.
    auto* copy = new TUserItem(item);
    if (p.AddItemToBag(copy)) {
      p.SendAddItem(copy);
      moved = true;
    } else {
      delete copy;
      moved = p.DropItemToMap(item, 0, nullptr, &p, false);
    }
    // An item that fits neither the bag nor the ground stays worn, and the next turn tries again.
    if (!moved) continue;
    // The client is told while the slot still holds the item; clearing it first would send an
    // empty record.
    p.SendDelItem(&item);
    item = TUserItem{};
    p.RecalcAbility();
  }
}

// A game-gold or game-point change for the game log, when the currency is a logged item.
void log_currency(const TPlayObject& p, bool points, int32_t amount, bool added, bool by_map) {
  if (!(points ? GameLogGamePoint : GameLogGameGold)) return;
  AddGameDataLog(GameDataLogText(points ? GAMELOG_GAMEPOINT : GAMELOG_GAMEGOLD,
                                 {p.sMapName.view(), std::to_string(p.nCurrX), std::to_string(p.nCurrY),
                                  p.sCharName.view(), points ? Config.sGamePoint : Config.sGameGold,
                                  std::to_string(amount), added ? "+" : "-", by_map ? "Map" : "Auto"}));
}

// Takes game gold; one who cannot pay is left with none, stops paying and goes home.
void take_game_gold(TPlayObject& p, int32_t amount, bool by_map) {
  // With 30 gold and 50 due, the player is left with 0, its own charge is switched off and it is
  // sent home. With 80 it keeps 30 and stays.
  if (p.nGameGold < amount) {
    p.nGameGold = 0;
    p.boDecGameGold = 0;
    p.GoHome();
  } else {
    p.nGameGold -= amount;
  }
  log_currency(p, false, amount, false, by_map);
}

void add_game_gold(TPlayObject& p, int32_t amount, bool by_map) {
  p.IncGameGold(amount);
  log_currency(p, false, amount, true, by_map);
}

void currencies(TPlayObject& p, int64_t now) {
  // The starting amount is kept so that GoldChanged goes out once for all the steps, and not at
  // all when gains and losses cancel out.
  const int32_t game_gold = p.nGameGold;
  const TEnvirnoment* envir = p.PEnvir;
  if (p.boDecGameGold && passed(now, p.dwDecGameGoldTick, p.dwDecGameGoldTime)) {
    p.dwDecGameGoldTick = now;
    take_game_gold(p, p.nDecGameGold, false);
  }
  if (p.boIncGameGold && passed(now, p.dwIncGameGoldTick, p.dwIncGameGoldTime)) {
    p.dwIncGameGoldTick = now;
    add_game_gold(p, p.nIncGameGold, false);
  }
  // A player's own timed charge replaces the map's. Both use the same tick, so when the own charge
  // has just stopped, the map's interval counts from this moment. The gains below work the same
  // way.
  if (!p.boDecGameGold && envir && envir->boDECGAMEGOLD &&
      passed(now, p.dwDecGameGoldTick, int64_t{envir->nDECGAMEGOLDTIME} * 1000)) {
    p.dwDecGameGoldTick = now;
    take_game_gold(p, envir->nDECGAMEGOLD, true);
  }
  if (!p.boIncGameGold && envir && envir->boINCGAMEGOLD &&
      passed(now, p.dwIncGameGoldTick, int64_t{envir->nINCGAMEGOLDTIME} * 1000)) {
    p.dwIncGameGoldTick = now;
    add_game_gold(p, envir->nINCGAMEGOLD, true);
  }
  if (p.nGameGold != game_gold) p.GoldChanged();
  // The map's times are in seconds, widened to 64 bits before the multiplication so that a large
  // setting cannot overflow.
  if (envir && envir->boINCGAMEPOINT && passed(now, p.dwIncGamePointTick, int64_t{envir->nINCGAMEPOINTTIME} * 1000)) {
    p.dwIncGamePointTick = now;
    p.IncGamePoint(envir->nINCGAMEPOINT);
    log_currency(p, true, envir->nINCGAMEPOINT, true, true);
  }
}

void map_hp(TPlayObject& p, int64_t now) {
  const TEnvirnoment* envir = p.PEnvir;
  if (!envir) return;
  TAbility& w = p.WAbility;
  if (envir->boDECHP && passed(now, p.dwDecHPTick, int64_t{envir->nDECHPTIME} * 1000)) {
    p.dwDecHPTick = now;
    // Worked out in 64 bits because HP is unsigned: 5 HP less 20 gives -15, which becomes 0 and
    // does not wrap round to a huge value.
    w.HP = static_cast<uint16_t>(std::max<int64_t>(0, int64_t{w.HP} - envir->nDECHPPOINT));
    p.HPMPChanged();
  }
  if (envir->boINCHP && passed(now, p.dwIncHPTick, int64_t{envir->nINCHPTIME} * 1000)) {
    p.dwIncHPTick = now;
    // The gain stops at MaxHP, and the lower bound also covers a negative setting.
    w.HP = static_cast<uint16_t>(std::clamp<int64_t>(int64_t{w.HP} + envir->nINCHPPOINT, 0, w.MaxHP));
    p.HPMPChanged();
  }
}

void hunger(TPlayObject& p, int64_t now) {
  if (!Config.boHungerSystem || !passed(now, p.dwHungerTick, kOneSecond)) return;
  p.dwHungerTick = now;
  // Starvation is tested before the counter goes down, so the second in which it reaches 0 costs
  // nothing and the losses start with the next.
  if (p.nHungerStatus < 1 && Config.boHungerDecHP) {
    p.nHealthTick = std::max(0, p.nHealthTick - kHungerHealthLoss);
    p.nSpellTick = std::max(0, p.nSpellTick - kHungerSpellLoss);
    --p.nPerHealth;
    --p.nPerSpell;
    uint16_t& hp = p.WAbility.HP;
    // One percent, but at least 1: 350 HP lose 3 and 40 HP lose 1. The test above keeps 0 from
    // wrapping.
    if (hp > 0) hp = static_cast<uint16_t>(hp - std::max(1, hp / 100));
    p.HPMPChanged();
  }
  if (p.nHungerStatus >= 1) {
    // The counter falls by one each second, but abilities are worked out again only when it
    // crosses into another hunger level.
    const int32_t before = p.GetHungerLevel();
    --p.nHungerStatus;
    if (p.GetHungerLevel() != before) p.RecalcAndNotify();
  }
}

void rates(TPlayObject& p, int64_t now) {
  if (!passed(now, p.dwRateTick, kOneSecond)) return;
  p.dwRateTick = now;
  // The first test keeps a timer at 0 from counting below it, so the return to the normal rate of
  // 100 and its notice come once, when the timer runs out.
  if (p.nKillMonExpRateTime > 0 && --p.nKillMonExpRateTime == 0) {
    p.nKillMonExpRate = 100;
    p.SysMsg("经验倍数恢复正常..."_gbk, mcRed, mtHint);
  }
  if (p.nPowerRateTime > 0 && --p.nPowerRateTime == 0) {
    p.nPowerRate = 100;
    p.SysMsg("攻击力倍数恢复正常..."_gbk, mcRed, mtHint);
  }
}

// Takes the lead when the holder is none, a ghost, or behind by the rule.
template <typename Behind>
void lead(ActorRef& ref, TPlayObject& p, Behind behind) {
  // A tie leaves the holder in place, so two equal players do not keep taking the lead from each
  // other. A holder who was freed or is a ghost is replaced without comparison.
  const TBaseObject* holder = ref.get();
  if (gone(holder) || behind(*holder)) ref = &p;
}

void leading_players(TPlayObject& p) {
  const bool out = p.boDeath || p.boGhost;
  // A dead or ghost player gives up the places it holds before the permission test, so this
  // clean-up applies to high permissions too.
  for (ActorRef* ref : LeadingPlayers)
    if (out && ref->is(&p)) ref->clear();
  // A dead player or a ghost would only take back what was just cleared.
  if (out || p.btPermission > kLeadingPermissionMax) return;
  lead(HighLevelHuman, p, [&](const TBaseObject& h) { return h.Ability.Level < p.Ability.Level; });
  const TBaseObject* pk = HighPKHuman.get();
  // Written out because an empty place must not go to a player without PK points, which lead would
  // allow.
  if ((gone(pk) && p.nPkPoint > 0) || (!gone(pk) && pk->nPkPoint < p.nPkPoint)) HighPKHuman = &p;
  // Only the high word of each packed value is compared; the low word does not break ties.
  lead(HighDCHuman, p, [&](const TBaseObject& h) { return HiWord(h.WAbility.DC) < HiWord(p.WAbility.DC); });
  lead(HighMCHuman, p, [&](const TBaseObject& h) { return HiWord(h.WAbility.MC) < HiWord(p.WAbility.MC); });
  lead(HighSCHuman, p, [&](const TBaseObject& h) { return HiWord(h.WAbility.SC) < HiWord(p.WAbility.SC); });
  lead(HighOnlineHuman, p, [&](const TBaseObject& h) {
    const auto* other = dynamic_cast<const TPlayObject*>(&h);
    // A smaller logon tick means longer online, so the earlier one leads. A holder that is not a
    // player gives way.
    return !other || other->dwLogonTick > p.dwLogonTick;
  });
}

void renewal_colour(TPlayObject& p, int64_t now) {
  if (!Config.boReNewChangeColor || p.btReLevel == 0 || !passed(now, p.dwNameColorTick, Config.nReNewNameColorTime))
    return;
  p.dwNameColorTick = now;
  // The index moves on before it is used and runs from 0 to 9: after 9 comes 0. ReNewNameColor
  // must therefore have at least ten entries.
  p.nNameColorIdx = static_cast<uint8_t>((p.nNameColorIdx + 1) % kRenewalColours);
  p.btNameColor = Config.ReNewNameColor[p.nNameColorIdx];
  p.RefNameColor();
}

void spirit_prayer(TPlayObject& p, int64_t now) {
  if (!Config.boSpiritMutiny || !p.boPrayerSuite) return;
  // The flag is used up first, so one completed suite sets off the effect once.
  p.boPrayerSuite = 0;
  for (TUserItem& item : p.UseItems) {
    const TStdItem* std = item.wStdIdx ? find_std_item(item.wStdIdx) : nullptr;
    if (!std || std->Shape < kFirstPrayerShape || std->Shape > kLastPrayerShape) continue;
    // The worn items with shapes 126 to 129 are consumed. The client is told before each slot is
    // cleared, and abilities are worked out once after the loop.
    p.SendDelItem(&item);
    item = TUserItem{};
  }
  p.RecalcAbility();
  // This is an end time shared by the whole server, not the player's own; a later prayer moves it
  // to its own time.
  dwSpiritMutinyTick = now + Config.nSpiritMutinyTime;
  if (WorldPort* world = world_port()) world->BroadcastSysMsg("神之祈祷，天地震怒，尸横遍野..."_gbk, mtSystem);
  p.SysMsg("祈祷发出强烈的宇宙效应"_gbk, mcGreen, mtHint);
}

void online_upkeep(TPlayObject& p, int64_t now) {
  // Offline players keep their name colour, whisper link and unused prayer until they are online
  // again.
  if (p.boOffLineMode) return;
  renewal_colour(p, now);
  clear_if_dead(p.WhisperListener);
  spirit_prayer(p, now);
}

void clear_references(TPlayObject& p, int64_t now) {
  if (!passed(now, p.dwClearRefTick, kClearRefInterval)) return;
  p.dwClearRefTick = now;
  clear_if_dead(p.DearHuman);
  // A master's links are kept in the apprentice list, an apprentice's in the single master
  // reference, so only the one that applies is checked.
  if (p.boMaster) drop_dead_entries(p.ApprenticeList);
  else clear_if_dead(p.MasterHuman);
}

void timed_experience(TPlayObject& p, int64_t now) {
  if (p.boOffLineMode || p.nTimedExpValue <= 0) return;
  // On the wrong map the tick is left alone, so a payment can be due as soon as the player returns
  // to the map set for it.
  if (p.TimedExpEnvir && p.TimedExpEnvir != p.PEnvir) return;
  if (!passed(now, p.dwTimedExpTick, p.dwTimedExpInterval)) return;
  // The tick moves on before the safe-area test, so a payment that falls due outside the area is
  // lost, not postponed.
  p.dwTimedExpTick = now;
  if (!p.boTimedExpInSafeOnly || p.IsInSafeArea()) p.AddExp(static_cast<uint32_t>(p.nTimedExpValue));
}

std::string message_text(const TPlayObject& p, const TProcessMessage& m) {
  return "[Exception] TPlayObject::Run -> Operate 2 # " + p.sCharName.str() + " Ident:" + std::to_string(m.wIdent) +
         " Sender:" + std::to_string(m.Sender) + " wP:" + std::to_string(m.wParam) + " nP1:" +
         std::to_string(m.nParam1) + " nP2:" + std::to_string(m.nParam2) + " np3:" + std::to_string(m.nParam3) +
         " Msg:" + m.sText;
}

}  // namespace

bool TPlayObject::TakeMessage(TProcessMessage& Msg) {
  // While the flag is set the queue looks empty: the ident is zeroed and the waiting messages stay
  // where they are for the next turn.
  if (boMessagesTaken) {
    Msg.wIdent = 0;
    return false;
  }
  return TAnimalObject::TakeMessage(Msg);
}

void TPlayObject::Run() {
  // Done on each turn while the server closes, before the messages, so the player leaves in this
  // same turn without its offline script.
  if (ServerClosing) make_leave(*this);
  int code = 0;
  try {
    const int64_t now = GetTickCount();
    check_group_and_trade_links(*this, now);
    code = 1;
    check_trade_partner(*this);
    check_paid_time(*this);
    CallPlugIn("PlayObjectRun", PlayObjectHooks.PlayObjectRun, this);
    code = 2;
    offline_experience(*this, now);
    code = 3;
    end_flaming_sword(*this, now);
    timed_recall_and_label(*this, now, code);
    every_three_seconds(*this, now, code);
    code = 13;
    // Looked up every turn, since area mode is switched on at once in a castle's war zone, while
    // switching it off waits for the one-second step.
    TPlayerCastle* castle = PlayerCastles().CastleAtPosition(this);
    if (castle && castle->WarRunning()) SetAreaMode(1);
    every_second(*this, castle, now, code);
  } catch (const std::exception&) {
    MainOutMessage("[Exception] TPlayObject::Run -> Operate 1 Code=" + std::to_string(code));
  }

  TProcessMessage msg;
  try {
    const int64_t start = GetTickCount();
    // The time is checked before each message, so one slow message can overrun the limit but no
    // further one is started. What is left waits for the next turn.
    while (GetTickCount() - start < Config.nHumanGetMsgTimeLimit && TakeMessage(msg))
      if (!Operate(msg)) break;
    leave_if_asked(*this);
  } catch (const std::exception& e) {
    // With ident 0 no message can be held responsible for the failure, so the player itself is
    // taken out of play. Otherwise the failure is logged and the player stays.
    if (msg.wIdent == 0) MakeGhost();
    // The message may be a client's request: its failures are limited like its other lines.
    MainOutLimited("player message failure", message_text(*this, msg));
    MainOutLimited("player message failure", e.what());
  }

  try {
    // The clock is read again, because handling the messages may have used up a good part of the
    // turn.
    const int64_t now = GetTickCount();
    check_worn_items(*this);
    if (boRunRobots && PlayRobotManage) PlayRobotManage->Run();
    currencies(*this, now);
    map_hp(*this, now);
    hunger(*this, now);
    rates(*this, now);
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TPlayObject::Run");
    MainOutMessage(e.what());
  }
  try {
    leading_players(*this);
  } catch (const std::exception&) {
    MainOutMessage("[Exception] TPlayObject::Run -> GetHighHuman");
  }
  try {
    online_upkeep(*this, GetTickCount());
  } catch (const std::exception&) {
  }
  try {
    clear_references(*this, GetTickCount());
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TPlayObject::Run -> ClearObj");
    MainOutMessage(e.what());
  }
  try {
    timed_experience(*this, GetTickCount());
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TPlayObject::Run");
    MainOutMessage(e.what());
  }
  // The creature's turn takes none of the messages the bounded drain left for the next turn.
  struct Closed {
    uint8_t& flag;
    explicit Closed(uint8_t& f) : flag(f) { flag = 1; }
    // The destructor opens the queue again even when the creature's turn throws; otherwise the
    // player would take no more messages.
    ~Closed() { flag = 0; }
  } closed(boMessagesTaken);
  TAnimalObject::Run();
}
