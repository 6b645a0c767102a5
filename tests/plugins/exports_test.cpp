// The exported functions: the one table, the names the programs export, and the probe that
// binds them by name and uses them on live objects.
#include <cxxabi.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "elf_symbols.h"
#include "korvane/plugin.h"
#include "player/play_object.h"
#include "plugin_fixture.h"
#include "creatures/magic_manager.h"
#include "data/game_data.h"
#include "data/magic.h"
#include "engine/user_engine.h"
#include "npc/norm_npc.h"
#include <functional>
#include "shared/items.h"

namespace {

using Proc = void (*)();

// One row of the table. Functions of every signature are cast to one plain pointer type so that
// they fit in a single array; the addresses are compared and not called through this type.
struct ExportRow {
  const char* name;
  Proc address;
};
// The export list calls this macro once per function. It turns the name into both its text and its
// address and ignores the result, parameters and family, so names and addresses cannot drift
// apart.
#define KORVANE_TEST_ROW(result, name, parameters, family) {#name, reinterpret_cast<Proc>(&name)},
const ExportRow kExportRows[] = {KORVANE_EXPORTS(KORVANE_TEST_ROW)};
#undef KORVANE_TEST_ROW

// The set drops duplicates, so comparing its size with the row count proves the names unique.
std::set<std::string> table_names() {
  std::set<std::string> names;
  for (const ExportRow& row : kExportRows) names.insert(row.name);
  return names;
}

std::string demangled(const std::string& name) {
  int status = 0;
  // __cxa_demangle returns memory from malloc, so it is released with free. For a name that is not
  // mangled the status is not 0 and the name is returned as it is.
  std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                                    &std::free);
  return status == 0 && text ? std::string(text.get()) : name;
}

// Whether a defined dynamic symbol is the C or C++ runtime's or a sanitizer's, not ours.
bool runtime_symbol(const std::string& name, const std::set<std::string>& all) {
  // rfind with position 0 can match just at the start, so it serves here as a test for a prefix.
  if (name.rfind("__", 0) == 0 || name == "_init" || name == "_fini" || name == "_edata" || name == "_end" ||
      name.rfind("_IO_", 0) == 0 || name.rfind("_ITM_", 0) == 0)
    return true;
  // The C library's data objects a program copies in.
  for (const char* data : {"stdin", "stdout", "stderr", "environ", "optarg", "optind", "opterr", "optopt", "timezone",
                           "daylight", "tzname", "program_invocation_name", "program_invocation_short_name"})
    if (name == data) return true;
  // A sanitizer's interceptor stands under the intercepted function's name.
  if (all.count("__interceptor_" + name) || all.count("___interceptor_" + name)) return true;
  // A plain C name that none of the lists above covers counts as ours, so an unplanned C export is
  // reported. Mangled C++ names go on to be judged by their demangled text.
  if (name.rfind("_Z", 0) != 0) return false;
  const std::string text = demangled(name);
  // The demangled name of a function template instance starts with its result type, which is why
  // forms such as "void std::" and "bool std::" stand beside the bare "std::".
  for (const char* runtime : {"std::", "__gnu_cxx::", "operator new", "operator delete", "__cxxabiv1::",
                              "typeinfo for std::", "typeinfo name for std::", "vtable for std::", "VTT for std::",
                              "guard variable for std::", "__sanitizer", "__asan", "__lsan", "__ubsan",
                              "__interception", "void std::", "bool std::", "char std::", "int std::",
                              "unsigned long std::", "long std::", "auto std::"})
    if (text.rfind(runtime, 0) == 0) return true;
  // The C++ runtime's type information of the fundamental types.
  for (const char* fundamental : {"void", "bool", "char", "signed char", "unsigned char", "short", "unsigned short", "int",
                                  "unsigned int", "long", "unsigned long", "long long", "unsigned long long", "float",
                                  "double", "long double", "wchar_t", "char8_t", "char16_t", "char32_t", "decltype(nullptr)"})
    for (const char* prefix : {"typeinfo for ", "typeinfo name for "})
      for (const char* suffix : {"", "*", " const*"})
        if (text == std::string(prefix) + fundamental + suffix) return true;
  return false;
}

