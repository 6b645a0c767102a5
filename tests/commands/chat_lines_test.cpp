// A player's chat lines: the flood limit, the mutes, the count queries, whispers, guild chat,
// shouts and speech, and the lines a pending password step keeps out of all of them.
#include <stdexcept>

#include "chat_fixture.h"
#include "commands/command_line.h"
#include "links/server_links.h"
#include "shared/message_texts.h"

namespace {

const std::string kMuted = "禁止聊天！！！"_gbk;

std::string mute_notice() { return StringIniTexts.sYouCanotDisableSayMsg.format(1); }

struct FloodCase {
  const char* name;
  int say_count;
  std::vector<int64_t> at;  // ms after the first line
  int heard;
  int notices;
  int refused;
};

TEST_F(ChatTest, TheFloodLimitMutesTheLineThatReachesTheCountInOneWindow) {
  const FloodCase cases[] = {
      {"three lines in 3 s", 2, {0, 1000, 2000}, 2, 1, 1},
      {"the window ends at 3,000 ms", 2, {0, 2999, 3000}, 3, 0, 0},
      {"2,999 ms is inside", 2, {0, 2999, 2999}, 2, 1, 1},
      {"a count of 1", 1, {0, 1}, 1, 1, 1},
      {"one notice a window", 2, {0, 1000, 2000, 2500}, 2, 1, 2},
  };
  for (const FloodCase& c : cases) {
    SCOPED_TRACE(c.name);
    Config.nSayMsgCount = c.say_count;
    TEnvirnoment* map = make_map(c.name, 100, 100);
    TPlayObject* a = online(std::string("A") + c.name, 50, 50, map);
    TPlayObject* b = online(std::string("B") + c.name, 51, 50, map);
    const int64_t start = clock.tick_ms();
    for (int64_t at : c.at) {
      clock.set_tick(start + at);
      say(a, "hello");
    }
    EXPECT_EQ(static_cast<int>(texts_of(b, RM_HEAR).size()), c.heard);
    const std::vector<std::string> to_a = told(a);
    EXPECT_EQ(std::count(to_a.begin(), to_a.end(), mute_notice()), c.notices);
    EXPECT_EQ(std::count(to_a.begin(), to_a.end(), kMuted), c.refused);
    clock.set_tick(start + 1000000);
  }
}

TEST_F(ChatTest, AFloodMuteLastsDisableSayMsgTime) {
  TPlayObject* a = online("A", 50, 50);
  TPlayObject* b = online("B", 51, 50);
  const int64_t start = clock.tick_ms();
  for (int i = 0; i < 3; ++i) say(a, "spam");
  EXPECT_EQ(told(a), (std::vector<std::string>{mute_notice(), kMuted}));
  clock.set_tick(start + 59999);
  say(a, "still");
  EXPECT_EQ(told(a), std::vector<std::string>{kMuted});
  clock.set_tick(start + 60000);
  say(a, "free");
  EXPECT_TRUE(told(a).empty());
  EXPECT_EQ(a->sLastSayText, "free");
  EXPECT_EQ(texts_of(b, RM_HEAR), (std::vector<std::string>{"A:spam", "A:spam"}));
}

TEST_F(ChatTest, TheGameMastersRedBroadcastOpensTheWindow) {
  TPlayObject* a = online("A", 50, 50);
  TPlayObject* b = online("B", 51, 50);
  a->btPermission = 10;
  say(a, "@!attention");
  clock.advance(1000);
  say(a, "one");
  clock.advance(1000);
  say(a, "two");
  EXPECT_EQ(texts_of(b, RM_HEAR), std::vector<std::string>{"A:one"});
}

TEST_F(ChatTest, AShutUpNameIsRefused) {
  TPlayObject* a = online("Quiet", 50, 50);
  TPlayObject* b = online("B", 51, 50);
  ShutUpList.InsertSortedInt("Quiet", static_cast<intptr_t>(clock.tick_ms() + 60000));
  say(a, "hello");
  EXPECT_EQ(told(a), std::vector<std::string>{kMuted});
  EXPECT_TRUE(texts_of(b, RM_HEAR).empty());
  EXPECT_TRUE(a->sLastSayText.empty());
}

struct SlashCase {
  const char* line;
  int permission;
  std::string answer;  // to the speaker as speech (10030), or "" for a system line
  std::string refusal;
  bool whisper_to_who;
};

TEST_F(ChatTest, ASlashLineIsACountQueryOrAWhisperToItsFirstWord) {
  TotalOnlineCount = 7;
  TPlayObject* a = online("A", 50, 50);
  TPlayObject* who = online("who", 150, 150);
  const std::string denied = "权限不够！！！"_gbk;
  const SlashCase cases[] = {
      {"/who", 3, "在线数: 2"_gbk, "", false},
      {"/WHO", 3, "在线数: 2"_gbk, "", false},
      {"/ WHO ", 3, "在线数: 2"_gbk, "", false},
      {"/who", 2, "", denied, false},
      {"/who x", 10, "", "", true},
      {"/total", 4, "", denied, false},
      {"/total", 5, "总在线数: 7"_gbk, "", false},
  };
  for (const SlashCase& c : cases) {
    SCOPED_TRACE(c.line);
    a->btPermission = static_cast<uint8_t>(c.permission);
    clock.advance(10000);  // a new flood window each time
    say(a, c.line);
    const std::vector<TProcessMessage> to_a = take_messages(a);
    std::vector<std::string> heard, sys;
    for (const TProcessMessage& m : to_a) {
      if (m.wIdent == RM_HEAR) heard.push_back(m.sText);
      if (m.wIdent == RM_SYSMESSAGE) sys.push_back(m.sText);
    }
    EXPECT_EQ(heard, c.answer.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.answer});
    EXPECT_EQ(sys, c.refusal.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.refusal});
    const std::vector<std::string> whispered = texts_of(who, RM_WHISPER);
    EXPECT_EQ(whispered.size(), c.whisper_to_who ? 1u : 0u);
    if (c.whisper_to_who && !whispered.empty()) {
      EXPECT_NE(whispered[0].find("x"), std::string::npos);
    }
  }
  TotalOnlineCount = 0;
}

