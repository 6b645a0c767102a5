// A client's queries and its storage password from end to end, on the sample world with the
// scripted peers: the bag list, its own place in the ranking window, and a storage password set
// through the password line and the chat, then unlocked; the saved record holds the password.
#include <algorithm>
#include <string>

#include "client_world_fixture.h"
#include "engine/user_engine.h"
#include "peers/scripted_client.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/codec.h"
#include "shared/config.h"
#include "shared/human_rcd.h"
#include "shared/message_texts.h"

namespace {

using peers::ClientMessage;
using peers::ScriptedClient;

constexpr uint16_t kPotion = 1;
constexpr uint16_t kWoodenSword = 11;

class StorageStoryTest : public ClientWorldTest {
protected:
  // A system line holding the text.
  static bool told(ScriptedClient& c, const std::string& text) {
    return c
        .wait_for([&](const ClientMessage& m) {
          return m.ident() == peers::kSmSysMessage && m.body.find(text) != std::string::npos;
        })
        .has_value();
  }
};

TEST_F(StorageStoryTest, AClientListsItsBagFindsItsPlaceAndLocksItsStorageWithAPassword) {
  boot();
  put_character("acc", "Hero", [](THumanRcd& r) {
    r.sMapName = "0";
    r.nCurrX = 20;
    r.nCurrY = 24;
    r.wLevel = 40;
    r.BagItems[0].MakeIndex = 501;
    r.BagItems[0].wStdIdx = kWoodenSword;
    r.BagItems[1].MakeIndex = 502;
    r.BagItems[1].wStdIdx = kPotion;
  });
  ScriptedClient hero(gate, login_server, db, {});
  ASSERT_TRUE(hero.enter());
  TPlayObject* player = UserEngine->GetPlayObject("Hero");
  ASSERT_NE(player, nullptr);

  // The two items beside those every new character has.
  hero.query_bag_items();
  const auto bag = hero.wait_for(peers::kSmBagItems);
  ASSERT_TRUE(bag);
  ASSERT_GE(player->ItemList.Count(), 2);
  EXPECT_EQ(bag->msg.wParam3, player->ItemList.Count());
  EXPECT_EQ(std::count(bag->coded.begin(), bag->coded.end(), '/'), player->ItemList.Count());

  Config.nLimitMinOrderLevel = 1;
  UserEngine->RefreshRankings();
  hero.query_ranking(0, 1, -1);
  const auto place = hero.wait_for(peers::kSmRanking);
  ASSERT_TRUE(place);
  EXPECT_EQ(place->msg.nId, 0);          // ranked: the kind
  EXPECT_EQ(place->msg.wParam1, 0xFFFF);  // the page asked for
  std::string record(24, '\0');
  DecodeBuffer(place->coded.substr(0, place->coded.find('/')), record.data(), 24);
  EXPECT_EQ(record.substr(7, static_cast<uint8_t>(record[6])), "Hero");

  Config.boPasswordLockSystem = true;
  hero.say("@SetPassword");
  ASSERT_TRUE(hero.wait_for(peers::kSmPasswordPrompt));
  hero.password(1, "Secret");
  ASSERT_TRUE(told(hero, StringIniTexts.sReSetPassword.text()));
  hero.say("Secret");  // the repeat typed as a chat line
  ASSERT_TRUE(told(hero, StringIniTexts.sReSetPasswordOK.text()));
  hero.say("@UnLockStorage");
  ASSERT_TRUE(told(hero, StringIniTexts.sPleaseInputUnLockPassword.text()));
  hero.password(1, "Secret");
  ASSERT_TRUE(told(hero, StringIniTexts.sStorageUnLockOK.text()));
  EXPECT_EQ(player->boCanTakeBack, 1);

  hero.log_out();
  ASSERT_TRUE(gate.wait_until([&] { return db.request_count(1010) >= 1; }, 10000));
  THumanRcd stored;
  ASSERT_TRUE(DecodeHumanRcd(db.requests_of(1010).back().record, stored));
  EXPECT_EQ(stored.sStoragePwd.str(), "Secret");
}

}  // namespace
