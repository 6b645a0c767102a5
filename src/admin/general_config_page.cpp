// The general configuration: the addresses of the other servers, the server's identity and test
// mode, and the data directories, on three tabs. A change only marks the page modified; Save
// checks the tab's values in table order and stores and writes them only when every one passes.
#include "admin/config_pages.h"

namespace {

// A deferred text field with its check and message.
PageControl field(const char* id, const char* tab, const char* label, SettingRef setting, ValueCheck check,
                  const char* error, int64_t min = 0, int64_t max = 0) {
  // The check and its error text travel with the control because a deferred edit is judged at
  // Save, not while typing. min and max matter to the callers that pass ValueCheck::Range; the
  // address, path, name and not-empty fields leave both at 0.
  return {.id = id, .kind = ControlKind::Text, .form = HandlerForm::Deferred, .tab = tab, .label = label,
          .setting = std::move(setting), .min = min, .max = max, .check = check, .error = error};
}

PageControl port(const char* id, const char* label, const char* key, const char* error) {
  // The bounds are those of a 16-bit port number. For "GatePort" this gives a network-tab control
  // bound to Server/GatePort with the range 0 to 65535.
  return field(id, "network", label, SetupKey("Server", key), ValueCheck::Range, error, 0, 65535);
}

PageControl address(const char* id, const char* label, const char* key, const char* error) {
  return field(id, "network", label, SetupKey("Server", key), ValueCheck::Address, error);
}

PageControl number(const char* id, const char* label, const char* key, int64_t max, const char* error) {
  // The lower bound is fixed at 0 and the caller picks the upper one, so ServerIndex spans 0 to
  // 255 and TestGold 0 to 1073741823.
  return field(id, "server", label, SetupKey("Server", key), ValueCheck::Range, error, 0, max);
}

PageControl box(const char* id, const char* label, const char* key, std::vector<std::string> enables = {},
                const char* hint = "") {
  // A check box has no text to validate, so check and error keep their defaults. enables holds
  // control ids, not setting keys: the test limit is listed as EditTestUserLimit although its key
  // is TestServerUserLimit.
  return {.id = id, .kind = ControlKind::Check, .form = HandlerForm::Deferred, .tab = "server", .label = label,
          .hint = hint, .setting = SetupKey("Server", key), .enables = std::move(enables)};
}

PageControl directory(const char* id, const char* label, const char* key, const char* error,
                      ValueCheck check = ValueCheck::Directory) {
  // Paths live in section Share, while the two other tabs use Server. GuildFile overrides the
  // default check with ValueCheck::File because it names a file.
  return field(id, "directories", label, SetupKey("Share", key), check, error);
}

std::vector<SettingRef> keys(const char* section, std::initializer_list<const char*> names) {
  std::vector<SettingRef> out;
  for (const char* n : names) out.push_back(SetupKey(section, n));
  return out;
}

}  // namespace