TEST_F(ChatTest, AWhisperToANameDifferingInATrailBytesCaseReachesNobody) {
  TPlayObject* a = online("A", 50, 50);
  TPlayObject* b = online("\x81\x61" "b", 51, 50);
  say(a, "/\x81\x41" "b hi");
  EXPECT_TRUE(texts_of(b, RM_WHISPER).empty());
  say(a, "/\x81\x61" "B hi");  // an ASCII letter of the name in another case still reaches it
  EXPECT_EQ(texts_of(b, RM_WHISPER).size(), 1u);
}

TEST_F(ChatTest, TheLineIsCutToSayMsgMaxLenWithoutSplittingACharacter) {
  Config.nSayMsgMaxLen = 5;
  TPlayObject* a = online("A", 50, 50);
  TPlayObject* b = online("B", 51, 50);
  say(a, "ab\xb0\xa1\xb0\xa1");
  EXPECT_EQ(texts_of(b, RM_HEAR), std::vector<std::string>{"A:ab\xb0\xa1"});
}

TEST_F(ChatTest, SpeechIsHeardInTheSpeakersColourByThoseInView) {
  TPlayObject* a = online("A", 50, 50);
  TPlayObject* b = online("B", 53, 52);
  TPlayObject* far = online("C", 150, 150);
  a->btSayMsgFColor = 77;
  say(a, "hello");
  const std::vector<TProcessMessage> to_b = take_messages(b);
  ASSERT_EQ(to_b.size(), 1u);
  EXPECT_EQ(to_b[0].wIdent, RM_HEAR);
  EXPECT_EQ(to_b[0].nParam1, 77);
  EXPECT_EQ(to_b[0].nParam2, Config.btHearMsgBColor);
  EXPECT_EQ(to_b[0].sText, "A:hello");
  EXPECT_TRUE(take_messages(far).empty());
  EXPECT_EQ(a->sLastSayText, "hello");
}

struct ShoutCase {
  const char* name;
  int level;
  int64_t since_last;  // ms since the last shout
  bool quiz;
  std::string refusal;
};

TEST_F(ChatTest, AShoutNeedsTheLevelTheWaitAndAMapThatAllowsIt) {
  TEnvirnoment* quiz = make_map("quiz", 200, 200);
  quiz->boQUIZ = 1;
  const ShoutCase cases[] = {
      {"level 8", 8, 20000, false, ""},
      {"level 7", 7, 20000, false, StringIniTexts.sYouNeedLevelSendMsg.format(8)},
      {"10,000 ms", 8, 10000, false, StringIniTexts.sYouCanSendCyCyLaterMsg.format(0)},
      {"4,500 ms", 8, 4500, false, StringIniTexts.sYouCanSendCyCyLaterMsg.format(6)},
      {"10,001 ms", 8, 10001, false, ""},
      {"a quiz map", 8, 20000, true, StringIniTexts.sThisMapDisableSendCyCyMsg.text()},
  };
  int n = 0;
  for (const ShoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string suffix = std::to_string(++n);
    TEnvirnoment* map = c.quiz ? quiz : make_map(c.name, 200, 200);
    TPlayObject* a = online("A" + suffix, 50, 50, map);
    TPlayObject* b = online("B" + suffix, 60, 60, map);
    a->Ability.Level = static_cast<uint16_t>(c.level);
    a->dwLastShoutTick = clock.tick_ms() - c.since_last;
    say(a, "!");
    const std::vector<std::string> heard = texts_of(b, RM_CRY);
    if (c.refusal.empty()) {
      EXPECT_EQ(heard, std::vector<std::string>{"(!)A" + suffix + ": "});
      EXPECT_EQ(a->dwLastShoutTick, clock.tick_ms());
    } else {
      EXPECT_TRUE(heard.empty());
      EXPECT_EQ(told(a), std::vector<std::string>{c.refusal});
    }
    clock.advance(10000);
  }
}

