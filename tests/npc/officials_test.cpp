// The guild official (founding with every code, the war fee, the castle war request), the castle
// official (who may open it and who may use it, the treasury, the name, hiring and repairs, the
// lord's message) and the training dummy's count of hits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "creatures/creature_classes.h"
#include "creatures/guards.h"
#include "data/game_data.h"
#include "engine/monster_fixture.h"
#include "guilds/castle_manager.h"
#include "guilds/guild_fixture.h"
#include "guilds/user_castle.h"
#include "links/msg_frames.h"
#include "maps/map_manager.h"
#include "npc/norm_npc.h"
#include "player/player_services.h"
#include "shared/fake_lookups.h"
#include "shared/message_texts.h"

namespace {

// Keeps what would go to the other servers, so a test can read the message number and text. The
// server number is not recorded.
struct ServerGroup : TPlayerLinks {
  void SendToServerGroup(uint16_t wIdent, int32_t, std::string_view sMsg) override {
    // The text is copied because the view may not outlive the call.
    sent.emplace_back(wIdent, std::string(sMsg));
  }
  std::vector<std::pair<uint16_t, std::string>> sent;
};

// Builds one castle held by the Wolves, a second guild to oppose them, and two placed officials
// with scripts loaded. The players differ in standing: chief, plain member and outsider.
class OfficialsTest : public GuildTest {
protected:
  OfficialsTest() {
    SetPlayerLinks(&links);
    MapManager = new TMapManager;
    castle_map = new TEnvirnoment;
    castle_map->sMapName = "3";
    // A constructor can't use the ASSERT macros, since they return from the function, so a failure
    // here is only recorded.
    EXPECT_TRUE(castle_map->AllocCells(60, 60));
    MapManager->Add(castle_map);
    GameData = new GameDataLists;
    // Hiring finds its creatures by these names, so they must match the posts' sMonName below. The
    // installed classes are what make the hired archer a TArcherGuard.
    GameData->ReplaceMonsters({monster_row("Archer", 112), monster_row("Guard", 80)});
    InstallCreatureClasses();
    horn = items.add("Horn", 0);
    // The setting and the item must share the name, since the officials look for the item the
    // setting names.
    Config.sWomaHorn = "Horn";
    zuma = items.add("Zuma", 0);
    Config.sZumaPiece = "Zuma";

    wolves = &guild_of("Wolves", {{"Chief"}, {"Member"}});
    ravens = &guild_of("Ravens", {{"Raven"}});
    CastleManager = new TCastleManager;
    // The list owns the castle; this pointer is borrowed and dies with CastleManager.
    castle = CastleManager->CastleList.emplace_back(std::make_unique<TUserCastle>("0")).get();
    castle->sCastleName = "Sabuk";
    castle->sCastleMapName = "3";
    castle->OwnerGuild = wolves;
    castle->sOwnerGuildName = "Wolves";
    castle->nTotalGold = 1'000'000;
    // Only the first guard post and the first archer post are filled in. Dialog choices count from
    // 1, so "@hireguardnow1" means this one.
    castle->Guards[0] = {.nX = 20, .nY = 20, .sMonName = "Guard"};
    castle->Archers[0] = {.nX = 22, .nY = 20, .sMonName = "Archer"};

    chief = member("Chief", wolves, 1, 10);
    plain = member("Member", wolves, 2, 12);
    stranger = online("Stranger", 14);

    std::string links_text;
    // The dialog offers each choice the castle tests make, even guard 5 and archer 13, so their
    // refusal comes from the command itself and not from a missing link.
    for (const char* l : {"@@withdrawal", "@@receipts", "@@castlename", "@hireguardnow1", "@hireguardnow5",
                          "@hirearchernow1", "@hirearchernow13", "@repairdoornow", "@repairwallnow2", "@@sendmsg"})
      links_text += std::string("<x/") + l + ">";
    dir.write("Envir/Market_Def/Castle-town.txt", "+0\r\n[@main]\r\nmain " + links_text + "\r\n");
    official.sScript = "Castle";
    official.sCharName = "Officer";
    // Placing comes before loading because the map gives the second half of the file name,
    // Castle-town.txt.
    place(&official, town, 30, 30);
    official.LoadMarketScript();
    official.Castle = castle;

    dir.write("Envir/Npc_def/Guild-town.txt",
              "[@main]\r\nmain <x/@@buildguildnow> <x/@@guildwar> <x/@requestcastlewarnow0>\r\n"
              "[~@request_ok]\r\nrequested\r\n");
    guild_official.sCharName = "Guild";
    place(&guild_official, town, 32, 30);
    guild_official.LoadNpcScript();
  }
  ~OfficialsTest() override {
    // The castle goes first, then the engine with its creatures, and the maps last, because
    // creatures must not outlive the map they stand on.
    delete CastleManager;
    CastleManager = nullptr;
    delete UserEngine;  // its monsters stand on the castle map
    UserEngine = nullptr;
    RemoveCreatureClasses();
    delete GameData;
    GameData = nullptr;
    delete MapManager;
    MapManager = nullptr;
    SetPlayerLinks(nullptr);
  }

