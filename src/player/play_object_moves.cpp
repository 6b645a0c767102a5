// The player's movement and combat requests: walk, run, horse run, turn, sit down, the attack
// forms with digging, the spell request with the warrior skills' switches, and the butcher's
// stroke; with the pause between different kinds of action and each action's own pause. A
// handler answers whether it acted and, when it refused only because the request came too
// early, by how many milliseconds.
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string>

#include "actors/directions.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "platform/random.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/game_routines.h"
#include "shared/logs.h"
#include "shared/message_texts.h"
#include "shared/world_lookups.h"

namespace {

// Turns one client request at a time into a step, turn, attack, spell or butcher's stroke. Moves,
// attacks and spells first pass may_act; then, unless the request is marked late or casts a
// warrior skill, interval_rules_pass asks the pause between kinds before the action's own pause.
// Each TActionPause row names the player's tick and counter that its action uses, and the handler
// stamps that tick once the checks are over. Turning, sitting down and butchering use dwTurnTick
// instead, so each of them holds up the other two.
constexpr int kStatusParalysis = 5;
constexpr int kStatusTransparent = 8;
constexpr int kBusyResetCount = 4;
constexpr int32_t kDigToolShape = 19;
constexpr int64_t kChargeRecharge = 3000;
constexpr int64_t kTrainingNoticeDelay = 1000;
constexpr int kJointMagicRange = 6;
constexpr int kButcherReach = 2;
constexpr int kButcherLeftAfter = 50;

enum : uint16_t { RM_BUTCH = 10119, RM_SPELL_FAIL = 10121, RM_HORSERUN = 11000 };

bool paralysed(const TBaseObject& a) { return a.wStatusTimeArr[kStatusParalysis] != 0; }
bool is_joint_magic(uint16_t id) { return id >= 60 && id <= 65; }

// The kind an action counts as between different actions: most attack forms are one kind.
uint16_t action_kind(uint16_t ident) {
  // The listed attack forms fold into 3014, so combination_pause needs to test only that number.
  // 3019 and 3037 stay kinds of their own, although both have a hit mode.
  switch (ident) {
    case 3014: case 3015: case 3016: case 3018: case 3024: case 3025: case 3036: return 3014;
    default: return ident;
  }
}

// The longer pause an action needs after another kind in a new direction, or 0.
int32_t combination_pause(const TPlayObject& p, uint16_t ident, uint16_t last) {
  // Zero tells CheckActionInterval to keep the ordinary dwActionIntervalTime. A pair counts only
  // while its Config switch is on: 3013 after 3014 waits dwRunHitIntervalTime with boControlRunHit
  // set, and the ordinary pause without it.
  int32_t pause = 0;
  switch (ident) {
    case 3011:
      if (last == 3014 && Config.boControlWalkHit) pause = p.dwWalkHitIntervalTime;
      if (last == 3019 && Config.boControlRunLongHit) pause = p.dwRunLongHitIntervalTime;
      break;
    case 3013:
      if (last == 3019 && Config.boControlRunLongHit) pause = p.dwRunLongHitIntervalTime;
      if (last == 3014 && Config.boControlRunHit) pause = p.dwRunHitIntervalTime;
      if (last == 3017 && Config.boControlRunMagic) pause = p.dwRunMagicIntervalTime;
      break;
    case 3014:
      if (last == 3011 && Config.boControlWalkHit) pause = p.dwWalkHitIntervalTime;
      if (last == 3013 && Config.boControlRunHit) pause = p.dwRunHitIntervalTime;
      break;
    case 3017:
      if (last == 3013 && Config.boControlRunMagic) pause = p.dwRunMagicIntervalTime;
      break;
    case 3019:
      if (last == 3013 && Config.boControlRunLongHit) pause = p.dwRunLongHitIntervalTime;
      break;
    default: break;
  }
  return pause;
}

// What each speed-controlled action checks before it acts, and its own pause.
struct TActionPause {
  // Pointers to members let one set of checks serve every action, each reading its own fields of
  // the acting player.
  uint8_t TPlayObject::*permission;
  bool TConfig::*paralysis_allows;
  int64_t TPlayObject::*tick;
  int32_t TPlayObject::*count;
  // The pause and the large delay are functions, not stored numbers, so each request reads the
  // current Config and player values.
  int64_t (*pause)(const TPlayObject&);
  int64_t (*large_delay)();
  const char* busy_text;
  const char* reset_text;
};

int64_t walk_pause(const TPlayObject&) { return Config.nWalkIntervalTime; }
int64_t walk_large() { return Config.nWalkIntervalTime / 3; }
int64_t run_pause(const TPlayObject&) { return Config.nRunIntervalTime; }
int64_t run_large() { return Config.nRunIntervalTime / 3; }
int64_t drop_over_speed() { return Config.nDropOverSpeed; }
int64_t hit_pause(const TPlayObject& p) {
  // Each point of nHitSpeed shortens the pause by btItemSpeedTime: with an interval of 900, a
  // speed of 5 and 60 per point, 600 ms remain. A speed that would take it below zero gives no
  // pause, and the 64-bit product cannot overflow.
  return std::max<int64_t>(0, Config.nHitIntervalTime - int64_t{p.nHitSpeed} * Config.btItemSpeedTime);
}
// The pause comes from the last spell that was not a warrior skill; ClientSpellXY stores it when
// that spell is accepted.
int64_t spell_pause(const TPlayObject& p) { return p.dwSpellDelay; }
int64_t spell_large() { return Config.nMagicHitIntervalTime / 3; }

// Walking, running and horse running share dwMoveTick and nMoveCount, so a step of one kind also
// delays the next step of another.
const TActionPause kWalkPause = {&TPlayObject::boCanWalk, &TConfig::boParalyCanWalk, &TPlayObject::dwMoveTick,
                                 &TPlayObject::nMoveCount, walk_pause, walk_large, "走路忙！！！", "走路忙复位！！！"};
const TActionPause kRunPause = {&TPlayObject::boCanRun, &TConfig::boParalyCanRun, &TPlayObject::dwMoveTick,
                                &TPlayObject::nMoveCount, run_pause, run_large, "跑步忙！！！", "跑步忙复位！！！"};
// A horse run obeys the permission and pause of an ordinary run; only its large delay, taken from
// nDropOverSpeed, and its texts differ.
const TActionPause kHorseRunPause = {&TPlayObject::boCanRun, &TConfig::boParalyCanRun, &TPlayObject::dwMoveTick,
                                     &TPlayObject::nMoveCount, run_pause, drop_over_speed, "马跑步忙！！！",
                                     "马跑步忙复位！！！"};
const TActionPause kHitPause = {&TPlayObject::boCanHit, &TConfig::boParalyCanHit, &TPlayObject::dwHitTick,
                                &TPlayObject::nHitCount, hit_pause, drop_over_speed, "攻击步忙！！！", "攻击忙复位！！！"};
const TActionPause kSpellPause = {&TPlayObject::boCanSpell, &TConfig::boParalyCanSpell, &TPlayObject::dwSpellTick,
                                  &TPlayObject::nSpellCount, spell_pause, spell_large, "魔法忙！！！", "魔法忙复位！！！"};

bool may_act(const TPlayObject& p, const TActionPause& a) {
  // Paralysis blocks the action unless its Config switch allows it; death and a zero permission
  // block it whatever the configuration says.
  return p.*a.permission != 0 && !p.boDeath && (!paralysed(p) || Config.*a.paralysis_allows);
}

// The action's own pause: false with the delay while it runs. Many early requests in a row
// with a large delay start the pause again from now, with a shorter delay.
bool own_pause_over(TPlayObject& p, const TActionPause& a, int64_t& delay) {
  const int64_t now = GetTickCount();
  const int64_t pause = a.pause(p);
  int64_t& tick = p.*a.tick;
  int32_t& count = p.*a.count;
  // Success leaves the tick alone: the caller stamps it, and ClientHitXY can still refuse for a
  // wrong position before it does.
  if (now - tick >= pause) return true;
  ++count;
  // What is left of the pause: with a pause of 600 and a tick 450 ms old, the delay is 150.
  delay = pause - (now - tick);
  const int64_t large = a.large_delay();
  if (delay > large) {
    if (count >= kBusyResetCount) {
      tick = now;
      count = 0;
      delay = large;
      p.SpeedInfo(to_gbk(a.reset_text) + std::to_string(delay));
    } else {
      count = 0;
    }
  } else {
    p.SpeedInfo(to_gbk(a.busy_text) + std::to_string(delay));
  }
  return false;
}

// The interval rules of an action that is not a re-queued copy: the pause between kinds, then
// the action's own pause.
bool interval_rules_pass(TPlayObject& p, uint16_t ident, const TActionPause& a, int64_t& delay) {
  // The pause between kinds comes first, and a failure there ends the test before the action's own
  // tick or counter is touched. boSpeedTolerance keeps the outcome of this first test alone.
  if (!p.CheckActionInterval(ident, delay)) {
    p.boSpeedTolerance = 0;
    return false;
  }
  p.boSpeedTolerance = 1;
  return own_pause_over(p, a, delay);
}

uint8_t direction_toward(const TBaseObject& a, int32_t x, int32_t y) {
  return static_cast<uint8_t>(GetNextDirection(a.nCurrX, a.nCurrY, x, y));
}

void log_bad_direction(const TPlayObject& p, uint16_t ident, int32_t dir) {
  MainOutLimited("request in no direction", "request " + std::to_string(ident) + " of " + p.sCharName.str() +
                                                " refused: no direction " + std::to_string(dir));
}

const int kHitModes[][2] = {{3014, 0}, {3015, 1}, {3016, 2}, {3018, 3}, {3019, 4},
                            {3024, 5}, {3025, 7}, {3036, 8}, {3037, 9}};

// The hit mode of an attack form; -1 for the form that makes no attack.
int hit_mode_of(uint16_t ident) {
  // A linear search is enough for nine rows. The modes are not consecutive, 3025 giving 7 after
  // 3024 gives 5, so they can't be computed from the request number.
  for (const auto& row : kHitModes)
    if (row[0] == ident) return row[1];
  return -1;
}

}  // namespace

