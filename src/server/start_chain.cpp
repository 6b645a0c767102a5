/*
 * Builds two ordered lists of start-up steps and runs such a list, logging around each step.
 * Building a list loads nothing: the work sits in each step's run function, which reaches the
 * managers through globals and the window through the form it is given. loader_step and table_step
 * make steps whose failure ends the chain, quiet_step makes steps that let it go on, and a few
 * steps change this afterwards. run_start_steps picks the running edition's texts, fills the
 * counts into the success line and takes only a negative code as failure. The load list closes
 * with the call of the form's StartEngine.
 */
#include "server/start_chain.h"

#include "actors/item_unit.h"
#include "data/frm_db.h"
#include "data/game_data.h"
#include "engine/user_engine.h"
#include "engine/world_files.h"
#include "engine/world_services.h"
#include "guilds/castle_manager.h"
#include "guilds/guild_manager.h"
#include "links/front_engine.h"
#include "links/server_links.h"
#include "maps/event_manager.h"
#include "maps/map_manager.h"
#include "maps/map_trigger_files.h"
#include "npc/npc_lists.h"
#include "npc/system_npcs.h"
#include "platform/edition.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "server/frm_main.h"
#include "server/main_state.h"
#include "shared/config.h"
#include "shared/envir_lists.h"
#include "shared/logs.h"
#include "shared/market.h"
#include "shared/quest_diary.h"
#include "shared/res_text.h"
#include "shared/server_lists.h"
#include "shared/server_state.h"
#include "shared/storage.h"
#include "shared/text_routines.h"
#include "shared/world_lookups.h"

namespace {

// A text written the same in both editions, or one of each (UTF-8 in the source).
EditionText both(const char* utf8) {
  const std::string gbk = to_gbk(utf8);
  return {gbk, gbk};
}
EditionText each(const char* first, const char* second) { return {to_gbk(first), to_gbk(second)}; }

// Passes a loader's own code through unchanged; 0 and positive codes both count as success,
// because run_start_steps tests only for a negative one.
StartStepResult code_of(int code, int count1 = 0, int count2 = 0) { return {code, count1, count2}; }
// Turns false into -1. A false converted straight to the number 0 would pass as success.
StartStepResult loaded(bool ok, int count1 = 0) { return {ok ? 1 : -1, count1, 0}; }

// A loader step: its line before, its failure text (followed by the code where the step shows
// it) ending the chain, and its success line.
TStartStep loader_step(std::string name, EditionText before, EditionText failure, EditionText success,
                       std::function<StartStepResult(TFrmMain&)> run, bool shows_code) {
  // on_failure is not set here, so the step keeps the default EndsChain; a caller that wants the
  // chain to go on must change it on the returned step.
  TStartStep s;
  s.name = std::move(name);
  s.before = std::move(before);
  s.failure = std::move(failure);
  s.failure_shows_code = shows_code;
  s.success = std::move(success);
  s.run = std::move(run);
  return s;
}

TStartStep table_step(std::string name, EditionText before, EditionText failure, EditionText success,
                      std::function<StartStepResult(TFrmMain&)> run) {
  // The code is written straight after the failure text, so a code of -3 makes the line end in
  // "Code: -3".
  return loader_step(std::move(name), std::move(before), std::move(failure), std::move(success), std::move(run), true);
}

TStartStep quiet_step(std::string name, std::function<StartStepResult(TFrmMain&)> run) {
  // All texts stay empty, and an empty text writes no line. Callers that want lines set them on
  // the returned step.
  TStartStep s;
  s.name = std::move(name);
  s.on_failure = StepFailure::GoesOn;
  s.run = std::move(run);
  return s;
}

// The list files loaded without log lines, in their order, with the custom item names among
// them; a missing file is created empty and never stops the chain.
StartStepResult load_quiet_lists(TFrmMain&) {
  // The loaders' bool results are dropped, so the step's outcome does not depend on them.
  for (bool (*load)() : {LoadDisableTakeOffList, LoadMonDropLimitList, LoadDisableMakeItem, LoadEnableMakeItem,
                         LoadDisableMoveMap})
    load();
  if (ItemUnit) ItemUnit->LoadCustomNames();
  for (bool (*load)() : {LoadDisableSendMsgList, LoadItemBindIPaddr, LoadItemBindAccount, LoadItemBindChrName,
                         LoadUnMasterList, LoadUnForceMasterList, LoadItemDblClickList, LoadAllowPickUpItemList,
                         LoadAllowSellOffItem})
    load();
  // An empty result holds code 1 from the member's default, which is success with both counts 0.
  return {};
}

// The start points that ring their safe zone with events.
std::vector<SafeZonePoint> safe_zone_points() {
  // Asks for start points 0, 1, 2 and so on until StartPointAt answers false. Without an engine
  // lookup the list stays empty.
  std::vector<SafeZonePoint> points;
  const TEngineLookup* engine = engine_lookup();
  TStartPointPos p;
  for (int i = 0; engine && engine->StartPointAt(i, p); ++i)
    points.push_back(SafeZonePoint{p.sMapName, p.nX, p.nY, p.nSafeRange, p.nSafeEventType});
  return points;
}

// Called from inside the LineNotice step, so the directory is read from Config when that step
// runs, not when the chain is built.
std::string line_notice_path() { return resolve_path(join_path(Config.sNoticeDir, "LineNotice.txt")); }

}  // namespace