  // Sets only the player's side of the membership. The guild's own roster comes from guild_of,
  // where Chief is in the first rank and Member in the second, so the rank given here has to agree
  // with it.
  TPlayObject* member(const std::string& name, TGUild* g, int rank, int x) {
    TPlayObject* p = online(name, x);
    p->MyGuild = g;
    p->nGuildRankNo = rank;
    return p;
  }
  void carry(TPlayObject* p, int index) {
    auto* i = new TUserItem;
    i->wStdIdx = static_cast<uint16_t>(index);
    // Gives each carried item its own number, starting at 501.
    i->MakeIndex = ++serial;
    p->ItemList.Add(i);
  }
  // The official's answers to one choice of the dialog just opened: the 10309 texts and the
  // system lines.
  std::vector<std::string> choose(TNormNpc& npc, TPlayObject* p, const std::string& choice) {
    // The dialog is opened first, as a client would do, and its messages are thrown away so that
    // only the answer to the choice is collected.
    npc.Click(p);
    take_messages(p);
    npc.UserSelect(p, choice);
    std::vector<std::string> out;
    // An empty RM_MENU_OK text is kept and an empty system line is not, so a "" in an expected
    // answer stands for a menu reply without words.
    for (const TProcessMessage& m : take_messages(p))
      if (m.wIdent == RM_MENU_OK || (m.wIdent == RM_SYSMESSAGE && !m.sText.empty())) out.push_back(m.sText);
    return out;
  }