TEST_F(ChatTest, AShoutReachesListenersWithin50CellsWhoHearShouts) {
  TPlayObject* a = online("A", 60, 60);
  TPlayObject* at50 = online("B", 110, 10);
  TPlayObject* at51 = online("C", 60, 111);
  TPlayObject* deaf = online("D", 61, 61);
  deaf->boBanShout = 0;
  say(a, "!hear me");
  EXPECT_EQ(texts_of(at50, RM_CRY), std::vector<std::string>{"(!)A: hear me"});
  EXPECT_TRUE(texts_of(at51, RM_CRY).empty());
  EXPECT_TRUE(texts_of(deaf, RM_CRY).empty());
}

TEST_F(ChatTest, GroupChatGoesToTheGroupWithTheSpeakersName) {
  TPlayObject* a = online("AVeryLongName1", 50, 50);
  TPlayObject* mate = online("Mate", 150, 150);
  say(a, "!!alone");  // no group: nobody
  EXPECT_TRUE(take_messages(mate).empty());
  a->GroupOwner = a;
  mate->GroupOwner = a;
  a->GroupMembersList.AddObjectInt("AVeryLongName1", static_cast<intptr_t>(a->Ident()));
  a->GroupMembersList.AddObjectInt("Mate", static_cast<intptr_t>(mate->Ident()));
  clock.advance(10000);
  say(a, "!!go");
  // The name and ": " held to 16 bytes.
  EXPECT_EQ(texts_of(mate, RM_GROUPMESSAGE), std::vector<std::string>{Config.sGroupMsgPreFix + "AVeryLongName1: go"});
  a->GroupOwner.clear();
  mate->GroupOwner.clear();
}

TEST_F(ChatTest, GuildChatGoesToTheGuildAndTheOtherServers) {
  TPlayObject* a = online("A", 50, 50);
  TPlayObject* b = online("B", 51, 50);
  say(a, "!~no guild");
  EXPECT_TRUE(guilds.heard.empty());
  EXPECT_TRUE(links.sent.empty());
  EXPECT_TRUE(take_messages(a).empty());
  EXPECT_TRUE(take_messages(b).empty());
  // The guild port answers for the guild: the object itself is never read here.
  alignas(std::max_align_t) static char guild_storage[64];
  a->MyGuild = reinterpret_cast<TGUild*>(guild_storage);
  ServerIndex = 2;
  clock.advance(10000);
  say(a, "!~to arms");
  ServerIndex = 0;
  a->MyGuild = nullptr;
  EXPECT_EQ(guilds.heard, std::vector<std::string>{"A: to arms"});
  ASSERT_EQ(links.sent.size(), 1u);
  EXPECT_EQ(links.sent[0], std::make_pair(uint16_t{208}, std::string("Knights/A/to arms")));
}

TEST_F(ChatTest, ASuppressedPlayerHearsItselfAloneAndItsWhispersVanish) {
  TPlayObject* a = online("A", 50, 50);
  TPlayObject* b = online("B", 51, 50);
  a->boDisableSayMsg = 1;
  say(a, "hello");
  EXPECT_EQ(texts_of(a, RM_HEAR), std::vector<std::string>{"A:hello"});
  clock.advance(10000);
  say(a, "!shout");
  EXPECT_EQ(texts_of(a, RM_CRY), std::vector<std::string>{"(!)A: shout"});
  clock.advance(10000);
  say(a, "/B psst");
  EXPECT_TRUE(take_messages(a).empty());
  const std::vector<TProcessMessage> to_b = take_messages(b);
  EXPECT_TRUE(to_b.empty());
}

// --- Lines of a pending password step ---

bool g_filter_saw_line = false;
uint8_t FilterEverything(TPlayObject*, const char*, char*) {
  g_filter_saw_line = true;
  return 0;
}

