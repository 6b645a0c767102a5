// The dialog text tags: the values each class of NPC puts into its texts, the whole-text
// replacements, and the fill in one pass that keeps player-made values from offering labels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "guilds/castle_manager.h"
#include "guilds/guild.h"
#include "guilds/user_castle.h"
#include "npc/dialog_tags.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "script_fixture.h"
#include "shared/config.h"
#include "shared/dynamic_var.h"
#include "shared/fake_lookups.h"
#include "shared/game_commands.h"
#include "shared/items.h"
#include "shared/market.h"

namespace {

// Fills tags in dialog texts for a prepared player and compares the result, mostly through
// GetLineVariableText. Which tags are known depends on the class of the NPC; a tag it does not
// know stays in the text unchanged. Some tags replace only themselves, others the whole text.
// Tests point the globals for market, castles and configuration at objects of their own.
class DialogTags : public ScriptTest {
protected:
  // The second field of a TDynamicVar chooses what is shown: 1 gives the number, so Score is 42,
  // and 2 gives the text.
  DialogTags() {
    player.Ability.Level = 12;
    player.nGold = 5;
    player.nGoldMax = 100;
    player.DynamicVarList.Add(new TDynamicVar{"Score", 1, 42, ""});
    player.DynamicVarList.Add(new TDynamicVar{"Motto", 2, 0, "<bye/@evil>"});
    player.nMVal[1] = 7;
    player.sSVal[1] = "hello";
  }
  // The variables were made with new for this test, so they are deleted here and the list is
  // cleared to leave no dangling pointers. MyGuild, SellOffGoldList and SellOffGoodList may point
  // at locals of a test body that has already ended, so they are only set to null.
  ~DialogTags() override {
    for (int i = 0; i < player.DynamicVarList.Count(); ++i) delete player.DynamicVarList[i];
    player.DynamicVarList.Clear();
    player.MyGuild = nullptr;
    ResetGameCmdTable();
    SellOffGoldList = nullptr;
    SellOffGoodList = nullptr;
  }
  std::string fill(TNormNpc& who, const std::string& text) { return who.GetLineVariableText(&player, text); }
};

TEST_F(DialogTags, TheEdgeCasesOfTheTagRules) {
  struct Case {
    const char* text;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"<$LEVEL> and <$LEVEL>", "12 and 12"},
      {"<$level>", "<$level>"},
      {"a <$GUILDNAME> b", "无"_gbk},
      {"a <$GUILDBUILDPOINT> b", "a "_gbk + "无"_gbk + " b"},
      {"a <$HUMAN(score)> b", "a 42 b"},
      {"a <$HUMAN(Nope)> <$LEVEL>", "??"},
      {"<$STR(M1)>/<$STR(S1)>", "7/hello"},
      {"<$STR(X1)> <$LEVEL>", "<$STR(X1)> 12"},
      {"<$GUILD(Score)>", "<$GUILD(Score)>"},  // no guild
      {"<$CASTLENAME> <$LEVEL>", "???? 12"},
      {"<$NOSUCHTAG> <返回/@main>", "<$NOSUCHTAG> <返回/@main>"},
  };
  for (const Case& c : cases) EXPECT_EQ(fill(npc, c.text), c.want) << c.text;

  // One call replaces only the first occurrence.
  std::string text = "<$LEVEL> and <$LEVEL>";
  // The tag is passed without its angle brackets and text is changed in place.
  npc.GetVariableText(&player, text, "$LEVEL");
  EXPECT_EQ(text, "12 and <$LEVEL>");
}