// Slot 0 is the first edition, slot 1 the second. The result refers into the given array and must
// not outlive it.
const std::string& edition_text(const EditionText& text) { return text[SecondEdition() ? 1 : 0]; }

// Goes through the template once, so an inserted number is not searched for placeholders again.
// "(%d/%d)" with 12 and 3 gives "(12/3)". Comparing single bytes works on GBK text too: the second
// byte of a two-byte character is 0x40 or higher, so it cannot be mistaken for '%', which is 0x25.
std::string fill_numbers(std::string_view tmpl, std::initializer_list<long long> numbers) {
  std::string out;
  auto next = numbers.begin();
  for (size_t i = 0; i < tmpl.size(); ++i) {
    // The length test keeps a '%' at the very end from reading past the view. Once the numbers are
    // used up, '%' and 'd' are copied like other characters.
    if (tmpl[i] == '%' && i + 1 < tmpl.size() && tmpl[i + 1] == 'd' && next != numbers.end()) {
      out += IntToStr(*next++);
      // Steps over the 'd'; the loop itself steps over the '%'.
      ++i;
    } else {
      out += tmpl[i];
    }
  }
  return out;
}

// The order here is the order of loading. In the second edition many of the lines written before a
// step name what the previous step finished, such as "Loaded item db..." ahead of the minimaps, so
// moving a step makes those lines misleading.
std::vector<TStartStep> default_load_chain() {
  std::vector<TStartStep> steps;
  steps.push_back(table_step("StdItems", each("正在加载物品数据库...", "Loaded client..."),
                             each("物品数据库加载失败！！！Code: ", "No items to load！！！Code: "),
                             each("物品数据库加载成功(%d)...", "Items loaded(%d)..."), [](TFrmMain&) {
                               // The load runs in its own statement so that the count is read
                               // after it. C++ leaves the order of function arguments open, and
                               // with both calls inside code_of the count could be taken before
                               // the load. The map, monster and magic steps keep to the same form.
                               const int code = FrmDB->LoadItemsDB();
                               return code_of(code, GameData->StdItemCount());
                             }));
  steps.push_back(table_step("MiniMap", each("正在加载数据图文件...", "Loaded item db..."),
                             each("小地图数据加载失败！！！Code: ", "No minimaps！！！Code: "),
                             each("小地图数据加载成功...", "Minimap loaded..."),
                             [](TFrmMain&) { return code_of(MapManager->LoadMiniMap()); }));
  steps.push_back(table_step("MapInfo", each("正在加载地图数据...", "Loaded minimap..."),
                             each("地图数据加载失败！！！Code: ", "No maps loaded！！！Code: "),
                             each("地图数据加载成功(%d)...", "Loaded maps(%d)..."), [](TFrmMain&) {
                               // A negative code still carries a count, but only the success line
                               // shows counts, so it is not seen on failure.
                               const int code = MapManager->LoadMapInfo();
                               return code_of(code, MapManager->Count());
                             }));
  steps.push_back(table_step("Monster", each("正在加载怪物数据库...", "Loaded Map info..."),
                             each("加载怪物数据库失败！！！Code: ", "No monsters！！！Code: "),
                             each("加载怪物数据库成功(%d)...", "Loaded monster(%d)..."), [](TFrmMain&) {
                               const int code = FrmDB->LoadMonsterDB();
                               return code_of(code, GameData->MonsterCount());
                             }));
  steps.push_back(table_step("Magic", each("正在加载技能数据库...", "Loaded monster db..."),
                             each("加载技能数据库失败！！！Code: ", "No magic dbCode: "),
                             each("加载技能数据库成功(%d)...", "Loaded magic(%d)..."), [](TFrmMain&) {
                               const int code = FrmDB->LoadMagicDB();
                               return code_of(code, GameData->MagicCount());
                             }));
  steps.push_back(table_step("MonGen", each("正在加载怪物刷新配置信息...", "Loaded magic db..."),
                             each("加载怪物刷新配置信息失败！！！Code: ", "No mongen！！！Code: "),
                             each("加载怪物刷新配置信息成功(%d)...", "loaded mongen list(%d)..."), [](TFrmMain&) {
                               // A world without MonGen.txt simply has no monsters.
                               const bool loaded = LoadMonGen(*UserEngine);
                               // False becomes 0 and not -1, so the chain goes on and the success
                               // line shows the size of the list, "(0)" when it is empty.
                               return code_of(loaded ? 1 : 0, static_cast<int>(UserEngine->MonGenInfoList.size()));
                             }));
  {
    // Starts as a quiet step and gets its two lines afterwards. The code is fixed at 1, so the
    // success line with the count follows whatever the loader returns.
    TStartStep s = quiet_step("MonSayMsg", [](TFrmMain&) {
      LoadMonSayMsg();
      return code_of(1, MonSayMsgList.Count());
    });
    s.before = each("正加载怪物说话配置信息...", "Loaded mongen...");
    s.success = each("加载怪物说话配置信息成功(%d)...", "loaded mon say msg(%d)...");
    steps.push_back(std::move(s));
  }
  steps.push_back(quiet_step("ListFiles", load_quiet_lists));
  {
    TStartStep s = quiet_step("SellOff", [](TFrmMain&) {
      // Both lists are loaded, but the number in the success line counts only the groups of the
      // goods list.
      SellOffGoldList->LoadFromFile();
      SellOffGoodList->LoadFromFile();
      return code_of(1, SellOffGoodList->Groups().Count());
    });
    s.before = each("正在加载寄售物品数据库...", "Loaded allow sell off item..");
    s.success = each("加载寄售物品数据库成功(%d)...", "loading sell off good list(%d)...");
    steps.push_back(std::move(s));
  }
  {
    TStartStep s = quiet_step("Storage", [](TFrmMain&) {
      // The two counts go into "(%d/%d)" in this order, records first: 120 records of 15 owners
      // are logged as "(120/15)".
      Storage->LoadFromFile(storage_file_name());
      return code_of(1, Storage->nLoadRecordCount, Storage->nLoadOwnerCount);
    });
    s.before = each("正在加载无限仓库数据库...", "Loaded sell off good list...");
    s.success = each("加载无限仓库数据库成功(%d/%d)...", "loading storage(%d/%d)...");
    steps.push_back(std::move(s));
  }
  steps.push_back(table_step("UnbindList", each("正在加载捆装物品信息...", "Loaded storage..."),
                             each("加载捆装物品信息失败！！！Code: ", "No unbind list！！！Code: "),
                             each("加载捆装物品信息成功...", "loaded unbind..."), [](TFrmMain&) {
                               // The item table is loaded only after the list came in with a code
                               // of 0 or more. With a negative code the table is left alone and
                               // the chain ends.
                               const int code = LoadUnbindList();
                               if (code >= 0) LoadUnbindItemTable();
                               return code_of(code);
                             }));
  // The last argument false keeps the code out of the failure line, which is then the bare text. A
  // negative code still ends the chain, as it does for the map events and the quest diary.
  steps.push_back(loader_step("MapQuest", each("正在加载任务地图信息...", "Loaded type from unbind..."),
                              each("加载任务地图信息失败！！！", "No map quest！！！"),
                              each("加载任务地图信息成功...", "Loading map quest..."),
                              [](TFrmMain&) { return code_of(LoadMapQuestNpcs(*UserEngine)); }, false));
  steps.push_back(loader_step("MapEvent", each("正在加载地图触发事件信息...", "Loaded map quest..."),
                              each("加载地图触发事件信息失败！！！", "No map event！！！"),
                              each("加载地图触发事件信息成功...", "Loading Map event..."),
                              [](TFrmMain&) { return code_of(LoadMapEvent()); }, false));
  // The second edition's line keeps the one byte its broken bar has in the program's own text:
  // GBK has no broken bar.
  steps.push_back(loader_step("QuestDiary", each("正在加载任务说明信息...", "Loaded Map event..."),
                              each("加载任务说明信息失败！！！", "No quest diary！！！"),
                              {"加载任务说明信息成功..."_gbk, "Loaded quest diary\xA6..."},
                              [](TFrmMain&) { return code_of(LoadQuestDiary()); }, false));
  {
    // Only a loaded file is reported.
    TStartStep s = quiet_step("Abuse", [](TFrmMain&) { return loaded(LoadAbuseFile(resolve_path(".\\!abuse.txt"))); });
    // With no failure text set, a file that did not load writes nothing and the chain moves on.
    s.success = each("加载文字过滤信息成功...", "Loaded abuse...");
    steps.push_back(std::move(s));
  }
  {
    // Has a failure text but keeps the quiet step's GoesOn: a missing notice is logged, without a
    // code, and the later steps still run.
    TStartStep s = quiet_step("LineNotice", [](TFrmMain&) { return loaded(LoadLineNotice(line_notice_path())); });
    s.before = each("正在加载公告提示信息...", "Abuse Loaded...");
    s.failure = each("加载公告提示信息失败！！！", "No line notice ！！！");
    s.success = each("加载公告提示信息成功...", "Line Notice loaded...");
    steps.push_back(std::move(s));
  }
  // The master listens for the other servers of its cluster; a slave only notes the time, and
  // the main loop connects it 20 s later.
  steps.push_back(quiet_step("InterServerLink", [](TFrmMain&) {
    // Index 0 is the master, any other index a slave. A link object that does not exist is passed
    // over, and the step succeeds either way.
    if (ServerIndex != 0) {
      if (FrmMsgClient) FrmMsgClient->ConnectMsgServer();
    } else if (FrmSrvMsg) {
      FrmSrvMsg->StartMsgServer();
    }
    return StartStepResult{};
  }));
  {
    TStartStep s = quiet_step("AdminList", [](TFrmMain&) { return code_of(LoadAdminList(*UserEngine)); });
    // There is no failure text, so a negative code from the loader shows only by the absence of
    // this line.
    s.success = each("管理员列表加载成功...", "Admin list loaded...");
    steps.push_back(std::move(s));
  }
  {
    // The guild files write their own lines; a missing list leaves the world without guilds.
    TStartStep s = quiet_step("GuildList", [](TFrmMain&) {
      if (GuildManager) GuildManager->LoadGuildList();
      return StartStepResult{};
    });
    s.success = each("行会列表加载成功...", "Guild Info loaded...");
    steps.push_back(std::move(s));
  }
  {
    // The castle files write their own lines; a missing list gives the default castle.
    steps.push_back(quiet_step("CastleList", [](TFrmMain&) {
      if (CastleManager) {
        CastleManager->LoadCastleList();
        CastleManager->CreateCastles();
      }
      return StartStepResult{};
    }));
  }
  {
    // A failed engine start ends the chain like a failed loader: the server must not report
    // itself started, nor take gates, with half an engine.
    TStartStep s;
    // Built from a bare TStartStep and not by quiet_step, which would let the chain go on. It has
    // no texts of its own, so on failure run_start_steps returns false with an empty failure line.
    s.name = "StartEngine";
    s.run = [](TFrmMain& form) { return loaded(form.StartEngine()); };
    steps.push_back(std::move(s));
  }
  return steps;
}

