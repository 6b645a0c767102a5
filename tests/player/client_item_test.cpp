// The two wire forms of an item, checked byte by byte at their offsets, the rules that build
// them (custom name, the durability after the name of kind 50, the glow shape only when an item
// is added, the older client's caps), and the notices that add and remove a bag item.
#include <gtest/gtest.h>

#include <stdexcept>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/user_magic.h"
#include "data/magic.h"
#include "player/client_item.h"
#include "player/player_hooks.h"
#include "player/player_fixture.h"
#include "shared/fake_lookups.h"

namespace {

// Joins two bytes, low byte first: 0x34 0x12 reads as 0x1234. Each char goes through uint8_t
// because char may be signed, and a byte of 0x80 or more would otherwise fill the upper bits with
// ones. The bytes at off and off + 1 must exist, as nothing here checks the length.
uint16_t u16_at(const std::string& b, size_t off) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[off]) | (static_cast<uint8_t>(b[off + 1]) << 8));
}
// The upper half is widened to uint32_t before the shift, so a half of 0x8000 or more does not run
// into the sign bit of an int.
uint32_t u32_at(const std::string& b, size_t off) { return u16_at(b, off) | (static_cast<uint32_t>(u16_at(b, off + 2)) << 16); }
// A name is stored as a length byte followed by its characters, so the cut stops at the counted
// length and ignores any padding behind it. A nested name can be read by passing the bytes from
// its own length byte onward.
std::string name_at0(const std::string& b) { return b.substr(1, static_cast<uint8_t>(b[0])); }

class ClientItemTest : public PlayerTest {
protected:
  // Nearly every field gets a value of its own, so a field written at the wrong offset shows up as
  // a mismatch. Three abilities hold a half above 255, which separates the capped old form from
  // the long one.
  ClientItemTest() {
    TStdItem s;
    s.Name = "Sword";
    s.StdMode = 5;
    s.Shape = 9;
    s.Weight = 12;
    s.AniCount = 3;
    s.Source = -2;
    s.Reserved = 4;
    s.boGameLog = 1;
    s.Looks = 0x1234;
    s.DuraMax = 15000;
    // The low word is the minimum and the high word the maximum, so this is 300 and 7. The long
    // form keeps both at offset 28, while the old form writes the single bytes 255 and 7 at
    // offsets 26 and 27.
    s.AC = MakeLong(300, 7);
    s.MAC = MakeLong(2, 256);
    s.DC = MakeLong(5, 0x1FF);
    s.MC = MakeLong(1, 2);
    s.SC = MakeLong(3, 4);
    s.Need = 0x0102;
    s.NeedLevel = 0x0304;
    s.Price = 0x05060708;
    sword = items.add(s);
    ring = items.add("Ring", 22, 7);
    lottery = items.add("Lottery", 50, 1);
    // Exactly 14 characters, the whole room a name has, so nothing can follow it.
    long_named = items.add("ABCDEFGHIJKLMN", 50, 1);
    user.MakeIndex = 0x0A0B0C0D;
    user.wStdIdx = static_cast<uint16_t>(sword);
    user.Dura = 0x2345;
    user.DuraMax = 0x3456;
  }

  // Builds and writes the record through the same pair of calls for each form, so a test can
  // compare both from one item. The check is EXPECT_TRUE because the ASSERT macros return without
  // a value and cannot be used in a function that returns a string.
  static std::string record(const TUserItem& item, bool long_form, TClientItemUse use) {
    std::string bytes;
    ByteWriter w(bytes);
    if (long_form) {
      TClientItem c;
      EXPECT_TRUE(MakeClientItem(item, use, c));
      WriteClientItem(w, c);
    } else {
      TOldClientItem c;
      EXPECT_TRUE(MakeOldClientItem(item, use, c));
      WriteOldClientItem(w, c);
    }
    return bytes;
  }