void TPlayObject::SpeedInfo(std::string_view sText, TMsgColor Color, TMsgType Type) {
  if (boShowSpeedInfo) SysMsg(sText, Color, Type);
}

bool TPlayObject::CheckActionInterval(uint16_t wIdent, int64_t& dwDelay) {
  dwDelay = 0;
  const int64_t now = GetTickCount();
  // A player struck less than nStruckTime ago may not act, whatever the kind. This test leaves the
  // last kind and its tick as they were, but records the direction.
  if (!Config.boDisableStruck && now - dwStruckTick < Config.nStruckTime) {
    dwDelay = Config.nStruckTime - (now - dwStruckTick);
    btLastActionDir = btDirection;
    return false;
  }
  const int64_t elapsed = now - dwLastActionTick;
  SpeedInfo("间隔: "_gbk + std::to_string(elapsed), mcBlue, mtNotice);
  // The same kind again, or control switched off, passes without moving dwLastActionTick; the
  // action's own pause is then the only one left to ask.
  if (wIdent == wLastActionIdent || !Config.boControlActionInterval) return true;
  int64_t pause = dwActionIntervalTime;
  // The longer pause applies only if the player has turned since the last check; in an unchanged
  // direction the ordinary pause holds.
  if (btDirection != btLastActionDir)
    if (const int32_t longer = combination_pause(*this, wIdent, wLastActionIdent)) pause = longer;
  const bool passed = elapsed >= pause;
  // The tick moves only on a pass, so a refused request does not push the end of the pause further
  // away. With a pause of 350 and 200 ms elapsed, dwDelay is 150.
  if (passed) dwLastActionTick = now;
  else dwDelay = pause - elapsed;
  wLastActionIdent = action_kind(wIdent);
  btLastActionDir = btDirection;
  return passed;
}

