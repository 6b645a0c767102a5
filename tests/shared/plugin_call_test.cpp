#include "shared/plugin_call.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "shared/logs.h"

namespace {

FakeClock* g_clock = nullptr;
int64_t g_took = 0;
std::vector<PlugInCallMark> g_marks;

int32_t answer(int32_t x) {
  g_marks.push_back(CurrentPlugInCall());
  g_clock->advance(g_took);
  return x * 2;
}
void observe(int*) { g_marks.push_back(CurrentPlugInCall()); }
int32_t fail(int32_t) { throw std::runtime_error("boom"); }
void fail_oddly() { throw 42; }

class PlugInCall : public ::testing::Test {
protected:
  void SetUp() override {
    g_clock = &clock_;
    g_took = 0;
    g_marks.clear();
    LogShowExceptionMsg = true;
    ClearLogQueues();
    // The module whose memory holds the test's procedures.
    module_ = TrackModule("probe.so", {{reinterpret_cast<uintptr_t>(&answer), reinterpret_cast<uintptr_t>(&answer) + 1},
                                       {reinterpret_cast<uintptr_t>(&fail), reinterpret_cast<uintptr_t>(&fail) + 1}});
    DescribeTrackedModule(module_, "Probe");
  }
  void TearDown() override {
    UntrackModule(module_);
    LogShowExceptionMsg = false;
    ClearLogQueues();
  }

  FakeClock clock_;
  ScopedClock scoped_{clock_};
  int module_ = -1;
};

TEST_F(PlugInCall, AHookIsCalledWithTheModuleAndHookMarked) {
  const auto result = CallPlugIn("GetFeature", answer, 21);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, 42);
  ASSERT_EQ(g_marks.size(), 1u);
  EXPECT_EQ(g_marks[0].module, module_);
  EXPECT_STREQ(g_marks[0].hook, "GetFeature");
  EXPECT_EQ(CurrentPlugInCall().hook, nullptr);
  EXPECT_TRUE(TakeMainLog().empty());

  // A procedure outside every known module is called as well; its module is unknown.
  int seen = 0;
  EXPECT_TRUE(CallPlugIn("PlayObjectRun", observe, &seen));
  EXPECT_EQ(g_marks.back().module, -1);
  // An empty slot is no call.
  EXPECT_FALSE(CallPlugIn("PlayObjectRun", static_cast<void (*)(int*)>(nullptr), &seen));
  EXPECT_FALSE(CallPlugIn("GetFeature", static_cast<int32_t (*)(int32_t)>(nullptr), 1).has_value());
  EXPECT_EQ(g_marks.size(), 2u);
}

TEST_F(PlugInCall, AnExceptionIsLoggedWithModuleAndHookAndTheCallCountsAsNotMade) {
  EXPECT_FALSE(CallPlugIn("ObjectDie", fail, 1).has_value());
  EXPECT_FALSE(CallModule(module_, "UnInit", fail_oddly));
  EXPECT_EQ(CurrentPlugInCall().hook, nullptr);
  const auto log = TakeMainLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("[Exception] plug-in Probe: ObjectDie: boom"), std::string::npos) << log[0];
  EXPECT_NE(log[1].find("[Exception] plug-in Probe: UnInit"), std::string::npos) << log[1];
}

TEST_F(PlugInCall, ACallOfMoreThanAHundredMillisecondsIsLogged) {
  g_took = kSlowPlugInCallMs;
  CallPlugIn("SendSocket", answer, 1);
  EXPECT_TRUE(TakeMainLog().empty());
  g_took = kSlowPlugInCallMs + 1;
  CallPlugIn("SendSocket", answer, 1);
  const auto log = TakeMainLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("plug-in Probe: SendSocket took 101 ms"), std::string::npos) << log[0];
}

}  // namespace
