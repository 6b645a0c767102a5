// The actor notices a player's client is told of, as one table, and the notices that need more
// than one row of it: struck, death, turning, entering, abilities, level-up, map change, the
// player's values, a changed face, the lost items, the guild name, the hero's batches and the
// reconnect notice.
#include "player/actor_notices.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>

#include "maps/envirnoment.h"
#include "platform/binary.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/client_list.h"
#include "player/client_messages.h"
#include "player/play_object.h"
#include "player/player_services.h"
#include "shared/codec.h"
#include "shared/config.h"
#include "shared/day_phase.h"
#include "shared/items.h"
#include "shared/plugin_call.h"

namespace {

// Where a client message's recognition value or one of its words comes from.
enum class V : uint8_t {
  Zero,
  One,
  S,          // the sender's identity
  Self,       // the player's identity
  N1,
  N2,
  N3,
  P,
  HiN1,       // the high word
  HiN2,
  HiN3,
  PLight,     // low byte P, high byte the sender's light
  PJob,       // low byte P, high byte the sender's job
  N1N2Bytes,  // low byte N1, high byte the low byte of N2
  SHP,
  SMaxHP,
  SMP,
  SLight,
  SDir,
  SColour,    // the sender's name colour as the player sees it
  SelfX,
  SelfY,
  SelfDir,
  SelfExp,
  SelfGold,
  GameGold,
  GameGoldLo,
  GameGoldHi,
  GamePointLo,
  GamePointHi,
  BagWeight,
  WearWeight,
  HandWeight,
  DayPhase,
  DayLight,
  Hunger,
  LightSetting,  // the configuration's value beside the light notice
  HeroBagWeight,
  HeroWearWeight,
  HeroHandWeight,
  HeroExp,
};

// The body of the client message.
enum class B : uint8_t {
  None,
  Text,          // the text as the sender coded it
  Coded,         // the text, coded here
  Feature,       // {the sender's appearance as the player sees it, its status} coded
  FeatureValue,  // {the sender's own appearance value, its status} coded
  Feature16,     // {appearance as seen, status, 0, 0} coded
  N3Decimal,     // N3 in decimal, not coded
  N3Bytes,       // the four bytes of N3 coded
  N3ActorPoint,  // {x, y (16 bits each), N3} of the actor N3 names; nothing when none
  N3ObjectPoint, // {x, y, N3, P} (32 bits each) of the actor N3 names; nothing when none
  HiN2Word,      // {the high word of N2, 0} coded
  N123Text,      // {N1, N2, N3, 0} coded, then the text coded
};

// Which plug-in hook replaces the message.
enum class H : uint8_t { None, Walk, Run, HorseRun, Skeleton, Alive, Death, SpaceMove, GoodsList };

enum : uint8_t {
  kNotToSelf = 1,   // nothing when the player sent it itself
  kNameTail = 2,    // a text is followed by "/" and the sender's colour, coded with it
  kHeroOnly = 4,    // only while the player has its hero in the world
  kKnownSender = 8, // only while the sender is in the world
};

struct Notice {
  TPlayObject& p;
  TProcessMessage& m;
  TBaseObject* s;     // the sender, or none when it is gone
  TBaseObject* hero;  // the player's hero in the world, or none
};

struct TNoticeRow;
using TNoticeSpecial = bool (*)(const Notice& n);

struct TNoticeRow {
  uint16_t wNotice = 0;
  uint16_t wClient = 0;  // 0 with no special: another part of the player handles the notice
  V id = V::Zero, w1 = V::Zero, w2 = V::Zero, w3 = V::Zero;
  B body = B::None;
  uint8_t flags = 0;
  H hook = H::None;
  TNoticeSpecial special = nullptr;
};

constexpr TNoticeRow row(uint16_t notice, uint16_t client, V id, V w1, V w2, V w3, B body = B::None,
                         uint8_t flags = 0, H hook = H::None) {
  return {notice, client, id, w1, w2, w3, body, flags, hook, nullptr};
}
// A client message with only the recognition value.
constexpr TNoticeRow id_only(uint16_t notice, uint16_t client, V id) {
  return row(notice, client, id, V::Zero, V::Zero, V::Zero);
}
// A notice of the actor's own action seen by the player: S, x, y, P.
constexpr TNoticeRow action(uint16_t notice, uint16_t client, uint8_t flags = kNotToSelf) {
  return row(notice, client, V::S, V::N1, V::N2, V::P, B::None, flags);
}
// A line of text: S, the colours, 1, the coded text.
constexpr TNoticeRow line(uint16_t notice, uint16_t client) {
  return row(notice, client, V::S, V::N1N2Bytes, V::Zero, V::One, B::Coded);
}
constexpr TNoticeRow special(uint16_t notice, TNoticeSpecial fn) {
  TNoticeRow r;
  r.wNotice = notice;
  r.special = fn;
  return r;
}
// Handled by its own operation of the player, through the default path until it is in place.
constexpr TNoticeRow elsewhere(uint16_t notice) {
  TNoticeRow r;
  r.wNotice = notice;
  return r;
}

constexpr bool reads_sender(V v) {
  return v == V::PLight || v == V::PJob || v == V::SHP || v == V::SMaxHP || v == V::SMP || v == V::SLight ||
         v == V::SDir || v == V::SColour;
}
constexpr bool reads_hero(V v) {
  return v == V::HeroBagWeight || v == V::HeroWearWeight || v == V::HeroHandWeight || v == V::HeroExp;
}
// Whether the message cannot be built without the sender in the world.
constexpr bool needs_sender(const TNoticeRow& r) {
  return reads_sender(r.id) || reads_sender(r.w1) || reads_sender(r.w2) || reads_sender(r.w3) ||
         r.body == B::Feature || r.body == B::FeatureValue || r.body == B::Feature16 || (r.flags & kNameTail) ||
         (r.flags & kKnownSender) || r.hook == H::SpaceMove;
}

// The cases that are functions; defined below the table.
bool struck_notice(const Notice& n);
bool death_notice(const Notice& n);
bool turn_notice(const Notice& n);
bool level_up_notice(const Notice& n);
bool logon_notice(const Notice& n);
bool client_conf_notice(const Notice& n);
bool use_items_notice(const Notice& n);
bool my_magic_notice(const Notice& n);
bool ability_notice(const Notice& n);
bool map_changed_notice(const Notice& n);
bool bonus_notice(const Notice& n);
bool sub_ability_notice(const Notice& n);
bool change_face_notice(const Notice& n);
bool reconnect_notice(const Notice& n);
bool hero_ability_notice(const Notice& n);
bool hero_level_notice(const Notice& n);
bool hero_gone_notice(const Notice& n);
bool hero_sub_ability_notice(const Notice& n);
bool lost_items_notice(const Notice& n);
bool guild_name_notice(const Notice& n);
bool slave_restore_notice(const Notice& n);
bool no_effect(const Notice&) { return true; }
// The storage lists and the ranking page, for the merchant or NPC that sent them.
bool storage_list_notice(const Notice& n) {
  if (n.s) n.p.SendStorageItems(n.s);
  return true;
}
// The page is the one the merchant's label left in nBigStoragePage.
bool storage_page_notice(const Notice& n) {
  if (n.s) n.p.SendStoragePage(n.s, n.p.nBigStoragePage);
  return true;
}
bool ranking_page_notice(const Notice& n) {
  n.p.PrepareRankingPage(n.s);
  return true;
}

using enum V;
constexpr uint8_t NS = kNotToSelf, NT = kNameTail, HO = kHeroOnly, KS = kKnownSender;

// In order of the notice number.
constexpr TNoticeRow kNotices[] = {
    action(41, 36),
    action(42, 37),
    action(43, 38),
    special(10001, turn_notice),
    row(10002, 11, S, N1, N2, PJob, B::Feature, NS, H::Walk),
    row(10003, 13, S, N1, N2, PLight, B::Feature, NS, H::Run),
    action(10004, 14),
    row(10005, 15, S, N1, N2, P, B::Text, NS),
    action(10006, 16),
    row(10007, 17, S, N1, N2, P, B::N3Decimal, NS),
    action(10008, 18),
    row(10010, 28, Self, SelfX, SelfY, SelfDir, B::FeatureValue),
    action(10011, 19),
    action(10012, 24),
    row(10013, 9, S, N1, N2, PLight, B::Feature, NT),
    action(10014, 8),
    row(10015, 6, S, N1, N2, PLight, B::Feature, NT),
    special(10020, struck_notice),
    special(10021, death_notice),
    row(10022, 30, S, Zero, Zero, Zero),
    row(10024, 33, S, N1, N2, P, B::Feature, 0, H::Skeleton),
    special(10027, struck_notice),
    line(10030, 40),
    line(10031, 103),
    line(10032, 40),
    row(10043, 42, S, SColour, Zero, Zero, B::Coded),
    row(10044, 44, SelfExp, N1, HiN1, Zero),
    special(10045, level_up_notice),
    row(10046, 656, S, SColour, Zero, Zero),
    special(10050, logon_notice),
    special(10051, ability_notice),
    row(10052, 53, S, SHP, SMP, SMaxHP),
    row(10053, 46, Zero, DayPhase, DayLight, Zero),
    special(10054, client_conf_notice),
    line(10100, 100),
    line(10102, 100),
    line(10104, 104),
    row(10110, 610, N1, N2, N3, P, B::Coded),
    row(10111, 611, N1, N2, N3, Zero),
    row(10112, 612, Zero, N1, N2, Zero),
    row(10113, 614, Zero, N1, N2, Zero),
    special(10114, use_items_notice),
    row(10115, 622, BagWeight, WearWeight, HandWeight, Zero),
    row(10116, 41, S, N1, HiN1, P),
    row(10117, 633, Zero, Zero, Zero, Zero),
    special(10118, map_changed_notice),
    row(10119, 637, S, N1, N2, P, B::None, KS),
    row(10120, 638, S, N2, HiN2, N1, B::N3Bytes),
    id_only(10121, 639, S),
    special(10122, my_magic_notice),
    row(10123, 640, N1, N2, N3, HiN3),
    row(10125, 642, N1, P, N2, HiN2),
    line(10126, 643),
    id_only(10127, 644, N1),
    row(10128, 645, N1, N2, Zero, Zero, B::Coded, 0, H::GoodsList),
    row(10129, 646, N1, N2, Zero, Zero, B::Coded),
    id_only(10130, 647, N1),
    id_only(10131, 648, N1),
    id_only(10132, 649, N1),
    row(10133, 650, N1, N2, HiN2, Zero),
    id_only(10134, 651, N1),
    row(10135, 652, N1, N2, N3, Zero, B::Coded),
    row(10136, 653, SelfGold, GameGoldLo, GameGoldHi, Zero),
    row(10137, 654, S, SLight, LightSetting, Zero),
    id_only(10138, 655, N1),
    row(10139, 657, S, N1, HiN1, P),
    id_only(10140, 666, N1),
    row(10141, 668, N1, N2, Zero, Zero),
    id_only(10142, 671, N1),
    row(10143, 669, N1, N2, N3, Zero),
    id_only(10144, 670, N1),
    row(10146, 700, N1, N2, Zero, Zero),
    special(10147, storage_list_notice),
    special(10148, lost_items_notice),
    row(10149, 712, N1, N2, Zero, Zero, B::Coded),
    id_only(10150, 713, N1),
    id_only(10151, 65036, N1),
    row(10153, 27, S, N1, N2, P, B::Feature, 0, H::Alive),
    row(10200, 20, S, N1, N2, PLight, B::Feature16),
    row(10201, 21, S, N1, N2, Zero),
    row(10202, 22, S, N1, N2, P, B::N3ActorPoint),
    row(10204, 23, S, N1, N2, SDir, B::N3ObjectPoint),
    row(10205, 716, S, N1, N2, N3),
    special(10301, guild_name_notice),
    special(10302, sub_ability_notice),
    row(10303, 762, Zero, Zero, Zero, Zero),
    id_only(10304, 763, N1),
    id_only(10305, 764, N1),
    id_only(10306, 765, N1),
    row(10309, 767, N1, Zero, Zero, Zero, B::Coded),
    row(10331, 801, S, N1, N2, PLight, B::Feature, NT, H::SpaceMove),
    row(10332, 807, S, N1, N2, PLight, B::Feature, NT, H::SpaceMove),
    row(10333, 805, N1, P, N2, N3),
    row(10334, 804, N1, P, N2, N3, B::HiN2Word),
    special(10400, bonus_notice),
    special(10401, slave_restore_notice),
    row(10410, 1100, S, SHP, SMaxHP, Zero),
    id_only(10411, 1101, S),
    id_only(10413, 1102, S),
    row(10414, 1103, S, SHP, SMaxHP, Zero),
    special(10415, change_face_notice),
    row(10416, 3030, Zero, Zero, Zero, Zero),
    row(10500, 1200, S, P, Zero, Zero, B::N123Text),
    row(10601, 20001, S, N1, N2, N3, B::Text),
    row(10666, 55, GameGold, GamePointLo, GamePointHi, Zero),
    row(10777, 766, Zero, Hunger, Zero, Zero),
    row(11000, 5, S, N1, N2, PLight, B::Feature, NS, H::HorseRun),
    action(11014, 25),
    row(11015, 7, S, N1, N2, PLight, B::Feature, NT),
    row(11139, 668, N1, N2, Zero, Zero),
    id_only(11330, 806, S),
    id_only(11331, 800, S),
    special(11332, reconnect_notice),
    row(19999, 5001, N1, N2, N3, P, B::Coded),
    row(20000, 5042, HeroBagWeight, HeroWearWeight, HeroHandWeight, Zero, B::None, HO),
    elsewhere(20001),  // the hero's worn items
    elsewhere(20002),  // the hero's magics
    row(20003, 5046, N1, N2, N3, HiN3),
    row(20004, 5030, N1, N2, N3, HiN3),
    special(20005, hero_ability_notice),
    row(20006, 5047, N1, P, N2, HiN2),
    id_only(20007, 5005, S),
    special(20008, hero_level_notice),
    row(20009, 5048, HeroExp, N1, HiN1, Zero, B::None, HO),
    row(20010, 5003, S, N1, N2, P),
    row(20011, 5004, S, N1, N2, P, B::Feature),
    special(20012, hero_gone_notice),
    special(20013, hero_sub_ability_notice),
    row(20014, 5056, S, N1, N2, P),
    row(20015, 5057, N1, P, Zero, Zero),
    row(20016, 10, S, N1, N2, PLight, B::Feature, NT),
    special(20147, storage_page_notice),
    special(20148, ranking_page_notice),
    action(21004, 12),
    row(21005, 20005, N1, N2, Zero, Zero, B::Coded),
    row(21008, 20008, N1, N2, N3, Zero, B::Coded),
    row(21010, 20010, N1, N2, HiN2, Zero),
    id_only(21011, 20011, N1),
    row(22009, 20009, N1, N2, N3, Zero, B::Coded),
    row(35000, 2500, N1, P, N2, N3, B::Text),
    special(49999, no_effect),
};

constexpr bool rows_sound() {
  for (size_t i = 0; i < std::size(kNotices); ++i) {
    const TNoticeRow& r = kNotices[i];
    if (i > 0 && kNotices[i - 1].wNotice >= r.wNotice) return false;
    // A row is a function, a client message, or neither (another operation's); never both.
    if (r.special && (r.wClient != 0 || r.body != B::None || r.flags != 0 || r.hook != H::None)) return false;
    if (r.wClient == 0 && (r.body != B::None || r.flags != 0 || r.hook != H::None)) return false;
    const bool hero = reads_hero(r.id) || reads_hero(r.w1) || reads_hero(r.w2) || reads_hero(r.w3);
    if (hero && !(r.flags & kHeroOnly)) return false;
    // A name goes only after a body that ends where the client looks for it.
    if ((r.flags & kNameTail) && r.body != B::Feature) return false;
  }
  return true;
}

const TNoticeRow* find_notice(uint16_t ident) {
  const auto it = std::lower_bound(std::begin(kNotices), std::end(kNotices), ident,
                                   [](const TNoticeRow& r, uint16_t v) { return r.wNotice < v; });
  return it != std::end(kNotices) && it->wNotice == ident ? it : nullptr;
}

uint32_t bits(int32_t v) { return static_cast<uint32_t>(v); }
uint32_t low_byte(int64_t v) { return static_cast<uint32_t>(v) & 0xFF; }

uint32_t value(V v, const Notice& n) {
  const TProcessMessage& m = n.m;
  const TPlayObject& p = n.p;
  switch (v) {
    case Zero: return 0;
    case One: return 1;
    case S: return m.Sender;
    case Self: return p.Ident();
    case N1: return bits(m.nParam1);
    case N2: return bits(m.nParam2);
    case N3: return bits(m.nParam3);
    case P: return m.wParam;
    case HiN1: return bits(m.nParam1) >> 16;
    case HiN2: return bits(m.nParam2) >> 16;
    case HiN3: return bits(m.nParam3) >> 16;
    case PLight: return low_byte(m.wParam) | (low_byte(n.s->nLight) << 8);
    case PJob: return low_byte(m.wParam) | (low_byte(n.s->btJob) << 8);
    case N1N2Bytes: return low_byte(m.nParam1) | (low_byte(m.nParam2) << 8);
    case SHP: return n.s->WAbility.HP;
    case SMaxHP: return n.s->WAbility.MaxHP;
    case SMP: return n.s->WAbility.MP;
    case SLight: return bits(n.s->nLight);
    case SDir: return n.s->btDirection;
    case SColour: return n.p.GetCharColor(n.s);
    case SelfX: return bits(p.nCurrX);
    case SelfY: return bits(p.nCurrY);
    case SelfDir: return p.btDirection;
    case SelfExp: return p.Ability.Exp;
    case SelfGold: return bits(p.nGold);
    case GameGold: return bits(p.nGameGold);
    case GameGoldLo: return bits(p.nGameGold) & 0xFFFF;
    case GameGoldHi: return bits(p.nGameGold) >> 16;
    case GamePointLo: return bits(p.nGamePoint) & 0xFFFF;
    case GamePointHi: return bits(p.nGamePoint) >> 16;
    case BagWeight: return p.WAbility.Weight;
    case WearWeight: return p.WAbility.WearWeight;
    case HandWeight: return p.WAbility.HandWeight;
    case DayPhase: return bits(LightPhase.load());
    case DayLight: return DayLightOf(p);
    case Hunger: return bits(p.GetHungerLevel());
    case LightSetting: return bits(Config.nLightNoticeValue);
    case HeroBagWeight: return n.hero->WAbility.Weight;
    case HeroWearWeight: return n.hero->WAbility.WearWeight;
    case HeroHandWeight: return n.hero->WAbility.HandWeight;
    case HeroExp: return n.hero->Ability.Exp;
  }
  return 0;
}

uint16_t word(V v, const Notice& n) { return static_cast<uint16_t>(value(v, n)); }

// A text coded for a client message, cut at a character boundary to what one message carries.
std::string coded_text(std::string_view text) { return EncodeStringLocked(gbk_cut(text, kClientTextMax)); }

std::string coded_words(std::initializer_list<int32_t> values) {
  std::string raw;
  ByteWriter w(raw);
  for (int32_t v : values) w.i32(v);
  return EncodeBufferLocked(raw.data(), static_cast<int>(raw.size()));
}

std::string feature_body(const Notice& n, bool as_seen) {
  const int32_t feature = as_seen ? n.s->GetFeature(&n.p) : n.s->GetFeatureToLong();
  return coded_words({feature, n.s->nCharStatus});
}

// The body of a row; false when the row sends nothing (the actor N3 names is not there).
bool build_body(const TNoticeRow& r, const Notice& n, std::string& body) {
  const TProcessMessage& m = n.m;
  switch (r.body) {
    case B::None: break;
    case B::Text: body = m.sText; break;
    case B::Coded: body = coded_text(m.sText); break;
    case B::Feature: body = feature_body(n, true); break;
    case B::FeatureValue: body = feature_body(n, false); break;
    case B::Feature16: body = coded_words({n.s->GetFeature(&n.p), n.s->nCharStatus, 0, 0}); break;
    case B::N3Decimal: body = std::to_string(m.nParam3); break;
    case B::N3Bytes: body = coded_words({m.nParam3}); break;
    case B::N3ActorPoint: {
      const TBaseObject* a = ParamActor(m.nParam3);
      if (!a) return false;
      std::string raw;
      ByteWriter w(raw);
      w.u16(static_cast<uint16_t>(a->nCurrX));
      w.u16(static_cast<uint16_t>(a->nCurrY));
      w.i32(m.nParam3);
      body = EncodeBufferLocked(raw.data(), static_cast<int>(raw.size()));
      break;
    }
    case B::N3ObjectPoint: {
      const TBaseObject* a = ParamActor(m.nParam3);
      if (!a) return false;
      body = coded_words({a->nCurrX, a->nCurrY, m.nParam3, m.wParam});
      break;
    }
    case B::HiN2Word: {
      std::string raw;
      ByteWriter w(raw);
      w.u16(static_cast<uint16_t>(bits(m.nParam2) >> 16));
      w.u16(0);
      body = EncodeBufferLocked(raw.data(), static_cast<int>(raw.size()));
      break;
    }
    case B::N123Text: body = coded_words({m.nParam1, m.nParam2, m.nParam3, 0}) + coded_text(m.sText); break;
  }
  if ((r.flags & kNameTail) && !m.sText.empty())
    body += coded_text(m.sText + "/" + std::to_string(n.p.GetCharColor(n.s)));
  return true;
}

// The plug-in's own form of the message, when it has one; true when it took the message.
bool by_hook(H hook, const Notice& n) {
  const TProcessMessage& m = n.m;
  const TPlayObjectHooks& hooks = PlayObjectHooks;
  const auto dir = static_cast<uint8_t>(m.wParam);
  TSendMoveMsgHook move = nullptr;
  const char* name = nullptr;
  switch (hook) {
    case H::None: return false;
    case H::Walk: move = hooks.SendWalkMsg, name = "SendWalkMsg"; break;
    case H::Run: move = hooks.SendRunMsg, name = "SendRunMsg"; break;
    case H::HorseRun: move = hooks.SendHorseRunMsg, name = "SendHorseRunMsg"; break;
    case H::Skeleton: move = hooks.SendSkeletonMsg, name = "SendSkeletonMsg"; break;
    case H::Alive: move = hooks.SendAliveMsg, name = "SendAliveMsg"; break;
    case H::Death:
      return CallPlugIn("SendDeathMsg", hooks.SendDeathMsg, &n.p, n.s, m.nParam1, m.nParam2, dir, m.nParam3);
    case H::SpaceMove:
      return CallPlugIn("SendSpaceMoveMsg", hooks.SendSpaceMoveMsg, &n.p, n.s, static_cast<uint16_t>(m.nParam1),
                        m.nParam2, m.wParam, static_cast<uint8_t>(m.wIdent), m.sText.c_str());
    case H::GoodsList:
      return CallPlugIn("SendGoodsList", hooks.SendGoodsList, &n.p, m.nParam1, m.nParam2, m.nParam3, m.sText.c_str());
  }
  return CallPlugIn(name, move, &n.p, n.s, m.nParam1, m.nParam2, dir);
}

// One row's client message, unless the row's conditions keep it back.
void send_row(const TNoticeRow& r, const Notice& n) {
  if ((r.flags & kNotToSelf) && n.m.Sender == n.p.Ident()) return;
  if (needs_sender(r) && !n.s) return;
  if ((r.flags & kHeroOnly) && !n.hero) return;
  if (by_hook(r.hook, n)) return;
  std::string body;
  if (!build_body(r, n, body)) return;
  TPlayObject& p = n.p;
  p.DefMsg = MakeDefMsg(r.wClient, static_cast<int32_t>(value(r.id, n)), word(r.w1, n), word(r.w2, n), word(r.w3, n));
  p.SendSocket(&p.DefMsg, body);
}

// --- The notices that are functions ---

bool struck_notice(const Notice& n) {
  TPlayObject& p = n.p;
  const TProcessMessage& m = n.m;
  if (m.wParam == 0) return true;
  TBaseObject* attacker = ParamActor(m.nParam3);
  if (CallPlugIn("SendUserStruckMsg", PlayObjectHooks.SendUserStruckMsg, &p, n.s, attacker, m.wParam)) return true;
  const int64_t now = GetTickCount();
  if (m.Sender == p.Ident()) {
    if (attacker) {
      if (attacker->btRaceServer == RC_PLAYOBJECT) p.MarkPKAttacker(attacker);
      p.SetLastHiter(attacker);
    }
    if (p.PKLevel() > 1) p.dwRedHitTick = now;
    if (attacker && PlayerCastles().CastleOfGuildMember(&p)) {
      attacker->boCastleAttacker = 1;
      attacker->dwCastleAttackTick = now;
    }
    p.nHealthTick = 0;
    p.nSpellTick = 0;
    --p.nPerHealth;
    --p.nPerSpell;
    p.dwStruckTick = now;
  }
  TBaseObject* s = n.s;
  if (!s) return true;
  const bool quiet = s == &p ? Config.boDisableSelfStruck : s->btRaceServer != RC_PLAYOBJECT && Config.boDisableStruck;
  if (quiet) {
    s->SendRefMsg(RM_HEALTHSPELLCHANGED, 0, 0, 0, 0, "");
    return true;
  }
  p.DefMsg = MakeDefMsg(SM_STRUCK, IdentityParam(s->Ident()), s->WAbility.HP, s->WAbility.MaxHP, m.wParam);
  p.SendSocket(&p.DefMsg, coded_words({s->GetFeature(&p), s->nCharStatus, m.nParam3, m.wIdent == RM_STRUCK_MAG ? 1 : 0}));
  return true;
}

bool death_notice(const Notice& n) {
  const uint16_t client = n.m.nParam3 == 1 ? 34 : 32;
  send_row(row(RM_DEATH, client, S, N1, N2, P, B::Feature, 0, H::Death), n);
  return true;
}

bool turn_notice(const Notice& n) {
  constexpr TNoticeRow kTurn = row(RM_TURN, 10, S, N1, N2, PLight, B::Feature, NS | NT);
  if (n.m.Sender == n.p.Ident() || !n.s) return true;
  send_row(kTurn, n);
  const uint32_t feature = bits(n.s->GetFeatureToLong());
  n.p.SendDefMessage(SM_FEATURECHANGED, IdentityParam(n.s->Ident()), static_cast<uint16_t>(feature),
                     static_cast<uint16_t>(feature >> 16), n.s->GetHorseFeature(), {});
  return true;
}

void write_ability(ByteWriter& w, const TAbility& a) {
  w.u16(a.Level);
  for (int32_t pair : {a.AC, a.MAC, a.DC, a.MC, a.SC}) w.i32(pair);
  for (uint16_t v : {a.HP, a.MP, a.MaxHP, a.MaxMP}) w.u16(v);
  w.u32(a.Exp);
  w.u32(a.MaxExp);
  for (uint16_t v : {a.Weight, a.MaxWeight, a.WearWeight, a.MaxWearWeight, a.HandWeight, a.MaxHandWeight}) w.u16(v);
}

std::string coded_ability(const TAbility& a, bool long_form) {
  std::string raw;
  ByteWriter w(raw);
  if (long_form) write_ability(w, a);
  else WriteOldAbility(w, MakeOldAbility(a));
  return EncodeBufferLocked(raw.data(), static_cast<int>(raw.size()));
}

std::string pair_text(int32_t pair) {
  return std::to_string(LoWord(pair)) + "-" + std::to_string(HiWord(pair));
}

// What an old client cannot show of a player above level 255, told in lines.
void old_client_lines(TPlayObject& p) {
  const TAbility& a = p.WAbility;
  p.SysMsg("由于您使用的客户端版本太老了，无法正确显示人物信息！！！"_gbk, mcRed, mtHint);
  p.SysMsg("当前等级: "_gbk + std::to_string(p.Ability.Level), mcGreen, mtHint);
  p.SysMsg("当前生命值: "_gbk + std::to_string(a.HP) + "-" + std::to_string(a.MaxHP), mcBlue, mtHint);
  p.SysMsg("当前魔法值: "_gbk + std::to_string(a.MP) + "-" + std::to_string(a.MaxMP), mcRed, mtHint);
  p.SysMsg("当前防御力: "_gbk + pair_text(a.AC), mcGreen, mtHint);
  p.SysMsg("当前魔防力: "_gbk + pair_text(a.MAC), mcBlue, mtHint);
  p.SysMsg("当前攻击力: "_gbk + pair_text(a.DC), mcRed, mtHint);
  p.SysMsg("当前魔法力: "_gbk + pair_text(a.MC), mcGreen, mtHint);
  p.SysMsg("当前道术值: "_gbk + pair_text(a.SC), mcBlue, mtHint);
}

void send_abilities(TPlayObject& p) {
  if (CallPlugIn("SendUserAbilieyMsg", PlayObjectHooks.SendUserAbilieyMsg, &p)) return;
  const uint32_t game_gold = bits(p.nGameGold);
  p.DefMsg = MakeDefMsg(SM_ABILITY, p.nGold, static_cast<uint16_t>(low_byte(p.btJob) | (99u << 8)),
                        static_cast<uint16_t>(game_gold), static_cast<uint16_t>(game_gold >> 16));
  p.SendSocket(&p.DefMsg, coded_ability(p.WAbility, p.LongClientRecords() || p.dwClientTick != 0));
  if (!p.LongClientRecords() && Config.boOldClientShowHiLevel && p.Ability.Level > 255) old_client_lines(p);
}

bool ability_notice(const Notice& n) {
  send_abilities(n.p);
  return true;
}

// Client message 752 (5041 for a hero) with the actor's hit, speed, poison and recovery values.
void send_sub_ability(TPlayObject& p, const TBaseObject& a, uint16_t wIdent) {
  p.SendDefMessage(wIdent, static_cast<int32_t>(low_byte(a.nAntiMagic)),
                   static_cast<uint16_t>(low_byte(a.btHitPoint) | (low_byte(a.btSpeedPoint) << 8)),
                   static_cast<uint16_t>(low_byte(a.btAntiPoison) | (low_byte(a.nPoisonRecover) << 8)),
                   static_cast<uint16_t>(low_byte(a.nHealthRecover) | (low_byte(a.nSpellRecover) << 8)), {});
}

bool sub_ability_notice(const Notice& n) {
  send_sub_ability(n.p, n.p, SM_SUBABILITY);
  return true;
}

bool level_up_notice(const Notice& n) {
  TPlayObject& p = n.p;
  if (CallPlugIn("SendUserLevelUpMsg", PlayObjectHooks.SendUserLevelUpMsg, &p)) return true;
  p.SendDefMessage(SM_LEVELUP, static_cast<int32_t>(p.Ability.Exp), p.Ability.Level, 0, 0, {});
  send_abilities(p);
  send_sub_ability(p, p, SM_SUBABILITY);
  return true;
}

bool client_conf_notice(const Notice& n) {
  n.p.CmdTestServerConfig();
  return true;
}

bool logon_notice(const Notice& n) {
  TPlayObject& p = n.p;
  const std::string map_title = p.PEnvir ? p.PEnvir->sMapDesc : std::string();
  p.SendDefMessage(SM_NEWMAP, IdentityParam(p.Ident()), static_cast<uint16_t>(p.nCurrX),
                   static_cast<uint16_t>(p.nCurrY), DayLightOf(p), map_title);
  p.SendMsg(&p, RM_CHANGELIGHT, 0, 0, 0, 0, "");
  p.SendFeatureNotice();
  p.SendUserName(&p, p.nCurrX, p.nCurrY);
  p.SendAreaState();
  p.SendMapDescription();
  p.SendGameGoldNotice(true);
  const int32_t* v = Config.nServerConfigValues;
  p.DefMsg = MakeDefMsg(SM_SERVERCONFIG, v[0], static_cast<uint16_t>(v[1]), static_cast<uint16_t>(v[2]), 0);
  p.SendSocket(&p.DefMsg, coded_words({v[3]}));
  return true;
}

bool use_items_notice(const Notice& n) {
  n.p.SendUseItems();
  return true;
}

bool my_magic_notice(const Notice& n) {
  n.p.SendUseMagic();
  return true;
}

bool bonus_notice(const Notice& n) {
  n.p.SendAdjustBonus();
  return true;
}

// The list travels with the message and is freed with it. A list the hero sent is the hero's
// to tell in its own form; the player's client is told only its own.
bool lost_items_notice(const Notice& n) {
  if (n.hero && n.m.Sender == n.hero->Ident()) return true;
  if (const auto* list = dynamic_cast<const TDropItemList*>(n.m.Payload.get())) n.p.SendDelItemList(*list);
  return true;
}

// The record travels with the message and is freed with it; only the world queues it.
bool slave_restore_notice(const Notice& n) {
  if (const auto* restore = dynamic_cast<const TSlaveRestore*>(n.m.Payload.get())) n.p.MakeSlaveFromInfo(restore->Info);
  return true;
}

bool guild_name_notice(const Notice& n) {
  n.p.SendMyGuildName();
  return true;
}

bool map_changed_notice(const Notice& n) {
  TPlayObject& p = n.p;
  p.DefMsg = MakeDefMsg(634, IdentityParam(p.Ident()), static_cast<uint16_t>(p.nCurrX), static_cast<uint16_t>(p.nCurrY),
                        DayLightOf(p));
  p.SendSocket(&p.DefMsg, coded_text(n.m.sText));
  p.SendAreaState();
  p.SendMapDescription();
  return true;
}

bool change_face_notice(const Notice& n) {
  const TProcessMessage& m = n.m;
  if (m.nParam1 == 0 || m.nParam2 == 0) return true;
  if (CallPlugIn("SendChangeFaceMsg", PlayObjectHooks.SendChangeFaceMsg, &n.p, n.s, m.nParam2, m.nParam1)) return true;
  TBaseObject* face = ParamActor(m.nParam2);
  if (!face) return true;
  TPlayObject& p = n.p;
  p.DefMsg = MakeDefMsg(1104, m.nParam1, static_cast<uint16_t>(m.nParam2), static_cast<uint16_t>(bits(m.nParam2) >> 16), 0);
  p.SendSocket(&p.DefMsg, coded_words({face->GetFeature(&p), face->nCharStatus}));
  return true;
}

bool reconnect_notice(const Notice& n) {
  n.p.DefMsg = MakeDefMsg(802, 0, 0, 0, 0);
  n.p.SendSocket(&n.p.DefMsg, coded_text(n.m.sText));
  n.p.boReconnect = 1;
  return true;
}

void send_hero_ability(TPlayObject& p, const TBaseObject& hero) {
  p.DefMsg = MakeDefMsg(SM_HEROABILITY, IdentityParam(hero.Ident()), static_cast<uint16_t>(low_byte(hero.btJob) | (99u << 8)),
                        0, 0);
  p.SendSocket(&p.DefMsg, coded_ability(hero.WAbility, true));
}

bool hero_ability_notice(const Notice& n) {
  if (n.hero) send_hero_ability(n.p, *n.hero);
  return true;
}

bool hero_level_notice(const Notice& n) {
  if (!n.hero) return true;
  n.p.SendDefMessage(SM_HEROLEVELUP, static_cast<int32_t>(n.hero->Ability.Exp), n.hero->Ability.Level, 0, 0, {});
  send_hero_ability(n.p, *n.hero);
  send_sub_ability(n.p, *n.hero, SM_HEROSUBABILITY);
  return true;
}

bool hero_gone_notice(const Notice& n) {
  if (!n.hero) return true;
  n.hero->boDeath = 1;
  n.hero->dwDeathTick = GetTickCount();
  n.hero->MakeGhost();
  n.p.MyHero.clear();
  return true;
}

bool hero_sub_ability_notice(const Notice& n) {
  if (n.hero) send_sub_ability(n.p, *n.hero, SM_HEROSUBABILITY);
  return true;
}

// After the functions are defined: only then is their address a constant.
static_assert(rows_sound());

TBaseObject* hero_of(const TPlayObject& p) {
  TBaseObject* hero = p.MyHero.get();
  return hero && hero->btRaceServer == RC_HEROOBJECT ? hero : nullptr;
}

}  // namespace

uint16_t DayLightOf(const TPlayObject& PlayObject) {
  const TEnvirnoment* envir = PlayObject.PEnvir;
  if (envir && envir->boDAY) return 0;
  if (envir && envir->boDARK) return 1;
  return LightPhase.load() == 1 ? 0 : 1;
}

bool IsActorNoticeIdent(uint16_t wIdent) {
  constexpr uint16_t kFirstWorldNotice = 10001, kLastWorldNotice = 49999;
  return (wIdent >= kFirstWorldNotice && wIdent <= kLastWorldNotice) || find_notice(wIdent) != nullptr;
}

bool TranslateActorNotice(TPlayObject& PlayObject, TProcessMessage& Msg) {
  const TNoticeRow* r = find_notice(Msg.wIdent);
  if (!r || (!r->special && r->wClient == 0)) return false;
  const Notice n{PlayObject, Msg, find_actor(Msg.Sender), hero_of(PlayObject)};
  if (r->special) return r->special(n);
  send_row(*r, n);
  return true;
}
