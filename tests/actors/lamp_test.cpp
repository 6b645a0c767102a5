// The light a player wears: its durability wears down on the light-item beat, the client hears
// of each change of its thousands, and a light worn out is gone with its glow.
#include <string>
#include <vector>

#include "actor_fixture.h"
#include "actors/animal_object.h"
#include "test_items.h"

namespace {

struct Wearer : TAnimalObject {
  Wearer() { btRaceServer = RC_PLAYOBJECT; }
  void SendDelItem(const TUserItem* item) override { deleted.push_back(item->MakeIndex); }
  std::vector<int32_t> deleted;
};

class LampTest : public ActorTest {
protected:
  LampTest() {
    map = make_map("field", 40, 40);
    place(&wearer, map, 20, 20);
    place(&viewer, map, 21, 20);
    Config.boDecLampDura = true;
    lamp = items.add("Candle", 30);
    wear(lamp, 1500);
    drain(&wearer);
    drain(&viewer);
  }
  void wear(int index, uint16_t dura) {
    TUserItem& item = wearer.UseItems[2];
    item = TUserItem{};
    item.wStdIdx = static_cast<uint16_t>(index);
    item.MakeIndex = 9;
    item.Dura = dura;
    item.DuraMax = 5000;
  }
  // The durabilities the wearer queued to itself.
  std::vector<int32_t> told() {
    std::vector<int32_t> out;
    for (const TProcessMessage& m : drain(&wearer))
      if (m.wIdent == RM_LAMPCHANGEDURA) out.push_back(m.nParam1);
    return out;
  }

  TestItems items;
  TEnvirnoment* map = nullptr;
  Wearer wearer;
  Wearer viewer;
  int lamp = 0;
};

TEST_F(LampTest, ARoundedChangeOfTheThousandsIsToldHalvesGoingToTheEvenNumber) {
  struct Case {
    uint16_t from;
    std::vector<int32_t> told;
  };
  // 1.5 rounds to 2 and 1.499 to 1; 2.5 and 2.499 both round to 2.
  for (const Case& c : {Case{1500, {1499}}, Case{2500, {}}, Case{3500, {3499}}, Case{1200, {}}}) {
    SCOPED_TRACE(c.from);
    wear(lamp, c.from);
    wearer.UseLamp();
    EXPECT_EQ(wearer.UseItems[2].Dura, c.from - 1);
    EXPECT_EQ(told(), c.told);
  }
}

TEST_F(LampTest, ALightOfOneIsGoneAtTheNextStep) {
  wear(lamp, 1);
  wearer.nLight = 2;
  wearer.UseLamp();
  EXPECT_EQ(wearer.UseItems[2].wStdIdx, 0);
  EXPECT_EQ(wearer.deleted, std::vector<int32_t>{9});
  EXPECT_EQ(wearer.nLight, 0);
  EXPECT_EQ(told(), std::vector<int32_t>{0});
  bool seen = false;
  for (const TProcessMessage& m : drain(&viewer)) seen = seen || m.wIdent == RM_CHANGELIGHT;
  EXPECT_TRUE(seen);
}

TEST_F(LampTest, NothingWearsDownWithoutTheSettingOrOnAnItemThatIsNoLight) {
  Config.boDecLampDura = false;
  wearer.UseLamp();
  EXPECT_EQ(wearer.UseItems[2].Dura, 1500);
  Config.boDecLampDura = true;
  TStdItem torch;
  torch.Name = "Torch";
  torch.Source = 1;
  wear(items.add(torch), 1500);
  wearer.UseLamp();
  EXPECT_EQ(wearer.UseItems[2].Dura, 1500);
  EXPECT_TRUE(told().empty());
}

}  // namespace
