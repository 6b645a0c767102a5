// The login-queue step of the player phase: loaded characters made into players and bound to
// their sessions, logins refused (and their clients told) while the save queue is busy or the
// character is still in the world, a session that went away while its character loaded, the
// answers to hero requests, and the gold-change reports.
#include "engine/entry_fixture.h"
#include "platform/gbk.h"

namespace {

class LoginQueueTest : public EntryTest {
protected:
  void queue(std::unique_ptr<TUserOpenInfo> open) { UserEngine->AddUserOpenInfo(open.release()); }
  // A hero request's answer for a player.
  std::unique_ptr<TUserOpenInfo> hero_reply(TPlayObject* player, uint8_t mode, int32_t result) {
    auto open = std::make_unique<TUserOpenInfo>();
    open->sCharName = "Buddy";
    open->LoadInfo.sCharName = "Buddy";
    open->LoadInfo.boReload = 1;
    open->LoadInfo.btReloadMode = mode;
    open->LoadInfo.PlayObject = player;
    open->HumanRcd.sCharName = "Buddy";
    open->nResult = result;
    return open;
  }
  static std::vector<std::string> system_lines(TBaseObject* actor) {
    std::vector<std::string> out;
    for (const TProcessMessage& m : messages_of(take_messages(actor), RM_SYSMESSAGE)) out.push_back(m.sText);
    return out;
  }
  TPlayObject* player_named(const std::string& name) {
    const int i = UserEngine->PlayObjectList.IndexOf(name);
    return i < 0 ? nullptr : static_cast<TPlayObject*>(UserEngine->PlayObjectList.Objects(i));
  }
  const std::vector<GateCall> kicked_and_closed{{"kick", 0, 7, 3}, {"close", 0, 7, 3}};
};

TEST_F(LoginQueueTest, ALoadedCharacterBecomesAPlayerBoundToItsSession) {
  queue(login(veteran()));
  clock.advance(200);
  UserEngine->ProcessHumans();
  EXPECT_EQ(UserEngine->GetLoadPlayCount(), 1);  // not at exactly 200 ms
  clock.advance(1);
  UserEngine->ProcessHumans();
  EXPECT_EQ(UserEngine->GetLoadPlayCount(), 0);
  TPlayObject* p = player_named("Vet");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->btCertFlag, 1);
  EXPECT_EQ(gates.calls, (std::vector<GateCall>{{"bind", 0, 7, 3}}));
  EXPECT_EQ(UserEngine->NewPlayerList.Count(), 0);
  EXPECT_FALSE(p->boGhost);
}

TEST_F(LoginQueueTest, ALoginWhileTheCharacterIsStillSavingIsRefusedAndItsClientToldBeforeTheClose) {
  front.QueueSave(save_of("acc", "Vet"));
  queue(login(veteran()));
  login_step();
  EXPECT_EQ(player_named("Vet"), nullptr);
  EXPECT_EQ(gates.calls, kicked_and_closed);
  EXPECT_EQ(UserEngine->GetLoadPlayCount(), 0);
  EXPECT_TRUE(UserEngine->RefusedGateList.empty());
  // A save of another account's character of that name does not hold it back.
  gates.calls.clear();
  auto open = login(veteran());
  open->LoadInfo.sAccount = "other";
  queue(std::move(open));
  login_step();
  EXPECT_NE(player_named("Vet"), nullptr);
}

TEST_F(LoginQueueTest, ALoginWhileTheCharacterIsInTheWorldKicksTheOldPlayerAndRefusesTheNewSession) {
  TPlayObject* old = in_world("vet", "ACC");  // account and name compare without regard to case
  queue(login(veteran()));
  login_step();
  EXPECT_EQ(old->boKicked, 1);
  EXPECT_EQ(UserEngine->PlayObjectList.Count(), 1);
  EXPECT_EQ(gates.calls, kicked_and_closed);
}

TEST_F(LoginQueueTest, ALoginThatIsNotMadeIntoAPlayerIsToldAndClosed) {
  THumanRcd far = veteran();
  far.sMapName = "far";  // a map of another server
  queue(login(far));
  login_step();
  EXPECT_EQ(player_named("Vet"), nullptr);
  EXPECT_EQ(gates.calls, kicked_and_closed);
}

TEST_F(LoginQueueTest, With2000PendingSavesEveryLoginIsRefused) {
  for (int i = 0; i < TFrontEngine::kSaveQueueBusy - 1; ++i) front.QueueSave(save_of("a" + std::to_string(i), "c"));
  queue(login(veteran("One")));
  login_step();
  EXPECT_NE(player_named("One"), nullptr);
  front.QueueSave(save_of("last", "c"));
  gates.calls.clear();
  queue(login(veteran("Two")));
  queue(login(veteran("Three"), 8, 4));
  login_step();
  EXPECT_EQ(player_named("Two"), nullptr);
  EXPECT_EQ(player_named("Three"), nullptr);
  EXPECT_EQ(gates.calls, (std::vector<GateCall>{{"kick", 0, 7, 3}, {"close", 0, 7, 3}, {"kick", 0, 8, 4},
                                                {"close", 0, 8, 4}}));
}