// The symbols our code defines that the program exports beyond the table, and the table's
// names it does not export.
void expect_exports_exactly_the_table(const std::string& program) {
  const std::set<std::string> symbols = defined_dynamic_symbols(program);
  // An empty set means the file could not be read as a 64-bit ELF. Stopping here names the path
  // instead of listing the whole table as missing.
  ASSERT_FALSE(symbols.empty()) << program;
  const std::set<std::string> table = table_names();
  std::vector<std::string> missing, extra;
  for (const std::string& name : table)
    if (!symbols.count(name)) missing.push_back(name);
  // The other direction of the comparison: a name is extra when it is neither in the table nor
  // known as the runtime's. The demangled form is added to make the failure readable.
  for (const std::string& name : symbols)
    if (!table.count(name) && !runtime_symbol(name, symbols)) extra.push_back(name + " (" + demangled(name) + ")");
  EXPECT_TRUE(missing.empty()) << program << " lacks " << ::testing::PrintToString(missing);
  EXPECT_TRUE(extra.empty()) << program << " also exports " << ::testing::PrintToString(extra);
}

}  // namespace

TEST(ExportTable, HoldsUniqueNamesThatThisProgramResolvesToTheirDefinitions) {
  // The count is fixed on purpose of the check, so adding or removing an export also needs this
  // number changed.
  EXPECT_EQ(std::size(kExportRows), 333u);
  EXPECT_EQ(table_names().size(), std::size(kExportRows));
  for (const ExportRow& row : kExportRows)
    EXPECT_EQ(reinterpret_cast<Proc>(::dlsym(RTLD_DEFAULT, row.name)), row.address) << row.name;
}

// The link /proc/self/exe names the running test program itself, so the export list is checked
// against its own file.
TEST(ExportTable, ThisProgramExportsNoOtherSymbolOfOurs) { expect_exports_exactly_the_table("/proc/self/exe"); }

#ifdef KORVANE_SERVER_PROGRAM
// Compiled when the build passes the server's path as a macro; the path of the second edition must
// then be defined too.
TEST(ExportTable, BothEditionsOfTheServerExportExactlyTheTable) {
  expect_exports_exactly_the_table(KORVANE_SERVER_PROGRAM);
  expect_exports_exactly_the_table(KORVANE_SERVER2_PROGRAM);
}
#endif

class ExportProbe : public PlugInFixture {
protected:
  // Loads the one plug-in these tests use. ASSERT stops the test if it did not load, because
  // probe() takes its functions from the plug-in at index 0.
  void SetUp() override {
    load({"probe_exports"});
    ASSERT_EQ(loader->PlugList.Count(), 1);
  }
  template <typename P>
  P probe(const char* name) {
    P proc = symbol<P>(0, name);
    EXPECT_NE(proc, nullptr) << name;
    return proc;
  }
  // Runs a probe function that writes its findings as text. The buffer starts zeroed, so a probe
  // that writes nothing gives an empty string.
  std::string text_of(void (*proc)(char*, int32_t)) {
    char out[256] = {};
    proc(out, sizeof out);
    return out;
  }
};

TEST_F(ExportProbe, BindsTheExportsAtLoadAndReadsTheVersions) {
  // The plug-in writes this line while it is being loaded, so no probe has to be called first.
  EXPECT_EQ(logged("Probe exports: ").size(), 1u);
  EXPECT_FALSE(logged("Probe exports: 65631790 2007325").empty());
}

TEST_F(ExportProbe, MakesFillsAndFreesAStringListThatPutLeavesUnchanged) {
  auto string_list = probe<void (*)(char*, int32_t)>("probe_string_list");
  EXPECT_EQ(text_of(string_list), "count 2, [1] second, object kept, [5] (none)");
  // The index outside the list came back empty, logged with the export's name.
  EXPECT_FALSE(logged("[Exception] TStringList_Get").empty());
}

