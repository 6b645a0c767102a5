#include "plugins/plug_in_loader.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "actors/actor_hooks.h"
#include "platform/fatal_signals.h"
#include "plugin_fixture.h"
#include "shared/plugin_call.h"

namespace {

using Lines = std::vector<std::string>;

class PlugInLoad : public PlugInFixture {
protected:
  Lines descriptions() const {
    Lines out;
    for (int i = 0; i < loader->PlugList.Count(); ++i) out.push_back(loader->PlugList[i]);
    return out;
  }
};

TEST_F(PlugInLoad, TheListLoadsItsPlugInsInItsOrderAndSkipsWhatIsNoPlugIn) {
  const std::string a = copy_probe("probe_a");
  const std::string b = copy_probe("probe_b");
  const std::string noinit = copy_probe("noinit");
  write_list({"probe_a.so", "; a comment", "", "missing.so", "noinit.so", " \tprobe_b.so  "});
  loader->LoadPlugIns();

  EXPECT_EQ(descriptions(), (Lines{"Probe A", "Probe B"}));
  ASSERT_EQ(PlugEngine->PlugModuleList.Count(), 2);
  const auto* info_a = static_cast<const TPlugInfo*>(loader->PlugList.Objects(0));
  EXPECT_EQ(info_a->DllName, a);
  EXPECT_EQ(info_a->sDesc, "Probe A");
  EXPECT_EQ(PlugEngine->PlugModuleList.ObjectInt(0), module(0));
  EXPECT_EQ(PlugEngine->PlugModuleList.ObjectInt(1), module(1));
  EXPECT_EQ(PlugEngine->IndexOfPlugin(module(1)), 1);
  EXPECT_TRUE(library_open(a));
  EXPECT_TRUE(library_open(b));
  EXPECT_FALSE(library_open(noinit));  // no plug-in: closed again at once

  // Each Init read its own handle while it ran; afterwards no module is loading.
  EXPECT_EQ(symbol<intptr_t (*)()>(0, "probe_loading_handle")(), module(0));
  EXPECT_EQ(symbol<intptr_t (*)()>(1, "probe_loading_handle")(), module(1));
  EXPECT_EQ(PlugLoadingHandle, -1);
  EXPECT_EQ(logged("plug-in probe_a.so loaded"), Lines{"plug-in probe_a.so loaded: Probe A"});
  EXPECT_EQ(logged("Probe A: window"), Lines{"Probe A: window 0"});
}

TEST_F(PlugInLoad, ThePlugInsLogFindTheCaptionAndFillTheDecipherer) {
  load({"probe_a", "probe_b"});
  // Target 0 is the view alone; any other target is the main log; an empty line is nothing.
  EXPECT_EQ(view, (Lines{"Probe A: a line for the view", "Probe B: a line for the view"}));
  EXPECT_EQ(logged("Probe A: "), (Lines{"Probe A: window 0", "Probe A: a line for the log",
                                        "Probe A: caption found 1, shorter name found 0",
                                        "Probe A: accessor 7 0, accessor -1 0",
                                        "Probe A: reserved 1, by name 0, by code 1, again 0, code 7"}));
  EXPECT_TRUE(logged("nothing").empty());
  EXPECT_EQ(probe_caption(), "Probe caption");
  // A reserved the name with a code: only A's call with that code filled it, once; B's call by
  // name finds it taken.
  EXPECT_EQ(logged("Probe B: set"), Lines{"Probe B: set a taken name 0"});
  EXPECT_EQ(PlugProcArray[DeCryptStringSlot()].nProcCode, 7);

  dir.write("Envir/Secret.txt", std::string(kEncipheredScriptMarker) + "\r\ncba\r\nolleh\r\n");
  auto lines = read_lines(dir.file("Envir/Secret.txt"));
  ASSERT_TRUE(lines.has_value());
  DecodeScriptList(*lines);
  ASSERT_EQ(lines->size(), 3u);
  EXPECT_EQ((*lines)[1], "abc");
  EXPECT_EQ((*lines)[2], "hello");
  EXPECT_EQ((*lines)[0], std::string(kEncipheredScriptMarker.rbegin(), kEncipheredScriptMarker.rend()));
}

TEST_F(PlugInLoad, StartProceduresRunInOrderUntilOneReturnsFalse) {
  load({"probe_a", "probe_b"});
  loader->RunStartProcs();
  EXPECT_EQ(logged("started"), Lines{"Probe A: started"});
}

TEST_F(PlugInLoad, AStartProcedureAnsweringTrueLetsTheNextRun) {
  load({"probe_b", "probe_a"});
  loader->RunStartProcs();
  EXPECT_EQ(logged("started"), (Lines{"Probe B: started", "Probe A: started"}));
}

TEST_F(PlugInLoad, ConfigCallsTheOwnConfigurationOfAModuleThatHasOne) {
  load({"probe_a", "probe_b"});
  loader->ConfigPlugIn(0);  // probe A has none
  loader->ConfigPlugIn(2);  // no such module
  loader->ConfigPlugIn(-1);
  EXPECT_TRUE(logged("Config").empty());
  loader->ConfigPlugIn(1);
  EXPECT_EQ(logged("Config"), Lines{"Probe B: Config"});
}

std::vector<int> g_started;
uint8_t first() { return g_started.push_back(1), 1; }
uint8_t second_refuses() { return g_started.push_back(2), 0; }
uint8_t third() { return g_started.push_back(3), 1; }
uint8_t failing() {
  g_started.push_back(9);
  throw std::runtime_error("no start");
}

TEST_F(PlugInLoad, TheWalkOfStartProceduresSkipsEmptyAndFailedOnesAndStopsAtFalse) {
  g_started.clear();
  loader->StartProcList = {first, nullptr, failing, second_refuses, third};
  loader->RunStartProcs();
  EXPECT_EQ(g_started, (std::vector<int>{1, 9, 2}));
  EXPECT_EQ(logged("[Exception]"), Lines{"[Exception] plug-in an unknown module: StartProc: no start"});
}

TEST_F(PlugInLoad, UnloadingTellsEachPlugInInLoadOrderAndClosesIt) {
  const std::string a = copy_probe("probe_a");
  const std::string b = copy_probe("probe_b");
  write_list({"probe_a.so", "probe_b.so", "probe_a.so"});
  loader->LoadPlugIns();
  ASSERT_EQ(loader->PlugList.Count(), 3);  // a line twice registers the library twice
  delete loader;
  loader = nullptr;
  EXPECT_EQ(logged("UnInit"), (Lines{"Probe A: UnInit", "Probe B: UnInit", "Probe A: UnInit"}));
  EXPECT_FALSE(library_open(a));
  EXPECT_FALSE(library_open(b));
  // What the plug-ins supplied went with them.
  EXPECT_EQ(PlugProcArray[DeCryptStringSlot()].nProcAddr, nullptr);
  EXPECT_EQ(PlugProcArray[DeCryptStringSlot()].nProcCode, 0);
  EXPECT_EQ(PlugProcArray[DeCryptStringSlot()].sProcName, "DeCryptString");
}

TEST_F(PlugInLoad, WithoutAListTheFolderAndTheDefaultListAreMade) {
  loader->LoadPlugIns();
  EXPECT_EQ(read_file(dir.file("Plug/PlugList.txt")), std::optional<std::string>("Hollin.dll\r\n"));
  EXPECT_TRUE(loader->PlugList.Empty());
}

TEST_F(PlugInLoad, TheDefaultListLoadsItsModuleWhenItIsThere) {
  copy_probe("probe_a", "hollin.DLL");  // found without regard to letter case
  loader->LoadPlugIns();
  EXPECT_EQ(descriptions(), Lines{"Probe A"});
}

TEST_F(PlugInLoad, LinesAreTrimmedFirstAndMayNameNothingOutsideTheFolder) {
  copy_probe("probe_a");
  copy_probe("probe_a", "", ".");  // beside the folder, outside it
  copy_probe("probe_b", "", "Plug/Sub");
  write_list({"  ;probe_a.so", "probe_a.so;", "../probe_a.so", "..\\probe_a.so", dir.file("probe_a.so"),
              "C:\\probe_a.so", "sub\\probe_b.so"});
  loader->LoadPlugIns();
  EXPECT_EQ(descriptions(), Lines{"Probe B"});
  EXPECT_EQ(logged("is not a file of the plug-in folder").size(), 4u);
  EXPECT_EQ(logged("PlugList.txt: \"../probe_a.so\""),
            Lines{"PlugList.txt: \"../probe_a.so\" is not a file of the plug-in folder; it is not loaded"});
}

TEST_F(PlugInLoad, ADescriptionIsReadUpTo255BytesAndAMissingOneIsEmpty) {
  load({"probe_null", "probe_long"});
  EXPECT_EQ(descriptions(), (Lines{"", std::string(kPlugDescriptionMax, 'L')}));
}

TEST_F(PlugInLoad, AFailingHookIsLoggedWithItsPlugInAndCountsAsNotMade) {
  load({"probe_throw"});
  PlugEngine->SetHook(TPlugHook::ObjectDie, symbol<TPlugProc>(0, "probe_throwing_hook"));
  ASSERT_NE(ActorHooks.ObjectDie, nullptr);
  EXPECT_FALSE(CallPlugIn("ObjectDie", ActorHooks.ObjectDie, nullptr).has_value());
  EXPECT_EQ(logged("[Exception]"), Lines{"[Exception] plug-in Probe throw: ObjectDie: the probe's hook failed"});
}

int g_set_hooks = 0;
TObjectDieHook g_earlier_die = [](TBaseObject*) -> int32_t { return 0; };
void probe_set_hooks(TPlugProc object_die, TPlugProc user_cmd) {
  ++g_set_hooks;
  PlugEngine->SetHook(TPlugHook::ObjectDie, object_die);
  PlugEngine->SetFamilyHook(THookFamily::UserCmd, PlugLoadingHandle, user_cmd);
}

TEST_F(PlugInLoad, APlugInWhoseInitFailsLeavesNothingOfItBehind) {
  AddEngineProc(reinterpret_cast<void*>(&probe_set_hooks), "ProbeSetHooks");
  g_set_hooks = 0;
  ActorHooks.ObjectDie = g_earlier_die;
  const std::string failing = copy_probe("probe_throw_init");
  load({"probe_throw_init", "probe_b"});
  ASSERT_EQ(g_set_hooks, 1);

  EXPECT_EQ(descriptions(), Lines{"Probe B"});
  ASSERT_EQ(PlugEngine->PlugModuleList.Count(), 1);
  EXPECT_EQ(PlugEngine->PlugModuleList.ObjectInt(0), module(0));
  EXPECT_EQ(ActorHooks.ObjectDie, g_earlier_die);
  EXPECT_EQ(PlugEngine->FamilyHook(THookFamily::UserCmd), nullptr);
  EXPECT_EQ(PlugEngine->FamilyIndex(THookFamily::UserCmd), -1);
  // The deciphering slot it filled is free again, and its start procedure is gone.
  EXPECT_EQ(logged("Probe B: set"), Lines{"Probe B: set a taken name 1"});
  loader->RunStartProcs();
  EXPECT_EQ(logged("started"), Lines{"Probe B: started"});
  EXPECT_EQ(logged("[Exception]"), Lines{"[Exception] plug-in probe_throw_init.so: Init: the probe's Init failed"});
  EXPECT_EQ(logged("failed in its Init"), Lines{"plug-in probe_throw_init.so failed in its Init; it is not used"});
  // Its own threads might still run: it stays open, but is never called again.
  EXPECT_TRUE(library_open(failing));
  ActorHooks.ObjectDie = nullptr;
}

TEST_F(PlugInLoad, ALineForTheViewFromAnotherThreadIsShownByTheMainThread) {
  std::thread other([] { PlugAddLog("from a thread", 13, 0); });
  other.join();
  EXPECT_TRUE(view.empty());
  loop.run_due();
  EXPECT_EQ(view, Lines{"from a thread"});
  // Without a view, such lines are dropped.
  SetPlugInLogView(nullptr, nullptr);
  PlugAddLog("no view", 7, 0);
  std::thread([] { PlugAddLog("no view", 7, 0); }).join();
  loop.run_due();
  EXPECT_EQ(view, Lines{"from a thread"});
}

// The child of a death test writes its report into a file of the parent's directory.
class PlugInCrash : public PlugInLoad {
protected:
  std::string report() { return read_file(dir.file("report.txt")).value_or(""); }
  void report_to_file() {
    InstallFatalSignalReport();
    SetFatalReportFile(::open(dir.file("report.txt").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600));
  }
};

TEST_F(PlugInCrash, AFaultInAStartProcedureNamesTheModuleAndTheCall) {
  load({"probe_crash"});
  EXPECT_DEATH(
      {
        report_to_file();
        loader->RunStartProcs();
      },
      "");
  EXPECT_EQ(report(), "[Fatal] SIGSEGV (11) in plug-in probe_crash.so \"Probe crash\", hook StartProc: the server stops\n");
}

TEST_F(PlugInCrash, AFaultInAHookNamesTheModuleAndTheHook) {
  load({"probe_crash"});
  PlugEngine->SetHook(TPlugHook::ObjectDie, symbol<TPlugProc>(0, "probe_crash_hook"));
  EXPECT_DEATH(
      {
        report_to_file();
        CallPlugIn("ObjectDie", ActorHooks.ObjectDie, nullptr);
      },
      "");
  EXPECT_EQ(report(), "[Fatal] SIGSEGV (11) in plug-in probe_crash.so \"Probe crash\", hook ObjectDie: the server stops\n");
}

TEST_F(PlugInCrash, AFaultInAThreadOfAModuleNamesTheModuleByItsCode) {
  load({"probe_crash_thread"});
  EXPECT_DEATH(
      {
        report_to_file();
        loader->RunStartProcs();
      },
      "");
  EXPECT_EQ(report(),
            "[Fatal] SIGSEGV (11) in plug-in probe_crash_thread.so \"Probe crash\", outside any plug-in call: the "
            "server stops\n");
}

}  // namespace
