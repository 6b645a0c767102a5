// Entering the world: the login-notice phase, the logon sequence that runs once after it, and
// the three notices it uses (game gold, the client settings, the login notice).
#include <array>
#include <exception>
#include <string>

#include "actors/guild_port.h"
#include "actors/world_port.h"
#include "maps/envirnoment.h"
#include "platform/binary.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/client_messages.h"
#include "player/logon_services.h"
#include "player/play_object.h"
#include "shared/codec.h"
#include "shared/config.h"
#include "shared/day_phase.h"
#include "shared/envir_lists.h"
#include "shared/game_commands.h"
#include "shared/game_routines.h"
#include "shared/logs.h"
#include "shared/message_texts.h"
#include "shared/notice_manager.h"
#include "shared/world_lookups.h"

namespace {

constexpr int64_t kNoticeTimeOut = 30000;
constexpr int32_t kNoticeId = 2000;
constexpr const char* kNoticeName = "Notice";
constexpr int kCrowdedLevel = 7;      // up to this level a crowd moves the newcomer away
constexpr int kCrowdedPlayers = 79;   // more players than this near it make a crowd
constexpr int32_t kNearbyRange = 10;
constexpr uint16_t kThrustingMagic = 12;
constexpr int64_t kHeroNoticeDelay = 1000;
constexpr uint16_t kClientConfParam = 5;  // wParam1 of 20002
constexpr int kPermissionPastFullServer = 2;

const std::array<const char*, 7> kAttackModeLines = {
    "[攻击模式: 全体攻击]", "[攻击模式: 和平攻击]", "[攻击模式: 夫妻攻击]", "[攻击模式: 师徒攻击]",
    "[攻击模式: 编组攻击]", "[攻击模式: 行会攻击]", "[攻击模式: 红名攻击]"};

}  // namespace

void TPlayObject::SendNotice() {
  TStringList lines;
  if (NoticeManager) NoticeManager->GetNoticeText(kNoticeName, lines);
  std::string text;
  for (int i = 0; i < lines.Count(); ++i) text += lines[i] + " \x1b";
  SendDefMessage(SM_SENDNOTICE, kNoticeId, 0, 0, 0, text);
}

void TPlayObject::RunNotice() {
  try {
    if (leaving()) {
      if (boKicked) SendDefMessage(SM_OUTOFCONNECTION, 0, 0, 0, 0, {});
      MakeGhost();
      return;
    }
    if (!boNoticeShown) {
      SendNotice();
      boNoticeShown = 1;
      dwNoticeTick = GetTickCount();
      return;
    }
    if (GetTickCount() - dwNoticeTick > kNoticeTimeOut) boForceClose = 1;
    TProcessMessage msg;
    while (TakeMessage(msg)) {
      // Until the player is in the world nothing else is for it; only its client confirms.
      // The line showing the number goes out with the logon, after the entering notices.
      if (msg.wIdent != CM_LOGINNOTICEOK || !msg.boFromClient) continue;
      boNoticeConfirmed = 1;
      dwClientTick = static_cast<uint32_t>(msg.nParam1);
    }
  } catch (const std::exception&) {
    MainOutMessage("[Exception] TPlayObject::RunNotice");
  }
}

void TPlayObject::AnnounceHeroMode(uint8_t btMode) {
  static const std::array<const char*, 3> kModeLines = {"状态：跟随", "状态：攻击", "状态：休息"};
  constexpr uint8_t kResting = 2;
  boHeroRest = btMode == kResting ? 1 : 0;
  // A mode the hero does not know reads as following.
  SysMsg(to_gbk(kModeLines[btMode < kModeLines.size() ? btMode : 0]), mcGreen, mtHint);
  SysMsg("状态更改：CTRL-E 指定攻击目标：CTRL-W 守护位置：CTRL-Q 使用合击：CTRL-S"_gbk, mcGreen, mtHint);
}

void TPlayObject::SendGameGoldNotice(bool boNames) {
  const auto points = static_cast<uint32_t>(nGamePoint);
  SendDefMessage(SM_GAMEGOLDNAME, nGameGold, static_cast<uint16_t>(points), static_cast<uint16_t>(points >> 16), 0,
                 boNames ? Config.sGameGold + "\r" + Config.sGamePoint : std::string());
}

