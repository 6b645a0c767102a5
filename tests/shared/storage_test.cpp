/*
 * Exercises the storage of items kept for characters: loading the record file, adding, finding and
 * taking items, and saving. The helpers lay out 52-byte records at fixed offsets, so files can be
 * compared byte for byte with what a load or a save should give. The fixture supplies a work
 * directory, fake item names and a fixed clock. Tests of the live lists first load a missing file
 * to start empty, then pass around a list pointer that AddItem sets and that TakeItem nulls once
 * the owner's last record is gone.
 */
#include "shared/storage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "fake_lookups.h"
#include "platform/binary.h"
#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/path.h"
#include "shared/logs.h"
#include "shared/record_file.h"
#include "shared/config.h"
#include "support/work_dir.h"

namespace {

TUserItem make_item(int32_t serial, uint16_t std_index, uint16_t dura = 1000) {
  TUserItem item;
  item.MakeIndex = serial;
  item.wStdIdx = std_index;
  item.Dura = dura;
  item.DuraMax = 2000;
  // A non-zero value here lets a test notice when the added values are lost on the way through the
  // file.
  item.btAddValue[0] = 3;
  return item;
}

// One storage record written byte by byte at its offsets.
std::string record_bytes(uint8_t deleted, const std::string& name, double when, const TUserItem& item,
                         int32_t reserved = 0) {
  // Byte 0 is the deleted flag, byte 1 the name length, and the name starts at 2. The time starts
  // at 16, followed by the item and the reserved number. "Alice" puts 5 in byte 1 and its letters
  // in bytes 2 to 6; a name over 14 bytes would be overwritten by the time.
  std::string out(52, '\0');
  out[0] = static_cast<char>(deleted);
  out[1] = static_cast<char>(name.size());
  name.copy(out.data() + 2, name.size());
  std::string tail;
  ByteWriter w(tail);
  w.f64(when);
  WriteUserItem(w, item);
  w.i32(reserved);
  out.replace(16, tail.size(), tail);
  return out;
}

// A file starts with its record count as a 32-bit number, before the first record.
int32_t stated_count(const std::string& bytes) {
  ByteReader r(bytes);
  return r.i32();
}

class StorageTest : public ::testing::Test {
protected:
  StorageTest() {
    sword_ = items_.add("Sword", 5);
    potion_ = items_.add("Potion", 0);
    path_ = dir_.file("Envir/Market_Storage/UserStorage.db");
    make_dirs(dir_.file("Envir/Market_Storage"));
    // The time stands still, so a test can compare a record's store time with the clock exactly.
    clock_.set_now(EncodeDateTime({2024, 5, 6, 7, 8, 9, 0}));
  }
  ~StorageTest() override { ClearLogQueues(); }

  WorkDir dir_;
  FakeItems items_;
  FakeClock clock_;
  // Declared after clock_ because it refers to it: members are built in this order and destroyed
  // in reverse, so the clock outlives its use here.
  ScopedClock scoped_clock_{clock_};
  int sword_ = 0, potion_ = 0;
  std::string path_;
  TStorage storage_;
};

}  // namespace

TEST_F(StorageTest, AMissingFileIsCreatedHoldingNoRecords) {
  EXPECT_TRUE(storage_.LoadFromFile(path_));
  // Four zero bytes are a count of 0 with no records after it.
  EXPECT_EQ(dir_.read("Envir/Market_Storage/UserStorage.db"), std::string(4, '\0'));
  EXPECT_EQ(storage_.nRecordCount, 0);
  EXPECT_EQ(storage_.nLoadRecordCount, 0);
  EXPECT_EQ(storage_.nLoadOwnerCount, 0);
}