TEST_F(ChatTest, APasswordLineReachesNoFilterNoSpeechAndNoLog) {
  Config.boPasswordLockSystem = true;
  TPlayObject* a = online("A", 50, 50);
  TPlayObject* b = online("B", 51, 50);
  g_filter_saw_line = false;
  CommandHooks().FilterMsg = FilterEverything;
  say(a, "@SetPassword");
  const std::vector<TProcessMessage> prompt = take_messages(a);
  ASSERT_EQ(prompt.size(), 2u);
  EXPECT_EQ(prompt[0].wIdent, RM_PASSWORD);  // the client masks the next line
  EXPECT_EQ(prompt[1].sText, StringIniTexts.sStorageSetPassword.text());
  say(a, "Se1ret");
  const std::vector<TProcessMessage> repeat = take_messages(a);
  ASSERT_EQ(repeat.size(), 2u);
  EXPECT_EQ(repeat[0].wIdent, RM_PASSWORD);
  EXPECT_EQ(repeat[1].sText, StringIniTexts.sReSetPassword.text());
  say(a, "Se1ret");
  EXPECT_EQ(told(a), std::vector<std::string>{StringIniTexts.sReSetPasswordOK.text()});
  EXPECT_FALSE(g_filter_saw_line);
  EXPECT_TRUE(take_messages(b).empty());
  EXPECT_FALSE(logged("Se1ret"));
  EXPECT_EQ(a->sBankPassword.str(), "Se1ret");
  EXPECT_TRUE(a->sLastSayText.empty());
  say(a, "hello");  // the dialogue is over: chat again
  EXPECT_TRUE(g_filter_saw_line);
  EXPECT_EQ(texts_of(b, RM_HEAR), std::vector<std::string>{"A:hello"});
  CommandHooks() = {};
}

TEST_F(ChatTest, TheUnlockWordTypedAtThePromptIsTakenAsThePassword) {
  Config.boPasswordLockSystem = true;
  TPlayObject* a = online("A", 50, 50);
  a->sBankPassword = "Secret";
  a->boStorageLocked = 1;
  say(a, "@UnLockStorage");
  told(a);
  say(a, "@UnLockStorage");
  EXPECT_EQ(told(a), std::vector<std::string>{StringIniTexts.sUnLockPasswordFail.text()});
  EXPECT_EQ(a->btPasswordErrors, 1);
  EXPECT_FALSE(a->PasswordStatePending());
  // Past PasswordErrorCountLock the word is refused with the lock-out.
  a->btPasswordErrors = 4;
  say(a, "@unlock");
  EXPECT_EQ(told(a), std::vector<std::string>{StringIniTexts.sStoragePasswordLocked.text()});
  EXPECT_FALSE(a->PasswordStatePending());
}

struct PasswordWordCase {
  const char* line;
  std::string answer;
};

TEST_F(ChatTest, ThePasswordWordsNeedNoPermissionAndAnswerOffFirst) {
  TPlayObject* a = online("A", 50, 50);
  for (const char* word : {"@PasswordLock", "@SetPassword", "@UnPassword", "@ChgPassword", "@UnLockStorage", "@UnLock",
                           "@Lock"}) {
    SCOPED_TRACE(word);
    Config.boPasswordLockSystem = false;
    say(a, word);
    EXPECT_EQ(told(a), std::vector<std::string>{StringIniTexts.sNoPasswordLockSystemMsg.text()});
  }
  Config.boPasswordLockSystem = true;
  const PasswordWordCase cases[] = {
      {"@Lock", StringIniTexts.sStorageNoPassword.text()},
      {"@ChgPassword", StringIniTexts.sNoPasswordSet.text()},
      {"@UnLock", StringIniTexts.sStorageNoPassword.text()},
      {"@UnPassword", StringIniTexts.sPasswordIsClearMsg.text()},
  };
  for (const PasswordWordCase& c : cases) {
    SCOPED_TRACE(c.line);
    say(a, c.line);
    EXPECT_EQ(told(a), std::vector<std::string>{c.answer});
  }
  say(a, "@PasswordLock");  // without a password it asks for a new one
  EXPECT_EQ(a->boAwaitNewPassword, 1);
}

// A player whose answers fail once armed, to reach the dispatcher's failure line.
class FailingPlayer : public TPlayObject {
public:
  bool InOfflinePlay() const override {
    if (fail) throw std::runtime_error("no room");
    return TPlayObject::InOfflinePlay();
  }
  bool fail = false;
};

TEST_F(ChatTest, TheFailureLineMasksALineTypedAfterAPrompt) {
  auto* a = new FailingPlayer;
  a->sCharName = "A";
  place(a, town, 50, 50);
  UserEngine->PlayObjectList.AddObject("A", a);
  LogShowExceptionMsg = true;
  a->boAwaitNewPassword = 1;
  a->fail = true;
  say(a, "Typed1");
  EXPECT_TRUE(logged("[Exception] TPlayObject::ProcessUserLineMsg Msg = ***"));
  EXPECT_FALSE(logged("Typed1"));
  a->boAwaitNewPassword = a->boAwaitPasswordRepeat = 0;
  // With no step pending the line is shown.
  say(a, "@Lock");
  EXPECT_TRUE(logged("[Exception] TPlayObject::ProcessUserLineMsg Msg = @Lock"));
  a->fail = false;
  LogShowExceptionMsg = false;
}

}  // namespace
