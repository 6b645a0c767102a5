#include "shared/plug_procs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "platform/edition.h"
#include "platform/gbk.h"
#include "shared/game_routines.h"

namespace {

class PlugProcs : public ::testing::Test {
protected:
  void SetUp() override { ClearProcArrays(); }
  void TearDown() override {
    ClearProcArrays();
    set_edition(1);
  }
};

int g_calls = 0;
std::string g_seen_address;
int32_t g_seen_size = 0;

void region_proc(const char* ip, char* location, int32_t size) {
  ++g_calls;
  g_seen_address = ip;
  g_seen_size = size;
  // The buffer arrives zeroed.
  for (int32_t i = 0; i < size; ++i)
    if (location[i] != 0) throw std::logic_error("buffer not zeroed");
  std::strcpy(location, "Harbour District");
}

// Fills every byte it was given, leaving no terminating zero.
void filling_proc(const char*, char* location, int32_t size) { std::memset(location, 'A', static_cast<size_t>(size)); }

void failing_proc(const char*, char*, int32_t) { throw std::runtime_error("plug-in failed"); }

void dummy_proc() {}

void install_region_proc(void (*proc)(const char*, char*, int32_t)) {
  set_edition(2);
  RegisterIPLocationProc();
  ASSERT_GE(IPLocationProcSlot(), 0);
  PlugProcArray[IPLocationProcSlot()].nProcAddr = reinterpret_cast<void*>(proc);
}

}  // namespace

TEST_F(PlugProcs, AddPlugProcNameTakesTheFirstFreeSlot) {
  for (int i = 0; i < kProcArraySlots; ++i) EXPECT_EQ(AddPlugProcName("Proc" + std::to_string(i)), i);
  EXPECT_EQ(AddPlugProcName("OneTooMany"), -1);
  EXPECT_EQ(PlugProcArray[19].sProcName, "Proc19");
  PlugProcArray[4].sProcName.clear();
  EXPECT_EQ(AddPlugProcName("Again"), 4);
}

TEST_F(PlugProcs, AddEngineProcTakesTheFirstSlotWithoutAProcedure) {
  void* proc = reinterpret_cast<void*>(&dummy_proc);
  for (int i = 0; i < kProcArraySlots; ++i) EXPECT_TRUE(AddEngineProc(proc, "Engine" + std::to_string(i)));
  EXPECT_FALSE(AddEngineProc(proc, "OneTooMany"));
  EXPECT_EQ(ProcArray[0].sProcName, "Engine0");
  EXPECT_EQ(ProcArray[0].nProcAddr, proc);
  EXPECT_EQ(ProcArray[0].nProcCode, 0);
  ProcArray[7].nProcAddr = nullptr;
  EXPECT_TRUE(AddEngineProc(proc, "Seventh"));
  EXPECT_EQ(ProcArray[7].sProcName, "Seventh");
}

TEST_F(PlugProcs, TheRegionProcedureIsWantedUnderItsStoredName) {
  set_edition(2);
  RegisterIPLocationProc();
  ASSERT_EQ(IPLocationProcSlot(), 0);
  EXPECT_EQ(PlugProcArray[0].sProcName, "KorvaneIPLocation");
}

TEST_F(PlugProcs, AnEmptyStoredNameHoldsNoSlot) {
  // First edition: the stored name deciphers to nothing. A slot registered under the empty
  // name would be handed to the next name, and that procedure called as the region one.
  set_edition(1);
  RegisterIPLocationProc();
  EXPECT_EQ(IPLocationProcSlot(), -1);
  EXPECT_EQ(AddPlugProcName("DeCryptString"), 0);
  PlugProcArray[0].nProcAddr = reinterpret_cast<void*>(&filling_proc);
  EXPECT_EQ(GetIPLocation("10.0.0.1"), "未知！！！"_gbk);
}

TEST_F(PlugProcs, GetIPLocationAsksThePlugIn) {
  EXPECT_EQ(GetIPLocation("10.0.0.1"), "未知！！！"_gbk);
  install_region_proc(region_proc);
  g_calls = 0;
  EXPECT_EQ(GetIPLocation("192.168.1.20"), "Harbour District");
  EXPECT_EQ(g_calls, 1);
  EXPECT_EQ(g_seen_address, "192.168.1.20");
  EXPECT_EQ(g_seen_size, 255);
}

TEST_F(PlugProcs, GetIPLocationEndsAnUnterminatedAnswer) {
  install_region_proc(filling_proc);
  EXPECT_EQ(GetIPLocation("10.0.0.1"), std::string(255, 'A'));
}

TEST_F(PlugProcs, GetIPLocationSurvivesAFailingPlugIn) {
  install_region_proc(failing_proc);
  EXPECT_EQ(GetIPLocation("10.0.0.1"), "未知！！！"_gbk);
}

TEST_F(PlugProcs, InitSharedUnitRegistersTheRegionName) {
  set_edition(2);
  init_shared_unit();
  EXPECT_EQ(IPLocationProcSlot(), 0);
  EXPECT_EQ(PlugProcArray[0].sProcName, "KorvaneIPLocation");
}