TEST_F(ExportProbe, ReadsALivePlayersNameAndPositionInPlace) {
  auto actor = probe<void (*)(TBaseObject*, char*, int32_t)>("probe_actor");
  auto x_address = probe<int32_t* (*)(TBaseObject*)>("probe_x_address");
  TPlayObject player;
  player.sCharName = "Walker";
  player.nCurrX = 120;
  player.nCurrY = 77;
  char out[128] = {};
  actor(&player, out, sizeof out);
  EXPECT_STREQ(out, "Walker at 120:77");
  int32_t* x = x_address(&player);
  // The export gives the address of the field itself, not of a copy, so the later change to 121 is
  // seen through the same pointer without asking again.
  ASSERT_EQ(x, &player.nCurrX);
  player.nCurrX = 121;
  EXPECT_EQ(*x, 121);
}

TEST_F(ExportProbe, AHandleThatNamesNoLiveCreatureGivesTheEmptyResult) {
  auto actor = probe<void (*)(TBaseObject*, char*, int32_t)>("probe_actor");
  char out[128] = {};
  actor(nullptr, out, sizeof out);
  EXPECT_STREQ(out, "(none) nowhere");
  // The address is taken from a player that is destroyed at the end of the block. Nothing may be
  // read through it afterwards, and the export has to answer as it does for null.
  TBaseObject* stale = nullptr;
  {
    TPlayObject gone;
    stale = &gone;
  }
  actor(stale, out, sizeof out);
  EXPECT_STREQ(out, "(none) nowhere");
}

// Marks both sides of the upper limit of the tick slots: 99 can be written, 100 is outside.
TEST_F(ExportProbe, StampsTick99AndFindsNoTick100) {
  auto ticks = probe<void (*)(TPlayObject*, char*, int32_t)>("probe_ticks");
  TPlayObject player;
  char out[128] = {};
  ticks(&player, out, sizeof out);
  EXPECT_STREQ(out, "99 stamped, 100 (none)");
}

TEST_F(ExportProbe, TheStorageTakesItemsUntilItHolds46) {
  auto fill = probe<int32_t (*)(TPlayObject*, const TUserItem*, int32_t)>("probe_fill_storage");
  TPlayObject player;
  TUserItem item{};
  item.wStdIdx = 7;
  // Fifty copies are offered and 46 go in; the probe returns how many were taken. A full storage
  // then takes 0 and keeps its count.
  EXPECT_EQ(fill(&player, &item, 50), 46);
  ASSERT_EQ(player.StorageItemList.Count(), 46);
  EXPECT_EQ(player.StorageItemList[45]->wStdIdx, 7);
  EXPECT_NE(player.StorageItemList[45], &item);  // a copy
  EXPECT_EQ(fill(&player, &item, 1), 0);
  EXPECT_EQ(player.StorageItemList.Count(), 46);
  // The stored copies are freed here, and clearing the list leaves no freed pointer in the player.
  for (int i = 0; i < player.StorageItemList.Count(); ++i) delete player.StorageItemList[i];
  player.StorageItemList.Clear();
}

// Each export that takes a creature or player handle, given none or one that names nothing live.
TEST(ExportHandles, NullOrStaleHandlesGiveTheEmptyResult) {
  // A zeroed, aligned block that can be read but was never an actor. A handle has to be known as
  // live, not merely point at readable memory.
  alignas(16) static char not_an_actor[4096] = {};
  TPlayObject* stale = nullptr;
  {
    TPlayObject gone;
    stale = &gone;
  }
  TUserItem item{};
  for (void* handle : {static_cast<void*>(nullptr), static_cast<void*>(not_an_actor), static_cast<void*>(stale)}) {
    auto* actor = static_cast<TBaseObject*>(handle);
    auto* player = static_cast<TPlayObject*>(handle);
    EXPECT_EQ(TBaseObject_sCharName(actor), nullptr);
    EXPECT_EQ(TBaseObject_sMapName(actor), nullptr);
    EXPECT_EQ(TBaseObject_sMapFileName(actor), nullptr);
    EXPECT_EQ(TBaseObject_sHomeMap(actor), nullptr);
    EXPECT_EQ(TBaseObject_nCurrX(actor), nullptr);
    EXPECT_EQ(TBaseObject_nGold(actor), nullptr);
    EXPECT_EQ(TBaseObject_PEnvir(actor), nullptr);
    EXPECT_EQ(TBaseObject_MyGuild(actor), nullptr);
    EXPECT_EQ(PlayObject_AddItemToStorage(player, &item), 0);
    EXPECT_EQ(TPlayObject_GetPlayObjectTick(player, 0), nullptr);
    // The setters return nothing, so they pass when they come back without touching the handle.
    TPlayObject_SetPlayObjectTick(player, 0);
    EXPECT_EQ(TPlayObject_sBankPassword(player), nullptr);
    TPlayObject_SetBankPassword(player, "secret");
  }
}