  // Every item made here shares the MakeIndex 77, which the custom name test relies on when it
  // registers a name. An index that items does not hold, such as 999, gives an item without a
  // standard item.
  TUserItem item_of(int index, uint16_t dura = 12) const {
    TUserItem u;
    u.MakeIndex = 77;
    u.wStdIdx = static_cast<uint16_t>(index);
    u.Dura = dura;
    u.DuraMax = 20;
    return u;
  }

  FakeItems items;
  int sword = 0, ring = 0, lottery = 0, long_named = 0;
  TUserItem user;
};

TEST_F(ClientItemTest, TheLongRecordIsTheStandardItemAndTheItemsOwnFieldsIn68Bytes) {
  const std::string b = record(user, true, TClientItemUse::Show);
  ASSERT_EQ(b.size(), kClientItemSize);
  EXPECT_EQ(static_cast<uint8_t>(b[0]), 5);
  EXPECT_EQ(name_at0(b), "Sword");
  EXPECT_EQ(static_cast<uint8_t>(b[15]), 5);   // StdMode
  EXPECT_EQ(static_cast<uint8_t>(b[16]), 9);   // Shape
  EXPECT_EQ(static_cast<uint8_t>(b[17]), 12);  // Weight
  EXPECT_EQ(static_cast<uint8_t>(b[18]), 3);   // AniCount
  EXPECT_EQ(static_cast<int8_t>(b[19]), -2);   // Source
  EXPECT_EQ(static_cast<uint8_t>(b[20]), 4);   // Reserved
  EXPECT_EQ(static_cast<uint8_t>(b[21]), 1);   // boGameLog
  EXPECT_EQ(u16_at(b, 22), 0x1234);            // Looks
  EXPECT_EQ(u16_at(b, 24), 15000);             // the standard item's DuraMax
  // Two zero bytes fill the gap between DuraMax and the first ability, which puts the 32-bit
  // values from offset 28 on multiples of four.
  EXPECT_EQ(u16_at(b, 26), 0);
  EXPECT_EQ(u32_at(b, 28), static_cast<uint32_t>(MakeLong(300, 7)));
  EXPECT_EQ(u32_at(b, 32), static_cast<uint32_t>(MakeLong(2, 256)));
  EXPECT_EQ(u32_at(b, 36), static_cast<uint32_t>(MakeLong(5, 0x1FF)));
  EXPECT_EQ(u32_at(b, 40), static_cast<uint32_t>(MakeLong(1, 2)));
  EXPECT_EQ(u32_at(b, 44), static_cast<uint32_t>(MakeLong(3, 4)));
  EXPECT_EQ(u32_at(b, 48), 0x0102u);
  EXPECT_EQ(u32_at(b, 52), 0x0304u);
  EXPECT_EQ(u32_at(b, 56), 0x05060708u);
  EXPECT_EQ(u32_at(b, 60), 0x0A0B0C0Du);  // MakeIndex
  EXPECT_EQ(u16_at(b, 64), 0x2345);       // Dura
  EXPECT_EQ(u16_at(b, 66), 0x3456);       // DuraMax
}

