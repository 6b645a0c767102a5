// A merchant's dialog choices: the label runs through the script, and an offered label then does
// the shop function it names: the windows of buying, selling, repairing, storage and making, the
// pages of the big storage and of the rankings, the blessing text, and the plug-in's labels.
#include <exception>
#include <string>
#include <typeinfo>

#include "actors/actor_messages.h"
#include "actors/actor_ref.h"
#include "actors/guild_port.h"
#include "npc/norm_npc.h"
#include "npc/npc_hooks.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/game_routines.h"
#include "shared/logs.h"
#include "shared/plugin_call.h"
#include "shared/world_lookups.h"

namespace {

// UserSelect is the way in: it runs the base NPC's handling, turns the choice down during a castle
// war, for a dead player or for text that does not start with "@", and splits the rest into a
// label and a typed text. The label goes through GotoLable, and if the player may enter it, the
// first matching row of kBuiltinLabels acts; a label without a row goes to the plug-in hook. The
// rows work on a Choice and keep their place between clicks in the player's own fields: the
// storage page, the ranking kind and the ranking page.
constexpr uint16_t RM_MERCHANTDLGCLOSE = 10127;
constexpr uint16_t RM_SENDUSERSELL = 10129;
constexpr uint16_t RM_SENDUSERSREPAIR = 10141;
constexpr uint16_t RM_SENDUSERREPAIR = 11139;
constexpr uint16_t RM_USERSTORAGEWINDOW = 10146;
constexpr uint16_t RM_SENDSELLOFFWINDOW = 21005;
constexpr int64_t kRankingDelay = 100;
constexpr int32_t kRankPageLines = 7;
constexpr int32_t kRankKinds = 5;
constexpr size_t kUseItemNamePrefix = 13;
constexpr size_t kLongestItemName = 14;

// The parts of one click, handed to a row's action. Both texts are views into the data given to
// UserSelect, so an action that keeps one past the call has to copy it.
struct Choice {
  TMerchant& m;
  TPlayObject& p;
  std::string_view label;
  std::string_view typed;
};

void window(const Choice& c, uint16_t ident) { c.p.SendMsg(&c.m, ident, 0, ActorParam(&c.m), 0, 0, ""); }

// The page is stored on the player before the message goes out, because the next and previous
// labels count from the stored value.
void storage_page(const Choice& c, int32_t page) {
  c.p.nBigStoragePage = page;
  c.p.SendMsg(&c.m, RM_USERBIGSTORAGEITEM, static_cast<uint16_t>(page), ActorParam(&c.m), 0, 0, "");
}

// The delayed message carries neither kind nor page, so callers set the player's ranking fields
// before they call this.
void ranking(const Choice& c) { c.p.SendDelayMsg(&c.m, RM_LEVELORDER, 0, 0, 0, 0, "", kRankingDelay); }

void ranking_kind(const Choice& c, int32_t kind) {
  c.p.nRankKind = kind;
  c.p.nRankPage = 0;
  ranking(c);
}

// The entries of the player's ranking kind, or -1 when the kind has no list.
int32_t ranking_count(const TPlayObject& p) {
  // The range check keeps a bad kind away from the lookup. The list is read under RankingLock and
  // only its count leaves the function, never the pointer.
  if (p.nRankKind < 0 || p.nRankKind >= kRankKinds) return -1;
  ScopedLock lock(RankingLock);
  const TEngineLookup* engine = engine_lookup();
  const TSStringList* list = engine ? engine->RankingList(p.nRankKind) : nullptr;
  return list ? list->Count() : -1;
}

// 7 lines a page: the last page is 0 below 8 entries, else count div 7, one less for a multiple
// of 7.
int32_t last_rank_page(int32_t count) {
  // Pages count from 0: 7 entries give page 0, 8 give 8 / 7 = 1, 14 give 2 - 1 = 1 and 15 give 2.
  if (count < kRankPageLines + 1) return 0;
  return count / kRankPageLines - (count % kRankPageLines == 0 ? 1 : 0);
}

using Action = void (*)(const Choice& c);

// A built-in label: the whole label (or, with prefix, its head), the flag that enables it (none:
// always) and what it does.
struct TBuiltinLabel {
  std::string_view sLabel;
  bool boPrefix;
  uint8_t TMerchant::*Flag;
  Action Do;
};

// The search stops at the first match, even if its flag is off or its action is empty, so a label
// listed here never reaches the plug-in. A new label that begins with "@@rmst" or "@@useitemname"
// has to stand above those prefix rows, or they take it first.
const TBuiltinLabel kBuiltinLabels[] = {
    {"@@sendmsg", false, &TMerchant::boSendMsg, [](const Choice& c) { c.m.SendBlessText(&c.p, c.typed); }},
    {"@s_repair", false, &TMerchant::boSRepair, [](const Choice& c) { window(c, RM_SENDUSERSREPAIR); }},
    {"@buy", false, &TMerchant::boBuy, [](const Choice& c) { c.m.SendGoodsList(&c.p); }},
    {"@@rmst", true, &TMerchant::boOfflineMsg, [](const Choice& c) { c.m.SendSongLink(&c.p, c.label, c.typed); }},
    {"@@offlinemsg", false, &TMerchant::boOfflineMsg, [](const Choice& c) { c.m.SetOffLineMsg(&c.p, c.typed); }},
    {"@getsellgold", false, &TMerchant::boGetSellGold, [](const Choice& c) { c.m.CollectSellGold(&c.p); }},
    {"@buyoff", false, &TMerchant::boBuyOff, [](const Choice& c) { c.m.SendSellOffOverview(&c.p); }},
    {"@selloff", false, &TMerchant::boSellOff, [](const Choice& c) { window(c, RM_SENDSELLOFFWINDOW); }},
    {"@@dealgold", false, &TMerchant::boDealGold, [](const Choice& c) { c.m.DealGold(&c.p, c.typed); }},
    {"@sell", false, &TMerchant::boSell, [](const Choice& c) { window(c, RM_SENDUSERSELL); }},
    {"@repair", false, &TMerchant::boRepair, [](const Choice& c) { window(c, RM_SENDUSERREPAIR); }},
    {"@makedrug", false, &TMerchant::boMakeDrug, [](const Choice& c) { c.m.SendMakeDrugList(&c.p); }},
    {"@prices", false, &TMerchant::boPrices, [](const Choice&) {}},
    {"@storage", false, &TMerchant::boStorage, [](const Choice& c) { window(c, RM_USERSTORAGEWINDOW); }},
    {"@getback", false, &TMerchant::boGetback, [](const Choice& c) { window(c, RM_USERSTORAGEITEM); }},
    {"@bigstorage", false, &TMerchant::boBigStorage, [](const Choice& c) { window(c, RM_USERSTORAGEWINDOW); }},
    {"@biggetback", false, &TMerchant::boBigGetback, [](const Choice& c) { storage_page(c, 0); }},
    {"@getpreviouspage", false, &TMerchant::boGetPreviousPage,
     [](const Choice& c) { storage_page(c, c.p.nBigStoragePage > 0 ? c.p.nBigStoragePage - 1 : 0); }},
    {"@getnextpage", false, &TMerchant::boGetNextPage,
     [](const Choice& c) { storage_page(c, c.p.nBigStoragePage + 1); }},
    {"@UserLevelOrder", false, &TMerchant::boUserLevelOrder, [](const Choice& c) { ranking_kind(c, 0); }},
    {"@WarrorLevelOrder", false, &TMerchant::boWarrorLevelOrder, [](const Choice& c) { ranking_kind(c, 1); }},
    {"@WizardLevelOrder", false, &TMerchant::boWizardLevelOrder, [](const Choice& c) { ranking_kind(c, 2); }},
    {"@TaoistLevelOrder", false, &TMerchant::boTaoistLevelOrder, [](const Choice& c) { ranking_kind(c, 3); }},
    {"@MasterCountOrder", false, &TMerchant::boMasterCountOrder, [](const Choice& c) { ranking_kind(c, 4); }},
    {"@LevelOrderHomePage", false, nullptr,
     [](const Choice& c) {
       c.p.nRankPage = 0;
       ranking(c);
     }},
    {"@LevelOrderPreviousPage", false, nullptr,
     [](const Choice& c) {
       c.p.nRankPage = c.p.nRankPage > 0 ? c.p.nRankPage - 1 : 0;
       ranking(c);
     }},
    {"@LevelOrderNextPage", false, nullptr,
     [](const Choice& c) {
       const int32_t count = ranking_count(c.p);
       // A kind without a list sends nothing at all, and the page stays as it was.
       if (count < 0) return;
       // On the last page the number stays and the same page is asked for again: with 15 entries
       // page 1 goes to 2, and 2 stays 2.
       if (c.p.nRankPage < last_rank_page(count)) ++c.p.nRankPage;
       ranking(c);
     }},
    {"@LevelOrderLastPage", false, nullptr,
     [](const Choice& c) {
       const int32_t count = ranking_count(c.p);
       if (count < 0) return;
       c.p.nRankPage = last_rank_page(count);
       ranking(c);
     }},
    {"@MyLevelOrder", false, nullptr,
     [](const Choice& c) {
       // Kind and page are left alone here; the flag alone marks this request as the one for the
       // player's own place.
       c.p.boMyRankPage = 1;
       ranking(c);
     }},
    {"@@vantorHero", false, &TMerchant::boHeroName, [](const Choice& c) { c.m.ChooseHeroName(&c.p, c.label, c.typed); }},
    {"@upgradenow", false, &TMerchant::boUpgradeNow, [](const Choice& c) { c.m.UpgradeWeapon(&c.p); }},
    {"@getbackupgnow", false, &TMerchant::boGetBackUpgNow, [](const Choice& c) { c.m.GetBackUpgWeapon(&c.p); }},
    {"@@getmarry", false, nullptr, [](const Choice&) {}},
    {"@@getmaster", false, nullptr, [](const Choice&) {}},
    {"@@useitemname", true, &TMerchant::boUseItemName,
     [](const Choice& c) { c.m.ChangeUseItemName(&c.p, c.label, c.typed); }},
    {"@exit", false, nullptr, [](const Choice& c) { window(c, RM_MERCHANTDLGCLOSE); }},
    {"@back", false, nullptr,
     [](const Choice& c) {
       // The "@back" label itself has already run through the script in UserSelect; this is a
       // second GotoLable, to the remembered page or to "@main" if none is remembered.
       if (c.p.sPrevLabel.empty()) c.p.sPrevLabel = "@main";
       c.m.GotoLable(&c.p, c.p.sPrevLabel, false);
     }},
};

bool matches(const TBuiltinLabel& row, std::string_view label) {
  return row.boPrefix ? label.size() >= row.sLabel.size() && same_text(label.substr(0, row.sLabel.size()), row.sLabel)
                      : same_text(label, row.sLabel);
}

// The name a worn item would take, as the renaming builds it.
std::string new_item_name(const TPlayObject& p, std::string_view typed) {
  // TMerchant::ChangeUseItemName builds the same string, so the two must change together or the
  // length check measures another name. Lengths are in bytes, and the joining character takes two
  // in GBK: a player name of 6 bytes leaves 14 - 6 - 2 = 6 for the typed text.
  if (Config.boChangeUseItemNameByPlayName) return p.sCharName.str() + "的"_gbk + std::string(typed);
  return Config.sChangeUseItemName + std::string(typed);
}

}  // namespace