// The monster is live, so the creature export accepts it, while the player exports refuse the same
// address. The handle's kind is therefore checked as well as its life.
TEST(ExportHandles, AMonsterIsNoPlayer) {
  TBaseObject monster;
  TUserItem item{};
  EXPECT_NE(TBaseObject_nCurrX(&monster), nullptr);
  EXPECT_EQ(TPlayObject_GetPlayObjectTick(reinterpret_cast<TPlayObject*>(&monster), 0), nullptr);
  EXPECT_EQ(PlayObject_AddItemToStorage(reinterpret_cast<TPlayObject*>(&monster), &item), 0);
}

TEST(ExportTexts, CopiesAreLengthPrefixedAndCappedWhereTheInterfaceSaysSo) {
  TPlayObject player;
  player.sCharName = "Fourteen_chars";
  player.sBankPassword = "1234567";
  const char* name = TBaseObject_sCharNameA(&player);
  ASSERT_NE(name, nullptr);
  // The first byte is the length and the text starts after it: for "Fourteen_chars" that byte is
  // 14.
  EXPECT_EQ(std::string(name + 1, static_cast<uint8_t>(name[0])), "Fourteen_chars");
  const char* password = TPlayObject_sBankPassword(&player);
  ASSERT_NE(password, nullptr);
  EXPECT_EQ(std::string(password + 1, static_cast<uint8_t>(password[0])), "1234567");
  // The password is cut to 7 characters on the way in, so "longer-than-seven" is kept as
  // "longer-".
  TPlayObject_SetBankPassword(&player, "longer-than-seven");
  EXPECT_EQ(player.sBankPassword.str(), "longer-");
  // Config is shared by all tests, so the directory is saved before it is replaced with 100
  // characters and put back after. The length byte then shows 80, the limit of this text.
  const std::string saved = Config.sEnvirDir;
  Config.sEnvirDir = std::string(100, 'e');
  const char* envir = TConfig_sEnvirDir();
  EXPECT_EQ(static_cast<uint8_t>(envir[0]), 80);
  Config.sEnvirDir = saved;
}

TEST(ExportCodec, StringExportsZeroFillOneMoreThanTheSizeAndCutTheResult) {
  char coded[32];
  // The size passed is one less than the array because the string exports write one byte beyond
  // it. With a size of 3, four bytes change: "hel" and the closing zero.
  EDcode_EncodeString("hello", coded, sizeof coded - 1);
  char plain[16];
  std::memset(plain, 'x', sizeof plain);
  EDcode_DeCodeString(coded, plain, 3);
  EXPECT_EQ(std::string(plain, 4), std::string("hel\0", 4));
  EXPECT_EQ(plain[4], 'x');  // size + 1 bytes and no more
  EDcode_DeCodeString(coded, plain, 10);
  EXPECT_STREQ(plain, "hello");
}