// Both forms agree up to offset 25. From there each ability takes two bytes instead of four, which
// moves Price from offset 56 to 40 and the item's own fields with it.
TEST_F(ClientItemTest, TheOldRecordCapsEachAbilityAt255AndKeepsLowBytesIn52Bytes) {
  const std::string b = record(user, false, TClientItemUse::Show);
  ASSERT_EQ(b.size(), kOldClientItemSize);
  EXPECT_EQ(name_at0(b), "Sword");
  EXPECT_EQ(static_cast<uint8_t>(b[15]), 5);
  EXPECT_EQ(static_cast<uint8_t>(b[16]), 9);
  EXPECT_EQ(static_cast<uint8_t>(b[21]), 1);
  EXPECT_EQ(u16_at(b, 22), 0x1234);
  EXPECT_EQ(u16_at(b, 24), 15000);
  EXPECT_EQ(static_cast<uint8_t>(b[26]), 255);  // AC 300 capped
  EXPECT_EQ(static_cast<uint8_t>(b[27]), 7);
  EXPECT_EQ(static_cast<uint8_t>(b[28]), 2);
  EXPECT_EQ(static_cast<uint8_t>(b[29]), 255);  // MAC 256 capped
  EXPECT_EQ(static_cast<uint8_t>(b[30]), 5);
  EXPECT_EQ(static_cast<uint8_t>(b[31]), 255);  // DC 511 capped
  // Two byte-sized halves read as one number: minimum 1 in the low byte and maximum 2 in the high
  // byte give 0x0201.
  EXPECT_EQ(u16_at(b, 32), 1 | (2 << 8));
  EXPECT_EQ(u16_at(b, 34), 3 | (4 << 8));
  // Need and NeedLevel are truncated, not capped like the abilities: 0x0102 becomes 0x02, where a
  // cap would have given 255.
  EXPECT_EQ(static_cast<uint8_t>(b[36]), 0x02);  // low byte of Need
  EXPECT_EQ(static_cast<uint8_t>(b[37]), 0x04);  // low byte of NeedLevel
  EXPECT_EQ(u32_at(b, 40), 0x05060708u);
  EXPECT_EQ(u32_at(b, 44), 0x0A0B0C0Du);
  EXPECT_EQ(u16_at(b, 48), 0x2345);
  EXPECT_EQ(u16_at(b, 50), 0x3456);
}

// What a slot of btAddValue changes depends on the kind of item: slot 0 raises the DC maximum of
// the sword but the AC maximum of the ring.
TEST_F(ClientItemTest, TheItemsAddedValuesAreLaidOverTheStandardItemInBothForms) {
  TUserItem upgraded = user;
  upgraded.btAddValue[0] = 3;    // a weapon's DC maximum
  upgraded.btAddValue[7] = 6;    // its Source
  const std::string b = record(upgraded, true, TClientItemUse::Show);
  // The maximum grows from 511 to 514 and the minimum stays 5. The old form below caps that same
  // 514 at 255.
  EXPECT_EQ(u32_at(b, 36), static_cast<uint32_t>(MakeLong(5, 0x1FF + 3)));
  // The added value replaces the Source of the standard item; adding it to -2 would have given 4.
  EXPECT_EQ(static_cast<int8_t>(b[19]), 6);
  const std::string o = record(upgraded, false, TClientItemUse::Show);
  EXPECT_EQ(static_cast<uint8_t>(o[30]), 5);
  EXPECT_EQ(static_cast<uint8_t>(o[31]), 255);
  TUserItem ring_item = item_of(ring);
  ring_item.btAddValue[0] = 200;  // a jewel's AC and MAC maxima
  ring_item.btAddValue[1] = 9;
  EXPECT_EQ(u32_at(record(ring_item, true, TClientItemUse::Show), 28), static_cast<uint32_t>(MakeLong(0, 200)));
  const std::string old_ring = record(ring_item, false, TClientItemUse::Show);
  EXPECT_EQ(static_cast<uint8_t>(old_ring[27]), 200);
  EXPECT_EQ(static_cast<uint8_t>(old_ring[29]), 9);
}

// The suffix is a space, a number sign and Dura. "Lottery #65535" is 7 + 2 + 5 = 14 characters, so
// the largest Dura still fits after this name, while a 14-character name leaves no room for any of
// it.
TEST_F(ClientItemTest, KindFiftyShowsItsDurabilityAfterItsNameWithinFourteenCharacters) {
  struct Case {
    int index;
    uint16_t dura;
    const char* name;
  } cases[] = {
      {lottery, 12, "Lottery #12"},
      {lottery, 65535, "Lottery #65535"},
      {long_named, 3, "ABCDEFGHIJKLMN"},  // the suffix is cut off whole
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool long_form : {true, false})
      EXPECT_EQ(name_at0(record(item_of(c.index, c.dura), long_form, TClientItemUse::Show)), c.name);
  }
  // The sword is kind 5, so its Dura of 5 stays out of the name.
  EXPECT_EQ(name_at0(record(item_of(sword, 5), true, TClientItemUse::Show)), "Sword");
}

