/*
 * Runs script labels on a schedule, in two forms. Robots of the server are objects of their own,
 * held by TRobotManager, and run the robot NPC's labels on themselves; player robots are light
 * entries of a runner that belongs to one player, and run the labels on that player. Both read the
 * same robot list, where the flag "1" marks a player robot. Each run takes one clock reading and
 * offers it to the entries in order; those that are due go to RobotNpc.
 */
#include "npc/robot_manage.h"

#include <exception>

#include "actors/message_queue.h"
#include "npc/norm_npc.h"
#include "platform/clock.h"
#include "shared/logs.h"

namespace {

// A robot's label may speak to it; nothing reads a robot's queue, so it is emptied after each run.
void drop_messages(TBaseObject& robot) {
  ScopedLock lock(ProcessMsgLock);
  robot.MsgList.clear();
}

std::string failure_line(std::string_view head, std::string_view name, std::string_view what) {
  std::string line(head);
  line += ' ';
  line += name;
  line += ' ';
  line += what;
  return line;
}

}  // namespace

TRobotObject::TRobotObject() {
  // A robot is passed to scripts as a player, so it is made a superman and its own player robots
  // are switched off; otherwise it could run robots of its own.
  boSuperMan = 1;
  boRunRobots = 0;
  PlayRobotManage.reset();
}

TRobotObject::~TRobotObject() { ClearScript(); }

// Discards what scripts send to the client, since no client stands behind a robot.
void TRobotObject::SendSocket(const TDefMessage*, std::string_view) {}

void TRobotObject::LoadScript() { AutoRunEntries = LoadAutoRunEntries(sRobotScript, GetTickCount()); }

void TRobotObject::ClearScript() { AutoRunEntries.clear(); }

void TRobotObject::RunAutoRun(TAutoRunInfo& Entry, TRobotClock& Clock) {
  // Without a robot NPC the due test is not even called, so this call leaves the entry's state
  // alone.
  if (!RobotNpc || !RobotEntryDue(Entry, Entry.State, Clock)) return;
  RobotNpc->GotoLable(this, Entry.sLabel, false);
  drop_messages(*this);
}

void TRobotObject::Run() {
  TRobotClock clock;
  // The tick is read once, so all entries of this run are judged against the same moment.
  clock.tick = GetTickCount();
  for (TAutoRunInfo& entry : AutoRunEntries) RunAutoRun(entry, clock);
}

TRobotManager::TRobotManager() { LoadRobots(); }

TRobotManager::~TRobotManager() { UnloadRobots(); }

void TRobotManager::LoadRobots() {
  for (const TRobotLine& line : RobotListFile()->Lines) {
    if (line.sFlag == "1") continue;
    auto* robot = new TRobotObject;
    robot->sCharName = line.sName;
    // The script name must be set before LoadScript, which reads it. The table then owns the
    // robot, and UnloadRobots deletes it.
    robot->sRobotScript = line.sScript;
    robot->LoadScript();
    RobotTable.push_back({line.sName, robot});
  }
}

void TRobotManager::UnloadRobots() {
  for (Entry& e : RobotTable) delete e.Robot;
  RobotTable.clear();
}

void TRobotManager::ReloadRobots() {
  // Unloading comes first: LoadRobots only appends, so the old robots would otherwise stay and run
  // their labels twice.
  UnloadRobots();
  LoadRobots();
}

void TRobotManager::Run() {
  for (Entry& e : RobotTable) {
    // The try stands inside the loop, so a robot that throws loses only the rest of its own
    // entries for this turn, and the robots after it still run.
    try {
      e.Robot->Run();
    } catch (const std::exception& ex) {
      if (RobotFailureLogDue(e.Robot->FailState, GetTickCount()))
        MainOutLimited("robot failure", failure_line("[Exception] TRobotManage::Run", e.sName, ex.what()));
    } catch (...) {
      if (RobotFailureLogDue(e.Robot->FailState, GetTickCount()))
        MainOutLimited("robot failure", failure_line("[Exception] TRobotManage::Run", e.sName, "unknown"));
    }
  }
}

void TPlayRobotObject::LoadScript() {
  // The entries come from the shared script file, while the run states belong to this player.
  // There is one state per entry at the same index, each starting with the load time as its last
  // run.
  AutoRunEntries = RobotScriptFile(sRobotScript);
  TAutoRunState start;
  start.dwLastRunTick = GetTickCount();
  States.assign(AutoRunEntries->Entries.size(), start);
}

void TPlayRobotObject::ClearScript() {
  // Both go together: Run loops over States, so an empty list keeps it from reaching the released
  // entries.
  AutoRunEntries.reset();
  States.clear();
}

void TPlayRobotObject::RunAutoRun(size_t i, TPlayObject* PlayObject, TRobotClock& Clock) {
  const TAutoRunInfo& entry = AutoRunEntries->Entries[i];
  if (!RobotNpc || !RobotEntryDue(entry, States[i], Clock)) return;
  RobotNpc->GotoLable(PlayObject, entry.sLabel, false);
}

TPlayRobotRunner::TPlayRobotRunner(TPlayObject* owner) {
  LoadRobots();
  Owner = owner;
}

void TPlayRobotRunner::LoadRobots() {
  for (const TRobotLine& line : RobotListFile()->Lines) {
    if (line.sFlag != "1") continue;
    TPlayRobotObject& robot = RobotTable.emplace_back();
    robot.sRobotName = line.sName;
    robot.sRobotScript = line.sScript;
    robot.LoadScript();
  }
}

void TPlayRobotRunner::UnloadRobots() { RobotTable.clear(); }

void TPlayRobotRunner::Run() {
  if (!Owner || RobotTable.empty()) return;
  TRobotClock clock;
  clock.tick = GetTickCount();
  // Remembers the entry being run, so that the catch block can limit the log by that entry's own
  // state.
  TAutoRunState* running = nullptr;
  try {
    for (TPlayRobotObject& robot : RobotTable)
      for (size_t i = 0; i < robot.States.size(); ++i) {
        running = &robot.States[i];
        robot.RunAutoRun(i, Owner, clock);
      }
  } catch (const std::exception& ex) {
    // The remaining entries wait for the next turn; the line comes once a minute per entry.
    if (running && RobotFailureLogDue(*running, clock.tick))
      MainOutLimited("player robot failure", std::string("[Exception] TPlayRobotManage::Run ") + ex.what());
  }
}

namespace {
std::unique_ptr<TPlayRobotManage> make_runner(TPlayObject* owner) { return std::make_unique<TPlayRobotRunner>(owner); }
}  // namespace

// Players get their runner through this maker, so the player code needs no knowledge of the runner
// class.
void InstallPlayRobots() { SetPlayRobotMaker(&make_runner); }

void RemovePlayRobots() { SetPlayRobotMaker(nullptr); }
