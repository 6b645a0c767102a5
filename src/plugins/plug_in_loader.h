#pragma once
// The plug-in loader: it opens each module named in the plug-in list, hands it the host
// procedures through its Init, runs the start procedures the modules registered once the world
// has started, and at shut-down tells each module to uninitialise and closes it, in load order.
// Every call into a module goes through the plug-in call guard.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/world_services.h"
#include "korvane/plugin.h"
#include "shared/lists.h"

// One registered module.
struct TPlugInfo {
  std::string DllName;  // the full path of the module file
  std::string sDesc;    // the description its Init returned
  intptr_t Module = 0;  // its handle
  int nTracked = -1;    // its entry in the module table of the fatal-signal report
};

class TPlugInLoader final : public TPlugInManage {
public:
  TPlugInLoader();
  // Unloads the modules when any are registered; what any module supplied is forgotten.
  ~TPlugInLoader() override;
  TPlugInLoader(const TPlugInLoader&) = delete;
  TPlugInLoader& operator=(const TPlugInLoader&) = delete;

  // Reads the plug-in list in the plug-in folder (the PlugDir setting), writing it with its
  // default line when it is missing, and loads each module it names.
  void LoadPlugIns() override;
  // Runs the start procedures in registration order until one returns false.
  void RunStartProcs() override;
  // Each registered module in load order: its UnInit, then it is closed. The procedures it
  // supplied to PlugProcArray go with it.
  void UnloadPlugIns();

  void AddStartProc(TPlugStartProc Proc) { StartProcList.push_back(Proc); }
  // Calls the Config export of the module at that position of the plug-in list, if it has one.
  void ConfigPlugIn(int index);

  // The registered modules in load order: descriptions, with their TPlugInfo as objects.
  TStringList PlugList;
  std::vector<TPlugStartProc> StartProcList;

private:
  void load_module(const std::string& path);
  // What the modules supplied goes with them: the start procedures and the procedures (and the
  // codes) of PlugProcArray, whose names stay.
  void forget_supplied();

  std::vector<std::unique_ptr<TPlugInfo>> infos_;
};

// The loader that exists, or nullptr.
TPlugInLoader* CurrentPlugInLoader();

// The module files a plug-in list names, in its order, relative to the plug-in folder: each line
// trimmed of blanks and control characters, empty lines and lines beginning with ";" skipped. A
// line that would reach outside the folder (an absolute path, a drive, a ".." component) is
// refused: it goes to refused (when given) instead.
std::vector<std::string> PlugListModules(const std::vector<std::string>& lines,
                                         std::vector<std::string>* refused = nullptr);

// The name of the list in the plug-in folder and the line written into a new one.
constexpr const char* kPlugListName = "PlugList.txt";
constexpr const char* kPlugListDefaultLine = "Hollin.dll";
// How many bytes of a module's description are read.
constexpr size_t kPlugDescriptionMax = 255;