bool TPlayObject::ClientWalkXY(uint16_t wIdent, int32_t nX, int32_t nY, bool boLate, int64_t& dwDelay) {
  dwDelay = 0;
  if (!may_act(*this, kWalkPause)) return false;
  // A late request has waited already, so it skips both pauses; may_act is asked again because the
  // player may have died or been paralysed meanwhile.
  if (!boLate && !interval_rules_pass(*this, wIdent, kWalkPause, dwDelay)) return false;
  dwMoveTick = GetTickCount();
  // Cleared before the step, so that a nonzero value afterwards can only come from this step.
  boSpaceMoved = 0;
  if (!WalkTo(direction_toward(*this, nX, nY), false)) {
    nMoveCount = 0;
    return false;
  }
  dwStationTick = GetTickCount();
  nHealthTick -= 10;
  // The requested cell only gives WalkTo a direction. The answer is therefore true only if the
  // player ended on that very cell or the step set boSpaceMoved, which excuses a different
  // position.
  return boSpaceMoved || (nCurrX == nX && nCurrY == nY);
}

bool TPlayObject::run_request(uint16_t wIdent, int32_t nX, int32_t nY, bool boLate, bool boHorse, int64_t& dwDelay) {
  dwDelay = 0;
  const TActionPause& a = boHorse ? kHorseRunPause : kRunPause;
  if (!may_act(*this, a)) return false;
  if (!boLate && !interval_rules_pass(*this, wIdent, a, dwDelay)) return false;
  dwMoveTick = GetTickCount();
  boSpaceMoved = 0;
  if (boHorse)
    SysMsg("当前X:"_gbk + std::to_string(nCurrX) + " 当前Y:"_gbk + std::to_string(nCurrY) + " 目标X:"_gbk +
               std::to_string(nX) + " 目标Y:"_gbk + std::to_string(nY),
           mcGreen, mtHint);
  const uint8_t dir = direction_toward(*this, nX, nY);
  if (!(boHorse ? HorseRunTo(dir) : RunTo(dir))) {
    nMoveCount = 0;
    return false;
  }
  dwStationTick = GetTickCount();
  // Running cuts the remaining transparency to 1 for a player who is hidden by it; walking leaves
  // it alone.
  if (boTransparent && boHideMode) wStatusTimeArr[kStatusTransparent] = 1;
  // A run takes 60 from nHealthTick where a walk takes 10, and it also draws on nSpellTick, which
  // is held at zero or above.
  nHealthTick -= 60;
  nSpellTick = std::max(0, nSpellTick - 10);
  --nPerHealth;
  --nPerSpell;
  return boSpaceMoved || (nCurrX == nX && nCurrY == nY);
}