void TMerchant::UserSelect(TPlayObject* PlayObject, std::string_view sData) {
  if (!PlayObject) return;
  // Only a label the player may enter becomes its current one.
  const std::string cur = PlayObject->sCurLabel;
  // Both labels are copied before the base call, since forget_label has to restore what stood
  // there before this click.
  const std::string prev = PlayObject->sPrevLabel;
  auto forget_label = [&] {
    PlayObject->sCurLabel = cur;
    PlayObject->sPrevLabel = prev;
  };
  // This comes before the type check, so derived merchants get the base handling and nothing else
  // from this method.
  TNormNpc::UserSelect(PlayObject, sData);
  // Derived classes (the castle official) handle their choices themselves.
  if (typeid(*this) != typeid(TMerchant)) return;
  const bool at_war = boCastle && Castle && GuildPort().IsUnderWar(*Castle);
  // The empty test must stay ahead of sData[0].
  if (at_war || PlayObject->boDeath || sData.empty() || sData[0] != '@') {
    forget_label();
    return;
  }
  try {
    const size_t cr = sData.find('\r');
    const std::string_view label = sData.substr(0, cr);
    // The text is cut at the first carriage return: "@@dealgold\r500" gives the label "@@dealgold"
    // and the typed text "500". Without the npos test, npos + 1 would wrap to 0 and the whole data
    // would count as typed.
    const std::string_view typed = cr == std::string_view::npos ? std::string_view{} : sData.substr(cr + 1);
    PlayObject->sLastSelect = sData;
    // The answer is taken once, before the script runs, and decides both the GotoLable argument
    // and whether an action follows.
    const bool allowed = PlayObject->CanGotoLabel(label);
    if (!allowed) forget_label();
    if (same_text(label, "@@sendmsg") && typed.empty()) return;
    // This check stands before GotoLable and the rename action, so a name that is too long leaves
    // boRenameRight set and the player can try again. An empty text passes, because it takes the
    // custom name off the item.
    if (!typed.empty() && label.size() >= kUseItemNamePrefix &&
        same_text(label.substr(0, kUseItemNamePrefix), "@@useitemname") &&
        new_item_name(*PlayObject, typed).size() > kLongestItemName) {
      SendMsgToUser(PlayObject, "[失败] 名称太长！！！"_gbk);
      return;
    }
    // A label that is not allowed still goes to GotoLable, with the last argument true; only the
    // built-in actions and the plug-in are withheld from it.
    GotoLable(PlayObject, label, !allowed);
    if (!allowed) return;
    for (const TBuiltinLabel& row : kBuiltinLabels) {
      if (!matches(row, label)) continue;
      if (!row.Flag || this->*row.Flag) row.Do(Choice{*this, *PlayObject, label, typed});
      return;
    }
    if (NpcHooks.CheckUserSelect) {
      // The plug-in takes C strings, and a view need not end in a zero byte, so both texts are
      // copied and kept alive through the call.
      const std::string l(label), t(typed);
      CallPlugIn("CheckUserSelect", NpcHooks.CheckUserSelect, this, PlayObject, l.c_str(), t.c_str());
    }
  } catch (const std::exception&) {
    MainOutMessage("[Exception] TMerchant::UserSelect... Data: " + std::string(sData));
  }
}
