/*
 * Tests the table that maps memory addresses to plug-in modules, the mark of the plug-in call in
 * progress, and the signal report that joins the two. TrackModule returns an index, and
 * PlugInCallScope records that index with a hook name. On a fatal signal inside such a call, one
 * line naming both goes to the descriptor set by SetFatalReportFile, and the handler installed
 * earlier still runs. Signals are raised in the child processes of death tests, and the parent
 * then reads the file they left.
 */
#include "platform/fatal_signals.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/gbk.h"
#include "support/work_dir.h"

namespace {

// Frees every entry the test took, whatever it asserted.
class FatalSignals : public ::testing::Test {
protected:
  int track(const std::string& name, std::vector<AddressRange> ranges = {}) {
    const int module = TrackModule(name, ranges);
    // A negative index means that the table refused the module, so there is nothing to free later.
    if (module >= 0) taken_.push_back(module);
    return module;
  }
  void TearDown() override {
    // Some tests untrack a module themselves, so this can be the second call for the same index.
    for (int module : taken_) UntrackModule(module);
  }

private:
  std::vector<int> taken_;
};

TEST_F(FatalSignals, TheTableFindsAModuleByAnAddressOfItsMemory) {
  const int a = track("a.so", {{0x1000, 0x2000}, {0x5000, 0x5100}});
  const int b = track("b.so", {{0x2000, 0x3000}});
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_EQ(TrackedModuleAt(0x1000), a);
  // Ranges include their start and exclude their end: 0x50FF is the last address of a, 0x2000
  // belongs to b alone, and 0x5100 to neither.
  EXPECT_EQ(TrackedModuleAt(0x50FF), a);
  EXPECT_EQ(TrackedModuleAt(0x2000), b);
  EXPECT_EQ(TrackedModuleAt(0x5100), -1);
  EXPECT_EQ(TrackedModuleAt(0), -1);
  UntrackModule(b);
  EXPECT_EQ(TrackedModuleAt(0x2000), -1);
}

TEST_F(FatalSignals, AModuleIsNamedByItsDescriptionOnceItHasOne) {
  const int m = track("probe.so");
  EXPECT_EQ(TrackedModuleText(m), "probe.so");
  DescribeTrackedModule(m, "探针"_gbk);
  EXPECT_EQ(TrackedModuleText(m), "探针"_gbk);
  EXPECT_EQ(TrackedModuleText(-1), "an unknown module");
  UntrackModule(m);
  EXPECT_EQ(TrackedModuleText(m), "an unknown module");
}

TEST_F(FatalSignals, AFullTableTakesNoMore) {
  int last = 0;
  // Stops at the first refusal or after as many entries as the table can hold, so it is full
  // either way, even if something was tracked before.
  for (int i = 0; i < kTrackedModules && last >= 0; ++i) last = track("m" + std::to_string(i) + ".so");
  EXPECT_EQ(track("one-too-many.so"), -1);
}

// Each scope saves the mark it replaces, so leaving the inner call shows the outer one again;
// outside any call the module is -1 and the hook null.
TEST_F(FatalSignals, ACallMarkHoldsForItsLengthAndPutsTheOuterOneBack) {
  EXPECT_EQ(CurrentPlugInCall().hook, nullptr);
  {
    PlugInCallScope outer(3, "UserEngineRun");
    {
      PlugInCallScope inner(5, "GetFeature");
      EXPECT_EQ(CurrentPlugInCall().module, 5);
      EXPECT_STREQ(CurrentPlugInCall().hook, "GetFeature");
    }
    EXPECT_EQ(CurrentPlugInCall().module, 3);
    EXPECT_STREQ(CurrentPlugInCall().hook, "UserEngineRun");
  }
  EXPECT_EQ(CurrentPlugInCall().module, -1);
  EXPECT_EQ(CurrentPlugInCall().hook, nullptr);
}

// The child of a death test writes its report into a file of the parent's directory.
class FatalReport : public FatalSignals {
protected:
  std::string report() const { return read_file(dir_.file("report.txt")).value_or(""); }
  int open_report() const { return ::open(dir_.file("report.txt").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600); }

private:
  WorkDir dir_;
};

TEST_F(FatalReport, ASignalInsideAPlugInCallNamesItsModuleAndHook) {
  const int m = track("probe.so");
  DescribeTrackedModule(m, "探针"_gbk);
  EXPECT_DEATH(
      {
        InstallFatalSignalReport();
        SetFatalReportFile(open_report());
        PlugInCallScope call(m, "UserEngineRun");
        std::raise(SIGSEGV);
      },
      "");
  // The description was given in GBK, but the line holds it in UTF-8, after the file name and in
  // quotes.
  EXPECT_EQ(report(), "[Fatal] SIGSEGV (11) in plug-in probe.so \"探针\", hook UserEngineRun: the server stops\n");
}

TEST_F(FatalReport, TheServersOwnFaultAddsNoLine) {
  // No PlugInCallScope is open here, so there is no module or hook to name.
  EXPECT_DEATH(
      {
        InstallFatalSignalReport();
        SetFatalReportFile(open_report());
        std::raise(SIGBUS);
      },
      "");
  EXPECT_EQ(report(), "");
}

int g_previous_fd = -1;
// Uses just write and _exit, which are allowed inside a signal handler; code 3 lets the test tell
// this ending from death by the signal.
void previous_handler(int) {
  const char text[] = "the previous handler ran\n";
  [[maybe_unused]] const ssize_t n = ::write(g_previous_fd, text, sizeof text - 1);
  ::_exit(3);
}

TEST_F(FatalReport, ThePreviousHandlerRunsAfterTheLine) {
  const int m = track("probe.so");
  EXPECT_EXIT(
      {
        g_previous_fd = open_report();
        std::signal(SIGFPE, previous_handler);
        InstallFatalSignalReport();
        SetFatalReportFile(g_previous_fd);
        PlugInCallScope call(m, "Init");
        std::raise(SIGFPE);
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(report(),
            "[Fatal] SIGFPE (8) in plug-in probe.so, hook Init: the server stops\n"
            "the previous handler ran\n");
}

}  // namespace
