// The command line dispatcher: the order of comparison, the gates, the checks, the hooks, the red
// broadcast, the cutting of words, and the commands it answers itself.
#include "commands/command_line.h"

#include <algorithm>
#include <stdexcept>

#include "actors/world_port.h"
#include "commands/command_handlers.h"
#include "commands/command_table.h"
#include "guilds/guild.h"
#include "platform/gbk.h"
#include "player/client_messages.h"
#include "player/play_object.h"
#include "player/player_fixture.h"
#include "player/request_handlers.h"
#include "player/user_line.h"
#include "shared/game_commands.h"
#include "shared/message_texts.h"

namespace {

// Feeds typed lines to the command dispatcher and checks what comes back: texts queued for the
// player, client messages, changed flags, broadcasts and log entries. The fixture installs this
// recording world as the world port and lists its own player there, so handlers that look a name
// up find him. A test normally goes through run, which sets the permission, empties the queue,
// dispatches the line and collects the answers. The command table, the hooks and the configuration
// are shared by the whole process, so the constructor sets a known state before each test and the
// destructor takes the port and the hooks out again.
class RecordingWorld : public WorldPort {
public:
  void BroadcastSysMsg(std::string_view sMsg, TMsgType MsgType) override {
    broadcasts.emplace_back(sMsg);
    types.push_back(MsgType);
  }
  // The name Boom throws, which gives the failure test an exception raised from inside a running
  // handler. Other names compare through same_text, so a lookup of hero also finds the fixture's
  // player.
  TBaseObject* FindPlayer(std::string_view sChrName) override {
    if (sChrName == "Boom") throw std::runtime_error("boom");
    for (TPlayObject* p : players)
      if (same_text(p->sCharName.view(), sChrName)) return p;
    return nullptr;
  }
  std::vector<std::string> broadcasts;
  std::vector<TMsgType> types;
  std::vector<TPlayObject*> players;
};

bool g_user_cmd_taken = false;
// The hook lambdas below capture nothing, so they leave the words they were given here. The
// constructor empties the list, and a test therefore sees only its own calls.
std::vector<std::string> g_user_cmd_words;

class CommandLineTest : public PlayerTest {
protected:
  CommandLineTest() {
    // One test renames a command in the shared table, so the table is reset both before and after
    // each test.
    ResetGameCmdTable();
    GMRedMsgCmd = '!';
    GMRedMsgPermission = 6;
    Config.boTestServer = false;
    Config.boShowPreFixMsg = false;
    set_world_port(&world);
    world.players.push_back(&player);
    CommandHooks() = {};
    g_user_cmd_taken = false;
    g_user_cmd_words.clear();
    clock.set_tick(100000);
  }
  ~CommandLineTest() override {
    // The port was given the address of a member of this fixture. It is cleared in the destructor
    // body, while world still exists; members are destroyed only after the body has run.
    set_world_port(nullptr);
    CommandHooks() = {};
    ResetGameCmdTable();
    GMRedMsgPermission = 6;
  }

  // The texts the player was sent since the last call.
  std::vector<std::string> lines(TPlayObject& p) {
    // Taking a message removes it from the queue. A message without text still adds an empty
    // string, so an empty result means that no message was queued at all, not merely that none had
    // words.
    std::vector<std::string> out;
    TProcessMessage m;
    while (p.TakeMessage(m)) out.push_back(m.sText);
    return out;
  }
  std::vector<std::string> run(std::string_view line, int permission = 0) {
    player.btPermission = static_cast<uint8_t>(permission);
    // Drops what earlier steps left in the queue, so the second call returns only what this line
    // caused.
    lines(player);
    ProcessCommandLine(player, line);
    return lines(player);
  }

  // The idents of the client messages sent to the player since the last call.
  std::vector<uint16_t> idents() {
    std::vector<uint16_t> out;
    // Messages without a header have no ident and are passed over.
    for (const QueuedMessage& m : sent())
      if (m.has_def) out.push_back(m.def.wIdent);
    return out;
  }