// Slot 8 of btAddValue is the mark. On Add the ring's own shape 7 is replaced either way, by 130
// when marked and by 0 when plain; on Show it stays 7. The sword keeps shape 9 even when marked,
// so the rule depends on the kind of item.
TEST_F(ClientItemTest, AJewelGlowsOnlyWhenItIsAdded) {
  TUserItem glowing = item_of(ring);
  glowing.btAddValue[8] = 1;
  const TUserItem plain = item_of(ring);
  TUserItem sword_marked = item_of(sword);
  sword_marked.btAddValue[8] = 1;
  struct Case {
    const char* name;
    TUserItem item;
    TClientItemUse use;
    uint8_t shape;
  } cases[] = {
      {"ring marked, added", glowing, TClientItemUse::Add, 130},
      {"ring marked, shown", glowing, TClientItemUse::Show, 7},
      {"ring plain, added", plain, TClientItemUse::Add, 0},
      {"weapon marked, added", sword_marked, TClientItemUse::Add, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(static_cast<uint8_t>(record(c.item, true, c.use)[16]), c.shape);
    EXPECT_EQ(static_cast<uint8_t>(record(c.item, false, c.use)[16]), c.shape);
  }
}

TEST_F(ClientItemTest, AMarkedItemShowsItsCustomNameCutToFourteenCharacters) {
  TUserItem named = item_of(sword);
  // The name is registered for MakeIndex 77 together with the sword's index. The ring further down
  // has the same MakeIndex and must not pick it up.
  items.name_item(77, sword, "Blade of the long river");
  EXPECT_EQ(name_at0(record(named, true, TClientItemUse::Show)), "Sword");  // not marked
  // Slot 13 is what makes the record look for a custom name; until it is set, the registered name
  // has no effect.
  named.btAddValue[13] = 1;
  EXPECT_EQ(name_at0(record(named, true, TClientItemUse::Show)), "Blade of the l");
  EXPECT_EQ(name_at0(record(named, false, TClientItemUse::Show)), "Blade of the l");
  TUserItem unnamed = item_of(ring);
  unnamed.btAddValue[13] = 1;
  EXPECT_EQ(name_at0(record(unnamed, true, TClientItemUse::Show)), "Ring");  // marked, none registered
}

// The two notices choose the form by different rules. Adding looks at nSoftVersionDateEx alone,
// while deleting also takes the long form when dwClientTick is set, so a client with version 0 and
// tick 5 gets the old record on add and the long one on delete.
TEST_F(ClientItemTest, TheBagNoticesCarryTheRecordInTheClientsForm) {
  TUserItem glowing = item_of(ring);
  glowing.btAddValue[8] = 1;
  struct Case {
    const char* name;
    int32_t version_ex;
    uint32_t client_tick;
    bool add;
    size_t record_size;
  } cases[] = {
      {"old client, add", 0, 0, true, kOldClientItemSize},
      {"new client, add", 1, 0, true, kClientItemSize},
      {"old client with a tick, add", 0, 5, true, kOldClientItemSize},
      {"old client, delete", 0, 0, false, kOldClientItemSize},
      {"old client with a tick, delete", 0, 5, false, kClientItemSize},
      {"new client, delete", 1, 0, false, kClientItemSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player.nSoftVersionDateEx = c.version_ex;
    player.dwClientTick = c.client_tick;
    if (c.add) player.SendAddItem(&glowing);
    else player.SendDelItem(&glowing);
    const auto out = sent();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].def.wIdent, c.add ? 200 : 202);
    EXPECT_EQ(out[0].def.nId, static_cast<int32_t>(player.Ident()));
    EXPECT_EQ(out[0].def.wParam1, 0);
    EXPECT_EQ(out[0].def.wParam2, 0);
    EXPECT_EQ(out[0].def.wParam3, 1);
    // The buffer has the size expected for this case. Encoding the decoded bytes again must give
    // back the same text, so a record of the other size fails even if its name and shape happen to
    // match.
    std::string bytes(c.record_size, '\0');
    DecodeBuffer(out[0].text, bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(out[0].text, EncodeBuffer(bytes.data(), static_cast<int>(bytes.size())));
    EXPECT_EQ(name_at0(bytes), "Ring");
    // The ring is marked, so the add notice carries the glow shape 130, while the delete notice is
    // built as for Show and keeps 7.
    EXPECT_EQ(static_cast<uint8_t>(bytes[16]), c.add ? 130 : 7);
  }
}

// Index 999 has no standard item, so building fails and the encoded text is empty. Both notices
// must then stay silent instead of sending an empty record, and a null item is accepted in the
// same way.
TEST_F(ClientItemTest, AnItemWithoutAStandardItemSendsNothing) {
  const TUserItem lost = item_of(999);
  player.SendAddItem(&lost);
  player.SendDelItem(&lost);
  player.SendAddItem(nullptr);
  EXPECT_TRUE(gates.queued.empty());
  TClientItem c;
  EXPECT_FALSE(MakeClientItem(lost, TClientItemUse::Show, c));
  EXPECT_TRUE(EncodeClientItem(lost, false, TClientItemUse::Show).empty());
}

// The form follows the same choice as the delete notice: a version or a tick gives the long
// record. A client with neither gets the old record and no slot above 8, so the ring in slot 10 is
// missing from its list.
TEST_F(ClientItemTest, TheWornItemListGivesEachFilledSlotInTheClientsForm) {
  player.UseItems[0] = item_of(sword);
  player.UseItems[4] = item_of(ring);
  player.UseItems[6] = item_of(999);  // no standard item: left out
  player.UseItems[10] = item_of(ring);
  struct Case {
    const char* name;
    int32_t version_ex;
    uint32_t client_tick;
    std::vector<int> slots;
    size_t record_size;
  } cases[] = {
      {"new client", 1, 0, {0, 4, 10}, kClientItemSize},
      {"old client with a tick", 0, 5, {0, 4, 10}, kClientItemSize},
      {"old client: slots 0 to 8 only", 0, 0, {0, 4}, kOldClientItemSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player.nSoftVersionDateEx = c.version_ex;
    player.dwClientTick = c.client_tick;
    player.SendUseItems();
    const auto out = sent();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].def.wIdent, 621);
    EXPECT_EQ(out[0].def.nId, 0);
    // The OR of the three parameters is zero only if each of them is zero.
    EXPECT_EQ(out[0].def.wParam1 | out[0].def.wParam2 | out[0].def.wParam3, 0);
    std::string expected;
    // Each slot adds its number, a slash, its record and another slash, in rising order. Slot 6
    // leaves no trace at all, not even its number.
    for (int slot : c.slots)
      expected += std::to_string(slot) + "/" +
                  EncodeClientItem(player.UseItems[slot], c.record_size == kClientItemSize, TClientItemUse::Show) + "/";
    EXPECT_EQ(out[0].text, expected);
  }
}

