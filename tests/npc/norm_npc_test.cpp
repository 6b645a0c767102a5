// The script NPC: where its script file lies and the directory its list files use, the castle it
// is bound to when placed, the labels a player's dialog choices keep, the name colour that steps
// through its seven bits on the fake clock, the dialog text, the blessing text a player may send
// once, and a merchant's script reloaded without its goods lines piling up.
#include "npc/norm_npc.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/actor_fixture.h"
#include "actors/actor_messages.h"
#include "actors/guild_port.h"
#include "engine/user_engine.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "support/work_dir.h"

// The castle test compares only addresses, so an empty class is enough. It has to stay outside the
// unnamed namespace, or it would be another type than the one TGuildPort's signature names.
class TUserCastle {};

namespace {

// Registers its own address as the guild port for as long as it lives, which is why it can't be
// copied. It must outlive each Initialize call that looks up a castle through the port.
struct OneCastle : TGuildPort {
  OneCastle() { SetGuildPort(this); }
  ~OneCastle() override { SetGuildPort(nullptr); }
  OneCastle(const OneCastle&) = delete;
  OneCastle& operator=(const OneCastle&) = delete;
  const TUserCastle* InCastleWarArea(const TBaseObject& Actor) const override {
    // Only X decides: 5 lies in the war area and 50 outside, whatever the map or Y.
    return Actor.nCurrX < 10 ? &castle : nullptr;
  }
  TUserCastle castle;
};

class NormNpc : public ActorTest {
protected:
  NormNpc() {
    Config.sEnvirDir = ".\\Envir\\";
    // The member initialisers run before this body, so the engine already exists when the global
    // is pointed at it.
    UserEngine = engine.get();
  }
  ~NormNpc() override {
    // The global is cleared before the engine goes, so code run during the engine's destruction
    // can't reach a half-destroyed engine through it.
    UserEngine = nullptr;
    engine.reset();
  }
  TPlayObject* add_player(const char* name) {
    auto* p = new TPlayObject;
    p->sCharName = name;
    engine->PlayObjectList.AddObject(name, p);
    return p;
  }
  // Takes the actor's whole queue and then filters it, so messages of other kinds are lost too and
  // a second call sees only what came in between.
  static std::vector<std::string> lines_of(TBaseObject* actor, uint16_t ident) {
    std::vector<std::string> out;
    for (const TProcessMessage& m : messages_of(take_messages(actor), ident)) out.push_back(m.sText);
    return out;
  }

