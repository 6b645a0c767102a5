// The run of two cells, and the warrior skills that a spell request switches on and off: the
// thrust, the half-moon, the gale, storm and sky-piercing slashes, and the flaming sword.
#include <exception>
#include <string>

#include "actors/base_object.h"
#include "actors/directions.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/message_texts.h"

namespace {

// Moves an actor several cells in one go and switches its warrior skills. RunTo asks RunSteps for
// two cells; RunSteps checks the path through run_steps_free and RunStepFree, has the map move the
// actor, then calls Walk and takes the move back if Walk refuses. The skill switches set a flag on
// the given actor and report it through TellSkill, while AllowFireSword also enforces a recharge
// time kept on that actor.
constexpr int64_t kFireSwordRecharge = 10000;

// A run does not end on a cell whose neighbour on the way is not free.
bool run_steps_free(TBaseObject& actor, uint8_t btDir, int nSteps, int32_t& nX, int32_t& nY) {
  TEnvirnoment* envir = actor.PEnvir;
  if (!envir->StepPoint(actor.nCurrX, actor.nCurrY, btDir, nSteps, nX, nY)) return false;
  for (int i = 1; i <= nSteps; ++i)
    if (!actor.RunStepFree(actor.nCurrX + kDirStepX[btDir] * i, actor.nCurrY + kDirStepY[btDir] * i)) return false;
  return true;
}

}  // namespace

bool IsWarrSkill(uint16_t wMagIdx) {
  switch (wMagIdx) {
    case 3: case 4: case 7: case 12: case 25: case 26: case 27: case 40: return true;
    default: return false;
  }
}

bool TBaseObject::RunStepFree(int32_t nX, int32_t nY) {
  if (!PEnvir) return false;
  // The safe-area test looks at the cell the actor stands on, not at nX, nY; when it grants the
  // step, the target cell is not examined here.
  if (Config.boSafeAreaLimitedRun && IsInSafeArea()) return true;
  const bool pass_actors = Config.boDiableHumanRun || (btPermission > 9 && Config.boGMRunAll);
  return PEnvir->CellIsWalkableNearCastle(nX, nY, pass_actors);
}

bool TBaseObject::RunSteps(uint8_t btDir, int nSteps, uint16_t wIdent, const char* sFailure) {
  const int32_t old_x = nCurrX, old_y = nCurrY;
  try {
    if (!PEnvir || !IsDirection(btDir)) return false;
    // Set before the path is tested, so a blocked run still leaves the actor facing btDir.
    btDirection = btDir;
    int32_t x = 0, y = 0;
    if (!run_steps_free(*this, btDir, nSteps, x, y)) return false;
    // Only a result of 1 updates the coordinates; after any other they are unchanged, and the
    // comparison below ends the run.
    if (PEnvir->MoveToMovingObject(nCurrX, nCurrY, this, x, y, true) == 1) {
      nCurrX = x;
      nCurrY = y;
    }
    if (nCurrX == old_x && nCurrY == old_y) return false;
    if (Walk(wIdent)) return true;
    // The map took the actor back off its new cell: the run is undone there too.
    PEnvir->DeleteFromMap(nCurrX, nCurrY, this);
    // The removal above needs the coordinates of the new cell, so they go back to the old ones
    // only after it.
    nCurrX = old_x;
    nCurrY = old_y;
    PEnvir->AddToMap(old_x, old_y, this);
    return false;
  } catch (const std::exception& e) {
    MainOutMessage(sFailure);
    MainOutMessage(e.what());
    return false;
  }
}

bool TBaseObject::RunTo(uint8_t btDir) { return RunSteps(btDir, 2, RM_RUN, "[Exception] TBaseObject::RunTo"); }

void TBaseObject::TellSkill(std::string_view sText) {
  if (btRaceServer == RC_PLAYOBJECT)
    SysMsg(sText, mcGreen, mtHint);
  else
    HeroSysMsgToMaster(sText, mcGreen, mtHint);
}

void TBaseObject::SkillSwitchThrust(TBaseObject* Actor, bool boOn) {
  Actor->boThrust = boOn;
  Actor->TellSkill(boOn ? StringIniTexts.sThrustingOn.text() : StringIniTexts.sThrustingOff.text());
}

void TBaseObject::SkillSwitchHalfMoon(TBaseObject* Actor, bool boOn) {
  Actor->boHalfMoon = boOn;
  Actor->TellSkill(boOn ? StringIniTexts.sHalfMoonOn.text() : StringIniTexts.sHalfMoonOff.text());
}

void TBaseObject::SkillSwitchGaleSlash(TBaseObject* Actor, bool boOn) {
  Actor->boGaleSlash = boOn;
  Actor->TellSkill(boOn ? StringIniTexts.sCrsHitOn.text() : StringIniTexts.sCrsHitOff.text());
}

void TBaseObject::SkillSwitchStormSlash(TBaseObject* Actor, bool boOn) {
  Actor->boStormSlash = boOn;
  Actor->TellSkill(boOn ? "开启狂风斩"_gbk : "关闭狂风斩"_gbk);
}

void TBaseObject::SkillSwitchSkyPierce(TBaseObject* Actor, bool boOn) {
  Actor->boSkyPierce = boOn;
  Actor->TellSkill(boOn ? "开启破空剑"_gbk : "关闭破空剑"_gbk);
}

bool TBaseObject::AllowFireSword(TBaseObject* Actor) {
  const int64_t now = GetTickCount();
  // A gap of exactly 10000 ms is still refused: after a use at tick 50000, a request at 60000
  // fails and one at 60001 succeeds. The tick moves only on success, so refused requests do not
  // lengthen the wait.
  if (now - Actor->dwFireSwordTick <= kFireSwordRecharge) {
    Actor->TellSkill(StringIniTexts.sFireSpiritsFail.text());
    return false;
  }
  Actor->dwFireSwordTick = now;
  Actor->boStrikeFlag7 = 1;
  Actor->TellSkill(StringIniTexts.sFireSpiritsSummoned.text());
  return true;
}
