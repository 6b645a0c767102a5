/*
 * Checks that script lines are decoded by a procedure held in a plug-in slot, and that they stay
 * as they are when the slot has no procedure, the first line lacks the marker or no slot is free.
 * The fixture registers the slot before each test, a test installs a fake by writing its address
 * there, and the decoder calls that fake for one line at a time. The fakes hand back what they saw
 * through file-level globals.
 */
#include "shared/script_decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "shared/lists.h"
#include "shared/logs.h"
#include "shared/plug_procs.h"

namespace {

const std::string kMarker(kEncipheredScriptMarker);

std::string g_seen_source;
int32_t g_seen_length = -1;
bool g_dest_was_zeroed = false;

// Stands in for a cipher: the plain text is the line reversed.
void reversing_proc(const char* source, char* dest, int32_t length) {
  g_seen_source = source;  // ends with its zero byte
  g_seen_length = length;
  // This fake writes no ending zero, so the decoded text only ends where it should if the area was
  // zeroed before the call.
  g_dest_was_zeroed = std::all_of(dest, dest + kDecodedLineSize, [](char c) { return c == 0; });
  std::reverse_copy(source, source + length, dest);
}

// Fills the whole output area, leaving no end of its own.
void filling_proc(const char*, char* dest, int32_t) { std::memset(dest, 'A', kDecodedLineSize); }

void failing_proc(const char*, char*, int32_t) { throw std::runtime_error("plug-in failed"); }

class ScriptDecode : public ::testing::Test {
protected:
  void SetUp() override {
    ClearProcArrays();
    RegisterDeCryptStringProc();
  }
  // One test leaves the slot number at -1. Registering against an emptied table gives it a usable
  // value again, and the last clear takes the name out.
  void TearDown() override {
    ClearProcArrays();
    RegisterDeCryptStringProc();
    ClearProcArrays();
    ClearLogQueues();
  }
  // The slot number is used directly as an array index, so call this only while the slot is
  // registered, not when it is -1.
  void install(TDeCryptStringProc proc) {
    PlugProcArray[DeCryptStringSlot()].nProcAddr = reinterpret_cast<void*>(proc);
  }
};

TEST_F(ScriptDecode, TheProcedureIsWantedUnderItsName) {
  ASSERT_EQ(DeCryptStringSlot(), 0);
  EXPECT_EQ(PlugProcArray[0].sProcName, "DeCryptString");
}

TEST_F(ScriptDecode, WithoutAProcedureAnEncipheredScriptIsUsedUnchanged) {
  std::vector<std::string> lines{kMarker + "x", "cba", "fed"};
  const auto before = lines;
  DecodeScriptList(lines);
  EXPECT_EQ(lines, before);
}

TEST_F(ScriptDecode, EveryLineOfAMarkedScriptGoesThroughThePlugIn) {
  install(reversing_proc);
  std::vector<std::string> lines{kMarker, "cba", "", "fed"};
  DecodeScriptList(lines);
  // The marker line goes through the procedure like the others, so it comes back reversed too.
  std::string reversed_marker(kMarker.rbegin(), kMarker.rend());
  EXPECT_EQ(lines, (std::vector<std::string>{reversed_marker, "abc", "", "def"}));
  EXPECT_EQ(g_seen_source, "fed");
  EXPECT_EQ(g_seen_length, 3);
  EXPECT_TRUE(g_dest_was_zeroed);

  TStringList list;
  list.Add(kMarker + "!");
  list.Add("olleh");
  DecodeScriptList(list);
  EXPECT_EQ(list[1], "hello");
}

TEST_F(ScriptDecode, AScriptWithoutTheMarkerStays) {
  install(reversing_proc);
  // In turn: the marker on the second line only, a blank before it, only its first 17 characters,
  // and no lines at all.
  for (std::vector<std::string> lines : {std::vector<std::string>{"[@main]", kMarker},
                                         std::vector<std::string>{" " + kMarker, "abc"},
                                         std::vector<std::string>{kMarker.substr(0, 17), "abc"},
                                         std::vector<std::string>{}}) {
    const auto before = lines;
    DecodeScriptList(lines);
    EXPECT_EQ(lines, before);
  }
}

TEST_F(ScriptDecode, AnAnswerFillingTheWholeAreaIsEndedAtItsLastByte) {
  install(filling_proc);
  // The fake writes no zero byte, so the last byte is given up for one and the text is one shorter
  // than the area.
  EXPECT_EQ(DecodeScriptLine("abc"), std::string(kDecodedLineSize - 1, 'A'));
}

TEST_F(ScriptDecode, AFailingPlugInLeavesTheLine) {
  install(failing_proc);
  EXPECT_EQ(DecodeScriptLine("abc"), "abc");
}

TEST_F(ScriptDecode, NoSlotMeansNoDecoding) {
  ClearProcArrays();
  for (int i = 0; i < kProcArraySlots; ++i) AddPlugProcName("Taken" + std::to_string(i));
  RegisterDeCryptStringProc();
  EXPECT_EQ(DeCryptStringSlot(), -1);
  EXPECT_EQ(DecodeScriptLine("abc"), "abc");
}

}  // namespace
