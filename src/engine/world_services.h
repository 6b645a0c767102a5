#pragma once
// What the main loop and shut-down need of the managers that other parts of the server build:
// each runs once per world pass or every 10 seconds and is freed at shut-down. Each manager
// implements its class; the singletons stay nil until it exists, and the loop then skips it. (The
// guild and castle managers, guilds/guild_manager.h and guilds/castle_manager.h, live in a library
// of their own that start-up reaches directly.)

// Robots that run scripts on a schedule.
class TRobotManage {
public:
  virtual ~TRobotManage() = default;
  virtual void Run() = 0;
  // Frees every robot and loads them again from their files (their intervals start anew).
  virtual void ReloadRobots() = 0;
};

// The plug-in loader. Freeing it tells each plug-in to uninitialise and unloads it.
class TPlugInManage {
public:
  virtual ~TPlugInManage() = default;
  virtual void LoadPlugIns() = 0;
  // Runs the plug-ins' start procedures until one refuses.
  virtual void RunStartProcs() = 0;
};

extern TRobotManage* RobotManage;
extern TPlugInManage* PlugInManager;