TEST_F(ClientItemTest, NoWornItemsSendNoListAndAHookTakesThePlaceOfTheList) {
  player.SendUseItems();
  EXPECT_TRUE(sent().empty());
  // A static local can be used in the lambda without a capture. It outlives the test, so it is set
  // back to 0 in case the test is repeated in one process.
  static int hooked = 0;
  hooked = 0;
  PlayObjectHooks.SendUseitemsMsg = [](TPlayObject*) { ++hooked; };
  player.UseItems[0] = item_of(sword);
  player.SendUseItems();
  // The hooks are global, so this one must be removed or it would swallow the list in later tests.
  PlayObjectHooks.SendUseitemsMsg = nullptr;
  EXPECT_EQ(hooked, 1);
  EXPECT_TRUE(sent().empty());
}

TEST_F(ClientItemTest, APlugInsHookTakesTheListOfLearnedMagicsUnlessItFails) {
  TMagic fire;
  fire.MagId = 1;
  fire.MagName = "Fire";
  auto* um = new TUserMagic;
  um->MagicInfo = &fire;
  um->wMagIdx = 1;
  player.MagicList.Add(um);
  static int hooked = 0;
  hooked = 0;
  PlayObjectHooks.SendUseMagicMsg = [](TPlayObject*) { ++hooked; };
  player.SendUseMagic();
  EXPECT_EQ(hooked, 1);
  EXPECT_TRUE(sent().empty());
  // An exception from the hook must not escape SendUseMagic; the built-in list goes out instead,
  // as message 211.
  PlayObjectHooks.SendUseMagicMsg = [](TPlayObject*) { throw std::runtime_error("the plug-in failed"); };
  player.SendUseMagic();
  PlayObjectHooks.SendUseMagicMsg = nullptr;
  const auto out = sent();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].def.wIdent, 211);
  // The list holds the bare pointer, so it is emptied before um is deleted and the player keeps no
  // pointer to freed memory.
  player.MagicList.Clear();
  delete um;
}