TEST_F(StorageTest, RecordsAreReadAtTheirOffsetsAndWrittenBackTheSame) {
  const double when = EncodeDateTime({2023, 1, 2, 3, 4, 5, 0});
  // Alice's two records differ in letter case and have Bob's between them, so three records must
  // come out as two owners, and saving regroups them.
  const std::string body = record_bytes(0, "Alice", when, make_item(11, sword_), 0) +
                           record_bytes(0, "Bob", when + 1, make_item(12, potion_), 0) +
                           record_bytes(0, "alice", when + 2, make_item(13, potion_), 0);
  write_file_atomic(path_, make_record_frame(3, body));
  ASSERT_TRUE(storage_.LoadFromFile(path_));
  EXPECT_EQ(storage_.nLoadRecordCount, 3);
  EXPECT_EQ(storage_.nLoadOwnerCount, 2);  // owner names compare without regard to case
  TStorageList* alice = storage_.FindOwner("ALICE");
  ASSERT_NE(alice, nullptr);
  ASSERT_EQ(alice->Count(), 2);
  EXPECT_EQ((*alice)[0]->sCharName.str(), "Alice");
  EXPECT_EQ((*alice)[0]->dStoreTime, when);
  EXPECT_EQ((*alice)[0]->UserItem.MakeIndex, 11);
  EXPECT_EQ((*alice)[0]->UserItem.btAddValue[0], 3);
  EXPECT_EQ((*alice)[1]->UserItem.MakeIndex, 13);
  ASSERT_TRUE(storage_.SaveToFile(path_));
  // Owners in list order: Alice's two records, then Bob's.
  const std::string want = record_bytes(0, "Alice", when, make_item(11, sword_)) +
                           record_bytes(0, "alice", when + 2, make_item(13, potion_)) +
                           record_bytes(0, "Bob", when + 1, make_item(12, potion_));
  EXPECT_EQ(dir_.read("Envir/Market_Storage/UserStorage.db"), make_record_frame(3, want));
}

TEST_F(StorageTest, DeletedRecordsAreDroppedAndNotWrittenBack) {
  // The flags 1 and 255 both count as deleted. Carl's only record is one of them, so no owner is
  // made for him, and the count of 3 in the file becomes 1 on saving.
  const std::string body = record_bytes(1, "Alice", 1, make_item(11, sword_)) +
                           record_bytes(0, "Alice", 2, make_item(12, sword_)) +
                           record_bytes(255, "Carl", 3, make_item(13, sword_));
  write_file_atomic(path_, make_record_frame(3, body));
  ASSERT_TRUE(storage_.LoadFromFile(path_));
  EXPECT_EQ(storage_.nRecordCount, 1);
  EXPECT_EQ(storage_.nLoadOwnerCount, 1);
  EXPECT_EQ(storage_.FindOwner("Carl"), nullptr);
  ASSERT_TRUE(storage_.SaveToFile(path_));
  EXPECT_EQ(dir_.read("Envir/Market_Storage/UserStorage.db"), make_record_frame(1, record_bytes(0, "Alice", 2, make_item(12, sword_))));
}

