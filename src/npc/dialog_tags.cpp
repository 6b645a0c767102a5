// The dialog text tags: the tables of tag names and the value each stands for, the chain of the
// NPC classes (the NPC's own tags, then the merchant's, then the castle official's; the guild
// official's after the NPC's), and the fill of a dialog text in one pass from left to right.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <cstdint>
#include <string>
#include <string_view>
#include <iterator>

#include "creatures/guards.h"
#include "engine/user_engine.h"
#include "guilds/castle_manager.h"
#include "guilds/guild.h"
#include "guilds/user_castle.h"
#include "npc/dialog_tags.h"
#include "npc/norm_npc.h"
#include "npc/script_builtins.h"
#include "npc/script_operands.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/leading_players.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/dynamic_var.h"
#include "shared/game_commands.h"
#include "shared/items.h"
#include "shared/market.h"
#include "shared/server_state.h"

namespace {

// What a producer gets to work with. Both are references, so TNormNpc::TagValue must refuse a null
// player before it builds one.
struct TagContext {
  TNormNpc& Npc;
  TPlayObject& Player;
};
using TagProducer = TTagResult (*)(TagContext&);

TTagResult number(int64_t nValue) { return TTagResult::Value(std::to_string(nValue)); }
TTagResult text(std::string sValue) { return TTagResult::Value(std::move(sValue)); }
// The second argument marks the text as player-made, and GetVariableText then strips its angle
// brackets. Use this for names that players choose, since a "<" or ">" in them would otherwise be
// read as dialog markup.
TTagResult player_text(std::string sValue) { return TTagResult::Value(std::move(sValue), true); }

// An empty string when the slot's item has no standard item record, so the tag vanishes from the
// text.
std::string worn_name(const TPlayObject& player, int slot) {
  const TStdItem* std = ScriptStdItem(player.UseItems[slot]);
  return std ? std->Name.str() : std::string();
}

// A value of the working abilities; the low (minimum) or high (maximum) word of a pair. The
// record is packed, so a field is copied out rather than read in place.
template <auto Field>
auto working_value(const TPlayObject& player) {
  // The member access yields a reference type, so the reference and const are removed to get a
  // plain local to copy into.
  std::remove_cvref_t<decltype(player.WAbility.*Field)> value;
  std::memcpy(&value, &(player.WAbility.*Field), sizeof value);
  return value;
}
template <auto Field>
TTagResult working(TagContext& c) {
  return number(working_value<Field>(c.Player));
}
template <auto Pair, bool High>
TTagResult working_pair(TagContext& c) {
  // One 32-bit field holds both ends of the range: 327682 is 5 * 65536 + 2, so the low word gives
  // a minimum of 2 and the high word a maximum of 5.
  const int32_t pair = working_value<Pair>(c.Player);
  return number(High ? HiWord(pair) : LoWord(pair));
}

template <int Slot>
TTagResult worn(TagContext& c) {
  return player_text(worn_name(c.Player, Slot));
}

template <ActorRef* Holder>
TTagResult leading(TagContext&) {
  auto* player = dynamic_cast<TPlayObject*>(Holder->get());
  return player ? player_text(player->GetInfoByPattern()) : text("????");
}

template <GameCmdId Id>
TTagResult command_name(TagContext&) {
  // The name is read at each fill, so a renamed command shows up in dialogs at once.
  return text(GameCmd(Id).sName.str());
}

template <int32_t TGUild::*Point>
TTagResult guild_point(TagContext& c) {
  // Without a guild only the tag itself becomes this word and the rest of the dialog stays, unlike
  // "$GUILDNAME", which then replaces the whole text.
  return c.Player.MyGuild ? number(c.Player.MyGuild->*Point) : text("无"_gbk);
}

template <int Index>
TTagResult bank_account(TagContext&) {
  return text(Config.BankAccount[Index]);
}

// The castle tags of an NPC without a castle.
const TUserCastle* castle_of(TagContext& c) { return c.Npc.Castle; }

// A market line for each of the first seven entries: the item, the amount (and what follows it),
// the game-gold name and the date.
template <typename Amount>
std::string market_lines(const TList& entries, Amount&& amount) {
  // Builds finished markup: each entry is wrapped in angle brackets and ends with a backslash, the
  // line break of dialog texts. The callers must therefore return it with text(); player_text()
  // would have the brackets stripped. That is also why the item name is cleaned here, before it
  // goes inside them.
  std::string out;
  for (int i = 0; i < entries.Count() && i < 7; ++i) {
    const auto* entry = static_cast<const TSellOffInfo*>(entries[i]);
    const TStdItem* std = ScriptStdItem(entry->UseItems);
    out += "<物品:"_gbk + WithoutAngleBrackets(std ? std->Name.str() : std::string()) + " 金额:"_gbk + amount(*entry) +
           Config.sGameGold + " 拍卖日期:"_gbk + date_time_text(entry->dSellDateTime) + ">\\";
  }
  return out;
}

// "$SELLOUTGOLD": the first seven pending earnings, net of the market's tax.
TTagResult sell_out_gold(TagContext& c) {
  TList entries;
  // Without the market list the entries stay empty and the reader gets the text for no earnings.
  if (SellOffGoldList) SellOffGoldList->GetOfCharacter(c.Player.sCharName.str(), entries);
  const std::string out = market_lines(entries, [](const TSellOffInfo& entry) {
    // Widened to 64 bits so that price times rate does not overflow 32 bits.
    const int64_t price = entry.nSellGold;
    // Whole-number division rounds the tax down: a price of 1050 at rate 5 gives a tax of 52 and
    // 998 paid out. A rate below 1 means no tax.
    const int64_t tax = Config.nSellOffRate < 1 ? 0 : price * Config.nSellOffRate / 100;
    return std::to_string(price - tax) + " 税:"_gbk + std::to_string(tax);
  });
  return text(out.empty() ? "当前没有你的拍卖款"_gbk : out);
}

// "$SELLOFFITEM": the first seven of the reader's offers.
TTagResult sell_off_item(TagContext& c) {
  TList offers;
  if (SellOffGoodList) SellOffGoodList->GetOffersOfSeller(c.Player.sCharName.str(), offers);
  const std::string out =
      market_lines(offers, [](const TSellOffInfo& offer) { return std::to_string(offer.nSellGold); });
  return text(out.empty() ? "你没有在这拍卖物品"_gbk : out);
}

// Gives the date only when a war is planned. A running war or an empty date replaces the whole
// dialog with a message and a link back to @main, and with no castle at all the tag stays unknown.
TTagResult castle_war_date(TagContext& c) {
  // An NPC without a castle is bound to the first castle for good.
  if (!c.Npc.Castle && CastleManager && !CastleManager->CastleList.empty())
    c.Npc.Castle = CastleManager->CastleList.front().get();
  const TUserCastle* castle = c.Npc.Castle;
  if (!castle) return {};
  if (castle->boWarOn) return TTagResult::Whole("现正在攻城中！！！\\ \\<返回/@main>"_gbk);
  const std::string date = castle->GetWarDateText();
  if (date.empty()) return TTagResult::Whole("暂时没有行会攻城！！！\\ \\<返回/@main>"_gbk);
  return text(date);
}

// A castle value, "????" without a castle.
template <typename F>
TTagResult with_castle(TagContext& c, F&& f) {
  // Only reads the NPC's castle and never binds one, so the answer depends on whether
  // "$CASTLEWARDATE" was filled for this NPC earlier.
  const TUserCastle* castle = castle_of(c);
  return castle ? f(*castle) : text("????");
}

TTagResult list_of_war(TagContext& c) {
  return with_castle(c, [](const TUserCastle& castle) {
    const std::string list = castle.GetAttackerListText();
    // An empty list replaces the whole dialog, since a text built around the list would make no
    // sense without it.
    return list.empty() ? TTagResult::Whole("现在没有行会申请攻城战\\ \\<返回/@main>"_gbk) : text(list);
  });
}

// The owner guild's name and its chief; the texts for a castle no guild owns.
TTagResult owner_guild(TagContext& c) {
  return with_castle(c, [](const TUserCastle& castle) {
    return castle.OwnerGuild ? player_text(castle.OwnerGuild->sGuildName) : text("游戏管理"_gbk);
  });
}

TTagResult lord(TagContext& c) {
  return with_castle(c, [](const TUserCastle& castle) {
    // The chief's name goes through player_text because a player chose it; the fixed word for an
    // unowned castle does not need that.
    return castle.OwnerGuild ? player_text(castle.OwnerGuild->GetChiefName()) : text("管理员"_gbk);
  });
}

TTagResult server_run_time(TagContext&) {
  // A start tick of 0 counts as not set and shows 0:0:0. The parts are not padded: 3725 seconds
  // give "1:2:5".
  const int64_t seconds = ServerStartTick ? (GetTickCount() - ServerStartTick) / 1000 : 0;
  return text(std::to_string(seconds / 3600) + ":" + std::to_string(seconds / 60 % 60) + ":" + std::to_string(seconds % 60));
}

TTagResult login_long(TagContext& c) {
  // Whole minutes, rounded down: 119999 ms since logon show as 1.
  const auto minutes = static_cast<uint32_t>(GetTickCount() - c.Player.dwLogonTick) / 60000u;
  return text(std::to_string(minutes) + "分钟"_gbk);
}

TTagResult level_order(TagContext& c) {
  std::string out;
  // The entries are joined with nothing between them, so any line break must already be in the
  // entries.
  for (int i = 0; i < c.Player.RankingList.Count(); ++i) out += c.Player.RankingList[i];
  return text(out);
}

// One tag with the function that makes its value. The table is constexpr, so the entries must be
// plain functions or lambdas without captures.
struct TagRow {
  std::string_view sTag;
  TagProducer Value;
};

// The NPC's own tags, each with its value.
constexpr TagRow kNormTags[] = {
      // Server and configuration.
      {"$SERVERNAME", [](TagContext&) { return text(Config.sServerName); }},
      {"$SERVERIP", [](TagContext&) { return text(Config.sServerIP); }},
      {"$WEBSITE", [](TagContext&) { return text(Config.sWebSite); }},
      {"$BBSSITE", [](TagContext&) { return text(Config.sBbsSite); }},
      {"$CLIENTDOWNLOAD", [](TagContext&) { return text(Config.sClientDownload); }},
      {"$QQ", [](TagContext&) { return text(Config.sQQ); }},
      {"$PHONE", [](TagContext&) { return text(Config.sPhone); }},
      {"$BANKACCOUNT0", bank_account<0>},
      {"$BANKACCOUNT1", bank_account<1>},
      {"$BANKACCOUNT2", bank_account<2>},
      {"$BANKACCOUNT3", bank_account<3>},
      {"$BANKACCOUNT4", bank_account<4>},
      {"$BANKACCOUNT5", bank_account<5>},
      {"$BANKACCOUNT6", bank_account<6>},
      {"$BANKACCOUNT7", bank_account<7>},
      {"$BANKACCOUNT8", bank_account<8>},
      {"$BANKACCOUNT9", bank_account<9>},
      {"$GAMEGOLDNAME", [](TagContext&) { return text(Config.sGameGold); }},
      {"$GAMEPOINTNAME", [](TagContext&) { return text(Config.sGamePoint); }},
      {"$USERCOUNT", [](TagContext&) { return number(UserEngine ? UserEngine->GetPlayObjectCount() : 0); }},
      {"$MACRUNTIME", [](TagContext&) { return text(MachineRunDaysText(GetTickCount())); }},
      {"$SERVERRUNTIME", server_run_time},
      {"$DATETIME", [](TagContext&) { return text(ScriptDateTimeText(Now())); }},
      {"$HIGHLEVELINFO", leading<&HighLevelHuman>},
      {"$HIGHPKINFO", leading<&HighPKHuman>},
      {"$HIGHDCINFO", leading<&HighDCHuman>},
      {"$HIGHMCINFO", leading<&HighMCHuman>},
      {"$HIGHSCINFO", leading<&HighSCHuman>},
      {"$HIGHONLINEINFO", leading<&HighOnlineHuman>},
      // The reader.
      {"$USERNAME", [](TagContext& c) { return player_text(c.Player.sCharName.str()); }},
      {"$MAPNAME", [](TagContext& c) { return text(c.Player.sMapName.str()); }},
      {"$GUILDNAME",
       [](TagContext& c) {
         // Without a guild this word replaces the entire dialog, not just the tag.
         return c.Player.MyGuild ? player_text(c.Player.MyGuild->sGuildName) : TTagResult::Whole("无"_gbk);
       }},
      {"$RANKNAME", [](TagContext& c) { return player_text(c.Player.sGuildRankName); }},
      {"$LEVEL", [](TagContext& c) { return number(c.Player.Ability.Level); }},
      {"$HP", working<&TAbility::HP>},
      {"$MAXHP", working<&TAbility::MaxHP>},
      {"$MP", working<&TAbility::MP>},
      {"$MAXMP", working<&TAbility::MaxMP>},
      {"$AC", working_pair<&TAbility::AC, false>},
      {"$MAC", working_pair<&TAbility::MAC, false>},
      {"$DC", working_pair<&TAbility::DC, false>},
      {"$MC", working_pair<&TAbility::MC, false>},
      {"$SC", working_pair<&TAbility::SC, false>},
      {"$MAXAC", working_pair<&TAbility::AC, true>},
      {"$MAXMAC", working_pair<&TAbility::MAC, true>},
      {"$MAXDC", working_pair<&TAbility::DC, true>},
      {"$MAXMC", working_pair<&TAbility::MC, true>},
      {"$MAXSC", working_pair<&TAbility::SC, true>},
      {"$EXP", [](TagContext& c) { return number(static_cast<uint32_t>(c.Player.Ability.Exp)); }},
      {"$MAXEXP", [](TagContext& c) { return number(static_cast<uint32_t>(c.Player.Ability.MaxExp)); }},
      {"$PKPOINT", [](TagContext& c) { return number(c.Player.nPkPoint); }},
      {"$CREDITPOINT", [](TagContext& c) { return number(c.Player.btRenownPoints); }},
      {"$HW", working<&TAbility::HandWeight>},
      {"$MAXHW", working<&TAbility::MaxHandWeight>},
      {"$BW", working<&TAbility::Weight>},
      {"$MAXBW", working<&TAbility::MaxWeight>},
      {"$WW", working<&TAbility::WearWeight>},
      {"$MAXWW", working<&TAbility::MaxWearWeight>},
      {"$GOLDCOUNT",
       [](TagContext& c) { return text(std::to_string(c.Player.nGold) + "/" + std::to_string(c.Player.nGoldMax)); }},
      {"$GAMEGOLD", [](TagContext& c) { return number(c.Player.nGameGold); }},
      {"$GAMEPOINT", [](TagContext& c) { return number(c.Player.nGamePoint); }},
      {"$HUNGER", [](TagContext& c) { return number(c.Player.GetHungerLevel()); }},
      {"$LOGINTIME", [](TagContext& c) { return text(date_time_text(c.Player.dLogonTime)); }},
      {"$LOGINLONG", login_long},
      {"$DRESS", worn<0>},
      {"$WEAPON", worn<1>},
      {"$RIGHTHAND", worn<2>},
      {"$NECKLACE", worn<3>},
      {"$HELMET", worn<4>},
      {"$ARMRING_L", worn<5>},
      {"$ARMRING_R", worn<6>},
      {"$RING_L", worn<7>},
      {"$RING_R", worn<8>},
      {"$BUJUK", worn<9>},
      {"$BELT", worn<10>},
      {"$BOOTS", worn<11>},
      {"$CHARM", worn<12>},
      {"$IPADDR", [](TagContext& c) { return text(c.Player.sIPAddr.str()); }},
      {"$IPLOCAL", [](TagContext& c) { return text(c.Player.sIPLocation); }},
      {"$LEVELORDER", level_order},
      {"$DEALGOLDPLAY",
       [](TagContext& c) {
         TPlayObject* other = ScriptFacingPlayer(c.Player);
         return other ? player_text(other->sCharName.str()) : text("????");
       }},
      {"$SELLOUTGOLD", sell_out_gold},
      {"$SELLOFFITEM", sell_off_item},
      // Guild and castle.
      {"$GUILDBUILDPOINT", guild_point<&TGUild::nBuildPoint>},
      {"$GUILDAURAEPOINT", guild_point<&TGUild::nAurae>},
      {"$GUILDSTABILITYPOINT", guild_point<&TGUild::nStability>},
      {"$GUILDFLOURISHPOINT", guild_point<&TGUild::nFlourishing>},
      {"$REQUESTCASTLEWARITEM", [](TagContext&) { return text(Config.sZumaPiece); }},
      {"$REQUESTCASTLEWARDAY", [](TagContext&) { return text(Config.sZumaPiece); }},
      {"$REQUESTBUILDGUILDITEM", [](TagContext&) { return text(Config.sWomaHorn); }},
      {"$OWNERGUILD", owner_guild},
      {"$CASTLENAME",
       [](TagContext& c) { return with_castle(c, [](const TUserCastle& k) { return text(k.sCastleName); }); }},
      {"$LORD", lord},
      {"$GUILDWARFEE", [](TagContext&) { return number(Config.nGuildWarFee); }},
      {"$BUILDGUILDFEE", [](TagContext&) { return number(Config.nBuildGuild); }},
      {"$CASTLEWARDATE", castle_war_date},
      {"$LISTOFWAR", list_of_war},
      {"$CASTLECHANGEDATE",
       [](TagContext& c) {
         return with_castle(c, [](const TUserCastle& k) { return text(date_time_text(k.dtChangeDate)); });
       }},
      {"$CASTLEWARLASTDATE",
       [](TagContext& c) {
         return with_castle(c, [](const TUserCastle& k) { return text(date_time_text(k.dtWarDate)); });
       }},
      {"$CASTLEGETDAYS",
       [](TagContext& c) {
         return with_castle(c, [](const TUserCastle& k) {
           // Both dates are cut to whole days before subtracting, so this counts calendar days,
           // not spans of 24 hours: changed at 45000.9 and asked at 45002.1 gives 2. A change date
           // in the future shows 0.
           const int64_t days = static_cast<int64_t>(std::trunc(Now())) - static_cast<int64_t>(std::trunc(k.dtChangeDate));
           return number(days < 0 ? 0 : days);
         });
       }},
      // The in-game commands under their current names.
      {"$CMD_DATE", command_name<GameCmdId::Date>},
      {"$CMD_ALLOWMSG", command_name<GameCmdId::AllowMsg>},
      {"$CMD_LETSHOUT", command_name<GameCmdId::LetShout>},
      {"$CMD_LETTRADE", command_name<GameCmdId::LetTrade>},
      {"$CMD_LETGUILD", command_name<GameCmdId::LetGuild>},
      {"$CMD_ENDGUILD", command_name<GameCmdId::EndGuild>},
      {"$CMD_BANGUILDCHAT", command_name<GameCmdId::BanGuildChat>},
      {"$CMD_AUTHALLY", command_name<GameCmdId::AuthAlly>},
      {"$CMD_AUTH", command_name<GameCmdId::Auth>},
      {"$CMD_AUTHCANCEL", command_name<GameCmdId::AuthCancel>},
      {"$CMD_UNLOCK", command_name<GameCmdId::PasswordUnLock>},
      {"$CMD_USERMOVE", command_name<GameCmdId::UserMove>},
      {"$CMD_SEARCHING", command_name<GameCmdId::Searching>},
      {"$CMD_ALLOWGROUPCALL", command_name<GameCmdId::AllowGroupCall>},
      {"$CMD_GROUPRECALLL", command_name<GameCmdId::GroupCall>},
      {"$CMD_ATTACKMODE", command_name<GameCmdId::AttackMode>},
      {"$CMD_REST", command_name<GameCmdId::Rest>},
      {"$CMD_STORAGESETPASSWORD", command_name<GameCmdId::StorageSetPassword>},
      {"$CMD_STORAGECHGPASSWORD", command_name<GameCmdId::StorageChgPassword>},
      {"$CMD_STORAGELOCK", command_name<GameCmdId::StorageLock>},
      {"$CMD_STORAGEUNLOCK", command_name<GameCmdId::StorageUnLock>},
};

// The rows by tag name (case counts) in an open-addressed table, looked up in about one probe:
// a dialog text asks for each of its tags.
class TagIndex {
public:
  // Puts each row at its hash slot or, when that is taken, at the next free one. If a tag were
  // listed twice, the later row would sit behind the first and never be found.
  TagIndex() {
    for (const TagRow& row : kNormTags) {
      size_t at = hash(row.sTag) & kMask;
      while (slots_[at]) at = (at + 1) & kMask;
      // Keeps a pointer into kNormTags, which lives as long as the program.
      slots_[at] = &row;
    }
  }
  // Walks the same path as the insertion and gives up at the first empty slot. This works because
  // rows are never removed, and it ends because the table always has empty slots.
  TagProducer find(std::string_view sTag) const {
    for (size_t at = hash(sTag) & kMask; slots_[at]; at = (at + 1) & kMask)
      if (slots_[at]->sTag == sTag) return slots_[at]->Value;
    return nullptr;
  }

private:
  static constexpr size_t kSlots = 512;  // more than twice the rows
  // Works as a wrap-around only while kSlots is a power of two: after slot 511 comes (511 + 1) &
  // 511 = 0.
  static constexpr size_t kMask = kSlots - 1;
  // Stops the build once there are 256 rows; kSlots must then go up to the next power of two.
  static_assert(std::size(kNormTags) * 2 < kSlots);
  // The 32-bit FNV-1a hash. The cast to uint8_t gives GBK bytes above 127 the same value whether
  // char is signed or not, and the unsigned product may wrap freely.
  static size_t hash(std::string_view s) {
    uint32_t h = 2166136261u;
    for (const char ch : s) h = (h ^ static_cast<uint8_t>(ch)) * 16777619u;
    return h;
  }
  // Null marks a free slot, so the array must start out zeroed.
  const TagRow* slots_[kSlots] = {};
};

const TagIndex& norm_tags() {
  // Built once, on the first call; the language makes that first construction thread-safe.
  static const TagIndex index;
  return index;
}

// The name of "$HUMAN(name)" and the like: the text after the prefix up to ")".
std::string_view var_name(std::string_view sTag, std::string_view sPrefix) {
  // sTag must start with the prefix. "$HUMAN(score)" leaves "score)" and then "score"; without a
  // ")" the whole rest is the name. The result is a view into sTag and lives no longer than it
  // does.
  std::string_view name = sTag.substr(sPrefix.size());
  const size_t close = name.find(')');
  return close == std::string_view::npos ? name : name.substr(0, close);
}

// "$HUMAN(", "$GUILD(", "$GLOBAL(": a named variable; "??" for the whole text when missing.
TTagResult named_var_tag(TagContext& c, std::string_view sTag) {
  static constexpr std::string_view kScopes[] = {"$HUMAN(", "$GUILD(", "$GLOBAL("};
  for (std::string_view prefix : kScopes) {
    if (!sTag.starts_with(prefix)) continue;
    // The scope name is the prefix without its "$" and "(": "$HUMAN(" has 7 characters, so
    // substr(1, 5) gives "HUMAN".
    TListOf<TDynamicVar>* list = c.Npc.GetNamedVarList(&c.Player, prefix.substr(1, prefix.size() - 2), nullptr);
    if (!list) return {};  // "$GUILD(" without a guild
    const TDynamicVar* var = FindNamedVar(list, var_name(sTag, prefix));
    if (!var) return TTagResult::Whole("??");
    // Kind 1 holds a number. Any other kind is shown as text and treated as player-made, since
    // scripts may store what a player typed.
    return var->btKind == 1 ? number(var->nValue) : player_text(var->sValue);
  }
  return {};
}

// "$STR(": a fixed script variable by its name.
TTagResult str_var_tag(TagContext& c, std::string_view sTag) {
  if (!sTag.starts_with("$STR(")) return {};
  const std::string_view name = var_name(sTag, "$STR(");
  // Number variables are tried before text ones, so a name known to both gives the number. A name
  // known to neither leaves the tag unknown.
  if (const int32_t* v = ScriptIntVar(c.Player, name)) return number(*v);
  if (const std::string* s = ScriptStrVar(c.Player, name)) return player_text(*s);
  return {};
}

}  // namespace