// Each text here is the same in both editions. Steps that can end the chain are Merchant, NpcList
// and MakeItem; the others log their failure, if they have a text for it, and go on.
std::vector<TStartStep> default_engine_chain() {
  std::vector<TStartStep> steps;
  {
    // Connects now when the login server runs, and keeps trying every 30 s while it does not.
    TStartStep s = quiet_step("LoginLink", [](TFrmMain&) {
      if (FrmIDSoc) FrmIDSoc->Open();
      return StartStepResult{};
    });
    s.success = both("登录服务器连接初始化完成...");
    steps.push_back(std::move(s));
  }
  {
    TStartStep s = quiet_step("MapEnvironment", [](TFrmMain&) {
      MapManager->AddDoorsToMaps();
      return StartStepResult{};
    });
    s.success = both("地图环境加载成功...");
    steps.push_back(std::move(s));
  }
  {
    TStartStep s = quiet_step("StoneMines", [](TFrmMain& form) {
      form.MakeStoneMines();
      return StartStepResult{};
    });
    s.success = both("矿物数据初始成功...");
    steps.push_back(std::move(s));
  }
  // The empty braces stand for two empty texts, so nothing is logged before the merchants are
  // read.
  steps.push_back(table_step("Merchant", {}, both("Load Merchant Error ！！！Code: "), both("交易NPC列表加载成功..."),
                             [](TFrmMain&) { return code_of(LoadMerchant(*UserEngine)); }));
  {
    TStartStep s = table_step("GuardList", {}, both("Load GuardList Error ！！！Code: "), both("守卫列表加载成功..."),
                              [](TFrmMain&) { return Config.boVentureServer ? StartStepResult{} : code_of(LoadGuardList(*UserEngine)); });
    // Replaces the EndsChain that table_step leaves, so a bad guard list is logged with its code
    // and the start continues. With Config.boVentureServer set the list is not read and the step
    // counts as done.
    s.on_failure = StepFailure::GoesOn;
    steps.push_back(std::move(s));
  }
  steps.push_back(table_step("NpcList", {}, both("Load NpcList Error ！！！Code: "), both("管理NPC列表加载成功..."),
                             [](TFrmMain&) { return code_of(LoadNpcs(*UserEngine)); }));
  steps.push_back(table_step("MakeItem", {}, both("Load MakeItem Error ！！！Code: "), both("炼制物品信息加载成功..."),
                             [](TFrmMain&) { return code_of(LoadMakeItem()); }));
  {
    // A failure asks the operator whether to close; the start goes on meanwhile.
    TStartStep s = table_step("StartPoint", {}, both("加载回城点配置时出现错误 ！！！(错误码: "), both("回城点配置加载成功..."),
                              [](TFrmMain& form) {
                                // Without FrmDB the code is 0, which counts as success and asks
                                // the operator nothing.
                                const int code = FrmDB ? FrmDB->LoadStartPoint() : 0;
                                if (code < 0) form.FormCloseQuery();
                                return code_of(code);
                              });
    // The failure text opens a bracket that this closes after the code: code -2 makes the line end
    // in "-2)".
    s.failure_after = both(")");
    s.on_failure = StepFailure::GoesOn;
    steps.push_back(std::move(s));
  }
  {
    TStartStep s = quiet_step("FrontEngine", [](TFrmMain&) {
      // Resumed only after the steps that can end this chain, so a failed merchant, NPC or
      // make-item list returns before the character data engine is set going.
      if (FrontEngine) FrontEngine->Resume();
      return StartStepResult{};
    });
    s.success = both("人物数据引擎启动成功...");
    steps.push_back(std::move(s));
  }
  {
    TStartStep s = quiet_step("UserEngine", [](TFrmMain& form) {
      // A copy of the caption as it was. Each progress text is built from it, so a new one
      // replaces the last and the texts do not pile up.
      const std::string before = form.Status.Caption;
      // The callback holds the form by reference and is meant for the Initialize call below only.
      UserEngine->Links.MerchantPlaced = [&form, before](int count, int done) {
        form.Status.Caption = before + "[正在初始交易NPC("_gbk + IntToStr(count) + "/" + IntToStr(done) + ")]";
      };
      UserEngine->Initialize();
      // Taken out again so that nothing later can write the progress text over the caption, or use
      // the form through the stored reference.
      UserEngine->Links.MerchantPlaced = nullptr;
      int points = 0;
      // Only entries that name a monster are counted; an entry with an empty name adds 0.
      for (const auto& gen : UserEngine->MonGenInfoList) points += gen->sMonName.empty() ? 0 : 1;
      // Written straight to the main log and not through the step's texts, so it appears ahead of
      // the step's success line and reads the same in both editions.
      MainOutMessage("World: " + IntToStr(UserEngine->MerchantList.Count()) + " merchants and " +
                     IntToStr(UserEngine->NpcList.Count()) + " NPCs placed, " + IntToStr(points) +
                     " monster generation points");
      return StartStepResult{};
    });
    s.success = both("游戏处理引擎初始化成功...");
    steps.push_back(std::move(s));
  }
  steps.push_back(quiet_step("SafeZones", [](TFrmMain&) {
    if (MapManager)
      MapManager->MakeSafeZoneEvents(safe_zone_points(), [](TEvent* event) {
        // The callback receives ownership of the event: it is handed to the event manager, or
        // deleted here when there is none, since nothing else would free it.
        if (EventManager) EventManager->AddEvent(event);
        else delete event;
      });
    return StartStepResult{};
  }));
  {
    TStartStep s = quiet_step("EnginePlugIns", [](TFrmMain& form) {
      // The status is set before the refresh so that the caption shows it while the plug-ins
      // start.
      CaptionStatus = "正在初始化引擎插件..."_gbk;
      form.RefreshCaption();
      for (ResText line : {ResText::StartLine1, ResText::StartLine2, ResText::StartLine3, ResText::StartLine4,
                           ResText::StartLine5})
        MainOutMessage(GetResText(line));
      // The five start lines are already in the log when the plug-ins' start procedures run.
      if (PlugInManager) PlugInManager->RunStartProcs();
      return StartStepResult{};
    });
    s.success = both("引擎插件初始化成功...");
    steps.push_back(std::move(s));
  }
  return steps;
}