bool TPlayObject::ClientRunXY(uint16_t wIdent, int32_t nX, int32_t nY, int32_t nFlag, int64_t& dwDelay) {
  // An ordinary run has no separate late argument: a flag equal to the request's own number marks
  // it late.
  return run_request(wIdent, nX, nY, nFlag == wIdent, false, dwDelay);
}

bool TPlayObject::ClientHorseRunXY(uint16_t wIdent, int32_t nX, int32_t nY, bool boLate, int64_t& dwDelay) {
  return run_request(wIdent, nX, nY, boLate, true, dwDelay);
}

bool TPlayObject::HorseRunTo(uint8_t btDir) { return RunSteps(btDir, 3, RM_HORSERUN, "[Exception] TPlayObject::HorseRunTo"); }

bool TPlayObject::ClientChangeDir(uint16_t wIdent, int32_t nX, int32_t nY, int32_t nDir, int64_t& dwDelay) {
  dwDelay = 0;
  if (boDeath || paralysed(*this)) return false;
  if (!CheckActionInterval(wIdent, dwDelay)) {
    boSpeedTolerance = 0;
    return false;
  }
  boSpeedTolerance = 1;
  const int64_t now = GetTickCount();
  if (now - dwTurnTick < Config.nTurnIntervalTime) {
    dwDelay = Config.nTurnIntervalTime - (now - dwTurnTick);
    return false;
  }
  // The client must name the cell the player stands on; otherwise its view of the position is out
  // of date and the turn is refused with no delay.
  if (nCurrX != nX || nCurrY != nY) return false;
  // Checked before the cast, because narrowing to a byte could turn a wrong number into a valid
  // direction: 258 would become 2.
  if (!IsDirection(nDir)) {
    log_bad_direction(*this, wIdent, nDir);
    return false;
  }
  btDirection = static_cast<uint8_t>(nDir);
  if (!Walk(RM_TURN)) return false;
  // Stamped only after Walk succeeds, so a turn that fails there does not start the turn pause.
  dwTurnTick = now;
  return true;
}

bool TPlayObject::ClientSitDown(int64_t& dwDelay) {
  dwDelay = 0;
  if (boDeath || paralysed(*this)) return false;
  const int64_t now = GetTickCount();
  // Sitting down asks only the turn pause. It does not go through CheckActionInterval, so it
  // leaves no kind behind for the next action to be measured against.
  if (now - dwTurnTick < Config.nTurnIntervalTime) {
    dwDelay = Config.nTurnIntervalTime - (now - dwTurnTick);
    return false;
  }
  dwTurnTick = now;
  SendRefMsg(RM_SITDOWN, 0, 0, 0, 0, {});
  return true;
}