std::string WithoutAngleBrackets(std::string sText) {
  // Works byte by byte. In GBK the second byte of a character is 0x40 or higher, so removing 0x3C
  // and 0x3E cannot cut a character in half.
  std::erase_if(sText, [](char ch) { return ch == '<' || ch == '>'; });
  return sText;
}

// Days with up to four decimals and no trailing zeros: 129600000 ms give "1.5000" and then "1.5",
// while 864000000 ms give "10.0000", then "10." and at last "10".
std::string MachineRunDaysText(int64_t nTickMs) {
  const double days = std::round(static_cast<double>(nTickMs) / 86400000.0 * 10000.0) / 10000.0;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.4f", days);
  std::string out = buffer;
  while (out.back() == '0') out.pop_back();
  // The zero loop stops at the point, which protects the zeros of a number like 10; a point left
  // bare is dropped here.
  if (out.back() == '.') out.pop_back();
  return out;
}

// Tries the fixed table first, then the named variables, then "$STR(". Unknown means that no step
// knew the tag, and it is the signal for a derived class to try its own tags.
TTagResult TNormNpc::TagValue(TPlayObject* PlayObject, std::string_view sTag) {
  if (!PlayObject || sTag.size() < 2 || sTag[0] != '$') return {};
  TagContext c{*this, *PlayObject};
  if (const TagProducer producer = norm_tags().find(sTag)) return producer(c);
  if (TTagResult r = named_var_tag(c, sTag); r.Outcome != TTagOutcome::Unknown) return r;
  return str_var_tag(c, sTag);
}

