// The guild official (founding a guild, declaring a guild war, the donation window, a castle war
// request) and the castle official, through which the chief of the guild that owns a castle
// renames it, moves gold in and out of its treasury, opens and closes its main door, repairs its
// door and walls, hires guards and archers and sends the castle lord's message.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "actors/actor_messages.h"
#include "actors/actor_ref.h"
#include "creatures/guards.h"
#include "engine/user_engine.h"
#include "guilds/castle_manager.h"
#include "guilds/guild.h"
#include "guilds/guild_manager.h"
#include "guilds/user_castle.h"
#include "links/msg_frames.h"
#include "npc/norm_npc.h"
#include "platform/gbk.h"
#include "platform/random.h"
#include "player/play_object.h"
#include "player/player_services.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/message_texts.h"
#include "shared/text_routines.h"

namespace {

constexpr uint16_t RM_BUILDGUILD_OK = 10303;
constexpr uint16_t RM_BUILDGUILD_FAIL = 10304;
constexpr uint16_t RM_DONATE_OK = 10305;
constexpr uint16_t RM_MERCHANTDLGCLOSE = 10127;
// These three labels are prefixes: the digits that follow name the castle or the post, so they are
// matched with starts_with_text and the rest is cut off as the number.
constexpr std::string_view kRequestCastleWar = "@requestcastlewarnow";
constexpr std::string_view kHireGuard = "@hireguardnow";
constexpr std::string_view kHireArcher = "@hirearchernow";
// Posts are numbered from 1 in the labels, so these counts are also the highest number accepted;
// hire subtracts 1 to index the castle's unit arrays.
constexpr int kGuardPosts = 4;
constexpr int kArcherPosts = 12;
constexpr uint8_t kPostDirection = 3;
constexpr uint8_t kOpenToPermission = 2;  // above it a player opens any castle official's dialog
// The castle's name goes into its INI file and into its members' shown names.
constexpr size_t kCastleNameMax = 20;

// The cast to unsigned char matters for GBK text: its lead bytes are 0x81 and up, which a signed
// char holds as negative numbers, and the test would strip them as blanks.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// Both parts are views into the client's text and hold only as long as that text does.
struct Choice {
  std::string_view label;
  std::string_view typed;
};

Choice split_choice(std::string_view sData) {
  // The client sends the label, then a carriage return and what the player typed:
  // "@@guildwar\rABC" gives the label "@@guildwar" and the typed text "ABC". Without a carriage
  // return the whole text is the label and the typed part is empty.
  const size_t cr = sData.find('\r');
  return {sData.substr(0, cr), cr == std::string_view::npos ? std::string_view{} : sData.substr(cr + 1)};
}

void back(TNormNpc& npc, TPlayObject& p) {
  // A player with no earlier label goes to the main section, and "@main" is also stored as the
  // previous label.
  if (p.sPrevLabel.empty()) p.sPrevLabel = "@main";
  npc.GotoLable(&p, p.sPrevLabel, false);
}

// Takes the named item out of the bag, the client told first.
void remove_bag_item(TPlayObject& p, std::string_view sName) {
  TUserItem* item = p.FindBagItemByName(sName);
  if (!item) return;
  // The serial is noted before the client is told, so that the piece deleted from the bag is the
  // same one the client was told to remove, even when the bag holds several of that name.
  const int32_t serial = item->MakeIndex;
  p.SendDelItem(item);
  p.DelBagItemByName(serial, sName);
}

// The castle an official serves: the castle manager owns it, the actor core only looks at it.
TUserCastle* castle_of(const TBaseObject& npc) { return const_cast<TUserCastle*>(npc.Castle); }

const std::string& not_castle_npc() {
  static const std::string text = "NPC不属于城堡！！！"_gbk;
  return text;
}

}  // namespace

// --- The guild official ---