TEST_F(LoginQueueTest, APlayerWhoseSessionWentAwayDuringTheLoadLeavesAtOnceAndIsSaved) {
  gates.sessions_open = false;
  queue(login(veteran()));
  login_step();
  TPlayObject* p = player_named("Vet");
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->boGhost);
  EXPECT_TRUE(logged("character Vet of account acc loaded for a session that has closed"));
  // Its next turn takes it out of the world like any player that left: saved, then freed.
  clock.advance(p->nRunTime + 1);
  UserEngine->ProcessHumans();
  EXPECT_EQ(player_named("Vet"), nullptr);
  EXPECT_EQ(UserEngine->ClosedPlayerList.Count(), 1);
  EXPECT_TRUE(front.IsSaving("acc", "Vet"));
  // Until that save is done a new login of the character waits.
  gates.sessions_open = true;
  gates.calls.clear();
  queue(login(veteran(), 9, 5));
  login_step();
  EXPECT_EQ(gates.calls, (std::vector<GateCall>{{"kick", 0, 9, 5}, {"close", 0, 9, 5}}));
}

TEST_F(LoginQueueTest, ALoadedHeroComesIntoTheWorldAndTellsItsMasterItsMode) {
  TPlayObject* p = in_world("Master");
  p->boHeroRequestPending = 1;
  rules.hero_mode = 2;
  queue(hero_reply(p, 0, 1));
  login_step();
  ASSERT_EQ(rules.heroes.size(), 1u);
  TestHero* hero = rules.heroes[0].get();
  EXPECT_EQ(rules.logins, std::vector<std::string>{"Buddy"});
  EXPECT_TRUE(p->MyHero.is(hero));
  EXPECT_EQ(p->boHeroRequestPending, 0);
  EXPECT_EQ(p->boHeroRest, 1);
  std::vector<int32_t> told;
  std::vector<std::string> lines;
  for (const TProcessMessage& m : take_messages(p)) {
    if (m.wIdent == RM_HEROLOGIN) told.push_back(m.nParam1);
    if (m.wIdent == RM_SYSMESSAGE) lines.push_back(m.sText);
  }
  EXPECT_EQ(told, std::vector<int32_t>{ActorParam(hero)});
  EXPECT_EQ(lines, (std::vector<std::string>{"状态：休息"_gbk,
                                             "状态更改：CTRL-E 指定攻击目标：CTRL-W 守护位置：CTRL-Q 使用合击：CTRL-S"_gbk}));
  // A hero whose record did not load is not made.
  queue(hero_reply(p, 0, -1));
  login_step();
  EXPECT_EQ(rules.heroes.size(), 1u);
}

TEST_F(LoginQueueTest, CreateAndDeleteAnswersRunTheirLabels) {
  struct Case {
    uint8_t mode;
    int32_t result;
    const char* label;
    uint8_t has_hero;
  } cases[] = {
      {1, 1, "@CreateHeroOK", 1},     {1, 2, "@HeroNameExists", 0}, {1, 3, "@HeroOverChrCount", 0},
      {1, -1, "@CreateHeroFail", 0},  {2, 1, "@DeleteHeroOK", 0},   {2, 0, "@DeleteHeroFail", 1},
  };
  TPlayObject* p = in_world("Master");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    p->boHasHero = c.mode == 1 ? 0 : 1;
    p->sHeroName = "Buddy";
    p->boHeroRequestPending = 1;
    rules.labels.clear();
    queue(hero_reply(p, c.mode, c.result));
    login_step();
    EXPECT_EQ(rules.labels, std::vector<std::string>{std::string("Master ") + c.label});
    EXPECT_EQ(p->boHasHero, c.has_hero);
    EXPECT_EQ(p->sHeroName.str(), c.result == 1 && c.mode == 2 ? "" : c.result != 1 && c.mode == 1 ? "" : "Buddy");
    EXPECT_EQ(p->boHeroRequestPending, 0);
  }
}

TEST_F(LoginQueueTest, AHeroAnswerReachesOnlyItsOwnPlayerStillInTheWorld) {
  // Freed meanwhile: whatever now lives where it lived is not it.
  auto* gone = new TPlayObject;
  auto reply = hero_reply(gone, 1, 1);
  delete gone;
  TPlayObject* other = in_world("Other");
  other->boHeroRequestPending = 1;
  queue(std::move(reply));
  // Alive but no longer in the world.
  TPlayObject outside;
  outside.boHeroRequestPending = 1;
  queue(hero_reply(&outside, 1, 1));
  login_step();
  EXPECT_TRUE(rules.labels.empty());
  EXPECT_EQ(other->boHasHero, 0);
  EXPECT_EQ(other->boHeroRequestPending, 1);
  EXPECT_EQ(outside.boHeroRequestPending, 1);
  EXPECT_EQ(UserEngine->GetLoadPlayCount(), 0);  // both were disposed of
}

TEST_F(LoginQueueTest, AGoldChangeIsReportedToTheAdministratorWhoOrderedIt) {
  TPlayObject* gm = in_world("Boss");
  UserEngine->QueueGoldChange(TGoldChangeInfo{"Boss", "Vet", 500});
  UserEngine->QueueGoldChange(TGoldChangeInfo{"Boss", "Vet", -20});
  UserEngine->QueueGoldChange(TGoldChangeInfo{"Nobody", "Vet", 1});
  login_step();
  EXPECT_EQ(system_lines(gm), (std::vector<std::string>{"Vet 的金币 500 金币增加完成"_gbk, "Vet 的金币 -20 金币以删减"_gbk}));
  EXPECT_EQ(UserEngine->GoldChangeQueue.Count(), 0);
}

}  // namespace