  WorkDir dir;
  std::unique_ptr<TUserEngine> engine = std::make_unique<TUserEngine>();
};

// The two A-B.txt files differ only in directory and text, so the text loaded tells which one was
// read.
TEST_F(NormNpc, TheScriptFileIsNamedAfterTheNpcAndItsMapOrAfterTheNpcAlone) {
  dir.write("Envir/Npc_def/A-B.txt", "[@main]\r\nfrom Npc_def\r\n");
  dir.write("Envir/Other/A-B.txt", "[@main]\r\nfrom Other\r\n");
  dir.write("Envir/MapQuest_def/QManage.txt", "[@Login]\r\nwelcome\r\n");
  TNormNpc a;
  a.sCharName = "A";
  a.sMapName = "B";
  a.LoadNpcScript();
  ASSERT_EQ(a.ScriptList.size(), 1u);
  EXPECT_EQ(a.ScriptList[0]->SayingList[0].ProcedureList[0].sSayText, "from Npc_def");
  EXPECT_EQ(a.sPath, "Npc_def\\");

  // The list is emptied first, so the size of 1 below counts the second load alone.
  a.ClearScript();
  a.sFilePath = "Other\\";
  a.LoadNpcScript();
  ASSERT_EQ(a.ScriptList.size(), 1u);
  EXPECT_EQ(a.ScriptList[0]->SayingList[0].ProcedureList[0].sSayText, "from Other");
  // The script now comes from Other, but the directory for list files stays Npc_def: with the map
  // in the file name, sPath does not follow sFilePath.
  EXPECT_EQ(a.sPath, "Npc_def\\");

  // The manage NPC: its own name in its own directory, which its list files use too.
  TMerchant manage;
  manage.sCharName = "QManage";
  manage.sFilePath = "MapQuest_def\\";
  // With this off the map is left out of the file name, giving QManage.txt, and sPath follows
  // sFilePath.
  manage.boMapScriptName = 0;
  manage.LoadNpcScript();
  ASSERT_EQ(manage.ScriptList.size(), 1u);
  EXPECT_EQ(manage.ScriptList[0]->SayingList[0].sLabel, "@Login");
  EXPECT_EQ(manage.sPath, "MapQuest_def\\");
  EXPECT_EQ(manage.boHeroName, 0);  // loaded as an NPC's script, not a merchant's
}

TEST_F(NormNpc, ANewNpcIsUnkillableAndSpellsThatWeighLevelsPassItBy) {
  const TNormNpc npc;
  EXPECT_EQ(npc.btRaceServer, RC_NPC);
  EXPECT_EQ(npc.boSuperMan, 1);
  EXPECT_EQ(npc.boNoLevelEffects, 1);
  // A plain animal object has the flag off, so the 1 above is particular to the NPC.
  EXPECT_EQ(TAnimalObject().boNoLevelEffects, 0);
}

TEST_F(NormNpc, APlacedNpcIsBoundToTheCastleWhoseWarAreaHoldsIt) {
  OneCastle castles;
  TEnvirnoment* map = make_map("3");
  TNormNpc inside, outside;
  // Both NPCs share the map and Y, so a different castle can come only from X. The position is set
  // before Initialize because the castle lookup reads it there.
  for (auto [npc, x] : {std::pair{&inside, 5}, std::pair{&outside, 50}}) {
    npc->PEnvir = map;
    npc->sMapName = "3";
    npc->nCurrX = x;
    npc->nCurrY = 5;
    EXPECT_TRUE(npc->Initialize());
  }
  EXPECT_EQ(inside.Castle, &castles.castle);
  EXPECT_EQ(outside.Castle, nullptr);
}

// One player goes through all the rows, so each row starts from the labels the row before it left,
// and their order matters.
TEST_F(NormNpc, DialogChoicesKeepTheCurrentAndThePreviousLabel) {
  struct Step {
    const char* choice;
    const char* cur;
    const char* prev;
  };
  // Text after the carriage return is not part of the label. The first "@back" clears the current
  // label "@b" and leaves "@a" as the previous one; the second finds no current label and clears
  // the previous one too.
  const Step steps[] = {
      {"@a", "@a", ""},
      {"@b\rtyped text", "@b", "@a"},
      {"@b", "@b", "@a"},  // the same label again moves nothing
      {"@back", "", "@a"},
      {"@back", "", ""},
      {"@c", "@c", ""},
      {"@BACK", "@BACK", "@c"},  // "@back" only as written
      {"no label", "@BACK", "@c"},
  };
  TNormNpc npc;
  TPlayObject player;
  for (const Step& s : steps) {
    // Set to a non-zero value before each choice, so the 0 below shows that even a choice that
    // moves no label resets the count.
    player.nScriptGotoCount = 9;
    npc.UserSelect(&player, s.choice);
    EXPECT_EQ(player.sCurLabel, s.cur) << s.choice;
    EXPECT_EQ(player.sPrevLabel, s.prev) << s.choice;
    EXPECT_EQ(player.nScriptGotoCount, 0) << s.choice;
  }
  player.nScriptGotoCount = 9;
  // Opening the dialog afresh forgets both labels, here "@BACK" and "@c" from the last row.
  npc.Click(&player);
  EXPECT_EQ(player.sCurLabel, "");
  EXPECT_EQ(player.sPrevLabel, "");
  EXPECT_EQ(player.nScriptGotoCount, 0);
}

TEST_F(NormNpc, TheNameColourStepsThroughItsSevenBitsEveryInterval) {
  TEnvirnoment* map = make_map("0");
  TNormNpc npc;
  npc.sCharName = "Vet";
  npc.boNameColorCycle = 1;
  npc.dwNameColorInterval = 2000;
  npc.dwNameColorTick = GetTickCount();
  // Bits 20 to 26 are set along with the low value 5. At colour bit 23 the word must be
  // 0x00800005, so the other high bits have been masked away.
  npc.nCharStatusEx = 0x7F00005;  // only the low 20 bits show with the colour
  place(&npc, map, 10, 10);
  // Stands two cells away, near enough to be sent the NPC's status changes.
  TPlayObject viewer;
  place(&viewer, map, 12, 10);
  TAnimalObject master;
  npc.Master = ActorRef(&master);

  clock.advance(2000);
  npc.Run();
  // Run drops the master even on a pass where the colour does not step.
  EXPECT_TRUE(npc.Master.empty());
  EXPECT_EQ(npc.nCharStatus, 0) << "not before more than the interval has passed";
  // Empties the viewer's queue, so the counts below hold only colour steps.
  drain(&viewer);
  // After seven steps the cycle is back at 23. Bit 27 comes twice in a row, so the fourth step
  // leaves the word as it was and still sends a message.
  for (int bit : {23, 26, 27, 27, 31, 29, 30, 23}) {
    clock.advance(1);
    npc.Run();
    // The shift is unsigned because bit 31 does not fit a signed int; the cast then gives the
    // negative status word.
    const int32_t want = static_cast<int32_t>((1u << bit) | 0x00005u);
    EXPECT_EQ(npc.nCharStatus, want) << bit;
    const auto seen = messages_of(drain(&viewer), RM_CHARSTATUSCHANGED);
    ASSERT_EQ(seen.size(), 1u) << bit;
    EXPECT_EQ(seen[0].nParam1, want);
    // This Run comes exactly 2000 ms after the step and changes nothing, nor does it restart the
    // interval: one more millisecond in the next round makes 2001 and the colour steps.
    clock.advance(2000);
    npc.Run();
    EXPECT_EQ(npc.nCharStatus, want) << "unchanged until more than the interval has passed";
  }
}

TEST_F(NormNpc, AFixedColourIsShownAgainOnlyWhenTheStatusWordChanged) {
  TEnvirnoment* map = make_map("0");
  TNormNpc npc;
  place(&npc, map, 10, 10);
  npc.boFixColor = 1;
  // The out-of-range index is written back as 0 as well as being shown as the first colour.
  npc.nFixColorIndex = 9;  // beyond the table: the first colour
  npc.Run();
  EXPECT_EQ(npc.nFixColorIndex, 0);
  EXPECT_EQ(npc.nCharStatus, static_cast<int32_t>(1u << 23));
  // A new index alone has no effect, because Run compares the status word with the last one
  // applied. Clearing the word below makes them differ, and index 4 then gives bit 31.
  npc.nFixColorIndex = 4;
  npc.Run();
  EXPECT_EQ(npc.nCharStatus, static_cast<int32_t>(1u << 23)) << "the word shown is the last applied one";
  npc.nCharStatus = 0;
  npc.Run();
  EXPECT_EQ(npc.nCharStatus, static_cast<int32_t>(1u << 31));
}

TEST_F(NormNpc, TheDialogTextCarriesTheNpcsName) {
  TNormNpc npc;
  npc.sCharName = "Vet";
  TPlayObject player;
  npc.SendMsgToUser(&player, "hello\\<ok/@main>");
  EXPECT_EQ(lines_of(&player, RM_MERCHANTSAY), (std::vector<std::string>{"Vet/hello\\<ok/@main>"}));
  // Only the first match is replaced, and the search is case-sensitive.
  EXPECT_EQ(TNormNpc::ReplaceText("<$A> and <$A>", "<$A>", "1"), "1 and <$A>");
  EXPECT_EQ(TNormNpc::ReplaceText("<$a>", "<$A>", "1"), "<$a>");
}

TEST_F(NormNpc, ABlessingTextGoesToEveryPlayerOncePerRight) {
  // Keeps the prefix out of the lines, so they can be compared whole.
  Config.boShowPreFixMsg = false;
  TNormNpc npc;
  TPlayObject* sender = add_player("Ann");
  TPlayObject* other = add_player("Bob");

  npc.SendBlessText(sender, "good luck");
  EXPECT_TRUE(lines_of(other, RM_SYSMESSAGE).empty()) << "no right, nothing";
  EXPECT_TRUE(lines_of(sender, RM_SYSMESSAGE).empty());

  sender->boBlessRight = 1;
  npc.SendBlessText(sender, "good luck");
  EXPECT_EQ(sender->boBlessRight, 0);
  EXPECT_EQ(lines_of(other, RM_SYSMESSAGE), (std::vector<std::string>{"Ann: good luck"}));
  npc.SendBlessText(sender, "again");
  EXPECT_TRUE(lines_of(other, RM_SYSMESSAGE).empty());

  // With the setting off only the sender gets an answer, that the feature is not open yet, and the
  // right is not used up.
  Config.boSendCustemMsg = false;
  sender->boBlessRight = 1;
  // Throws away the sender's own copy of the earlier blessing, so only the refusal is left to
  // compare.
  lines_of(sender, RM_SYSMESSAGE);
  npc.SendBlessText(sender, "off");
  EXPECT_EQ(lines_of(sender, RM_SYSMESSAGE), (std::vector<std::string>{"祝福语功能还没有开放！！！"_gbk}));
  EXPECT_EQ(sender->boBlessRight, 1);
  EXPECT_TRUE(lines_of(other, RM_SYSMESSAGE).empty());
}

TEST_F(NormNpc, AMerchantsReloadGivesItsGoodsLinesAnew) {
  dir.write("Envir/Market_Def/shop-0.txt", "(@buy)\r\n+5\r\n[goods]\r\nsword 2 10\r\n[@main]\r\nhi\r\n");
  TMerchant shop;
  shop.sScript = "shop";
  shop.sMapName = "0";
  // The second round would double the goods line and the item type if ClearScript left either
  // behind; the sizes below are those of a single load.
  for (int i = 0; i < 2; ++i) {
    shop.ClearScript();
    shop.LoadMarketScript();
  }
  EXPECT_EQ(shop.sPath, "Market_Def\\");
  EXPECT_EQ(shop.ScriptList.size(), 1u);
  EXPECT_EQ(shop.RefillGoodsList.size(), 1u);
  EXPECT_EQ(shop.ItemTypeList, (std::vector<int32_t>{5}));
  EXPECT_EQ(shop.boBuy, 1);
}

}  // namespace