void TGuildOfficial::UserSelect(TPlayObject* PlayObject, std::string_view sData) {
  if (!PlayObject) return;
  TNormNpc::UserSelect(PlayObject, sData);
  if (sData.empty() || sData[0] != '@') return;
  try {
    const Choice c = split_choice(sData);
    // One answer serves twice: GotoLable is told when the label was not allowed, and the built-in
    // actions below are then skipped. A label typed by hand therefore cannot found a guild or
    // start a war.
    const bool allowed = PlayObject->CanGotoLabel(c.label);
    GotoLable(PlayObject, c.label, !allowed);
    if (!allowed) return;
    if (same_text(c.label, "@@buildguildnow")) {
      // Zero is success. A negative code travels to the client in the failure message, where it
      // tells the reason.
      const int32_t code = BuildGuild(PlayObject, c.typed);
      if (code >= 0) PlayObject->SendMsg(this, RM_BUILDGUILD_OK, 0, 0, 0, 0, "");
      else PlayObject->SendMsg(this, RM_BUILDGUILD_FAIL, 0, code, 0, 0, "");
    } else if (same_text(c.label, "@@guildwar")) {
      DeclareGuildWar(PlayObject, c.typed);
    } else if (same_text(c.label, "@@donate")) {
      Donate(PlayObject);
    } else if (starts_with_text(c.label, kRequestCastleWar)) {
      // What follows the prefix is the castle's index: "@requestcastlewarnow2" passes on "2".
      RequestCastleWar(PlayObject, c.label.substr(kRequestCastleWar.size()));
    } else if (same_text(c.label, "@exit")) {
      PlayObject->SendMsg(this, RM_MERCHANTDLGCLOSE, 0, ActorParam(this), 0, 0, "");
    } else if (same_text(c.label, "@back")) {
      back(*this, *PlayObject);
    }
  } catch (const std::exception&) {
    // The exception ends here, so it does not reach the caller; steps finished before it was
    // thrown are not undone.
    MainOutMessage("[Exception] TGuildOfficial::UserSelect... ");
  }
}

int32_t TGuildOfficial::BuildGuild(TPlayObject* PlayObject, std::string_view sGuildName) {
  TPlayObject& p = *PlayObject;
  const std::string name(trimmed(sGuildName));
  // The first test that fails decides the code: -1 already in a guild, -2 too little gold, -3 the
  // required item missing, -4 an empty name. A refused creation below also gives -4. Gold equal to
  // the price is enough.
  int32_t code = 0;
  if (p.MyGuild) code = -1;
  else if (p.nGold < Config.nBuildGuild) code = -2;
  else if (!p.FindBagItemByName(Config.sWomaHorn)) code = -3;
  else if (name.empty()) code = -4;
  if (code != 0) return code;
  // The guild is created before anything is taken, so a refused name costs neither the item nor
  // the gold.
  if (!GuildManager || !GuildManager->CreateGuild(name, p.sCharName.view())) return -4;
  // The other servers learn of the new guild as "guild name/founder name".
  PlayerLinks().SendToServerGroup(ISM_ADDGUILD, ServerIndex, name + "/" + p.sCharName.str());
  remove_bag_item(p, Config.sWomaHorn);
  p.DecGold(Config.nBuildGuild);
  p.GoldChanged();
  // The guild is looked up again through its founder, which gives the object to link and the rank
  // it holds for this player. The shown name is refreshed only after both are set.
  if (TGUild* guild = GuildManager->GuildOfMember(p.sCharName.view())) {
    p.MyGuild = guild;
    int32_t rank_no = 0;
    std::string rank_name;
    guild->GetRankInfo(p, rank_no, rank_name);
    p.SetGuildRank(rank_no, rank_name);
  }
  p.RefShowName();
  return code;
}

void TGuildOfficial::DeclareGuildWar(TPlayObject* PlayObject, std::string_view sGuildName) {
  TPlayObject& p = *PlayObject;
  const std::string name(sGuildName);
  // The guild must be known before the gold is looked at, so a mistyped name is reported as such
  // even to a player who has too little gold.
  if (!GuildManager || !GuildManager->GuildByName(name)) {
    p.SysMsg("行会 "_gbk + name + " 不存在！！！"_gbk, mcRed, mtHint);
    return;
  }
  // The fee is tested before the request, because ApplyGuildRelation is what acts on it and the
  // gold is taken only afterwards. Exactly the fee is enough.
  if (p.nGold < Config.nGuildWarFee) {
    p.SysMsg("你没有足够的金币！！！"_gbk, mcRed, mtHint);
    return;
  }
  // The fee pays for a war: a request refused (not the chief, no war started) costs nothing.
  if (!p.ApplyGuildRelation(name)) return;
  p.DecGold(Config.nGuildWarFee);
  p.GoldChanged();
}