bool TPlayObject::dig(uint16_t wIdent) {
  const TUserItem& weapon = UseItems[kWeaponSlot];
  // Only request 3015 with an unbroken weapon can dig. False sends ClientHitXY on to the ordinary
  // attack, while true means the stroke is used up.
  if (wIdent != 3015 || weapon.wStdIdx == 0 || weapon.Dura == 0) return false;
  if (Config.boStartMapEvent && btRaceServer == RC_PLAYOBJECT) MapEventDig();
  int32_t fx, fy;
  GetFrontPosition(fx, fy);
  const TStdItem* tool = find_std_item(weapon.wStdIdx);
  // The cell in front must be one that can't be walked on, and the weapon must have the digging
  // shape; otherwise the swing stays an attack.
  if (!PEnvir || PEnvir->CellIsWalkable(fx, fy, false) || !tool || tool->Shape != kDigToolShape) return false;
  // A stroke that MineAt does not confirm still counts as digging and costs the same; only the
  // client's message is left out.
  if (MineAt(fx, fy)) SendSocket(nullptr, "=DIG");
  nHealthTick -= 30;
  nSpellTick = std::max(0, nSpellTick - 50);
  nPerHealth -= 2;
  nPerSpell -= 2;
  return true;
}

void TPlayObject::count_power_hit() {
  const TUserMagic* skill = SkillMagics[kPowerHitSkill];
  if (!skill || UseItems[kWeaponSlot].wStdIdx == 0 || UseItems[kWeaponSlot].Dura == 0) return;
  // nPowerHitInterval counts the hits down; the power hit arms when it meets nPowerHitCount.
  nPowerHitInterval = static_cast<uint8_t>(nPowerHitInterval - 1);
  // Tested before the refill below, so a count of 0 still arms the hit on the last stroke of a
  // round.
  if (nPowerHitInterval == nPowerHitCount) {
    boStrikeFlag3 = 1;
    SendSocket(nullptr, "+PWR");
  }
  if (nPowerHitInterval == 0) {
    // A higher level makes the round shorter: level 0 gives 7 hits, level 3 gives 4. The arming
    // point is drawn anew for each round.
    nPowerHitInterval = 7 - skill->btLevel;
    nPowerHitCount = Random(nPowerHitInterval);
  }
}

bool TPlayObject::ClientHitXY(uint16_t wIdent, int32_t nX, int32_t nY, int32_t nDir, bool boLate, int64_t& dwDelay) {
  dwDelay = 0;
  try {
    // An attack faces one of the eight directions; any other is refused before it counts.
    if (!IsDirection(nDir)) {
      log_bad_direction(*this, wIdent, nDir);
      return false;
    }
    if (!may_act(*this, kHitPause)) return false;
    if (!boLate && !interval_rules_pass(*this, wIdent, kHitPause, dwDelay)) return false;
    if (nCurrX != nX || nCurrY != nY) return false;
    // Stamped before dig, so a digging stroke holds up the next attack just as a hit does.
    dwHitTick = GetTickCount();
    if (dig(wIdent)) return true;
    const int mode = hit_mode_of(wIdent);
    if (mode >= 0) AttackDir(nullptr, static_cast<uint16_t>(mode), static_cast<uint8_t>(nDir));
    // Counted after AttackDir, so a power hit armed here is left for a later attack.
    count_power_hit();
    nHealthTick -= 30;
    nSpellTick = std::max(0, nSpellTick - 100);
    nPerHealth -= 2;
    nPerSpell -= 2;
    return true;
  } catch (const std::exception& e) {
    MainOutLimited("player message failure", "[Exception] TPlayObject::ClientHitXY");
    MainOutLimited("player message failure", e.what());
    // A failure must not look like an early request, so any delay already set is cleared.
    dwDelay = 0;
    return false;
  }
}

