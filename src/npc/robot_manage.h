#pragma once
// Robots: player objects without a client or a map whose only work is to run labels of the robot
// NPC's script on their schedules (robot_schedule.h), loaded from "Robot.txt" and run by the robot
// manager once per world pass; and the player robots, the schedules of the "Robot.txt" lines
// flagged "1", which every player runs for itself on its turns.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/world_services.h"
#include "npc/robot_schedule.h"
#include "player/play_object.h"
#include "player/player_hooks.h"

class TRobotObject : public TPlayObject {
public:
  TRobotObject();
  ~TRobotObject() override;

  // Checks every entry in order; nothing else of a player's turn.
  void Run() override;
  // A robot has no client.
  void SendSocket(const TDefMessage* DefMsg, std::string_view sMsg) override;

  void LoadScript();
  void ClearScript();
  // The schedule check of one entry: its label runs for this robot when due.
  void RunAutoRun(TAutoRunInfo& Entry, TRobotClock& Clock);

  std::string sRobotScript;
  std::vector<TAutoRunInfo> AutoRunEntries;
  TAutoRunState FailState;  // when the robot's last failure line was written
};

// The robot manager: the robots of "Robot.txt" (the lines not flagged "1"), in file order.
class TRobotManager final : public TRobotManage {
public:
  TRobotManager();  // loads the robots
  ~TRobotManager() override;

  void LoadRobots();
  void UnloadRobots();
  void ReloadRobots() override;
  // Runs every robot in order; a robot that fails is logged (once a minute) and the next runs.
  void Run() override;

  struct Entry {
    std::string sName;
    TRobotObject* Robot;
  };
  std::vector<Entry> RobotTable;
};

// One schedule file run for a player: the parsed entries, shared while the file is unchanged,
// and this player's state of each.
class TPlayRobotObject {
public:
  void LoadScript();
  void ClearScript();
  // The schedule check of entry i with the player in the robot's place.
  void RunAutoRun(size_t i, TPlayObject* PlayObject, TRobotClock& Clock);

  std::string sRobotName;
  std::string sRobotScript;
  std::shared_ptr<const TRobotScript> AutoRunEntries;
  std::vector<TAutoRunState> States;  // one per entry
};

// A player's robot runner.
class TPlayRobotRunner final : public TPlayRobotManage {
public:
  explicit TPlayRobotRunner(TPlayObject* Owner);  // loads the flag-"1" lines

  void LoadRobots();
  void UnloadRobots();
  void Run() override;

  TPlayObject* Owner = nullptr;
  std::vector<TPlayRobotObject> RobotTable;
};

// Installs the player robots' runner for every player made after it (nullptr maker: none).
void InstallPlayRobots();
void RemovePlayRobots();