TEST_F(ClientItemTest, TheLearnedMagicsGoAsTheirClientRecordsWithTheirCount) {
  player.SendUseMagic();
  EXPECT_TRUE(sent().empty());  // no magic, no message
  TMagic fire;
  fire.MagId = 0x0102;
  fire.MagName = "Fire";
  fire.Spell = 0x0304;
  fire.LTrain[0] = 0x05060708;
  fire.LevelCount = 3;
  fire.Delay = 0x0A0B0C0D;
  fire.Descr = "D";
  // The copy keeps all the values of fire except the id and name set next, so the two records
  // differ in few places.
  TMagic shield = fire;
  shield.MagId = 9;
  shield.MagName = "Shield";
  for (const TMagic* m : {&fire, &shield}) {
    auto* um = new TUserMagic;
    um->MagicInfo = m;
    um->wMagIdx = m->MagId;
    um->btKey = m == &fire ? 'F' : 0;
    um->btLevel = 2;
    um->nTranPoint = 0x11223344;
    player.MagicList.Add(um);
  }
  player.SendUseMagic();
  const auto out = sent();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].def.wIdent, 211);
  EXPECT_EQ(out[0].def.wParam3, 2);
  // Every record ends with a slash, so the text before the first one is the complete first record.
  const size_t slash = out[0].text.find('/');
  ASSERT_NE(slash, std::string::npos);
  std::string bytes(kClientMagicSize, '\0');
  DecodeBuffer(out[0].text.substr(0, slash), bytes.data(), static_cast<int>(bytes.size()));
  EXPECT_EQ(bytes[0], 'F');
  EXPECT_EQ(bytes[1], 2);
  EXPECT_EQ(u32_at(bytes, 4), 0x11223344u);
  // The first 8 bytes belong to the learned magic: key, level and training points. The magic's own
  // row follows, so its offsets are written as 8 plus the place in the row, and the name's length
  // byte is at 8 + 2 = 10.
  EXPECT_EQ(u16_at(bytes, 8), 0x0102);           // the magic's row from offset 8
  EXPECT_EQ(name_at0(bytes.substr(10)), "Fire");
  EXPECT_EQ(u16_at(bytes, 8 + 18), 0x0304);      // spell cost
  EXPECT_EQ(u32_at(bytes, 8 + 28), 0x05060708u);  // first training need
  EXPECT_EQ(static_cast<uint8_t>(bytes[8 + 44]), 3);
  EXPECT_EQ(u32_at(bytes, 8 + 48), 0x0A0B0C0Du);
  EXPECT_EQ(name_at0(bytes.substr(8 + 57)), "D");
  EXPECT_EQ(out[0].text, EncodeBuffer(bytes.data(), static_cast<int>(bytes.size())) + "/" +
                             out[0].text.substr(slash + 1));
  // Two records give two slashes, which also shows that the encoded bytes contain no slash of
  // their own.
  EXPECT_EQ(std::count(out[0].text.begin(), out[0].text.end(), '/'), 2);
}

}  // namespace