  FakeItems items;
  ServerGroup links;
  TEnvirnoment* castle_map = nullptr;
  TGUild* wolves = nullptr;
  TGUild* ravens = nullptr;
  TUserCastle* castle = nullptr;
  TPlayObject* chief = nullptr;
  TPlayObject* plain = nullptr;
  TPlayObject* stranger = nullptr;
  TCastleOfficial official;
  TGuildOfficial guild_official;
  int horn = 0, zuma = 0;
  int32_t serial = 500;
};

using L = std::vector<std::string>;

TEST_F(OfficialsTest, TheCastleOfficialOpensForTheOwnerGuildAndServesOnlyItsChief) {
  official.Click(stranger);
  EXPECT_TRUE(messages_of(take_messages(stranger), RM_MERCHANTSAY).empty());
  // A player of permission 3 gets the dialog without belonging to the owner guild.
  stranger->btPermission = 3;
  official.Click(stranger);
  EXPECT_EQ(messages_of(take_messages(stranger), RM_MERCHANTSAY).size(), 1u);
  // A plain member may open the dialog, but the command is refused for lack of rank and no gold
  // moves.
  EXPECT_EQ(choose(official, plain, "@@withdrawal\r100"), L{"你没有权利使用"_gbk});
  EXPECT_EQ(plain->nGold, 0);

  official.Castle = nullptr;
  // Without a castle even the owner's chief and the player of permission 3 are turned away.
  for (TPlayObject* p : {chief, stranger}) {
    official.Click(p);
    EXPECT_EQ(texts_of(p, RM_SYSMESSAGE), L{"NPC不属于城堡！！！"_gbk});
  }
  EXPECT_EQ(official.GetLineVariableText(chief, "<$CASTLEGOLD>"), "????");
}

TEST_F(OfficialsTest, TheChiefMovesGoldThroughTheTreasuryAndAWrongAmountIsRefused) {
  chief->nGold = 5000;
  chief->nGoldMax = 100'000;
  struct Case {
    const char* choice;
    L answer;
    int32_t gold, treasury;
  };
  // The rows share one purse and one treasury. 5000 + 1000 gives 6000 and leaves 999,000; the
  // three refusals change neither; paying in 6000 empties the purse and makes 1,005,000. The
  // 2,000,000 row would also overfill the purse, and its answer shows that the treasury is checked
  // first.
  const Case cases[] = {
      {"@@withdrawal\r1000", {""}, 6000, 999'000},
      {"@@withdrawal\r-5", {"输入的金币数不正确！！！"_gbk}, 6000, 999'000},
      {"@@withdrawal\r2000000", {"该城内没有这么多金币."_gbk}, 6000, 999'000},
      {"@@receipts\r7000", {"你没有那么多金币."_gbk}, 6000, 999'000},
      {"@@receipts\r6000", {""}, 0, 1'005'000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(choose(official, chief, c.choice), c.answer) << c.choice;
    EXPECT_EQ(chief->nGold, c.gold) << c.choice;
    EXPECT_EQ(castle->nTotalGold, c.treasury) << c.choice;
  }
}

TEST_F(OfficialsTest, TheCastleNameIsOneClearLineOfItsWidth) {
  // Surrounding blanks are cut off before the name is stored.
  EXPECT_EQ(choose(official, chief, "@@castlename\r  Keep  "), L{"城堡名称更改成功..."_gbk});
  EXPECT_EQ(castle->sCastleName, "Keep");
  EXPECT_EQ(choose(official, chief, "@@castlename\r   "), L{"城堡名称更改失败！！！"_gbk});
  // A name with a line break and an equals sign is refused and the old name stays.
  EXPECT_EQ(choose(official, chief, "@@castlename\rA\nB=1"), L{"城堡名称更改失败！！！"_gbk});
  EXPECT_EQ(castle->sCastleName, "Keep");
  // A name that is too long is shortened, not refused: 40 letters become 20.
  choose(official, chief, "@@castlename\r" + std::string(40, 'k'));
  EXPECT_EQ(castle->sCastleName, std::string(20, 'k'));
}

TEST_F(OfficialsTest, HiringTakesTheFeeForAFreePostAndRefusesOtherPosts) {
  // A post number out of range is answered as a wrong command, and the treasury is untouched.
  EXPECT_EQ(choose(official, chief, "@hireguardnow5"), (L{"指令错误！！！"_gbk, ""}));
  EXPECT_EQ(choose(official, chief, "@hirearchernow13"), (L{"指令错误！！！"_gbk, ""}));
  EXPECT_EQ(castle->nTotalGold, 1'000'000);

  EXPECT_EQ(choose(official, chief, "@hirearchernow1"), (L{"雇佣成功."_gbk, ""}));
  EXPECT_EQ(castle->nTotalGold, 1'000'000 - Config.nHireArcher);
  auto* archer = dynamic_cast<TArcherGuard*>(castle->Archers[0].Creature);
  ASSERT_NE(archer, nullptr);
  EXPECT_EQ(archer->Castle, castle);
  EXPECT_EQ(archer->nHomeDirection, 3);
  EXPECT_EQ(archer->nCurrX, 22);
  // A second hire for a filled archer post is answered in words, unlike the guard post below.
  EXPECT_EQ(choose(official, chief, "@hirearchernow1"), (L{"早已雇佣！！！"_gbk, ""}));

  EXPECT_EQ(choose(official, chief, "@hireguardnow1"), (L{"雇佣成功."_gbk, ""}));
  const int32_t after = castle->nTotalGold;
  ASSERT_NE(castle->Guards[0].Creature, nullptr);
  EXPECT_EQ(castle->Guards[0].Creature->Castle, castle);
  // A live guard: nothing is said and nothing is paid.
  EXPECT_EQ(choose(official, chief, "@hireguardnow1"), L{""});
  EXPECT_EQ(castle->nTotalGold, after);

  castle->nTotalGold = Config.nHireGuard - 1;
  // The post is emptied so that the hire gets as far as the money check; with a live guard it
  // would end in silence.
  castle->Guards[0].Creature = nullptr;
  EXPECT_EQ(choose(official, chief, "@hireguardnow1"), (L{"城内资金不足！！！"_gbk, ""}));
  // The money is restored so that the war alone can be the reason for the refusal.
  castle->nTotalGold = 1'000'000;
  castle->boWarOn = true;
  EXPECT_EQ(choose(official, chief, "@hireguardnow1"), (L{"现在无法雇佣！！！"_gbk, ""}));
}

TEST_F(OfficialsTest, ARepairWithNothingToRepairCostsNothing) {
  // The castle here has no wall set up, and the answer for a wall is worded as the one for the
  // gate.
  EXPECT_EQ(choose(official, chief, "@repairwallnow2"), L{"城门不需要修理！！！"_gbk});
  // One coin short of the fee. The door answers with the lack of money, so that check comes before
  // the one for damage.
  castle->nTotalGold = Config.nRepairDoor - 1;
  EXPECT_EQ(choose(official, chief, "@repairdoornow"), L{"城内资金不足！！！"_gbk});
  EXPECT_EQ(castle->nTotalGold, Config.nRepairDoor - 1);
}

TEST_F(OfficialsTest, TheLordsMessageNeedsTheSettingAndTheOneUseRight) {
  // With the setting off the chief gets the configured refusal text.
  Config.boSubkMasterSendMsg = false;
  EXPECT_EQ(choose(official, chief, "@@sendmsg\rhello"),
            (L{StringIniTexts.sSubkMasterMsgCanNotUseNowMsg.text(), ""}));
  Config.boSubkMasterSendMsg = true;
  chief->boBlessRight = 1;
  choose(official, chief, "@@sendmsg\rhello");
  EXPECT_EQ(chief->boBlessRight, 0);
  // The stranger is in no guild, so the message goes beyond the lord's own.
  EXPECT_EQ(texts_of(stranger, RM_SYSMESSAGE), L{"Chief: hello"});
}

// --- The guild official ---

TEST_F(OfficialsTest, FoundingAGuildGivesItsCodeAndOnSuccessMakesTheFounderItsChief) {
  TPlayObject* founder = online("Founder", 16);
  struct Case {
    const char* what;
    TGUild* guild;
    int32_t gold;
    bool horn;
    const char* name;
    int32_t code;
  };
  // Each row breaks one condition and meets the others, so its code can have only that cause. A
  // blank name and a taken name share -4.
  const Case cases[] = {{"in a guild", ravens, 2'000'000, true, "New", -1},
                        {"too little gold", nullptr, 999'999, true, "New", -2},
                        {"no horn", nullptr, 2'000'000, false, "New", -3},
                        {"no name", nullptr, 2'000'000, true, "  ", -4},
                        {"a taken name", nullptr, 2'000'000, true, "Ravens", -4}};
  for (const Case& c : cases) {
    founder->MyGuild = c.guild;
    founder->nGold = c.gold;
    while (founder->ItemList.Count() > 0) founder->DelBagItemAt(0);
    // The bag has just been emptied, so a row carries one horn or none.
    if (c.horn) carry(founder, horn);
    guild_official.Click(founder);
    take_messages(founder);
    guild_official.UserSelect(founder, std::string("@@buildguildnow\r") + c.name);
    const auto refused = messages_of(take_messages(founder), 10304);
    ASSERT_EQ(refused.size(), 1u) << c.what;
    EXPECT_EQ(refused[0].nParam1, c.code) << c.what;
    EXPECT_EQ(founder->nGold, c.gold) << c.what;
  }
  // The last row left the founder with 2,000,000 gold and a horn, so only the guild has to be
  // cleared for the founding to succeed.
  founder->MyGuild = nullptr;
  guild_official.Click(founder);
  take_messages(founder);
  guild_official.UserSelect(founder, "@@buildguildnow\r Owls ");
  EXPECT_EQ(messages_of(take_messages(founder), 10303).size(), 1u);
  EXPECT_EQ(founder->nGold, 2'000'000 - Config.nBuildGuild);
  // The horn is used up along with the fee.
  EXPECT_EQ(founder->ItemList.Count(), 0);
  ASSERT_NE(founder->MyGuild, nullptr);
  EXPECT_EQ(founder->MyGuild, GuildManager->GuildByName("Owls"));
  EXPECT_EQ(founder->nGuildRankNo, 1);
  ASSERT_FALSE(links.sent.empty());
  // The other servers are told the guild's name and its founder's, joined by a slash.
  EXPECT_EQ(links.sent.back(), std::make_pair(uint16_t{ISM_ADDGUILD}, std::string("Owls/Founder")));
}

TEST_F(OfficialsTest, TheWarFeeIsTakenOnlyWhenTheWarStarts) {
  // Both can afford the fee, so only rank tells the two apart.
  for (TPlayObject* p : {plain, chief}) p->nGold = 100'000;
  EXPECT_EQ(choose(guild_official, chief, "@@guildwar\rNobody"), L{"行会 Nobody 不存在！！！"_gbk});
  choose(guild_official, plain, "@@guildwar\rRavens");  // not the chief: refused
  EXPECT_EQ(plain->nGold, 100'000);
  choose(guild_official, chief, "@@guildwar\rRavens");
  // The chief has paid one fee in all, so the attempt against the unknown guild cost nothing.
  EXPECT_EQ(chief->nGold, 100'000 - Config.nGuildWarFee);
  EXPECT_FALSE(wolves->IsNotAtWarWith(ravens));
}

TEST_F(OfficialsTest, ACastleWarRequestNeedsAChiefOfAnotherGuildAndTheZumaPiece) {
  TPlayObject* raven = member("Raven", ravens, 1, 18);
  // The chief's own guild holds the castle, so the request is cancelled before the item is looked
  // for.
  EXPECT_EQ(choose(guild_official, chief, "@requestcastlewarnow0"), L{"你的请求被取消！！！"_gbk});
  EXPECT_EQ(choose(guild_official, raven, "@requestcastlewarnow0"), L{"你没有Zuma！！！"_gbk});
  carry(raven, zuma);
  // The steps of choose are written out here because it drops RM_MERCHANTSAY, which carries the
  // answer looked for below.
  guild_official.Click(raven);
  take_messages(raven);
  guild_official.UserSelect(raven, "@requestcastlewarnow0");
  EXPECT_EQ(raven->ItemList.Count(), 0);
  EXPECT_TRUE(castle->IsAttackerRegistered(ravens));
  // An accepted request moves the dialog on to the script's @request_ok section, whose text is
  // "requested".
  bool requested = false;
  for (const TProcessMessage& m : take_messages(raven))
    if (m.wIdent == RM_MERCHANTSAY && m.sText.find("requested") != std::string::npos) requested = true;
  EXPECT_TRUE(requested);
}

// --- The training dummy ---

TEST_F(OfficialsTest, TheDummySaysEachHitAndTheAverageAndSumsUpThreeSecondsLater) {
  TTrainer dummy;
  dummy.sCharName = "Dummy";
  place(&dummy, town, 11, 11);
  make_alive(&dummy, 100);
  // Empties the chief's queue; he stands next to the dummy and serves as the listener.
  take_messages(chief);
  auto hit = [&](uint16_t damage) {
    TProcessMessage m;
    m.wIdent = RM_STRUCK;
    m.wParam = damage;
    // The dummy counts a struck notice only when it names the dummy itself as sender.
    m.Sender = dummy.Ident();
    dummy.Operate(m);
  };
  // The averages are whole numbers: 10 / 1 = 10, 30 / 2 = 15, and 61 / 3 is cut down to 20.
  hit(10);
  hit(20);
  hit(31);
  TProcessMessage forged;  // another sender's notice is not counted
  forged.wIdent = RM_STRUCK;
  forged.wParam = 500;
  forged.Sender = chief->Ident();
  dummy.Operate(forged);
  EXPECT_EQ(texts_of(chief, RM_HEAR), (L{"Dummy:破坏力为 10,平均值为 10"_gbk, "Dummy:破坏力为 20,平均值为 15"_gbk,
                                         "Dummy:破坏力为 31,平均值为 20"_gbk}));
  dummy.WAbility.HP = 1;
  // At exactly 3000 ms after the last hit Run restores the health but says nothing; the sum comes
  // one millisecond later.
  clock.advance(3000);
  dummy.Run();
  EXPECT_EQ(dummy.WAbility.HP, dummy.WAbility.MaxHP);
  EXPECT_TRUE(texts_of(chief, RM_HEAR).empty());
  clock.advance(1);
  dummy.Run();
  EXPECT_EQ(texts_of(chief, RM_HEAR), L{"Dummy:总破坏力为  61,平均值为 20"_gbk});
  // Both counters start again from zero, so the next series of hits gets its own average.
  EXPECT_EQ(dummy.nHitCount, 0);
  EXPECT_EQ(dummy.nTotalDamage, 0);
}

}  // namespace