void TGuildOfficial::Donate(TPlayObject* PlayObject) { PlayObject->SendMsg(this, RM_DONATE_OK, 0, 0, 0, 0, ""); }

void TGuildOfficial::RequestCastleWar(TPlayObject* PlayObject, std::string_view sIndex) {
  TPlayObject& p = *PlayObject;
  // A missing number counts as 0 and a negative one is raised to 0, so the bare label asks for
  // castle 0.
  const int32_t index = std::max(0, StrToIntDefault(sIndex, 0));
  TUserCastle* castle = CastleManager ? CastleManager->CastleByIndex(index) : nullptr;
  // An unknown castle, a player who is not a guild chief and a guild that already owns the castle
  // all get the same refusal. The chief test comes before MyGuild is used.
  if (!castle || !p.IsGuildChief() || castle->IsMasterGuild(p.MyGuild)) {
    p.SysMsg("你的请求被取消！！！"_gbk, mcRed, mtHint);
    return;
  }
  if (!p.FindBagItemByName(Config.sZumaPiece)) {
    p.SysMsg("你没有"_gbk + Config.sZumaPiece + "！！！"_gbk, mcRed, mtHint);
    return;
  }
  // The request is registered before the item is taken, so a castle that refuses it leaves the
  // player's bag as it was.
  if (!castle->RegisterAttacker(p.MyGuild)) {
    p.SysMsg("你现在无法请求攻城！！！"_gbk, mcRed, mtHint);
    return;
  }
  remove_bag_item(p, Config.sZumaPiece);
  GotoLable(PlayObject, "~@request_ok", false);
}

void TGuildOfficial::Run() {
  // The official idles: about one run in 40 turns it to one of eight directions, and of the other
  // runs about one in 30 shows a hit motion, which is 39/40 x 1/30 or 3.25 percent. The base class
  // runs in either case.
  if (Random(40) == 0) TurnTo(static_cast<uint8_t>(Random(8)));
  else if (Random(30) == 0) SendRefMsg(RM_HIT, btDirection, nCurrX, nCurrY, 0, "");
  TNormNpc::Run();
}

// --- The castle official ---

void TCastleOfficial::Click(TPlayObject* PlayObject) {
  if (!PlayObject) return;
  const TUserCastle* castle = Castle;
  if (!castle) {
    PlayObject->SysMsg(not_castle_npc(), mcRed, mtHint);
    return;
  }
  // Members of the owning guild get the dialog, and so does a player with permission 3 or higher.
  // This only opens the dialog; UserSelect applies a stricter test to each choice. Others get no
  // answer.
  if (castle->IsMember(PlayObject) || PlayObject->btPermission > kOpenToPermission) TNormNpc::Click(PlayObject);
}