uint32_t TPlayObject::RunThroughFlags() {
  const bool all = Config.boDiableHumanRun || (btPermission > 9 && Config.boGMRunAll) ||
                   (Config.boSafeAreaLimitedRun && IsInSafeArea());
  if (all) return 0x01010101u;
  const bool players = Config.boRunHuman || (PEnvir && PEnvir->boRUNHUMAN);
  const bool monsters = Config.boRunMon || (PEnvir && PEnvir->boRUNMON);
  return (players ? 1u : 0u) | (monsters ? 1u : 0u) << 8 | (Config.boRunNpc ? 1u : 0u) << 16 |
         (Config.boWarDisableHumanRun ? 1u : 0u) << 24;
}

std::string TPlayObject::ClientConfRecord(uint32_t nRunFlags) const {
  const uint8_t* conf = Config.btClientConf;
  std::string raw;
  ByteWriter w(raw);
  w.u8(conf[0]);
  w.u32(nRunFlags);
  w.u8(Config.btDeathColorEffect);
  w.u16(static_cast<uint16_t>(Config.nMagicHitIntervalTime + 300));
  w.u16(static_cast<uint16_t>(Config.nHitIntervalTime + 500));
  w.u8(conf[10]);
  w.u8(conf[11]);
  w.u8(Config.btItemSpeedTime);
  w.u8(conf[13]);
  w.u8(Config.boParalyCanRun ? 1 : 0);
  w.u8(Config.boParalyCanWalk ? 1 : 0);
  w.u8(Config.boParalyCanHit ? 1 : 0);
  w.u8(Config.boParalyCanSpell ? 1 : 0);
  for (int i = 18; i < 24; ++i) w.u8(conf[i]);
  return raw;
}

void TPlayObject::CmdTestServerConfig() {
  if (nSoftVersionDateEx == 0) return;
  const uint32_t flags = RunThroughFlags();
  const std::string record = ClientConfRecord(flags);
  DefMsg = MakeDefMsg(SM_CLIENTCONF, static_cast<int32_t>(flags), kClientConfParam, 0, 0);
  SendSocket(&DefMsg, EncodeBuffer(record.data(), static_cast<int>(record.size())));
}

int TPlayObject::CountNearbyPlayers() {
  WorldPort* world = world_port();
  return world ? world->CountPlayersInRange(PEnvir, nCurrX, nCurrY, kNearbyRange) : 0;
}

bool TPlayObject::CheckLoginBans() {
  const PlainText* refusal = nullptr;
  if (IsDenyIPAddr(sIPAddr.view())) refusal = &StringIniTexts.sYourIPaddrDenyLogon;
  else if (IsDenyAccount(sAccount.view())) refusal = &StringIniTexts.sYourAccountDenyLogon;
  else if (IsDenyChrName(sCharName.view())) refusal = &StringIniTexts.sYourCharNameDenyLogon;
  if (!refusal) return false;
  SysMsg(refusal->text(), mcRed, mtHint);
  boForceClose = 1;
  boTriggerOffline = 0;
  return true;
}