TEST(ExportGuard, ACallOffTheMainThreadIsRefusedAndLoggedOnce) {
  ClearLogQueues();
  TList* list = TList_Create();
  // The list's own address serves as the entry, since the test looks at the count and not at what
  // is stored.
  TList_Add(list, list);
  int32_t counts[2] = {-1, -1};
  // The thread is joined before the counts are read. They start at -1, so the zeros were really
  // returned by the refused calls.
  std::thread([&] {
    counts[0] = TList_Count(list);
    counts[1] = TList_Count(list);
  }).join();
  EXPECT_EQ(counts[0], 0);
  EXPECT_EQ(counts[1], 0);
  int lines = 0;
  for (const std::string& line : TakeMainLog())
    if (line.find("TList_Count called off the main thread") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
  // On the main thread the same list counts 1, which shows that the zeros above came from the
  // refusal and not from an empty list.
  EXPECT_EQ(TList_Count(list), 1);
  TList_Free(list);
}

namespace {
int32_t feature_hook(TBaseObject*, TBaseObject*) { return 7; }
// The two command functions are there for their addresses. Their different results keep the bodies
// distinct.
uint8_t user_cmd_a(TPlayObject*, const char*, const char*, const char*, const char*, const char*, const char*,
                   const char*, const char*) {
  return 1;
}
uint8_t user_cmd_b(TPlayObject*, const char*, const char*, const char*, const char*, const char*, const char*,
                   const char*, const char*) {
  return 2;
}
}  // namespace

TEST_F(PlugInFixture, HookSettersWriteTheTableAndTheFamilyOfTheLastLoadedPlugInWins) {
  load({"probe_a", "probe_b"});
  ASSERT_EQ(loader->PlugList.Count(), 2);
  // This setter takes no module: the function goes straight into the table, and null empties the
  // slot again.
  TBaseObject_SetHookGetFeature(&feature_hook);
  EXPECT_EQ(PlugEngine->Hook(TPlugHook::GetFeature), reinterpret_cast<TPlugProc>(&feature_hook));
  TBaseObject_SetHookGetFeature(nullptr);
  EXPECT_EQ(PlugEngine->Hook(TPlugHook::GetFeature), nullptr);

  EXPECT_EQ(TPlayObject_GetHookUserCmd(), nullptr);
  // The last loaded plug-in sets its function and gets 1. The earlier one gets 0 and a module
  // number that no plug-in has gets -1; in both cases the function already set stays.
  EXPECT_EQ(TPlayObject_SetHookUserCmd(module(1), &user_cmd_b), 1);
  EXPECT_EQ(TPlayObject_SetHookUserCmd(module(0), &user_cmd_a), 0);
  EXPECT_EQ(TPlayObject_GetHookUserCmd(), &user_cmd_b);
  EXPECT_EQ(TPlayObject_SetHookUserCmd(12345, &user_cmd_a), -1);
  EXPECT_EQ(TPlayObject_GetHookUserCmd(), &user_cmd_b);
}

TEST(ExportFields, APlayerIsItsCreatureAtTheSameAddressAndItsFieldsAreReadInPlace) {
  TPlayObject player;
  TBaseObject* as_creature = &player;
  // The equal addresses let one handle serve the exports of both families without adjustment.
  EXPECT_EQ(static_cast<void*>(as_creature), static_cast<void*>(&player));
  player.nGameGold = 5;
  int32_t* gold = TPlayObject_nGameGold(&player);
  ASSERT_EQ(gold, &player.nGameGold);
  // Two pairs of export names that reach the same field, so a change made through one name is seen
  // through the other.
  EXPECT_EQ(TPlayObject_nClientFlagMode(&player), TPlayObject_nClientFlag(&player));
  EXPECT_EQ(TPlayObject_PlayUseItems(&player), TBaseObject_UseItems(&player));
  EXPECT_EQ(TBaseObject_ItemList(&player), &player.ItemList);
  // This export returns the address of the field, so the result is not null even when the creature
  // has no master; the null is found one step further on.
  TBaseObject** master = TBaseObject_Master(&player);
  ASSERT_NE(master, nullptr);
  EXPECT_EQ(*master, nullptr);
  TBaseObject leader;
  player.Master = &leader;
  EXPECT_EQ(*TBaseObject_Master(&player), &leader);
  EXPECT_EQ(TPlayObject_GroupOwner(&player), nullptr);
}

TEST(ExportHandles, WithoutAWorldEngineItsExportsGiveTheEmptyResult) {
  // The tests below this line make sense only without an engine, so the global is checked first.
  // The lookups then give null and the count gives 0.
  ASSERT_EQ(UserEngine, nullptr);
  EXPECT_EQ(TUserEngine_GetUserEngine(), nullptr);
  EXPECT_EQ(TUserEngine_GetPlayObject("Bob"), nullptr);
  EXPECT_EQ(TUserEngine_GetPlayObjectCount(), 0);
  EXPECT_EQ(TUserEngine_GetStdItemByName("Sword"), nullptr);
  EXPECT_EQ(TUserEngine_GetStdItemByIndex(1), nullptr);
}

TEST_F(ExportProbe, UsesTheOperationExportsOnATestMonster) {
  auto operations = probe<void (*)(TBaseObject*, char*, int32_t)>("probe_operations");
  // The operation exports reach the magic manager through this global. It is made for the test,
  // then deleted and set back to null so that later tests start without one.
  MagicManager = new TMagicManager;
  TBaseObject monster;
  char out[256] = {};
  operations(&monster, out, sizeof out);
  EXPECT_STREQ(out, "manager found, amulet 0 slot 0, roll 10, shield 1 then 0, made live, freed yes, kept yes");
  // The probe's text reports one creature freed and one kept; the logged line comes from the free
  // export that was refused.
  EXPECT_FALSE(logged("[Plug-in] TBaseObject_Free").empty());
  delete MagicManager;
  MagicManager = nullptr;
}

// The operation exports, each given no handle, a block that is no object, and a freed object.
TEST(ExportHandles, TheOperationExportsGiveTheEmptyResultForNullOrStaleHandles) {
  alignas(16) static char not_an_object[4096] = {};
  TPlayObject* stale = nullptr;
  {
    TPlayObject gone;
    stale = &gone;
  }
  MagicManager = new TMagicManager;
  // A live creature fills the other places of the calls, so the handle under test is the one
  // reason for an empty result.
  TBaseObject live;
  TUserItem item{};
  TUserMagic magic{};
  int32_t x = 0, y = 0;
  // The buffer starts with text, so on the first handle an export that returned without writing
  // would be noticed.
  char buffer[16] = "unchanged";
  using Check = std::function<bool(void*)>;  // true when the result is the empty one
  // Each entry calls one export with the given handle and knows what empty means for it: 0, null,
  // -1 for a price, or a text of no length. A new export that takes a handle gets its own entry
  // here.
  const std::vector<std::pair<const char*, Check>> checks = {
      {"DeleteBagItem", [&](void* h) { return TBaseObject_DeleteBagItem(static_cast<TBaseObject*>(h), &item) == 0; }},
      {"GetFrontPosition", [&](void* h) { return TBaseObject_GetFrontPosition(static_cast<TBaseObject*>(h), &x, &y) == 0; }},
      {"GetFeature", [&](void* h) { return TBaseObject_GetFeatureToLong(static_cast<TBaseObject*>(h)) == 0; }},
      {"IsProperTarget", [&](void* h) { return TBaseObject_IsProperTarget(&live, static_cast<TBaseObject*>(h)) == 0; }},
      {"GetAttackPower", [&](void* h) { return TBaseObject_GetAttackPower(static_cast<TBaseObject*>(h), 5, 5) == 0; }},
      {"MakeSlave", [&](void* h) { return TBaseObject_MakeSlave(static_cast<TBaseObject*>(h), "Hen", 0, 0, 1, 0, 10) == nullptr; }},
      {"AddItemToBag", [&](void* h) { return TBaseObject_AddItemToBag(static_cast<TBaseObject*>(h), &item) == 0; }},
      {"GetPoseCreate", [&](void* h) { return TBaseObject_GetPoseCreate(static_cast<TBaseObject*>(h)) == nullptr; }},
      {"Ability", [&](void* h) { return TBaseObject_Ability(static_cast<TBaseObject*>(h)) == nullptr; }},
      {"IsEnoughBag", [&](void* h) { return TPlayObject_IsEnoughBag(static_cast<TPlayObject*>(h)) == 0; }},
      {"DecGold", [&](void* h) { return TPlayObject_DecGold(static_cast<TPlayObject*>(h), 1) == 0; }},
      {"TargetInNearXY", [&](void* h) { return TPlayObject_TargetInNearXY(static_cast<TPlayObject*>(h), &live, 0, 0) == 0; }},
      {"sFilePath", [&](void* h) { return TNormNpc_sFilePath(static_cast<TNormNpc*>(h)) == nullptr; }},
      {"GetLineVariableText", [&](void* h) {
         TNormNpc_GetLineVariableText(static_cast<TNormNpc*>(h), nullptr, "text", buffer, sizeof buffer);
         return buffer[0] == 0;
       }},
      {"GoodsList", [&](void* h) { return TMerchant_GoodsList(static_cast<TMerchant*>(h)) == nullptr; }},
      {"GetItemPrice", [&](void* h) { return TMerchant_GetItemPrice(static_cast<TMerchant*>(h), 0) == -1; }},
      {"GetRangeBaseObject", [&](void* h) {
         // The list is new for each call, so both the returned number and the list itself must
         // show that nothing was added.
         TList list;
         return TEnvirnoment_GetRangeBaseObject(static_cast<TEnvirnoment*>(h), 0, 0, 5, 0, &list) == 0 && list.Count() == 0;
       }},
      {"RankList", [&](void* h) { return TGuild_RankList(static_cast<TGUild*>(h)) == nullptr; }},
      {"magic manager", [&](void* h) { return TMagicManager_MagSaceMove(static_cast<TMagicManager*>(h), &live, 1) == 0; }},
      {"caster", [&](void* h) { return TMagicManager_MagElecBlizzard(MagicManager, static_cast<TBaseObject*>(h), 1) == 0; }},
      {"target", [&](void* h) {
         // With a null target the call is still made, but any result passes; the block that is no
         // object and the freed player must give 0.
         return TMagicManager_MagGroupMb(MagicManager, &live, &magic, static_cast<TBaseObject*>(h)) == 0 || h == nullptr;
       }},
  };
  for (void* handle : {static_cast<void*>(nullptr), static_cast<void*>(not_an_object), static_cast<void*>(stale)})
    for (const auto& [name, empty] : checks) EXPECT_TRUE(empty(handle)) << name << " with " << handle;
  delete MagicManager;
  MagicManager = nullptr;
}

TEST(ExportFree, TheFreeExportsFreeOnlyWhatTheirCreateMadeAndNothingOnAMap) {
  ClearLogQueues();
  TBaseObject world_owned;
  // The object lives on the stack and did not come from TBaseObject_Create, so the export must
  // refuse it and leave it live.
  TBaseObject_Free(&world_owned);
  EXPECT_NE(TBaseObject_nCurrX(&world_owned), nullptr);  // still live
  TPlayObject player_of_the_world;
  TPlayObject_Free(&player_of_the_world);
  TBaseObject_Free(&player_of_the_world);
  EXPECT_NE(TBaseObject_nCurrX(&player_of_the_world), nullptr);

  TPlayObject* made = TPlayObject_Create();
  ASSERT_NE(made, nullptr);
  TBaseObject_Free(made);  // not the matching free export
  // Any map pointer that is not null marks the player as placed. The address used is no real map
  // and is not read as one.
  made->PEnvir = reinterpret_cast<TEnvirnoment*>(&world_owned);  // placed on a map
  TPlayObject_Free(made);
  EXPECT_NE(TBaseObject_nCurrX(made), nullptr);
  made->PEnvir = nullptr;
  // Off the map and given to its matching export, the player is freed at last; the handle then
  // names nothing, which the null result shows.
  TPlayObject_Free(made);
  EXPECT_EQ(TBaseObject_nCurrX(made), nullptr);
  TBaseObject* creature = TBaseObject_Create();
  EXPECT_NE(TBaseObject_nCurrX(creature), nullptr);  // checked once while it lives
  TBaseObject_Free(creature);
  EXPECT_EQ(TBaseObject_nCurrX(creature), nullptr);
  int refusals = 0;
  for (const std::string& line : TakeMainLog())
    if (line.find("[Plug-in] T") != std::string::npos && line.find("_Free") != std::string::npos) ++refusals;
  // The five refusals are the three calls on the stack objects, the call to the wrong export, and
  // the call while the player had a map.
  EXPECT_EQ(refusals, 5);

  // No second world engine while one runs; the running one is never freed.
  ASSERT_EQ(UserEngine, nullptr);
  TUserEngine* engine = TUserEngine_Create();
  ASSERT_NE(engine, nullptr);
  // Setting the global makes this engine the running one, so a second Create gives null and Free
  // leaves it alone. Clearing the global first lets the last call free it.
  UserEngine = engine;
  EXPECT_EQ(TUserEngine_Create(), nullptr);
  TUserEngine_Free(engine);
  EXPECT_EQ(TUserEngine_GetUserEngine(), engine);
  UserEngine = nullptr;
  TUserEngine_Free(engine);
}

TEST(ExportWorld, AMagicALiveCreatureHasLearnedIsNotDeleted) {
  GameData = new GameDataLists;
  TUserEngine engine;
  // The global points at a local engine, so it has to be cleared again before the test ends.
  UserEngine = &engine;
  TMagic fire{};
  fire.MagId = 120;
  fire.MagName = "Fire";
  ASSERT_EQ(TUserEngine_AddMagic(&fire), 1);
  const TMagic* row = TUserEngine_FindMagic(120);
  ASSERT_NE(row, nullptr);
  {
    TBaseObject learner;
    // The learned magic keeps a pointer to the row of magic 120. Deleting the row now would leave
    // that pointer hanging, so DelMagic returns 0 until the learner is gone.
    auto* learned = new TUserMagic{row, 120, 0, 0, 0};
    learner.MagicList.Add(learned);
    EXPECT_EQ(TUserEngine_DelMagic(120), 0);
    EXPECT_NE(TUserEngine_FindMagic(120), nullptr);
  }
  EXPECT_EQ(TUserEngine_DelMagic(120), 1);
  EXPECT_EQ(TUserEngine_FindMagic(120), nullptr);
  UserEngine = nullptr;
  delete GameData;
  GameData = nullptr;
}

TEST(ExportNpc, PricesByPositionAndTextsCutToTheBuffer) {
  TMerchant merchant;
  // The export counts positions in this list, not item numbers: position 0 gives 50, the price of
  // item 1. Position 2 is past the end and -1 before the start, and both give -1.
  merchant.ItemPriceList = {{1, 50}, {2, 70}};
  for (const auto& [position, price] : std::vector<std::pair<int32_t, int32_t>>{{0, 50}, {1, 70}, {2, -1}, {-1, -1}})
    EXPECT_EQ(TMerchant_GetItemPrice(&merchant, position), price) << position;
  merchant.sFilePath = "Npc_def/";
  const char* path = TNormNpc_sFilePath(&merchant);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(std::string(path + 1, static_cast<uint8_t>(path[0])), "Npc_def/");
  TPlayObject player;
  char out[4];
  // The size here is the whole buffer with its closing zero, so 4 bytes hold "pla".
  TNormNpc_GetLineVariableText(&merchant, &player, "plain text", out, sizeof out);
  EXPECT_STREQ(out, "pla");
  TList* goods = TMerchant_GoodsList(&merchant);
  // A live merchant with no goods gives an empty list, while a handle that names no merchant gives
  // null.
  ASSERT_NE(goods, nullptr);
  EXPECT_EQ(goods->Count(), 0);
}
TEST(ExportNpc, UserPricesComeFromTheMerchantsRulesAndNeverChangeTheModulesItem) {
  TMerchant merchant;
  merchant.ItemPriceList = {{1, 50}};
  merchant.nPriceRate = 150;
  TPlayObject player;
  // The rate is a percentage: 100 * 150 / 100 = 150. The result is the same with no player given.
  EXPECT_EQ(TMerchant_GetUserPrice(&merchant, &player, 100), 150);
  EXPECT_EQ(TMerchant_GetUserPrice(&merchant, nullptr, 100), 150);
  int not_a_merchant = 0;
  EXPECT_EQ(TMerchant_GetUserPrice(reinterpret_cast<TMerchant*>(&not_a_merchant), &player, 100), 0);
  TUserItem item{};
  item.wStdIdx = 1;
  const TUserItem before = item;
  // The price of item 1 comes straight from the list; the rate of 150 would have made it 75. The
  // bytes are then compared with the earlier copy to show the item was left as it was.
  EXPECT_EQ(TMerchant_GetUserItemPrice(&merchant, &item), 50);
  EXPECT_EQ(std::memcmp(&item, &before, sizeof item), 0);
  item.wStdIdx = 2;
  // Item 2 has no entry in the price list, and that gives -1, as a null item does.
  EXPECT_EQ(TMerchant_GetUserItemPrice(&merchant, &item), -1);
  EXPECT_EQ(TMerchant_GetUserItemPrice(&merchant, nullptr), -1);
}
