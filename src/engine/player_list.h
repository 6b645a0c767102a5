#pragma once
// The world's player registry: character name -> player, in the order the players came, with
// indexes kept beside it so that what every logon asks (is this character or account in the
// world, is this a player, how many players stand near a point) costs the same with ten players
// as with ten thousand.
//
// The indexes are by character name and by account, folding ASCII letters as names compare
// (two-byte characters untouched); a player's name and account are those it had when it was
// listed (they do not change while it is in the world). Every look-up checks the live fields of
// what it finds. A change made to the list through its base class, or a reordering, is noticed
// and the indexes are made again from the list.
//
// Beside them: the listed players that may not stand on their map's cell (not yet logged on, or
// their cell was taken when they entered), which a count through the map's cells must add.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/gbk.h"
#include "shared/lists.h"

class TBaseObject;
class TPlayObject;

class TPlayerList : public TStringList {
public:
  // The mutators of the base list, keeping the indexes.
  int AddObject(std::string s, void* object);
  int Add(std::string s) { return AddObject(std::move(s), nullptr); }
  void Delete(int i);
  void Clear();
  void Insert(int i, std::string s) { InsertObject(i, std::move(s), nullptr); }
  void InsertObject(int i, std::string s, void* object);
  void Exchange(int a, int b);
  void Sort();
  void SetObject(int i, void* o);
  std::vector<Item>& items();
  const std::vector<Item>& items() const { return TStringList::items(); }

  // The first listed player (in the list's order) of that character name, or of that account,
  // for which the test holds.
  template <typename Pred>
  TPlayObject* FirstNamed(std::string_view sChrName, Pred pred) {
    return first_in(by_name_, sChrName, [&](const auto& p) {
      return same_text(p.sCharName.view(), sChrName) && pred(p);
    });
  }
  template <typename Pred>
  TPlayObject* FirstOfAccount(std::string_view sAccount, Pred pred) {
    return first_in(by_account_, sAccount, [&](const auto& p) {
      return same_text(p.sAccount.view(), sAccount) && pred(p);
    });
  }
  bool Contains(const TBaseObject* actor);

  // The player logged on: once it stands on its cell it is no longer counted apart.
  void Entered(TPlayObject* player);
  // Each listed player that may not stand on its cell, as f(pointer to the player).
  template <typename F>
  void EachUnplaced(F&& f) {
    ensure();
    for (TPlayObject* p : unplaced_) f(p);
  }
  // Whether the player stands on the cell of its map at its position.
  static bool StandsOnItsCell(const TBaseObject& actor);

private:
  // A bucket's entries are in the list's order (players are appended, and a removal keeps the
  // order of the rest; any other change rebuilds the buckets from the list).
  struct Entry {
    TPlayObject* player;
  };
  using Index = std::unordered_map<std::string, std::vector<Entry>>;
  struct Keys {
    std::string name, account;
    int count = 0;  // how many times the player is listed
  };

  static std::string key(std::string_view s);
  template <typename Pred>
  TPlayObject* first_in(Index& index, std::string_view value, Pred pred) {
    ensure();
    const auto it = index.find(key(value));
    if (it == index.end()) return nullptr;
    for (const Entry& e : it->second)
      if (pred(*e.player)) return e.player;
    return nullptr;
  }
  void index(TPlayObject* player);
  void unindex(TPlayObject* player);
  void reset();
  // Makes the indexes again when the list was changed behind them.
  void ensure();

  Index by_name_, by_account_;
  std::unordered_map<const TBaseObject*, Keys> members_;
  std::unordered_set<TPlayObject*> unplaced_;
  size_t indexed_ = 0;  // list entries the indexes account for
  bool stale_ = false;
};