void TCastleOfficial::UserSelect(TPlayObject* PlayObject, std::string_view sData) {
  if (!PlayObject) return;
  // The merchant's own handling comes first, before the castle and chief tests, so these tests
  // guard only the castle actions below.
  TMerchant::UserSelect(PlayObject, sData);
  TUserCastle* castle = castle_of(*this);
  if (!castle) {
    PlayObject->SysMsg(not_castle_npc(), mcRed, mtHint);
    return;
  }
  if (sData.empty() || sData[0] != '@') return;
  TPlayObject& p = *PlayObject;
  try {
    const Choice c = split_choice(sData);
    p.sLastSelect = sData;
    // Answers through the dialog rather than the chat. An empty text is also sent, as the plain
    // answer after an action that has already reported for itself.
    auto menu = [&](std::string_view text) { p.SendMsg(this, RM_MENU_OK, 0, ActorParam(this), 0, 0, text); };
    // The only rank test for the castle actions: the player must be in the owning guild and hold
    // rank 1. Hiring, repairing and renaming below rely on it and do not test again, so a new
    // action belongs after this point.
    if (!castle->IsMasterGuild(p.MyGuild) || p.nGuildRankNo != 1) {
      menu("你没有权利使用"_gbk);
      return;
    }
    const bool allowed = p.CanGotoLabel(c.label);
    // An empty message stops before SendBlessText, so it does not use up the player's right to
    // send one.
    if (same_text(c.label, "@@sendmsg") && c.typed.empty()) return;
    GotoLable(PlayObject, c.label, !allowed);
    if (!allowed) return;
    const std::string chief_only = "只有行会 "_gbk + castle->sOwnerGuildName + " 的掌门人才能使用！！！"_gbk;
    if (same_text(c.label, "@@sendmsg")) {
      SendBlessText(PlayObject, c.typed);
      menu("");
    } else if (same_text(c.label, "@@castlename")) {
      const std::string_view name = trimmed(c.typed);
      // The name is a line of the castle's INI file: no control character, and its field's width.
      if (!name.empty() && !HasControlCharacter(name)) {
        // The name is cut to 20 with the GBK helper, then saved, and only then are the members'
        // names refreshed, so that they show the new name. A castle without an owner guild skips
        // the refresh.
        castle->sCastleName = gbk_cut(name, kCastleNameMax);
        castle->SaveAll();
        if (castle->OwnerGuild) castle->OwnerGuild->RefreshMemberNames();
        menu("城堡名称更改成功..."_gbk);
      } else {
        menu("城堡名称更改失败！！！"_gbk);
      }
    } else if (same_text(c.label, "@@withdrawal")) {
      // The castle judges the amount and its code picks the answer; text that is no number is
      // passed on as 0. After a success the dialog returns to the main section, and each code not
      // listed gets the chief-only text.
      switch (castle->WithdrawGold(PlayObject, StrToIntDefault(c.typed, 0))) {
        case 1: GotoLable(PlayObject, "@main", false); menu(""); break;
        case -4: menu("输入的金币数不正确！！！"_gbk); break;
        case -3: menu("您无法携带更多的东西了。"_gbk); break;
        case -2: menu("该城内没有这么多金币."_gbk); break;
        default: menu(chief_only); break;
      }
    } else if (same_text(c.label, "@@receipts")) {
      switch (castle->DepositGold(PlayObject, StrToIntDefault(c.typed, 0))) {
        case 1: GotoLable(PlayObject, "@main", false); menu(""); break;
        case -4: menu("输入的金币数不正确！！！"_gbk); break;
        case -3: menu("你已经达到在城内存放货物的限制了。"_gbk); break;
        case -2: menu("你没有那么多金币."_gbk); break;
        default: menu(chief_only); break;
      }
    } else if (same_text(c.label, "@openmaindoor")) {
      // The argument tells whether to close the door: false opens it, true closes it.
      castle->SwitchMainDoor(false);
    } else if (same_text(c.label, "@closemaindoor")) {
      castle->SwitchMainDoor(true);
    } else if (same_text(c.label, "@repairdoornow")) {
      RepairDoor(PlayObject);
      GotoLable(PlayObject, "@main", false);
    } else if (same_text(c.label, "@repairwallnow1") || same_text(c.label, "@repairwallnow2") ||
               same_text(c.label, "@repairwallnow3")) {
      // The last character of the matched label is the wall number: '3' - '0' is 3. The three
      // labels tested keep it within 1 to 3, so it can never be 0, which repair takes for the main
      // door.
      RepairWall(c.label.back() - '0', PlayObject);
      GotoLable(PlayObject, "@main", false);
    } else if (starts_with_text(c.label, kHireGuard)) {
      // "@hireguardnow3" leaves "3", the post to fill; hire checks the number.
      HireGuard(c.label.substr(kHireGuard.size()), PlayObject);
      menu("");
    } else if (starts_with_text(c.label, kHireArcher)) {
      HireArcher(c.label.substr(kHireArcher.size()), PlayObject);
      menu("");
    } else if (same_text(c.label, "@exit")) {
      p.SendMsg(this, RM_MERCHANTDLGCLOSE, 0, ActorParam(this), 0, 0, "");
    } else if (same_text(c.label, "@back")) {
      back(*this, p);
    }
  } catch (const std::exception&) {
    MainOutMessage("[Exception] TCastleManager::UserSelect... ");
  }
}

void TCastleOfficial::HireGuard(std::string_view sPost, TPlayObject* PlayObject) { hire(sPost, PlayObject, false); }

void TCastleOfficial::HireArcher(std::string_view sPost, TPlayObject* PlayObject) { hire(sPost, PlayObject, true); }