namespace {

class SampleWorldScripts : public ActorTest {
protected:
  SampleWorldScripts() { Config.sEnvirDir = ".\\Envir\\"; }
  WorkDir dir{WorkDir::Contents::SampleWorld};
};

TEST_F(SampleWorldScripts, TheVeteranAndTheMerchantsLoadWithoutAnError) {
  // Drops earlier log lines, so the check at the end judges only the loads made here.
  ClearLogQueues();
  TNormNpc veteran;
  veteran.sCharName = "老兵"_gbk;
  veteran.sMapName = "0";
  veteran.LoadNpcScript();
  ASSERT_EQ(veteran.ScriptList.size(), 3u);
  EXPECT_EQ(veteran.ScriptList[0]->SayingList.size(), 4u);
  EXPECT_EQ(veteran.ScriptList[0]->SayingList[3].boFreeJump, 1);
  // The scripts with quest numbers 1 and 2 follow the first script, in the order of their numbers.
  EXPECT_EQ(veteran.ScriptList[1]->nQuestNo, 1);
  EXPECT_EQ(veteran.ScriptList[2]->nQuestNo, 2);
  EXPECT_EQ(veteran.ScriptList[2]->SayingList.back().sLabel, "@veteran_reward");
  // The include's village name and home label, the define's item.
  const TSayingProcedure& main = veteran.ScriptList[0]->SayingList[0].ProcedureList[0];
  EXPECT_NE(main.sElseSayText.find("比奇村"_gbk), std::string::npos);
  const TSayingProcedure& supply = veteran.ScriptList[0]->SayingList[2].ProcedureList[0];
  ASSERT_EQ(supply.ActionList.size(), 2u);
  EXPECT_EQ(supply.ActionList[0].sParam1, "金创药(小量)"_gbk);
  EXPECT_NE(supply.sSayText.find("<返回/@main>"_gbk), std::string::npos);

  TMerchant grocer, smith;
  for (auto [m, script] : {std::pair{&grocer, "杂货店"}, std::pair{&smith, "武器店"}}) {
    // The literals here are UTF-8, while script names are held in GBK.
    m->sScript = to_gbk(script);
    m->sMapName = "0";
    m->LoadMarketScript();
    EXPECT_EQ(m->ScriptList.size(), 1u) << script;
    EXPECT_EQ(m->boBuy, 1) << script;
    // Set by the market load, whereas the manage NPC's script load above leaves it at 0.
    EXPECT_EQ(m->boHeroName, 1) << script;
  }
  // The general store also takes wooden swords, repairs, and makes torches.
  EXPECT_EQ(grocer.ItemTypeList, (std::vector<int32_t>{0, 3, 5, 30}));
  EXPECT_EQ(grocer.RefillGoodsList.size(), 5u);
  EXPECT_EQ(grocer.boRepair, 1);
  EXPECT_EQ(grocer.boMakeDrug, 1);
  EXPECT_EQ(smith.nPriceRate, 110);
  EXPECT_EQ(smith.boRepair, 1);
  EXPECT_EQ(smith.RefillGoodsList.size(), 3u);
  // Only lines that speak of scripts, in either language, fail the test; other log output is
  // allowed.
  for (const std::string& line : TakeMainLog()) {
    EXPECT_EQ(line.find("脚本"_gbk), std::string::npos) << to_utf8(line);
    EXPECT_EQ(line.find("script"), std::string::npos) << line;
  }
}

}  // namespace