namespace {

// Steps 5 to 8 of the logon: the bag and the worn items as the standard-item table has them now.
void give_starting_items(TPlayObject& p) {
  WorldPort* world = world_port();
  if (!world) return;
  const std::string* names[] = {&Config.sCandle, &Config.sBasicDrug, &Config.sWoodenSword,
                                p.btGender == 0 ? &Config.sClothsMan : &Config.sClothsWoman};
  for (const std::string* name : names) {
    TUserItem item;
    if (world->CopyToUserItemFromName(*name, item)) p.ItemList.Add(new TUserItem(item));
  }
}

void check_worn_slots(TPlayObject& p) {
  for (int slot = 0; slot < kUseItemCount; ++slot) {
    TUserItem& worn = p.UseItems[slot];
    if (worn.wStdIdx == 0) continue;
    const TStdItem* std_item = find_std_item(worn.wStdIdx);
    if (std_item && CheckUseItemType(slot, *std_item)) continue;
    if (!std_item) p.LogUnknownItemDestroyed("worn slot", slot, worn);
    if (std_item) {
      // A worn item in the wrong slot goes back to the bag. A full bag cannot take it (the record
      // holds no more, and the save would lose its last item), so it stays worn until there is
      // room at a later logon.
      auto* copy = new TUserItem(worn);
      if (!p.AddItemToBag(copy)) {
        delete copy;
        MainOutMessage("[Logon] " + p.sCharName.str() + ": the item " + std_item->Name.str() + " (serial " +
                       std::to_string(worn.MakeIndex) + ") does not fit worn slot " + std::to_string(slot) +
                       " and the bag is full; it stays worn");
        continue;
      }
    }
    worn = TUserItem{};
  }
}

void drop_duplicate_bag_items(TPlayObject& p) {
  for (int i = p.ItemList.Count() - 1; i > 0; --i) {
    const TUserItem* item = p.ItemList[i];
    const TStdItem* std_item = find_std_item(item->wStdIdx);
    for (int j = 0; j < i; ++j) {
      const TUserItem* earlier = p.ItemList[j];
      const TStdItem* earlier_std = find_std_item(earlier->wStdIdx);
      if (!std_item || !earlier_std || earlier->MakeIndex != item->MakeIndex ||
          earlier_std->Name.view() != std_item->Name.view())
        continue;
      delete p.ItemList[j];
      p.ItemList.Delete(j);
      break;
    }
  }
}

// A creature may have come onto the saved cell while the character was loading: the player
// takes the nearest free cell instead of standing on no cell at all, unseen by every broadcast.
void take_free_cell_nearby(TPlayObject& p) {
  TEnvirnoment* envir = p.PEnvir;
  if (!envir) return;
  int32_t x = p.nCurrX, y = p.nCurrY;
  if (TBaseObject::FindFreeCell(envir, x, y)) {
    p.nCurrX = x;
    p.nCurrY = y;
    if (envir->AddToMap(x, y, &p)) {
      p.boAddToMapFail = 0;
      return;
    }
  }
  MainOutMessage("[Logon] " + std::string(p.sCharName.view()) + " found no free cell on " + std::string(p.sMapName.view()));
}

}  // namespace