TEST_F(DialogTags, ARowOfEachTable) {
  Config.sServerName = "Korvane";
  GameCmd(GameCmdId::Date).sName = "日期"_gbk;
  TMerchant merchant;
  merchant.nPriceRate = 120;
  EXPECT_EQ(fill(npc, "<$SERVERNAME>"), "Korvane");
  EXPECT_EQ(fill(npc, "<$GOLDCOUNT>"), "5/100");
  // The low half is the lower bound shown by $AC and the high half the upper bound shown by
  // $MAXAC.
  player.WAbility.AC = MakeLong(3, 9);
  player.WAbility.MaxHP = 77;
  // This is more than a signed 32-bit number can hold, so it would come out negative if it were
  // printed as one.
  player.Ability.Exp = 3000000000u;
  EXPECT_EQ(fill(npc, "<$AC>-<$MAXAC> <$MAXHP> <$EXP>"), "3-9 77 3000000000");
  EXPECT_EQ(fill(npc, "[<$DRESS>]"), "[]");  // nothing worn
  EXPECT_EQ(fill(npc, "@<$CMD_DATE>"), "@"_gbk + "日期"_gbk);
  EXPECT_EQ(fill(npc, "<$BANKACCOUNT3>"), Config.BankAccount[3]);
  // A merchant fills the ordinary NPC tags as well as its own. With no weapon worn $USERWEAPON
  // gives a word for "none", whereas $DRESS above gives an empty string.
  EXPECT_EQ(fill(merchant, "<$PRICERATE> <$LEVEL> <$USERWEAPON>"), "120 12 "_gbk + "无"_gbk);
  EXPECT_EQ(fill(npc, "<$PRICERATE>"), "<$PRICERATE>");  // not an ordinary NPC's tag
  FakeItems items;
  player.UseItems[1] = TUserItem{1, static_cast<uint16_t>(items.add("木剑"_gbk, 5)), 100, 100, {}};
  EXPECT_EQ(fill(merchant, "<$WEAPON>/<$USERWEAPON>/<$RING_L>."), "木剑/木剑/."_gbk);
  EXPECT_EQ(fill(npc, "<$HIGHLEVELINFO>,<$HIGHPKINFO>"), "????,????");  // nobody holds the records
  EXPECT_EQ(MachineRunDaysText(0), "0");
  // The time is in milliseconds and a day has 86400000, so 5/4 of a day reads "1.25". Four
  // decimals are kept: 8640 ms is exactly 0.0001 day, and 4000 ms, about 0.00005, comes out as
  // "0".
  EXPECT_EQ(MachineRunDaysText(86400000LL * 5 / 4), "1.25");
  EXPECT_EQ(MachineRunDaysText(8640), "0.0001");
  EXPECT_EQ(MachineRunDaysText(4000), "0");
}

// Values a player can choose lose their angle brackets when they are filled in, so "<x/@evil>"
// becomes plain text and its label cannot be reached. Only the <ok/@main> written in the script
// itself allows a jump.
TEST_F(DialogTags, APlayerMadeValueNeverOffersALabel) {
  TGUild guild("Blades");
  player.MyGuild = &guild;
  player.sGuildRankName = "<x/@evil>";
  const std::string said = run("<$RANKNAME> <$HUMAN(Motto)> <ok/@main>\r\n");
  EXPECT_EQ(said, "x/@evil bye/@evil <ok/@main>");
  EXPECT_FALSE(player.CanGotoLabel("@evil"));
  EXPECT_TRUE(player.CanGotoLabel("@main"));
  EXPECT_EQ(fill(npc, "<$GUILDNAME>"), "Blades");
  // A value holding a tag is not filled again.
  Config.sServerName = "<$LEVEL>";
  // The server name brings in a "<$LEVEL>" that stays as it is, while the one written in the text
  // becomes 12. Filling in repeated passes would give "12 12".
  EXPECT_EQ(fill(npc, "<$SERVERNAME> <$LEVEL>"), "<$LEVEL> 12");
}