  RecordingWorld world;
};

// The same answer serves a word that does not exist and one hidden by a gate, so the player cannot
// tell them apart. The word comes back as he typed it, with its letter case kept.
std::string unknown(std::string_view word) {
  return "@" + std::string(word) + " 此命令不正确，或没有足够的权限！！！"_gbk;
}
const std::string kDenied = "权限不够！！！"_gbk;
const std::string kSilence = "";  // nothing answered
// A marker, not an expected text: the date answer depends on the clock, so the test compares only
// its beginning.
const std::string kDate = "<date>";

// One typed line with the issuer's level and the server mode it is run under. Each row sets the
// mode again, so the rows do not depend on their order.
struct LineCase {
  const char* line;
  int permission;
  bool test_server;
  std::string answer;  // the one line answered, kSilence or kDate
};

// The rows sit in pairs around a limit. Backstep at level 4 is unknown and at 5 is reached. For
// setflag two checks follow each other: at 4 the gate hides the word, from 5 to 9 the gate lets it
// through but the record refuses it, and at 10, as a later test shows, it runs. A test server
// opens the gate at level 0 but leaves the record's minimum in force, so the answer changes from
// unknown to denied.
TEST_F(CommandLineTest, EachLineReachesItsHandlerARefusalOrTheUnknownAnswer) {
  const LineCase cases[] = {
      {"@", 0, false, unknown("")},
      {"@Date", 0, false, kDate},
      {"@dAtE and more words", 0, false, kDate},
      {"@DATE:x,y\tz", 0, false, kDate},
      {"@Dat", 0, false, unknown("Dat")},
      {"@Backstep", 4, false, unknown("Backstep")},
      {"@Backstep", 5, false, kSilence},
      {"@FireBurn", 0, true, kSilence},  // reached on a test server; its own check is silent
      {"@Backstep", 0, true, kSilence},
      {"@FireBurn", 0, false, unknown("FireBurn")},
      {"@FireBurn", 4, false, unknown("FireBurn")},
      {"@Attack", 10, false, kSilence},      // a swallowed word
      {"@Attack", 0, false, kSilence},       // before the first gate: swallowed for anyone
      {"@Level0", 4, false, unknown("Level0")},  // behind the first gate
      {"@Level0", 4, true, kSilence},            // which a test server opens
      {"@setflag", 4, false, unknown("setflag")},
      {"@setflag", 0, true, kDenied},  // a test server opens the gate, not the record
      {"@setflag", 5, false, kDenied},  // the record's minimum is checked
      {"@setflag", 9, true, kDenied},
      {"@TestServerConfig", 0, true, kDenied},
      {"@TestServerConfig", 5, false, kDenied},
      {"@!hello", 5, false, unknown("!hello")},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    Config.boTestServer = c.test_server;
    const std::vector<std::string> got = run(c.line, c.permission);
    if (c.answer == kSilence) {
      // The text streamed after the expectation is evaluated only when it fails, that is when got
      // has an element, so front is not called on an empty vector.
      EXPECT_TRUE(got.empty()) << got.front();
    } else if (c.answer == kDate) {
      // ASSERT rather than EXPECT: it leaves the test before got[0] could read past an empty
      // vector.
      ASSERT_EQ(got.size(), 1u);
      // Searching backwards from position 0 can match only at the very start, which makes this a
      // prefix test.
      EXPECT_EQ(got[0].rfind("当前日期时间: "_gbk, 0), 0u);
    } else {
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(got[0], c.answer);
    }
  }
}

// Walks the live table instead of a fixed list, so a row added later is checked without touching
// this test. The words are taken from the table too, and the permissions tried are derived from
// each row's own minimum and position.
TEST_F(CommandLineTest, EveryRowAtItsMinimumMinusOneItsMinimumAndBelowItsGate) {
  Config.boTestServer = false;
  for (const TCommandRow& row : CommandRows()) {
    const TGameCmd& cmd = GameCmd(row.Slot);
    SCOPED_TRACE(std::string(cmd.sName.view()));
    // Holds in both directions: a swallowed row must have no handler, and a row with any other
    // check must have one.
    EXPECT_EQ(row.Check == TCheckKind::Swallowed, row.Handler == nullptr);
    const int gate = row.nOrder >= 138 ? 5 : 0;  // both gates let 5 and above through
    const std::string line = "@" + std::string(cmd.sName.view());
    // Below the gate before it: the unknown answer, whatever the record says.
    if (gate > 0) {
      EXPECT_EQ(run(line, gate - 1), std::vector<std::string>{unknown(cmd.sName.view())});
    }
    // The level that passes both checks is the higher of the two. A minimum of 3 behind a gate of
    // 5 gives 5; a minimum of 10 gives 10.
    const int at = std::max(cmd.nMinPermission, gate);
    // A word an earlier row bears too (the administrator's Move after the players' Move) reaches
    // that row instead; its own check is only reached under a word of its own.
    const bool shadowed = std::any_of(CommandRows().begin(), CommandRows().begin() + (row.nOrder - 1),
                                      [&](const TCommandRow& earlier) {
                                        return same_text(GameCmd(earlier.Slot).sName.view(), cmd.sName.view());
                                      });
    // The minimum must lie above the gate, or one level less would stop at the gate: with both at
    // 5, level 4 gets the unknown answer, not the refusal. The search for an earlier bearer of the
    // word covers the first nOrder - 1 rows, so it relies on nOrder counting from 1 in table
    // order.
    if (row.Check == TCheckKind::Record && cmd.nMinPermission > gate && !shadowed) {
      EXPECT_EQ(run(line, cmd.nMinPermission - 1), std::vector<std::string>{kDenied});
    }
    // Only swallowed words are run at a sufficient level. Rows with a handler are tried below
    // their limits, so this loop does not set out to start their work.
    if (row.Check == TCheckKind::Swallowed) {
      EXPECT_TRUE(run(line, at).empty());
    }
  }
}

// Each line is run twice, so both directions and both texts are seen and the flag ends at the
// value it began with.
TEST_F(CommandLineTest, SwitchesFlipTheirFlagAndSayTheNewState) {
  struct Switch {
    const char* line;
    // A pointer to member lets one loop read and write a different field of the player for each
    // row.
    uint8_t TPlayObject::*flag;
    uint8_t initial;
    std::string off, on;
  };
  // The texts follow the flag's value, not its name. For boBanShout and boBanGuildChat the value 1
  // goes with the text that allows the chat and 0 with the one that forbids it, so reading these
  // fields as their names suggest turns the meaning round.
  const Switch cases[] = {
      {"@AllowMsg", &TPlayObject::boHearWhisper, 1, "[禁止私聊]"_gbk, "[允许私聊]"_gbk},
      {"@LetShout", &TPlayObject::boBanShout, 1, "[禁止群聊]"_gbk, "[允许群聊]"_gbk},
      {"@LetTrade", &TPlayObject::boAllowDeal, 1, "[禁止交易]"_gbk, "[允许交易]"_gbk},
      {"@BanGuildChat", &TPlayObject::boBanGuildChat, 1, "[禁止行会聊天]"_gbk, "[允许行会聊天]"_gbk},
      {"@LetGuild", &TPlayObject::boAllowGuild, 0, "[禁止加入行会]"_gbk, "[允许加入行会]"_gbk},
      {"@AllowGuildRecall", &TPlayObject::boAllowGuildReCall, 0, "[禁止行会合一]"_gbk, "[允许行会合一]"_gbk},
      {"@AllowDearRecall", &TPlayObject::boCanDearRecall, 0, "禁止夫妻传送！！！"_gbk, "允许夫妻传送！！！"_gbk},
      {"@AllowMasterRecall", &TPlayObject::boCanMasterRecall, 0, "禁止师徒传送！！！"_gbk, "允许师徒传送！！！"_gbk},
      {"@允许复活", &TPlayObject::boAllowReAlive, 0, "[禁止复活]"_gbk, "[允许复活]"_gbk},
  };
  for (const Switch& s : cases) {
    SCOPED_TRACE(s.line);
    TPlayObject fresh;
    // Checks the value a newly made player starts with, on an object that no command has touched.
    EXPECT_EQ(fresh.*s.flag, s.initial);
    // A high bit in the first byte after the @ marks the row whose word is not ASCII. That word is
    // converted to GBK, the encoding the dispatcher compares in; the ASCII lines go through
    // unchanged.
    const std::string line = s.line[1] & 0x80 ? "@" + to_gbk(s.line + 1) : std::string(s.line);
    player.*s.flag = s.initial;
    // A flag that starts at 1 is turned off first, so its off text is expected before its on text;
    // one that starts at 0 gives them the other way round.
    const std::string& first = s.initial ? s.off : s.on;
    const std::string& second = s.initial ? s.on : s.off;
    EXPECT_EQ(run(line), std::vector<std::string>{first});
    EXPECT_EQ(player.*s.flag, s.initial ? 0 : 1);
    EXPECT_EQ(run(line), std::vector<std::string>{second});
    EXPECT_EQ(player.*s.flag, s.initial);
  }
}

// The line is run twice because a switch would be off again after the second run. Here the answer
// repeats and the flag stays 1.
TEST_F(CommandLineTest, RemoteMsgOnlySetsItsFlag) {
  EXPECT_EQ(run("@RemoteMsg"), std::vector<std::string>{"允许接受消息。"_gbk});
  EXPECT_EQ(run("@RemoteMsg"), std::vector<std::string>{"允许接受消息。"_gbk});
  EXPECT_EQ(player.boRemoteMsg, 1);
}

// The state changed belongs to the guild, not to the player, and both conditions must hold: the
// player has a guild and his rank number in it is 1. The second run is typed in lower case and
// still reaches the same command.
TEST_F(CommandLineTest, AuthAllyIsTheGuildChiefsSwitchOfTheGuildsAlliances) {
  TGUild guild("Blades");
  player.MyGuild = &guild;
  player.nGuildRankNo = 1;
  EXPECT_EQ(run("@AuthAlly"), std::vector<std::string>{"[允许行会联盟]"_gbk});
  EXPECT_EQ(guild.boAllyAllowed, 1);
  EXPECT_EQ(run("@authally"), std::vector<std::string>{"[禁止行会联盟]"_gbk});
  EXPECT_EQ(guild.boAllyAllowed, 0);
  // A member who is not the chief, and a player without a guild: no answer, nothing changed.
  player.nGuildRankNo = 2;
  EXPECT_TRUE(run("@AuthAlly").empty());
  EXPECT_EQ(guild.boAllyAllowed, 0);
  // Besides setting up the last case, this takes the local guild off the player, who belongs to
  // the fixture and outlives it.
  player.MyGuild = nullptr;
  player.nGuildRankNo = 1;
  EXPECT_TRUE(run("@AuthAlly").empty());
}

// These commands answer with client messages instead of texts, so run returns nothing in either
// case. What separates the chief from others is the failure ident, which only the chief receives.
TEST_F(CommandLineTest, TheAlliancePairRunsTheChiefsGuildRequests) {
  TGUild guild("Blades");
  player.MyGuild = &guild;
  player.nGuildRankNo = 1;
  // Empties the record of sent messages, so that idents reports only what the commands below
  // cause.
  sent();
  // The chief's requests answer as the client's do: nobody faces it, no such ally.
  EXPECT_TRUE(run("@" + to_gbk("联盟")).empty());
  EXPECT_EQ(idents(), std::vector<uint16_t>{SM_GUILDMAKEALLY_FAIL});
  EXPECT_TRUE(run("@" + to_gbk("取消联盟") + " Ravens").empty());
  EXPECT_EQ(idents(), std::vector<uint16_t>{SM_GUILDMAKEALLY_FAIL});
  // Anyone else is not answered at all.
  player.nGuildRankNo = 2;
  EXPECT_TRUE(run("@" + to_gbk("联盟")).empty());
  EXPECT_TRUE(run("@" + to_gbk("取消联盟") + " Ravens").empty());
  EXPECT_TRUE(idents().empty());
  // The guild is a local of this test, so the player must not keep pointing at it.
  player.MyGuild = nullptr;
}

TEST_F(CommandLineTest, DateSaysTheLongDateTheWeekdayAndTheTime) {
  // Single digits throughout show the padding: month and day are written as 1 and 1, while 2, 3
  // and 4 become 02:03:04.
  clock.set_now(EncodeDateTime({2027, 1, 1, 2, 3, 4, 0}));
  EXPECT_EQ(run("@Date"), std::vector<std::string>{"当前日期时间: 2027年1月1日,星期五,02:03:04"_gbk});
}

// The handler finds the target through the world port, which is why the second player is added to
// its list. A missing name and a name nobody bears get the same usage line. The answer shows the
// flag's state after the change, so ON and OFF confirm the write as well.
TEST_F(CommandLineTest, SetFlagSetsTheNamedPlayersFlagAndReadsItBack) {
  TPlayObject other;
  other.sCharName = "Other";
  world.players.push_back(&other);
  EXPECT_EQ(run("@setflag Other 5 1", 10), std::vector<std::string>{"Other: [5] = ON"});
  EXPECT_EQ(other.GetQuestFlagStatus(5), 1);
  EXPECT_EQ(run("@setflag Other 5 0", 10), std::vector<std::string>{"Other: [5] = OFF"});
  EXPECT_EQ(other.GetQuestFlagStatus(5), 0);
  const std::string usage = "@setflag 人物名称 标志号 数字(0 - 1)"_gbk;
  EXPECT_EQ(run("@setflag", 10), std::vector<std::string>{usage});
  EXPECT_EQ(run("@setflag Nobody 5 1", 10), std::vector<std::string>{usage});
  // Numbers out of range write nothing, and a number that does not convert is 0.
  const auto before = other.QuestFlag;
  // The list tries 0 and 1025 at the two ends, a negative number, one too long to hold, and 5x,
  // which counts as 0 instead of 5. Each still brings exactly one line of answer.
  for (const char* flag : {"0", "1025", "-1", "99999999999999999999", "5x"}) {
    SCOPED_TRACE(flag);
    EXPECT_EQ(run(std::string("@setflag Other ") + flag + " 1", 10).size(), 1u);
  }
  // Compares the whole flag array, so a write to a wrong position would show as well.
  EXPECT_EQ(other.QuestFlag, before);
  // The low 32 bits of a larger number: 4294967297 is flag 1.
  EXPECT_EQ(run("@setflag Other 4294967297 1", 10), std::vector<std::string>{"Other: [1] = ON"});
}

TEST_F(CommandLineTest, WordsCompareWholeFoldingAsciiLettersOnly) {
  // The second byte of a GBK character may have the value of an ASCII letter. 81 41 and 81 61 are
  // two different characters, yet folding byte by byte would take 41 and 61 for the same letter
  // and match them.
  GameCmd(GameCmdId::Date).sName = std::string("\x81\x41");
  EXPECT_EQ(run("@\x81\x61"), std::vector<std::string>{unknown("\x81\x61")});
  ASSERT_EQ(run("@\x81\x41").size(), 1u);
  EXPECT_EQ(run("@Date"), std::vector<std::string>{unknown("Date")});  // the live word counts
}

// Space, comma, colon and tab all separate, and a run of them counts as one, so no empty parameter
// appears between 5 and 6. Words after the seventh parameter are dropped, here 8 and 9.
TEST_F(CommandLineTest, TheLineIsCutIntoAWordAndSevenParameters) {
  std::array<std::string, 7> params;
  EXPECT_EQ(CutCommandWords("w 1 2,3:4\t5  6 7 8 9", params), "w");
  EXPECT_EQ(params, (std::array<std::string, 7>{"1", "2", "3", "4", "5", "6", "7"}));
  // The array still holds the seven words of the first call. It must come back empty, or a handler
  // would read parameters from an earlier line.
  EXPECT_EQ(CutCommandWords("w", params), "w");
  EXPECT_EQ(params, (std::array<std::string, 7>{}));
  // A line of 20479 bytes, the @ included, made of a single word, which has to come back uncut in
  // the answer.
  const std::string huge = "@" + std::string(20478, 'x');
  EXPECT_EQ(run(huge), std::vector<std::string>{unknown(huge.substr(1))});
}

// Returning 1 means that the hook has dealt with the line, so neither the built-in command nor the
// unknown answer follows. The hook gets the word without its @, and parameters that were not typed
// arrive as empty strings.
TEST_F(CommandLineTest, TheUserHookTakesEveryWordButThePasswordWords) {
  CommandHooks().UserCmd = [](TPlayObject*, const char* sCmd, const char* sParam1, const char*, const char*,
                               const char*, const char*, const char*, const char* sParam7) -> uint8_t {
    g_user_cmd_words.push_back(std::string(sCmd) + "|" + sParam1 + "|" + sParam7);
    return 1;
  };
  EXPECT_TRUE(run("@Date a").empty());
  EXPECT_TRUE(run("@NoSuchWord", 0).empty());
  // Never offered to the hook: their own answer (the password system is off).
  const std::vector<std::string> off{StringIniTexts.sNoPasswordLockSystemMsg.text()};
  EXPECT_EQ(run("@PasswordLock"), off);
  EXPECT_EQ(run("@UnLock"), off);
  // Just two entries: this, more than the answers above, proves that the password words did not
  // pass through the hook.
  EXPECT_EQ(g_user_cmd_words, (std::vector<std::string>{"Date|a|", "NoSuchWord||"}));
}

// The first broadcast goes out at tick 100000. The one at 101500 is dropped and does not start the
// wait anew: at 102100 only 600 have passed since it, but 2100 since the last one sent, so that
// one goes out. The text after the mark is sent whole, not cut into words.
TEST_F(CommandLineTest, TheRedBroadcastOncePerTwoSecondsFromItsConfiguredLevel) {
  EXPECT_TRUE(run("@!hello all", 6).empty());
  EXPECT_EQ(world.broadcasts, std::vector<std::string>{"hello all"});
  EXPECT_EQ(world.types, std::vector<TMsgType>{mtGMRed});
  clock.advance(1500);
  EXPECT_TRUE(run("@!again", 6).empty());  // dropped without answer
  clock.advance(600);
  EXPECT_TRUE(run("@!later", 6).empty());
  EXPECT_EQ(world.broadcasts, (std::vector<std::string>{"hello all", "later"}));

  GMRedMsgPermission = 8;
  // Lets the wait run out, so that only the level decides below. The refused line does not use up
  // the turn either: the next one is sent at the same tick.
  clock.advance(3000);
  EXPECT_EQ(run("@!nope", 6), std::vector<std::string>{unknown("!nope")});
  EXPECT_TRUE(run("@!yes", 8).empty());
  EXPECT_EQ(world.broadcasts.back(), "yes");

  Config.boShutRedMsgShowGMName = true;
  clock.advance(3000);
  player.sCharName = "AVeryLongGameMasterName";
  run("@!named", 8);
  // Only the first 14 bytes of the name are shown before the text.
  EXPECT_EQ(world.broadcasts.back(), "AVeryLongGameM: named");
}

// The exception starts in FindPlayer, passes through the setflag handler and is caught by the
// dispatcher. It does not reach the caller, the player reads nothing, and the log holds both the
// line typed and the exception's own text.
TEST_F(CommandLineTest, AFailureIsLoggedWithTheLineAndDropped) {
  LogShowExceptionMsg = true;
  EXPECT_TRUE(run("@setflag Boom 5 1", 10).empty());
  EXPECT_TRUE(logged("[Exception] TPlayObject::ProcessUserLineMsg Msg = @setflag Boom 5 1"));
  EXPECT_TRUE(logged("boom"));
  LogShowExceptionMsg = false;
}

// A throwing hook is caught apart from the line itself. It counts as if the hook had not taken the
// word, so the built-in command still answers, whereas a failing handler ends the line.
TEST_F(CommandLineTest, AFailingHookCountsAsNotMadeAndTheLineGoesOn) {
  CommandHooks().UserCmd = [](TPlayObject*, const char*, const char*, const char*, const char*, const char*,
                               const char*, const char*, const char*) -> uint8_t { throw std::runtime_error("hook"); };
  LogShowExceptionMsg = true;
  EXPECT_EQ(run("@RemoteMsg"), std::vector<std::string>{"允许接受消息。"_gbk});
  EXPECT_TRUE(logged(": UserCmd: hook"));
  LogShowExceptionMsg = false;
}

// The flag starts at 1, so the direct call must forbid and the call through the request row must
// allow again. The alternating texts show that each path ran the command once. After the
// dispatcher is uninstalled, the same call does nothing.
TEST_F(CommandLineTest, TheChatRequestReachesTheInstalledDispatcher) {
  InstallCommandLine();
  player.btPermission = 0;
  lines(player);
  ProcessUserLineMsg(player, "@AllowMsg");
  EXPECT_EQ(lines(player), std::vector<std::string>{"[禁止私聊]"_gbk});
  const TRequestRow* row = FindRequestHandler(3030);
  // The row is dereferenced below, so the test has to stop here if there is none.
  ASSERT_NE(row, nullptr);
  TProcessMessage m;
  m.wIdent = 3030;
  m.sText = "@AllowMsg";
  DispatchClientRequest(player, *row, m);
  EXPECT_EQ(lines(player), std::vector<std::string>{"[允许私聊]"_gbk});
  UninstallCommandLine();
  ProcessUserLineMsg(player, "@AllowMsg");
  EXPECT_TRUE(lines(player).empty());
}

// A line without the @ is chat. It is cut to nSayMsgMaxLen, counted in bytes, before the filter
// sees it, so the hook records the shortened text.
TEST_F(CommandLineTest, AChatLineIsOfferedToTheFilter) {
  CommandHooks().FilterMsg = [](TPlayObject*, const char* sMsg, char* sOut) -> uint8_t {
    g_user_cmd_words.emplace_back(sMsg);
    std::strcpy(sOut, "filtered");
    return 1;
  };
  Config.nSayMsgMaxLen = 5;
  run("abcdefgh");
  EXPECT_EQ(g_user_cmd_words, std::vector<std::string>{"abcde"});
  g_user_cmd_words.clear();
  // Six bytes cut to five keep the two-byte character and the c. In the next line the fifth byte
  // is the first half of a character, so the cut falls back to four. The literal is split because
  // c and d are hexadecimal digits and would otherwise be read as part of the escape.
  run("ab\xB0\xA1" "cd");  // a two-byte character is not split
  run("abcd\xB0\xA1");
  EXPECT_EQ(g_user_cmd_words, (std::vector<std::string>{"ab\xB0\xA1" "c", "abcd"}));
}

// Checks the helpers that handlers share. The usage line shows at most 25 bytes of a word. The
// target search says nothing when it succeeds; when it fails it tells the issuer itself and
// returns null, so a handler has only to stop.
TEST_F(CommandLineTest, TheSharedHandlerPattern) {
  lines(player);
  SendCommandUsage(player, std::string(30, 'w'), "人物名称"_gbk);
  EXPECT_EQ(lines(player), std::vector<std::string>{"命令格式: @"_gbk + std::string(25, 'w') + " " + "人物名称"_gbk});
  EXPECT_EQ(FindCommandTarget(player, "hero"), &player);
  EXPECT_TRUE(lines(player).empty());
  EXPECT_EQ(FindCommandTarget(player, "Nobody"), nullptr);
  EXPECT_EQ(lines(player), std::vector<std::string>{"Nobody不在线，或在其它服务器上！！"_gbk});
  EXPECT_EQ(CommandNumber("12"), 12);
  // The whole text must be a number: 5x does not give 5 but the fallback passed in.
  EXPECT_EQ(CommandNumber("5x", 7), 7);
  // An empty field keeps its place as two tabs in a row, so the fields after it do not shift.
  EXPECT_EQ(GameLogLine({"a", "", "c"}), "a\t\tc");
}

}  // namespace