void TPlayObject::UserLogon() {
  try {
    WorldPort* world = world_port();
    TLogonServices& services = LogonServices();
    // 1. A test server lifts the level and the gold.
    if (Config.boTestServer) {
      if (Ability.Level < Config.nTestLevel) Ability.Level = static_cast<uint16_t>(Config.nTestLevel);
      if (nGold < Config.nTestGold) nGold = Config.nTestGold;
    }
    if (Config.boTestServer || Config.boServiceMode) nPayMode = 3;
    // 2. On the map; the entering notices come first of all that the turn sends.
    const int64_t now = GetTickCount();
    dLogonTime = Now();
    dwLogonTick = now;
    Initialize();
    if (boAddToMapFail) take_free_cell_nearby(*this);
    SendMsg(this, RM_LOGON, 0, 0, 0, 0, {});
    // The number the login notice was confirmed with, the first line after the entering notices.
    if (!boQuietLogon) SysMsg(std::to_string(dwClientTick), mcRed, mtNotice);
    // 3. A newcomer is not put into a crowd.
    if ((Ability.Level <= kCrowdedLevel && CountNearbyPlayers() > kCrowdedPlayers) || boRandomPlace)
      MapRandomMove(sMapName.view(), 0);
    // 4. Permission, home point, the health-bar magic.
    if (world) {
      int32_t level = 0;
      std::string text;
      if (world->LookupAdmin(sCharName.view(), sIPAddr.view(), level, text))
        btPermission = static_cast<uint8_t>(level);
    }
    RefreshHomePoint();
    for (int i = 0; i < MagicList.Count(); ++i) CheckShowHPMagic(*MagicList[i]);
    // 5 to 8. The bag and the worn items.
    if (boNewHuman) give_starting_items(*this);
    DropUnknownBagItems();
    if (Config.boCheckUserItemPlace) check_worn_slots(*this);
    drop_duplicate_bag_items(*this);
    // 9. The running timed statuses count from now.
    for (int i = 0; i < kStatusCount; ++i)
      if (wStatusTimeArr[i] > 0) dwStatusArrTick[i] = now;
    // 10. Status, level values and abilities.
    nCharStatus = GetCharStatus();
    CalcLevelStats();
    RecalcAbility();
    Ability.MaxExp = ExpForLevel(Ability.Level);
    // 11. The PK points are cleared once in a character's life.
    if (btPkResetMark == 0) {
      nPkPoint = 0;
      btPkResetMark = 1;
    }
    // 12. The gold cap. The record comes from the database server as it stored it (an offline
    // gold change included): a negative balance is taken as none; either hold is logged.
    const int32_t loaded_gold = nGold;
    if (nGold < 0) nGold = 0;
    if (Config.nHumanMaxGold > 0 && static_cast<int64_t>(nGold) > 2 * static_cast<int64_t>(Config.nHumanMaxGold))
      nGold = static_cast<int32_t>(2 * static_cast<int64_t>(Config.nHumanMaxGold));
    if (nGold != loaded_gold)
      MainOutMessage("[Logon] " + sCharName.str() + " loaded with gold " + std::to_string(loaded_gold) + ", held to " +
                     std::to_string(nGold));
    // 13. The client's version, the welcome and a full server.
    if (!boQuietLogon) {
      auto refuse_version = [this] {
        SysMsg("游戏版本错误！！！"_gbk, mcRed, mtHint);
        SysMsg("请到网站上下载最新版本游戏客户端软件。"_gbk, mcRed, mtHint);
        SysMsg("连接被强行中断！！！"_gbk, mcRed, mtHint);
        boForceClose = 1;
        boTriggerOffline = 0;
      };
      if (nSoftVersionDate < Config.nSoftVersionDate) {
        refuse_version();
        return;
      }
      if (nSoftVersionDateEx == 0 && Config.boOldClientShowHiLevel) {
        SysMsg("您现在使用的客户端软件版本太老了，大量的游戏效果新将无法使用。"_gbk, mcBlue, mtHint);
        SysMsg("为了更好的进行游戏，请下载最新的客户端软件！！！"_gbk, mcRed, mtHint);
        if (!Config.boCanOldClientLogon) {
          refuse_version();
          return;
        }
      }
      if (btAttatckMode < kAttackModeLines.size()) SysMsg(to_gbk(kAttackModeLines[btAttatckMode]), mcGreen, mtHint);
      SysMsg("使用组合快捷键 CTRL-H 更改攻击模式..."_gbk, mcGreen, mtHint);
      if (Config.boTestServer) SysMsg("欢迎进入本服务器进行游戏..."_gbk, mcGreen, mtHint);
      if (world && world->PlayerCount() > Config.nTestServerUserLimit && btPermission < kPermissionPastFullServer) {
        SysMsg("可允许的玩家数量已满"_gbk, mcRed, mtHint);
        SysMsg("连接被强行中断！！！"_gbk, mcRed, mtHint);
        boForceClose = 1;
        boTriggerOffline = 0;
      }
    }
    // 14. The day phase as the client will be told it.
    nBright = LightPhase.load();
    Ability.MaxExp = ExpForLevel(Ability.Level);
    // 15. The first notices, in this order.
    for (const uint16_t ident : {uint16_t{RM_ABILITY}, uint16_t{RM_SUBABILITY}, uint16_t{RM_ADJUST_BONUS},
                                 uint16_t{RM_DAYCHANGING}, uint16_t{RM_SENDUSEITEMS}, uint16_t{RM_SENDMYMAGIC}})
      SendMsg(this, ident, 0, 0, 0, 0, {});
    // 16. The hero.
    if (TBaseObject* hero = MyHero.get()) {
      SendDelayMsg(this, RM_HEROLOGIN, 0, ActorParam(hero), 0, 0, {}, kHeroNoticeDelay);
      AnnounceHeroMode(services.HeroMode(*hero));
      SendMsg(hero, RM_HERO_JOINTPOINT, static_cast<uint16_t>(Config.nMaxFirDragonPoint), services.HeroJointPoint(*hero),
              0, 0, {});
    }
    // 17. The guild and its wars.
    const TGuildPort& guilds = GuildPort();
    MyGuild = guilds.GuildOfMember(sCharName.view());
    if (MyGuild) {
      guilds.GetRankInfo(*MyGuild, *this, nGuildRankNo, sGuildRankName);
      for (const std::string& name : guilds.WarGuildNames(*MyGuild))
        SysMsg(name + " 正在与本行会进行行会战。"_gbk, mcGreen, mtHint);
    }
    RefShowName();
    // 18. A trial account.
    if (nPayMode == 1) {
      if (!boQuietLogon) SysMsg("你现在处于测试中，你可以在七级以前使用，但是会限制你的一些功能."_gbk, mcRed, mtHint);
      nGoldMax = Config.nHumanTryModeMaxGold;
      if (Ability.Level > Config.nTryModeLevel) {
        SysMsg("测试状态可以使用到第 "_gbk + std::to_string(Config.nTryModeLevel) + " 级。"_gbk, mcRed, mtHint);
        SysMsg("链接中断，请到以下地址获得收费相关信息。("_gbk + Config.sWebSite + ")", mcRed, mtHint);
        boForceClose = 1;
        boTriggerOffline = 0;
      }
    }
    // 19. The server's mode.
    if (nPayMode == 3 && !boQuietLogon) SysMsg("当前服务器运行于测试模式."_gbk, mcGreen, mtHint);
    if (Config.boVentureServer) SysMsg("当前服务器运行于Venture Mode."_gbk, mcGreen, mtHint);
    // 20. The thrusting skill is always on at logon.
    if (FindUserMagic(kThrustingMagic) && !boThrust) {
      boThrust = 1;
      SendSocket(nullptr, "+LNG");
    }
    // 21. A map one may not reconnect to sends the player on.
    if (PEnvir && PEnvir->boNORECONNECT) MapRandomMove(PEnvir->sNoReconnectMap, 0);
    // 22. Bans.
    if (CheckLoginBans()) return;
    // The run-through flags and the client's timings, for the place the player now stands on,
    // queued so that they follow what the logon queued before them.
    SendMsg(this, RM_CLIENTCONF, 0, 0, 0, 0, {});
    // 23. The login script.
    services.RunManageLabel(*this, "@Login");
    boLogonInProgress = 0;
    // 24. Relations and the chat ban.
    if (!sDearName.empty()) CheckUnMarryList();
    CheckMasterList();
    boDisableSayMsg = IsDisableSendMsg(sCharName.view()) ? 1 : 0;
    // 25. The storage lock.
    if (Config.boPasswordLockSystem && boStorageLocked) {
      boCanTakeBack = !Config.boPasswordLockGetBackItemAction;
      if (Config.boPasswordLockHumanLogin && boLoginLockOn) {
        boCanDeal = !Config.boPasswordLockDealAction;
        boCanDrop = !Config.boPasswordLockDropAction;
        boCanUseItem = !Config.boPasswordLockUserItemAction;
        boCanWalk = !Config.boPasswordLockWalkAction;
        boCanRun = !Config.boPasswordLockRunAction;
        boCanHit = !Config.boPasswordLockHitAction;
        boCanSpell = !Config.boPasswordLockSpellAction;
        boCanChat = !Config.boPasswordLockSendMsgAction;
        boObserverMode = Config.boPasswordLockInObModeAction ? 1 : 0;
        const std::string locked = StringIniTexts.sActionIsLockedMsg.text();
        const std::string unlock = GameCmd(GameCmdId::PasswordUnLock).sName.str();
        SysMsg(locked + " 开锁命令: @"_gbk + unlock, mcRed, mtHint);
        const std::string box = locked + "\\ \\" + "开锁命令: @"_gbk + unlock + "\\" + "加锁命令: @"_gbk +
                                GameCmd(GameCmdId::StorageLock).sName.str() + "\\" + "设置密码命令: @"_gbk +
                                GameCmd(GameCmdId::StorageSetPassword).sName.str() + "\\" + "修改密码命令: @"_gbk +
                                GameCmd(GameCmdId::StorageChgPassword).sName.str();
        SendMessageBox(box);
      }
    }
    // 26. The timed gains count from now.
    dwIncGamePointTick = dwIncGameGoldTick = dwTimedExpTick = GetTickCount();
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TPlayObject::UserLogon");
    MainOutMessage(e.what());
  }
}