// The base class answers first, so a merchant tag with the same name as a tag of the NPC table
// would never be reached.
TTagResult TMerchant::TagValue(TPlayObject* PlayObject, std::string_view sTag) {
  TTagResult r = TNormNpc::TagValue(PlayObject, sTag);
  // The base also answers Unknown for a null player, and "$USERWEAPON" below reads the player, so
  // that case has to leave here.
  if (r.Outcome != TTagOutcome::Unknown || !PlayObject) return r;
  if (sTag == "$PRICERATE") return number(nPriceRate);
  if (sTag == "$UPGRADEWEAPONFEE") return number(Config.nUpgradeWeaponPrice);
  if (sTag == "$USERWEAPON") {
    // The same slot as "$WEAPON", but with a word for no weapon where that tag shows nothing.
    const TStdItem* std = ScriptStdItem(PlayObject->UseItems[1]);
    return std ? player_text(std->Name.str()) : text("无"_gbk);
  }
  return {};
}

TTagResult TCastleOfficial::TagValue(TPlayObject* PlayObject, std::string_view sTag) {
  // Without a castle the official shows nothing but "????" for a text with a tag.
  if (!Castle && sTag.starts_with("$")) return TTagResult::Whole("????");
  TTagResult r = TMerchant::TagValue(PlayObject, sTag);
  // Castle can still be null here for a name without a "$", and the tags below read it.
  if (r.Outcome != TTagOutcome::Unknown || !Castle) return r;
  if (sTag == "$CASTLEGOLD") return number(Castle->nTotalGold);
  if (sTag == "$TODAYINCOME") return number(Castle->nTodayIncome);
  if (sTag == "$CASTLEDOORSTATE") {
    const TBaseObject* door = Castle->MainDoor.Creature;
    const auto* castle_door = dynamic_cast<const TCastleDoor*>(door);
    // A dead door counts as broken whatever its open flag says, so this test comes first. With no
    // door creature at all the cast gives null and the door shows as closed.
    if (door && door->boDeath) return text("损坏"_gbk);
    return text(castle_door && castle_door->boOpened ? "开启"_gbk : "关闭"_gbk);
  }
  if (sTag == "$REPAIRDOORGOLD") return number(Config.nRepairDoor);
  if (sTag == "$REPAIRWALLGOLD") return number(Config.nRepairWall);
  if (sTag == "$GUARDFEE") return number(Config.nHireGuard);
  if (sTag == "$ARCHERFEE") return number(Config.nHireArcher);
  if (sTag == "$GUARDRULE") return text("无效"_gbk);
  return {};
}