// Exceptions are not caught here: one thrown by a step leaves the function, and the remaining
// steps do not run. Every step needs its run set, because calling an empty std::function throws.
bool run_start_steps(const std::vector<TStartStep>& steps, TFrmMain& form,
                     const std::function<void(const std::string&)>& log, std::string* failure) {
  for (const TStartStep& step : steps) {
    // Written before the work starts, so a step that hangs or throws is already named in the log
    // if it has such a line.
    if (!edition_text(step.before).empty()) log(edition_text(step.before));
    const StartStepResult r = step.run(form);
    if (r.code < 0) {
      const std::string& text = edition_text(step.failure);
      // The condition covers the empty text as well as the hidden code: a step without a failure
      // text gives an empty line, never a lone number.
      const std::string line =
          text.empty() || !step.failure_shows_code ? text : text + IntToStr(r.code) + edition_text(step.failure_after);
      if (!line.empty()) log(line);
      if (step.on_failure == StepFailure::EndsChain) {
        // Set only when the chain ends. A failure that lets the chain go on is logged but not
        // handed back.
        if (failure) *failure = line;
        return false;
      }
      // Goes past the success line, which must not follow a failure.
      continue;
    }
    // Both counts are always passed; a line with one "%d" uses the first and a line with none
    // ignores both.
    if (!edition_text(step.success).empty()) log(fill_numbers(edition_text(step.success), {r.count1, r.count2}));
  }
  return true;
}