void TPlayObject::switch_skill(uint16_t wMagIdx) {
  struct Switch {
    uint16_t id;
    int skill;
    uint8_t TBaseObject::*flag;
    void (*set)(TBaseObject*, bool);
    const char* on;
    const char* off;
  };
  // Each row ties a skill number to its slot, flag, setter and the two client messages.
  // ClientSpellXY names the same five numbers in its switch, so a new row needs a case there to be
  // reached.
  static constexpr Switch kSwitches[] = {
      {12, kThrustSkill, &TBaseObject::boThrust, &TBaseObject::SkillSwitchThrust, "+LNG", "+ULNG"},
      {25, kHalfMoonSkill, &TBaseObject::boHalfMoon, &TBaseObject::SkillSwitchHalfMoon, "+WID", "+UWID"},
      {40, kGaleSlashSkill, &TBaseObject::boGaleSlash, &TBaseObject::SkillSwitchGaleSlash, "+CRS", "+UCRS"},
      {42, kStormSlashSkill, &TBaseObject::boStormSlash, &TBaseObject::SkillSwitchStormSlash, "+TWN", "+UTWN"},
      {43, kSkyPierceSkill, &TBaseObject::boSkyPierce, &TBaseObject::SkillSwitchSkyPierce, "+CID", "+UCID"},
  };
  for (const Switch& s : kSwitches) {
    if (s.id != wMagIdx) continue;
    // A player without the skill gets neither a change nor a message.
    if (!SkillMagics[s.skill]) return;
    const bool on = !(this->*s.flag);
    s.set(this, on);
    SendSocket(nullptr, on ? s.on : s.off);
    return;
  }
}

bool TPlayObject::pay_skill(const TUserMagic& UserMagic) {
  const int32_t cost = SpellCost(UserMagic);
  // Too little mana refuses before anything is taken. A cost of zero succeeds without a mana
  // notice.
  if (WAbility.MP < cost) return false;
  if (cost > 0) {
    ReduceMP(cost);
    HPMPChanged();
  }
  return true;
}

void TPlayObject::charge(TUserMagic& UserMagic, int32_t nTargetX) {
  const int64_t now = GetTickCount();
  // Exactly 3000 ms is still too early; 3001 passes.
  if (now - dwChargeTick <= kChargeRecharge) return;
  // Stamped before the remaining checks, so a bad direction or too little mana also uses up the
  // recharge time.
  dwChargeTick = now;
  // The client sends the charge's direction where a spell's target x goes.
  const int32_t dir = nTargetX & 0xFF;
  if (!IsDirection(dir)) {
    log_bad_direction(*this, CM_SPELL, dir);
    return;
  }
  btDirection = static_cast<uint8_t>(dir);
  // Mana is paid before the charge is tried and is not given back when DoChargeAttack fails.
  if (!pay_skill(UserMagic)) return;
  const int level = UserMagic.btLevel;
  if (!DoChargeAttack(btDirection, level)) return;
  // The level test comes first because it also bounds the index into NeedL. The player's level
  // must be above the needed one, not equal to it.
  if (level < 3 && UserMagic.MagicInfo && UserMagic.MagicInfo->NeedL[level] < WAbility.Level) {
    TrainSkillPoint(&UserMagic, Random(3) + 1);
    if (!CheckMagicLevelUp(&UserMagic))
      SendDelayMsg(this, RM_MAGIC_LVEXP, 0, UserMagic.wMagIdx, UserMagic.btLevel, UserMagic.nTranPoint, {},
                   kTrainingNoticeDelay);
  }
}

