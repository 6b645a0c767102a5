#include "plugins/host_procs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "plugin_fixture.h"

namespace {

void offered() {}
void supplied() {}
void other() {}
uint8_t a_start() { return 1; }

void* as_ptr(void (*proc)()) { return reinterpret_cast<void*>(proc); }

class HostProcs : public PlugInFixture {
protected:
  HostProcs() {
    ClearProcArrays();
    AddEngineProc(as_ptr(offered), "ChangeCaptionText");
    AddPlugProcName("DeCryptString");
    AddPlugProcName("Second");
  }
};

TEST_F(HostProcs, AnOfferedProcedureIsFoundByItsWholeNameInAnyLetterCase) {
  struct Case {
    const char* name;
    int32_t length;
    bool found;
  };
  for (const Case c : {Case{"ChangeCaptionText", 17, true}, Case{"changecaptiontext", 17, true},
                       Case{"CHANGECAPTIONTEXTxyz", 17, true}, Case{"ChangeCaptionTex", 16, false},
                       Case{"ChangeCaptionTextX", 18, false}, Case{"ChangeCaptionText", 0, false},
                       Case{"ChangeCaptionText", -3, false}, Case{nullptr, 17, false}}) {
    SCOPED_TRACE(c.name ? c.name : "(null)");
    EXPECT_EQ(PlugFindEngineProc(c.name, c.length), c.found ? as_ptr(offered) : nullptr);
  }
}

TEST_F(HostProcs, AnOfferedProcedureWithACodeIsFoundOnlyWithThatCode) {
  ProcArray[0].nProcCode = 5;
  EXPECT_EQ(PlugFindEngineProc("ChangeCaptionText", 17), nullptr);
  EXPECT_EQ(PlugFindEngineProcByCode("changecaptiontext", 17, 5), as_ptr(offered));
  EXPECT_EQ(PlugFindEngineProcByCode("ChangeCaptionText", 17, 4), nullptr);
  ProcArray[0].nProcCode = -1;
  EXPECT_EQ(PlugFindEngineProc("ChangeCaptionText", 17), as_ptr(offered));
  EXPECT_EQ(PlugFindEngineProcByCode("ChangeCaptionText", 17, 0), nullptr);
}

TEST_F(HostProcs, AWantedProcedureIsFilledOnceByName) {
  EXPECT_EQ(PlugGetProcCode("DeCryptString", 13), 0);
  EXPECT_EQ(PlugGetProcCode("Nobody", 6), -1);
  EXPECT_EQ(PlugSetProc(as_ptr(supplied), "decryptSTRING", 13), 1);
  EXPECT_EQ(PlugProcArray[0].nProcAddr, as_ptr(supplied));
  EXPECT_EQ(PlugSetProc(as_ptr(other), "DeCryptString", 13), 0);  // a filled slot stays
  EXPECT_EQ(PlugProcArray[0].nProcAddr, as_ptr(supplied));
  EXPECT_EQ(PlugSetProc(as_ptr(other), "DeCrypt", 7), 0);
  EXPECT_EQ(PlugSetProc(as_ptr(other), "Nobody", 6), 0);
  // A name without a slot of its own does not take a free one.
  EXPECT_EQ(PlugSetProc(as_ptr(other), "", 0), 0);
  EXPECT_EQ(PlugProcArray[2].nProcAddr, nullptr);
}

TEST_F(HostProcs, AReservedNameIsFilledOnlyByItsCodeAndOnce) {
  EXPECT_EQ(PlugSetProcCode("Second", 6, 9), 1);
  EXPECT_EQ(PlugGetProcCode("Second", 6), 9);
  EXPECT_EQ(PlugSetProc(as_ptr(supplied), "Second", 6), 0);
  EXPECT_EQ(PlugSetProcByCode(as_ptr(supplied), "Second", 6, 8), 0);
  EXPECT_EQ(PlugSetProcByCode(as_ptr(supplied), "second", 6, 9), 1);
  EXPECT_EQ(PlugSetProcByCode(as_ptr(other), "Second", 6, 9), 0);
  EXPECT_EQ(PlugProcArray[1].nProcAddr, as_ptr(supplied));
  // The code of a filled slot no longer changes; its code is still told.
  EXPECT_EQ(PlugSetProcCode("Second", 6, 3), 0);
  EXPECT_EQ(PlugGetProcCode("Second", 6), 9);
}

TEST_F(HostProcs, NoObjectIsOffered) {
  EXPECT_EQ(PlugFindObject("UserEngine", 10), nullptr);
  EXPECT_EQ(PlugFindObjectByCode("UserEngine", 10, 0), nullptr);
  static int object = 0;
  ObjectArray[0] = {&object, "Thing", 4};
  EXPECT_EQ(PlugFindObject("thing", 5), nullptr);
  EXPECT_EQ(PlugFindObjectByCode("thing", 5, 4), &object);
}

TEST_F(HostProcs, TheAccessorGivesItsProceduresByNumberAndNothingElse) {
  EXPECT_EQ(HostTableAccessor(0), reinterpret_cast<void*>(&PlugGetProcCode));
  EXPECT_EQ(HostTableAccessor(1), reinterpret_cast<void*>(&PlugFindEngineProcByCode));
  EXPECT_EQ(HostTableAccessor(2), reinterpret_cast<void*>(&PlugSetProcByCode));
  EXPECT_EQ(HostTableAccessor(3), reinterpret_cast<void*>(&PlugSetProcCode));
  EXPECT_EQ(HostTableAccessor(4), reinterpret_cast<void*>(&PlugFindObjectByCode));
  EXPECT_EQ(HostTableAccessor(5), reinterpret_cast<void*>(&PlugFindObject));
  EXPECT_EQ(HostTableAccessor(6), &PlugLoadingHandle);
  EXPECT_EQ(HostTableAccessor(8), reinterpret_cast<void*>(&PlugAddStartProc));
  for (int32_t n : {7, 9, 100, -1}) EXPECT_EQ(HostTableAccessor(n), nullptr) << n;
}

TEST_F(HostProcs, AStartProcedureIsAddedWhileTheLoaderExists) {
  EXPECT_EQ(PlugAddStartProc(a_start), 1);
  ASSERT_EQ(loader->StartProcList.size(), 1u);
  EXPECT_EQ(loader->StartProcList[0], a_start);
  delete loader;
  loader = nullptr;
  EXPECT_EQ(PlugAddStartProc(a_start), 0);
}

TEST_F(HostProcs, ALogLineGoesToTheViewOrTheMainLogAndAnEmptyOneNowhere) {
  PlugAddLog("to the view", 11, 0);
  PlugAddLog("to the log and more", 10, 1);
  PlugAddLog("to the log", 10, -7);
  PlugAddLog("ignored", 0, 1);
  PlugAddLog("ignored", -1, 0);
  PlugAddLog(nullptr, 5, 1);
  EXPECT_EQ(view, std::vector<std::string>{"to the view"});
  EXPECT_EQ(logged("to the"), (std::vector<std::string>{"to the log", "to the log"}));
  EXPECT_TRUE(logged("ignored").empty());
}

}  // namespace
