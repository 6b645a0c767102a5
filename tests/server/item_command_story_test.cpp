// The administrator's item and monster commands from end to end, on a scratch copy of the sample
// world with the scripted peers: an administrator of the world's AdminList makes an item into his
// bag, deletes one from another client's bag, and spawns a monster in front that the other client
// sees; and "@ReloadNpc all" reloads the veteran NPC's changed script, which the other client's
// next click shows.
#include <string>

#include "client_world_fixture.h"
#include "data/game_data.h"
#include "engine/user_engine.h"
#include "maps/envirnoment.h"
#include "npc/norm_npc.h"
#include "peers/scripted_client.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/items.h"
#include "shared/run_lock.h"

namespace {

using peers::ClientMessage;
using peers::ScriptedClient;

class ItemCommandStoryTest : public ClientWorldTest {};

TEST_F(ItemCommandStoryTest, AnAdministratorMakesAnItemDeletesOneAndSpawnsAMonsterTheOtherSees) {
  ScriptedClient hero(gate, login_server, db, {});
  ScriptedClient second(gate, login_server, db, second_client());
  ASSERT_NO_FATAL_FAILURE(boot_with_admin(hero, second, 100));
  TPlayObject* admin = UserEngine->GetPlayObject("Hero");
  TPlayObject* other = UserEngine->GetPlayObject("Second");
  ASSERT_NE(admin, nullptr);
  ASSERT_NE(other, nullptr);
  const TStdItem* item = GameData->GetStdItemByIndex(1);
  ASSERT_NE(item, nullptr);
  const std::string name = item->Name.str();

  const int bag = admin->ItemList.Count();
  hero.say("@make " + name + " 1");
  EXPECT_TRUE(hero.wait_for(peers::kSmAddItem, 10000)) << ::testing::PrintToString(hero.idents());
  EXPECT_TRUE(gate.wait_until([&] { return admin->ItemList.Count() == bag + 1; }, 10000));

  // The other's bag gets one (put there between world passes), then loses it to DeleteItem.
  int other_bag = 0;
  {
    ScopedLock lock(RunLock);
    auto* given = new TUserItem;
    ASSERT_TRUE(UserEngine->CopyToUserItemFromName(name, *given));
    other_bag = other->ItemList.Count();
    other->ItemList.Add(given);
  }
  hero.say("@DeleteItem Second " + name + " 1");
  EXPECT_TRUE(second.wait_for(202, 10000)) << ::testing::PrintToString(second.idents());
  EXPECT_TRUE(gate.wait_until([&] { return other->ItemList.Count() == other_bag; }, 10000));

  // A monster in front of the administrator comes into the other's view. The administrator
  // faces a free cell: one the other stands on would send the monster to a far one.
  {
    ScopedLock lock(RunLock);
    for (uint8_t dir = 0; dir < 8; ++dir) {
      admin->btDirection = dir;
      int32_t x = admin->nCurrX, y = admin->nCurrY;
      admin->GetFrontPosition(x, y);
      if (admin->PEnvir->CellIsWalkable(x, y, false)) break;
    }
  }
  const std::string monster = GameData->MonsterAt(0)->sName.str();
  TList before;
  UserEngine->CountMapMonsters(admin->PEnvir, &before);
  hero.say("@Mob " + monster + " 1");
  uint32_t spawned = 0;
  ASSERT_TRUE(gate.wait_until(
      [&] {
        ScopedLock lock(RunLock);
        TList now;
        UserEngine->CountMapMonsters(admin->PEnvir, &now);
        for (int i = 0; i < now.Count(); ++i)
          if (before.IndexOf(now[i]) < 0) spawned = static_cast<TBaseObject*>(now[i])->MapActorId();
        return spawned != 0;
      },
      10000));
  EXPECT_TRUE(second.wait_for(
      [&](const ClientMessage& m) { return m.ident() == peers::kSmTurn && static_cast<uint32_t>(m.msg.nId) == spawned; },
      10000))
      << ::testing::PrintToString(second.idents());

  second.log_out();
  hero.log_out();
}

TEST_F(ItemCommandStoryTest, ReloadNpcAllReloadsTheVeteransChangedScriptThatTheOthersNextClickShows) {
  ScriptedClient hero(gate, login_server, db, {});
  ScriptedClient second(gate, login_server, db, second_client());
  ASSERT_NO_FATAL_FAILURE(boot_with_admin(hero, second));
  TNormNpc* veteran = nullptr;
  {
    ScopedLock lock(RunLock);
    for (int i = 0; i < UserEngine->NpcList.Count() && !veteran; ++i)
      if (auto* npc = dynamic_cast<TNormNpc*>(UserEngine->NpcList[i]); npc && npc->sCharName.str() == "老兵"_gbk)
        veteran = npc;
  }
  ASSERT_NE(veteran, nullptr);
  const int32_t id = IdentityParam(veteran->Ident());
  const std::string fresh = "老兵换了新的说法"_gbk;
  const auto from_veteran = [id](const ClientMessage& m) { return m.ident() == peers::kSmMerchantSay && m.msg.nId == id; };

  second.forget();
  second.click(id);
  const auto before = second.wait_for(from_veteran, 10000);
  ASSERT_TRUE(before) << ::testing::PrintToString(second.idents());
  EXPECT_EQ(before->body.find(fresh), std::string::npos);

  dir.write("Envir/Npc_def/老兵-0.txt", "[@main]\r\n#SAY\r\n"_gbk + fresh + "\\ \\\r\n<离开/@exit>\r\n"_gbk);
  hero.say("@ReloadNpc all");
  for (const std::string& line : {"交易NPC重新加载完成！！！"_gbk, "管理NPC重新加载完成！！！"_gbk})
    EXPECT_TRUE(hero.wait_for(
        [&](const ClientMessage& m) { return m.ident() == peers::kSmSysMessage && m.body.find(line) != std::string::npos; },
        10000))
        << to_utf8(line);

  second.forget();
  second.click(id);
  const auto after = second.wait_for(from_veteran, 10000);
  ASSERT_TRUE(after) << ::testing::PrintToString(second.idents());
  EXPECT_NE(after->body.find(fresh), std::string::npos) << to_utf8(after->body);

  second.log_out();
  hero.log_out();
}

}  // namespace