void TCastleOfficial::hire(std::string_view sPost, TPlayObject* PlayObject, bool boArcher) {
  TPlayObject& p = *PlayObject;
  TUserCastle* castle = castle_of(*this);
  if (!castle) {
    p.SysMsg(not_castle_npc(), mcRed, mtHint);
    return;
  }
  // Guards and archers differ in their fee, their number of posts and their unit array; the rest
  // of the path is shared. All tests come before the spawn and the payment comes after it.
  const int32_t fee = boArcher ? Config.nHireArcher : Config.nHireGuard;
  if (castle->nTotalGold < fee) {
    p.SysMsg("城内资金不足！！！"_gbk, mcRed, mtHint);
    return;
  }
  // Missing digits give 0, which the range test refuses. The array index is one lower than the
  // post, so archer post 12 uses Archers[11].
  const int32_t post = StrToIntDefault(sPost, 0);
  const int posts = boArcher ? kArcherPosts : kGuardPosts;
  if (post < 1 || post > posts) {
    p.SysMsg("指令错误！！！"_gbk, mcRed, mtHint);
    return;
  }
  TObjUnit& unit = boArcher ? castle->Archers[post - 1] : castle->Guards[post - 1];
  // A post is free when it has no creature or when its creature is dead or a ghost; a living one
  // keeps the post and nothing is paid.
  const TBaseObject* live = unit.Creature;
  if (live && !live->boDeath && !live->boGhost) {
    if (boArcher) p.SysMsg("早已雇佣！！！"_gbk, mcRed, mtHint);
    return;
  }
  if (castle->boWarOn) {
    p.SysMsg("现在无法雇佣！！！"_gbk, mcRed, mtHint);
    return;
  }
  TBaseObject* made =
      UserEngine ? UserEngine->SpawnMonsterByName(castle->sCastleMapName, unit.nX, unit.nY, unit.sMonName) : nullptr;
  // A failed spawn leaves the post and the treasury unchanged.
  if (!made) return;
  unit.Creature = made;
  castle->nTotalGold -= fee;
  // The new creature is tied to its castle, and the post becomes its home position.
  made->Castle = castle;
  made->nHomeX = unit.nX;
  made->nHomeY = unit.nY;
  made->btDirection = kPostDirection;
  // Only an archer guard has a home direction to set; the cast skips creatures of other types.
  if (auto* archer = dynamic_cast<TArcherGuard*>(made)) archer->nHomeDirection = kPostDirection;
  p.SysMsg("雇佣成功."_gbk, mcGreen, mtHint);
}

void TCastleOfficial::RepairDoor(TPlayObject* PlayObject) { repair(PlayObject, 0); }

void TCastleOfficial::RepairWall(int nWall, TPlayObject* PlayObject) { repair(PlayObject, nWall); }

void TCastleOfficial::repair(TPlayObject* PlayObject, int nWall) {
  TPlayObject& p = *PlayObject;
  TUserCastle* castle = castle_of(*this);
  if (!castle) {
    p.SysMsg(not_castle_npc(), mcRed, mtHint);
    return;
  }
  // Wall number 0 stands for the main door and 1 to 3 for the walls; it selects both the price and
  // the castle method to call.
  const int32_t price = nWall == 0 ? Config.nRepairDoor : Config.nRepairWall;
  if (castle->nTotalGold < price) {
    p.SysMsg("城内资金不足！！！"_gbk, mcRed, mtHint);
    return;
  }
  const bool repaired = nWall == 0 ? castle->RepairDoor() : castle->RepairWall(nWall);
  // The price is taken only after the castle reports a repair. When it reports none, the treasury
  // keeps its gold.
  if (!repaired) {
    p.SysMsg("城门不需要修理！！！"_gbk, mcGreen, mtHint);
    return;
  }
  castle->nTotalGold -= price;
  p.SysMsg("修理成功。"_gbk, mcGreen, mtHint);
}

void TCastleOfficial::SendBlessText(TPlayObject* PlayObject, std::string_view sData) {
  if (!PlayObject) return;
  // The server setting is tested before the player's right, so a message refused by the setting
  // does not use that right up.
  if (!Config.boSubkMasterSendMsg) {
    PlayObject->SysMsg(StringIniTexts.sSubkMasterMsgCanNotUseNowMsg.text(), mcRed, mtHint);
    return;
  }
  if (!PlayObject->boBlessRight) return;
  // The right is spent before the broadcast, so one grant gives one message; another needs the
  // flag set again. The text goes out as "name: message".
  PlayObject->boBlessRight = 0;
  if (UserEngine) UserEngine->BroadcastSysMsg(PlayObject->sCharName.str() + ": " + std::string(sData), mtCastle);
}
