#pragma once
// The three script NPCs every server has, whatever its data set holds: the manager, whose
// script runs at each login; the function NPC, whose labels the map events and the world's
// triggers run; the robot manager, whose labels the robots run. None stands on a map. Their
// script files lie in directories below the Envir directory and are written with a default
// text when missing, so a new data set works at once.
#include <array>
#include <string>
#include <string_view>
#include <vector>

struct TSystemNpcScript {
  const char* sName;        // the NPC's name
  const char* sScriptName;  // the script name it is given (empty: none)
  const char* sPath;        // its script directory below the Envir directory, in Windows form
  const char* sFileName;    // its script file in that directory
};

// In the order they are made: "QManage", "QFunction", "RobotManage".
const std::array<TSystemNpcScript, 3>& SystemNpcScripts();
inline const TSystemNpcScript& ManageNpcScript() { return SystemNpcScripts()[0]; }
inline const TSystemNpcScript& FunctionNpcScript() { return SystemNpcScripts()[1]; }
inline const TSystemNpcScript& RobotNpcScript() { return SystemNpcScripts()[2]; }

// Where its script file lies on this machine.
std::string SystemScriptFile(const TSystemNpcScript& npc);

// The default text of its script file; the manager's names full_path, the file's own path,
// with each "\" made "/".
std::vector<std::string> DefaultSystemScript(const TSystemNpcScript& npc, std::string_view full_path);

// Makes the script directory when missing and writes the default text when the script file is
// missing (a failure is logged). True when the file exists afterwards.
bool PrepareSystemScript(const TSystemNpcScript& npc);