TEST_F(DialogTags, TheMarketTagsListSevenLinesAndTakeTheTax) {
  TSellOffGoldList gold;
  TSellOffGoodList goods;
  SellOffGoldList = &gold;
  SellOffGoodList = &goods;
  EXPECT_EQ(fill(npc, "<$SELLOUTGOLD>"), "当前没有你的拍卖款"_gbk);
  EXPECT_EQ(fill(npc, "<$SELLOFFITEM>"), "你没有在这拍卖物品"_gbk);
  auto entry = std::make_unique<TSellOffInfo>();
  entry->sCharName = "Hero";
  entry->nSellGold = 95;
  gold.AddEntry(std::move(entry));
  Config.nSellOffRate = 10;
  // 10 % of 95 is 9.5; the tax is cut to 9 and the player gets the remaining 86, so the two parts
  // always add up to the price.
  EXPECT_NE(fill(npc, "<$SELLOUTGOLD>").find(" 金额:86 税:9"_gbk), std::string::npos);
  Config.nSellOffRate = 0;
  EXPECT_NE(fill(npc, "<$SELLOUTGOLD>").find(" 金额:95 税:0"_gbk), std::string::npos);
  // Together with the entry above there are now ten earnings, and there are nine offers, so both
  // lists pass the limit of seven. The offers are under "hero" and the earnings under "Hero"; both
  // count as the player's, so case is ignored.
  for (int i = 0; i < 9; ++i) {
    auto more = std::make_unique<TSellOffInfo>();
    more->sCharName = "Hero";
    more->nSellGold = 10 + i;
    gold.AddEntry(std::move(more));
    auto offer = std::make_unique<TSellOffInfo>();
    offer->sCharName = "hero";
    offer->nSellGold = 20 + i;
    goods.AddItem(std::move(offer));
  }
  const auto lines = [](const std::string& s) {
    size_t n = 0;
    for (size_t at = s.find("<物品:"_gbk); at != std::string::npos; at = s.find("<物品:"_gbk, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(lines(fill(npc, "<$SELLOUTGOLD>")), 7u);
  EXPECT_EQ(lines(fill(npc, "<$SELLOFFITEM>")), 7u);
}

TEST_F(DialogTags, CastleOfficialsAndTheCastleList) {
  TCastleOfficial official;
  // For an official without a castle any tag spoils the whole text, even $LEVEL, which needs no
  // castle. A text without tags passes through.
  EXPECT_EQ(fill(official, "gold <$CASTLEGOLD>, <$LEVEL>"), "????");
  EXPECT_EQ(fill(official, "no tag <返回/@main>"), "no tag <返回/@main>");

  TCastleManager manager;
  CastleManager = &manager;
  for (const char* name : {"Sabuk", "Bichon", "Mongchon"}) {
    manager.CastleList.push_back(std::make_unique<TUserCastle>(name));
    manager.CastleList.back()->sCastleName = name;
  }
  TUserCastle& castle = *manager.CastleList.front();
  castle.nTotalGold = 1234;
  official.Castle = &castle;
  EXPECT_EQ(fill(official, "<$CASTLEGOLD> <$PRICERATE> <$GUARDRULE> <$CASTLEDOORSTATE>"),
            "1234 100 "_gbk + "无效"_gbk + " " + "关闭"_gbk);
  EXPECT_EQ(fill(npc, "<$OWNERGUILD>,<$LORD>"), "????,????");
  npc.Castle = &castle;
  EXPECT_EQ(fill(npc, "<$OWNERGUILD>/<$LORD>/<$CASTLENAME>"), "游戏管理/管理员/Sabuk"_gbk);
  EXPECT_EQ(fill(npc, "x <$LISTOFWAR>"), "现在没有行会申请攻城战\\ \\<返回/@main>"_gbk);

  // "$CASTLEWARDATE" binds an NPC without a castle to the first castle.
  TNormNpc other;
  castle.boWarOn = true;
  // The war text depends on boWarOn and replaces the whole dialog text, including its link back to
  // @main.
  EXPECT_EQ(fill(other, "<$CASTLEWARDATE>"), "现正在攻城中！！！\\ \\<返回/@main>"_gbk);
  EXPECT_EQ(other.Castle, &castle);
  castle.boWarOn = false;

  TGuildOfficial clerk;
  // The number at the end of each label is the castle's position in CastleList, so the order of
  // the list decides which castle a click means. A backslash follows the second entry. The tag
  // belongs to the guild official; an ordinary NPC leaves it unfilled.
  EXPECT_EQ(fill(clerk, "<$REQUESTCASTLELIST>"),
            "<Sabuk/@requestcastlewarnow0> <Bichon/@requestcastlewarnow1> \\<Mongchon/@requestcastlewarnow2> \\ \\");
  EXPECT_EQ(fill(npc, "<$REQUESTCASTLELIST>"), "<$REQUESTCASTLELIST>");
  // CastleList owns the castles through unique_ptr, and npc belongs to the fixture and outlives
  // this body. The pointers are dropped before clear() frees what they point at.
  official.Castle = nullptr;
  npc.Castle = nullptr;
  manager.CastleList.clear();
}

}  // namespace
