#pragma once
// The player market: items that characters have put up for sale (TSellOffGoodList, grouped by
// standard item) and sold items whose money the seller has not yet collected
// (TSellOffGoldList). Each list lives in its own file under the market directory.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/items.h"
#include "shared/lists.h"
#include "shared/short_string.h"

// One offer or one earnings entry. On disk it is 59 bytes with the item at an odd offset, so in
// memory the fields keep their natural alignment and the record is read and written field by
// field at the offsets below.
struct TSellOffInfo {
  ShortString<14> sCharName;  // the seller
  double dSellDateTime = 0;   // local date and time of the offer
  int32_t nSellGold = 0;      // the price
  // The file keeps four bytes here that once held the address of the seller's object; they are
  // written as 0 and never read.
  int32_t nUnused27 = 0;
  TUserItem UseItems;
  int32_t nReserved55 = -1;  // -1 in every new offer, not interpreted
};

// Offsets of the fields in the file record.
struct TSellOffInfoLayout {
  static constexpr size_t kCharName = 0;
  static constexpr size_t kSellDateTime = kCharName + sizeof(ShortString<14>);
  static constexpr size_t kSellGold = kSellDateTime + sizeof(double);
  static constexpr size_t kUnused27 = kSellGold + sizeof(int32_t);
  static constexpr size_t kUseItems = kUnused27 + sizeof(int32_t);
  static constexpr size_t kReserved55 = kUseItems + sizeof(TUserItem);
  static constexpr size_t kSize = kReserved55 + sizeof(int32_t);
};
static_assert(TSellOffInfoLayout::kSellDateTime == 15);
static_assert(TSellOffInfoLayout::kSellGold == 23);
static_assert(TSellOffInfoLayout::kUnused27 == 27);
static_assert(TSellOffInfoLayout::kUseItems == 31);
static_assert(TSellOffInfoLayout::kReserved55 == 55);
static_assert(TSellOffInfoLayout::kSize == 59);

void WriteSellOffInfo(ByteWriter& w, const TSellOffInfo& rec);
TSellOffInfo ReadSellOffInfo(ByteReader& r);

// The market directory; start-up sets it. market_dir() gives it, or when it is empty the
// default under the Envir directory.
extern std::string MarketSellOffDir;
std::string market_dir();

// What the two market lists share: their file, the count at load, the change count and the
// busy flag that keeps a save from running into another.
class TSellOffListFile {
public:
  int32_t nLoadCount = 0;
  bool boBusy = false;
  int32_t nChangeCount = 0;

  std::string FileName() const;

protected:
  explicit TSellOffListFile(std::string_view file_name) : file_name_(file_name) {}
  ~TSellOffListFile() = default;

  // The whole records of the file whose standard-item index is not 0; nullopt when the file
  // was missing (it is then created holding none).
  std::optional<std::vector<std::unique_ptr<TSellOffInfo>>> read_records();
  // The save rule: at shut-down a list without changes is still written (when it was loaded);
  // otherwise a busy list or one without changes is not. The busy flag is cleared on every way
  // out; the change count only after a successful write.
  bool save_records(bool closing, const std::vector<const TSellOffInfo*>& records);
  bool loaded() const { return loaded_; }

private:
  std::string file_name_;
  bool loaded_ = false;
};

using TSellOffGroup = TListOf<TSellOffInfo>;

class TSellOffGoodList : public TSellOffListFile {
public:
  TSellOffGoodList() : TSellOffListFile("UserSellOff.sell") {}
  // Saves (when it was loaded), then frees every offer and group.
  ~TSellOffGoodList();
  TSellOffGoodList(const TSellOffGoodList&) = delete;
  TSellOffGoodList& operator=(const TSellOffGoodList&) = delete;

  // Offers of one standard item go into one group, in file order (newest first).
  bool LoadFromFile();
  // Whether it wrote. closing: the server is shutting down.
  bool SaveToFile(bool closing = false);

  // Puts the offer at the front of its standard item's group.
  bool AddItem(std::unique_ptr<TSellOffInfo> offer);
  // Removes the last offer, searching from the last group, whose item has the serial.
  bool DeleteBySerial(int32_t serial);
  // Clears out and fills it with the newest offer of every group.
  void GetFirstOfEachName(TList& out);
  // Appends every offer of that seller.
  void GetOffersOfSeller(std::string_view chr_name, TList& out);
  // The first group whose first offer's item has the shown name and whose standard item exists.
  TSellOffGroup* FindGroupByName(std::string_view item_name);
  // For kinds whose items are all alike (0 to 4, 31, 42) the newest offer of the name; else the
  // offer of the name whose item has the serial. Both nil when there is none.
  bool FindOffer(std::string_view item_name, int32_t serial, TSellOffInfo*& offer, const TStdItem*& std_item);
  // Whether the seller has SellOffCountLimit offers or more.
  bool SellerAtLimit(std::string_view chr_name);

  TGListOf<TSellOffGroup>& Groups() { return groups_; }
  int OfferCount();

private:
  void free_all();
  TSellOffGroup* group_of_index(uint16_t std_index);

  TGListOf<TSellOffGroup> groups_;
};

class TSellOffGoldList : public TSellOffListFile {
public:
  TSellOffGoldList() : TSellOffListFile("UserSellOff.gold") {}
  ~TSellOffGoldList();
  TSellOffGoldList(const TSellOffGoldList&) = delete;
  TSellOffGoldList& operator=(const TSellOffGoldList&) = delete;

  bool LoadFromFile();
  bool SaveToFile(bool closing = false);

  bool AddEntry(std::unique_ptr<TSellOffInfo> entry);
  // Removes that seller's last entry whose item has the serial. Two sellers can hold entries for
  // one serial (an item bought and sold on), so the serial alone does not name an entry.
  bool DeleteBySerial(std::string_view chr_name, int32_t serial);
  // Removes and frees that very entry (one of GetOfCharacter's); false when it is not listed.
  bool DeleteEntry(const TSellOffInfo* entry);
  // Appends that seller's entries whose price is above 0.
  void GetOfCharacter(std::string_view chr_name, TList& out);

  TGListOf<TSellOffInfo>& Entries() { return entries_; }

private:
  void free_all();

  TGListOf<TSellOffInfo> entries_;
};

// The two lists, created and freed by start-up.
extern TSellOffGoodList* SellOffGoodList;
extern TSellOffGoldList* SellOffGoldList;