// Goes straight to the NPC's tags, so the merchant's tags stay unknown to this class.
TTagResult TGuildOfficial::TagValue(TPlayObject* PlayObject, std::string_view sTag) {
  TTagResult r = TNormNpc::TagValue(PlayObject, sTag);
  if (r.Outcome != TTagOutcome::Unknown || sTag != "$REQUESTCASTLELIST") return r;
  // One link per castle, whose label ends in the castle's position in CastleList. With castles A,
  // B and C the first two share a line and C starts the next. With no castles only the closing
  // blank line remains.
  std::string out;
  if (CastleManager) {
    for (size_t i = 0; i < CastleManager->CastleList.size(); ++i) {
      // Two links a line.
      out += "<" + CastleManager->CastleList[i]->sCastleName + "/@requestcastlewarnow" + std::to_string(i) + "> " +
             (i % 2 == 1 ? "\\" : "");
    }
  }
  // Returned as plain text: as player-made text it would lose the angle brackets that make the
  // links.
  return text(out + "\\ \\");
}

// Fills one tag of sMsg; sVariable is the tag without its angle brackets. With "$LEVEL" and a
// level of 35, "Level <$LEVEL>" becomes "Level 35". An unknown tag leaves sMsg as it was.
void TNormNpc::GetVariableText(TPlayObject* PlayObject, std::string& sMsg, std::string_view sVariable) {
  TTagResult r = TagValue(PlayObject, sVariable);
  if (r.Outcome == TTagOutcome::WholeText) {
    // The rest of the dialog is thrown away, along with any tags in it that were not filled yet.
    sMsg = std::move(r.sText);
  } else if (r.Outcome == TTagOutcome::Value) {
    // Only player-made values are stripped. Others, such as the market lines and the castle list,
    // carry markup that must survive.
    if (r.boPlayerMade) r.sText = WithoutAngleBrackets(std::move(r.sText));
    sMsg = ReplaceText(sMsg, "<" + std::string(sVariable) + ">", r.sText);
  }
}
