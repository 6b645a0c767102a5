#include "shared/system_scripts.h"

#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "shared/envir_file.h"
#include "shared/logs.h"

const std::array<TSystemNpcScript, 3>& SystemNpcScripts() {
  static const std::array<TSystemNpcScript, 3> scripts{{
      {"QManage", "", "MapQuest_def\\", "QManage.txt"},
      {"QFunction", "QFunction", "Market_Def\\", "QFunction-0.txt"},
      {"RobotManage", "", "Robot_def\\", "RobotManage.txt"},
  }};
  return scripts;
}

std::string SystemScriptFile(const TSystemNpcScript& npc) {
  return envir_file(std::string(npc.sPath) + npc.sFileName);
}

std::vector<std::string> DefaultSystemScript(const TSystemNpcScript& npc, std::string_view full_path) {
  if (&npc == &ManageNpcScript()) {
    std::string shown(full_path);
    for (char& c : shown)
      if (c == '\\') c = '/';
    return {
        ";此脚为登录脚本，人物每次登录时都会执行此脚本，所有人物初始设置都可以放在此脚本中。"_gbk,
        ";修改脚本内容，可用@ReloadManage命令重新加载该脚本，不须重启程序。"_gbk,
        "[@Login]",
        "#if",
        "#act",
        "#say",
        "Lumora登录脚本运行成功，欢迎进入本游戏！！！\\ \\"_gbk,
        "<关闭/@exit> \\ \\"_gbk,
        "登录脚本文件位于: \\"_gbk,
        shown + "\\",
        "脚本内容请自行按自己的要求修改。"_gbk,
    };
  }
  if (&npc == &FunctionNpcScript()) return {";此脚为功能脚本，用于实现各种与脚本有关的功能"_gbk};
  return {";此脚为机器人专用脚本，用于机器人处理功能用的脚本。"_gbk};
}

bool PrepareSystemScript(const TSystemNpcScript& npc) {
  const std::string dir = envir_file(npc.sPath);
  if (!dir_exists(dir) && !make_dirs(dir)) {
    MainOutMessage("Cannot create the script directory " + dir);
    return false;
  }
  const std::string path = SystemScriptFile(npc);
  if (file_exists(path)) return true;
  std::string err;
  if (!write_lines(path, DefaultSystemScript(npc, absolute_path(path)), &err)) {
    MainOutMessage("Cannot write " + path + ": " + err);
    return false;
  }
  return file_exists(path);
}