TEST_F(StorageTest, DamagedFilesKeepTheWholeRecordsBeforeTheDamage) {
  const std::string one = record_bytes(0, "Alice", 1, make_item(11, sword_));
  const std::string two = record_bytes(0, "Alice", 2, make_item(12, sword_));
  // The count in the file is only an upper limit: 1000000 over two records gives 2, and 1 over two
  // records gives 1. A 30-byte piece of a record is dropped, and a negative or incomplete count
  // gives none.
  const struct {
    const char* what;
    std::string bytes;
    int32_t records;
  } cases[] = {
      {"count beyond the file", make_record_frame(1000000, one + two), 2},
      {"short last record", make_record_frame(3, one + two + two.substr(0, 30)), 2},
      {"negative count", make_record_frame(-5, one), 0},
      {"no count", std::string("\x01\x00", 2), 0},
      {"empty file", std::string(), 0},
      {"count below the records", make_record_frame(1, one + two), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_file_atomic(path_, c.bytes);
    // The same storage is loaded again for each case, so a load must replace the earlier records
    // instead of adding to them.
    ASSERT_TRUE(storage_.LoadFromFile(path_));
    EXPECT_EQ(storage_.nRecordCount, c.records);
  }
}

TEST_F(StorageTest, StoringAndTakingBackEverythingRemovesTheOwner) {
  ASSERT_TRUE(storage_.LoadFromFile(path_));
  TStorageList* mine = nullptr;
  ASSERT_TRUE(storage_.AddItem(mine, "Alice", make_item(21, sword_)));
  ASSERT_NE(mine, nullptr);
  TStorageList* first = mine;
  ASSERT_TRUE(storage_.AddItem(mine, "Alice", make_item(22, potion_)));
  // The second record joins the list the first one made; the caller's pointer must not move while
  // the owner still has records.
  EXPECT_EQ(mine, first);
  EXPECT_EQ(storage_.nRecordCount, 2);
  const TStorageItem& rec = *(*mine)[0];
  EXPECT_EQ(rec.btDeleted, 0);
  EXPECT_EQ(rec.sCharName.str(), "Alice");
  EXPECT_EQ(rec.dStoreTime, clock_.now());
  EXPECT_EQ(rec.nReserved, 0);

  TUserItem got;
  // Name and serial must both fit: serial 21 exists, but under the sword.
  EXPECT_FALSE(storage_.GetItem(mine, "Potion", 21, got));  // serial of the sword
  ASSERT_TRUE(storage_.GetItem(mine, "sword", 21, got));
  EXPECT_EQ(got.MakeIndex, 21);
  EXPECT_FALSE(storage_.TakeItem(mine, "Sword", 99));
  EXPECT_TRUE(storage_.TakeItem(mine, "Sword", 21));
  // One record is left, so the owner and the caller's pointer stay.
  EXPECT_EQ(mine, first);
  EXPECT_TRUE(storage_.TakeItem(mine, "POTION", 22));
  // Taking the last record removes the owner, and the pointer is nulled so that the caller does
  // not go on using a list that is gone.
  EXPECT_EQ(mine, nullptr);
  EXPECT_EQ(storage_.FindOwner("Alice"), nullptr);
  EXPECT_EQ(storage_.Owners().Count(), 0);
  EXPECT_EQ(storage_.nRecordCount, 0);
  EXPECT_FALSE(storage_.TakeItem(mine, "Potion", 22));
}

TEST_F(StorageTest, TakeItemRemovesTheRecordThatGetItemGave) {
  // Two records with one serial: the player must lose the one handed out, not the other.
  ASSERT_TRUE(storage_.LoadFromFile(path_));
  TStorageList* mine = nullptr;
  // The two records differ only in durability, 100 and 900, which tells them apart after the take.
  storage_.AddItem(mine, "Alice", make_item(30, sword_, 100));
  storage_.AddItem(mine, "Alice", make_item(30, sword_, 900));
  TUserItem given;
  ASSERT_TRUE(storage_.GetItem(mine, "Sword", 30, given));
  ASSERT_TRUE(storage_.TakeItem(mine, "Sword", 30));
  ASSERT_NE(mine, nullptr);
  ASSERT_EQ(mine->Count(), 1);
  // This holds whichever of the two GetItem picks: if it gave the one with 100, the one with 900
  // must remain, and the other way round.
  EXPECT_NE((*mine)[0]->UserItem.Dura, given.Dura);
}

TEST_F(StorageTest, ItemsMatchByTheirShownName) {
  ASSERT_TRUE(storage_.LoadFromFile(path_));
  TUserItem named = make_item(40, sword_);
  // A value of 1 at index 13 marks an item as having a name of its own, which is looked up apart
  // from the item's standard name.
  named.btAddValue[13] = 1;
  items_.name_item(40, sword_, "Moonblade");
  TUserItem marked_without_name = make_item(41, sword_);
  marked_without_name.btAddValue[13] = 1;
  TStorageList* mine = nullptr;
  storage_.AddItem(mine, "Alice", named);
  storage_.AddItem(mine, "Alice", marked_without_name);
  TUserItem got;
  // Once the item has its own name, the standard one no longer finds it, even with the right
  // serial.
  EXPECT_FALSE(storage_.GetItem(mine, "Sword", 40, got));
  EXPECT_TRUE(storage_.GetItem(mine, "moonblade", 40, got));
  // Item 41 carries the mark but no name was given for it, so the standard name still applies.
  EXPECT_TRUE(storage_.GetItem(mine, "Sword", 41, got));
}

TEST_F(StorageTest, ANilOrStaleReferenceFindsTheCharactersList) {
  ASSERT_TRUE(storage_.LoadFromFile(path_));
  TStorageList* first = nullptr;
  storage_.AddItem(first, "Alice", make_item(50, sword_));
  TStorageList* other = nullptr;  // e.g. a second login that did not look the owner up
  storage_.AddItem(other, "alice", make_item(51, sword_));
  EXPECT_EQ(other, first);
  EXPECT_EQ(storage_.Owners().Count(), 1);
  // This list belongs to no owner in the storage. A call with it must fail although serial 50 is
  // there under Alice, and TakeItem resets the pointer to null.
  TStorageList not_an_owner;
  TStorageList* stale = &not_an_owner;
  TUserItem got;
  EXPECT_FALSE(storage_.GetItem(stale, "Sword", 50, got));
  EXPECT_FALSE(storage_.TakeItem(stale, "Sword", 50));
  EXPECT_EQ(stale, nullptr);
}

TEST_F(StorageTest, ClearResetsTheRecordCount) {
  ASSERT_TRUE(storage_.LoadFromFile(path_));
  TStorageList* mine = nullptr;
  storage_.AddItem(mine, "Alice", make_item(60, sword_));
  storage_.AddItem(mine, "Alice", make_item(61, sword_));
  storage_.Clear();
  EXPECT_EQ(storage_.nRecordCount, 0);
  EXPECT_EQ(storage_.Owners().Count(), 0);
  // Clear drops the owners, so the old pointer must not be used again; null makes AddItem start
  // from the owner's name.
  mine = nullptr;
  storage_.AddItem(mine, "Bob", make_item(62, sword_));
  // The count goes on from zero; 3 here would mean that Alice's two records were still counted.
  EXPECT_EQ(storage_.nRecordCount, 1);
}

TEST_F(StorageTest, TheSaveWritesTheCountOfRecordsItWrote) {
  ASSERT_TRUE(storage_.LoadFromFile(path_));
  TStorageList* mine = nullptr;
  storage_.AddItem(mine, "Alice", make_item(70, sword_));
  storage_.nRecordCount = 5;  // a count that went wrong must not make the file unreadable
  ASSERT_TRUE(storage_.SaveToFile(path_));
  const std::string bytes = dir_.read("Envir/Market_Storage/UserStorage.db");
  EXPECT_EQ(stated_count(bytes), 1);
  // Four bytes of count and one record of 52 bytes.
  EXPECT_EQ(bytes.size(), 4u + 52u);
}

TEST_F(StorageTest, TheSaveReplacesTheFileWhole) {
  ASSERT_TRUE(storage_.LoadFromFile(path_));
  TStorageList* mine = nullptr;
  storage_.AddItem(mine, "Alice", make_item(80, sword_));
  ASSERT_TRUE(storage_.SaveToFile(path_));
  const std::string before = dir_.read("Envir/Market_Storage/UserStorage.db");
  // A second name for the old file: a save that rewrote the file in place would change it too.
  const std::string link = dir_.file("old.db");
  // A hard link names the file's data, not its path. When a save puts a new file at the path, the
  // link still reads the old data.
  ASSERT_EQ(::link(path_.c_str(), link.c_str()), 0);
  storage_.AddItem(mine, "Alice", make_item(81, sword_));
  ASSERT_TRUE(storage_.SaveToFile(path_));
  EXPECT_EQ(dir_.read("old.db"), before);
  EXPECT_EQ(stated_count(dir_.read("Envir/Market_Storage/UserStorage.db")), 2);
}

TEST_F(StorageTest, ASaveThatCannotWriteFailsAndSaysSo) {
  dir_.write("blocker", "a file where a directory should be");
  // Emptied first, so that a line found afterwards can only come from this save.
  ClearLogQueues();
  EXPECT_FALSE(storage_.SaveToFile(dir_.file("blocker/UserStorage.db")));
  EXPECT_FALSE(TakeMainLog().empty());
}

TEST_F(StorageTest, TheDefaultFileLiesUnderTheEnvirDirectory) {
  // Config is shared by the whole test program, so it is put back at the end. The EXPECT checks do
  // not leave the function when they fail, so the restoring lines are still reached.
  const TConfig saved = Config;
  Config.sEnvirDir = ".\\Envir\\";
  // An empty name means that the path is built from the Envir directory; a name that is set is
  // used as it stands, as the second check shows.
  StorageFileName.clear();
  EXPECT_EQ(storage_file_name(), "./Envir/Market_Storage/UserStorage.db");
  StorageFileName = "/elsewhere/Store.db";
  EXPECT_EQ(storage_file_name(), "/elsewhere/Store.db");
  StorageFileName.clear();
  Config = saved;
}