// Builds the schema anew on each call and returns it by value. Tabs and controls are joined by the
// tab id alone, so "network", "server" and "directories" must match the strings the helpers put in
// .tab.
PageSchema GeneralConfigSchema() {
  PageSchema s;
  s.name = "MENU_OPTION_GENERAL";
  s.caption = "基本设置";
  s.guard_tabs = true;
  // The save lists are kept apart from the controls, so a new setting needs an entry in both
  // places to be shown and written. ServiceMode is the one control whose key is in no list here,
  // which is what its hint tells the user.
  s.tabs = {
      {.id = "network", .caption = "网络设置", .save_caption = "保存(&S)", .deferred = true,
       .save = keys("Server", {"GateAddr", "GatePort", "IDSAddr", "IDSPort", "DBAddr", "DBPort", "LogServerAddr",
                               "LogServerPort", "MsgSrvAddr", "MsgSrvPort"})},
      {.id = "server", .caption = "服务器设置", .save_caption = "保存(&S)", .deferred = true,
       .save = keys("Server", {"ServerName", "ServerIndex", "ServerNumber", "TestServer", "TestLevel", "TestGold",
                               "TestServerUserLimit", "UserFull", "DBName", "Minimize"})},
      {.id = "directories", .caption = "目录设置", .save_caption = "保存(&S)", .deferred = true,
       .save = keys("Share", {"GuildDir", "GuildFile", "VentureDir", "ConLogDir", "CastleDir", "EnvirDir", "MapDir",
                              "NoticeDir", "PlugDir"})},
  };
  // This order decides which of two bad values on a tab is met first: with both the gateway
  // address and its port wrong, the address comes before the port.
  s.controls = {
      address("EditGateAddr", "网关地址:", "GateAddr", "网关地址设置错误！！！"),
      port("EditGatePort", "网关端口:", "GatePort", "网关端口设置错误！！！"),
      address("EditIDSAddr", "管理服务器地址:", "IDSAddr", "管理服务器地址设置错误！！！"),
      port("EditIDSPort", "管理服务器端口:", "IDSPort", "管理服务器端口设置错误！！！"),
      address("EditDBAddr", "数据库服务器地址:", "DBAddr", "数据库服务器地址设置错误！！！"),
      port("EditDBPort", "数据库服务器端口:", "DBPort", "数据库服务器端口设置错误！！！"),
      address("EditLogServerAddr", "日志服务器地址:", "LogServerAddr", "日志服务器地址设置错误！！！"),
      port("EditLogServerPort", "日志服务器端口:", "LogServerPort", "日志服务器端口设置错误！！！"),
      address("EditMsgSrvAddr", "游戏主服务器地址:", "MsgSrvAddr", "游戏主服务器地址设置错误！！！"),
      port("EditMsgSrvPort", "游戏主服务器端口:", "MsgSrvPort", "游戏主服务器端口设置错误！！！"),

      field("EditServerName", "server", "游戏名称:", SetupKey("Server", "ServerName"), ValueCheck::ServerName,
            "游戏名称设置错误！！！"),
      number("EditServerIndex", "服务器号:", "ServerIndex", 255, "服务器号设置错误！！！"),
      number("EditServerNumber", "服务器数:", "ServerNumber", 255, "服务器数设置错误！！！"),
      box("CheckBoxServiceMode", "免费模式", "ServiceMode", {},
          "保存后立即生效，但此页不写入配置文件；配置文件中的免费模式由游戏参数的“游戏选项(1)”页保存。"),
      box("CheckBoxTestServer", "测试模式", "TestServer", {"EditTestLevel", "EditTestGold", "EditTestUserLimit"}),
      number("EditTestLevel", "开始等级:", "TestLevel", 65535, "开始等级设置错误！！！"),
      number("EditTestGold", "开始金币:", "TestGold", 1073741823, "开始金币设置错误！！！"),
      number("EditTestUserLimit", "测试人数:", "TestServerUserLimit", 10000, "测试人数设置错误！！！"),
      number("EditUserFull", "上限人数:", "UserFull", 10000, "上限人数设置错误！！！"),
      field("EditDBName", "server", "数据库名称:", SetupKey("Server", "DBName"), ValueCheck::NotEmpty,
            "数据库名称设置错误！！！"),
      box("CheckBoxMinimize", "启动完成后最小化", "Minimize"),

      directory("EditGuildDir", "行会目录:", "GuildDir", "行会目录设置错误！！！"),
      directory("EditGuildFile", "行会文件:", "GuildFile", "行会文件设置错误！！！", ValueCheck::File),
      directory("EditVentureDir", "Venture目录:", "VentureDir", "Venture目录设置错误！！！"),
      directory("EditConLogDir", "登录日志目录:", "ConLogDir", "登录日志目录设置错误！！！"),
      directory("EditCastleDir", "城堡目录:", "CastleDir", "城堡目录设置错误！！！"),
      directory("EditEnvirDir", "配置目录:", "EnvirDir", "配置目录设置错误！！！"),
      directory("EditMapDir", "地图目录:", "MapDir", "地图目录设置错误！！！"),
      directory("EditNoticeDir", "公告目录:", "NoticeDir", "公告目录设置错误！！！"),
      directory("EditPlugDir", "插件目录:", "PlugDir", "插件目录设置错误！！！"),
  };
  return s;
}