bool TPlayObject::ClientSpellXY(uint16_t wIdent, uint16_t wMagIdx, int32_t nTargetX, int32_t nTargetY,
                                TBaseObject* Target, bool boLate, int64_t& dwDelay) {
  dwDelay = 0;
  if (!may_act(*this, kSpellPause)) return false;
  TUserMagic* magic = FindUserMagic(wMagIdx);
  if (!magic) return false;
  const std::string name = magic->MagicInfo ? magic->MagicInfo->MagName.str() : std::string();
  if (PEnvir && !PEnvir->MagicAllowed(name)) {
    SysMsg("当前地图不允许使用："_gbk + name, mcRed, mtNotice);
    return false;
  }
  const bool warrior = IsWarrSkill(magic->wMagIdx);
  // Warrior skills skip both pauses, so switching one on or off is never refused as too early.
  if (!boLate && !warrior && !interval_rules_pass(*this, wIdent, kSpellPause, dwDelay)) return false;
  nSpellTick = std::max(0, nSpellTick - 450);
  // Set after the interval test, so it governs the next spell: a Delay of 200 with an interval of
  // 800 makes that one wait 1000 ms. A warrior skill leaves the value alone but still restarts
  // dwSpellTick.
  if (!warrior) dwSpellDelay = (magic->MagicInfo ? magic->MagicInfo->Delay : 0) + Config.nMagicHitIntervalTime;
  dwSpellTick = GetTickCount();
  switch (magic->wMagIdx) {
    case 12: case 25: case 40: case 42: case 43:
      switch_skill(magic->wMagIdx);
      return true;
    case 26:
      if (SkillMagics[kFireSwordSkill] && AllowFireSword(this) && pay_skill(*magic)) SendSocket(nullptr, "+FIR");
      return true;
    case 27:
      charge(*magic, nTargetX);
      return true;
    default: break;
  }
  btDirection = direction_toward(*this, nTargetX, nTargetY);
  const int range = is_joint_magic(magic->wMagIdx) ? kJointMagicRange : 1;
  // A target near the named cell is followed to where it stands now, within 6 cells for joint
  // magic and 1 otherwise. Beyond that it is dropped, and the spell goes to the cell without a
  // target.
  if (Target && CretInRangeXY(Target, nTargetX, nTargetY, range)) {
    nTargetX = Target->nCurrX;
    nTargetY = Target->nCurrY;
  } else {
    Target = nullptr;
  }
  if (!DoSpell(magic, nTargetX, nTargetY, Target)) SendRefMsg(RM_SPELL_FAIL, 0, 0, 0, 0, {});
  // A failed cast still counts as an accepted request; those around learn of it through
  // RM_SPELL_FAIL.
  return true;
}

void TPlayObject::butcher_corpse(TBaseObject& Corpse) {
  Corpse.nButcherLeft -= 5 + Random(16);
  Corpse.nMeatQuality = std::max(0, Corpse.nMeatQuality - (100 + Random(201)));
  if (Corpse.nButcherLeft >= 1) return;
  // Only races 50 to 79 turn into a skeleton, which ClientButcher then refuses. The quality is
  // passed to the bag before TakeBagItemsFrom empties it.
  if (Corpse.btRaceServer >= 50 && Corpse.btRaceServer <= 79) {
    Corpse.boSkeleton = 1;
    Corpse.SetBagMeatQuality();
    Corpse.SendRefMsg(RM_SKELETON, Corpse.btDirection, Corpse.nCurrX, Corpse.nCurrY, 0, {});
  }
  if (!TakeBagItemsFrom(&Corpse)) SysMsg(StringIniTexts.sYouFoundNothing.text(), mcRed, mtHint);
  Corpse.nButcherLeft = kButcherLeftAfter;
}

bool TPlayObject::ClientButcher(int32_t nCorpse, int32_t nX, int32_t nY, int32_t nDir, int64_t& dwDelay) {
  dwDelay = 0;
  const int64_t now = GetTickCount();
  if (now - dwTurnTick < Config.nTurnIntervalTime) {
    dwDelay = Config.nTurnIntervalTime - (now - dwTurnTick);
    return false;
  }
  dwTurnTick = now;
  // The subtraction is done in 64 bits because the client chooses nX and nY, and extreme values
  // would overflow 32.
  if (std::abs(int64_t{nX} - nCurrX) <= kButcherReach && std::abs(int64_t{nY} - nCurrY) <= kButcherReach) {
    TBaseObject* corpse = ParamActor(nCorpse);
    // The number may name any actor, so it must prove to be another dead animal on this map, near
    // the named cell and not yet a skeleton.
    if (corpse && corpse != this && PEnvir && corpse->PEnvir == PEnvir &&
        PEnvir->ObjectInRange(nX, nY, static_cast<const MapActor*>(corpse), kButcherReach) && corpse->boDeath &&
        !corpse->boSkeleton && corpse->boAnimal)
      butcher_corpse(*corpse);
    if (IsDirection(nDir)) btDirection = static_cast<uint8_t>(nDir);
    else log_bad_direction(*this, 1007, nDir);
  }
  // The stroke is shown even if no corpse was cut or the cell was out of reach.
  SendRefMsg(RM_BUTCH, btDirection, nCurrX, nCurrY, 0, {});
  return false;
}
