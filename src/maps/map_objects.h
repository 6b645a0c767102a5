#pragma once
// The things a map cell can hold besides actors and items: map links and doors, and the cell
// object that registers any of them on a cell.
#include <cstddef>
#include <cstdint>

class TEnvirnoment;
class TEvent;
struct TMapItem;

// A cell that moves a player to a point of another map. Owned by its cell.
struct TMapLink {
  uint8_t boFlag = 0;
  TEnvirnoment* TargetMap = nullptr;
  int32_t nTargetX = 0;
  int32_t nTargetY = 0;
};

// The state that the doors of one door group share.
struct TDoorState {
  uint8_t boLocked = 0;   // a locked door does not open
  uint8_t boOpened = 0;
  int64_t dwOpenTick = 0;
  int32_t nRefCount = 0;  // doors using this state
};

// One door cell. Owned by its map's door list; registered on its cell as kind 7.
struct TMapDoor {
  int32_t nX = 0;
  int32_t nY = 0;
  int32_t nDoorIndex = 0;  // 1 to 127
  TDoorState* State = nullptr;
};

enum : uint8_t {
  OS_MOVINGOBJECT = 1,  // an actor
  OS_ITEMOBJECT = 2,    // a TMapItem
  OS_EVENTOBJECT = 3,   // a TEvent
  OS_GATEOBJECT = 4,    // a TMapLink
  OS_SWITCHOBJECT = 5,
  OS_MAPEVENT = 6,
  OS_DOOR = 7,          // a TMapDoor
};

// One object registered on a cell. Actors are held by identity (they belong to the world
// engine and may be freed); every other kind by address. boOwned marks what the cell frees with
// itself: items, map links and ore deposits.
struct TCellObject {
  uint8_t btKind = 0;
  bool boOwned = false;
  uint32_t nActorId = 0;  // kind 1
  void* Obj = nullptr;    // every other kind
  int64_t dwAddTick = 0;  // tick of the add or of the last refresh

  TMapItem* item() const { return btKind == OS_ITEMOBJECT ? static_cast<TMapItem*>(Obj) : nullptr; }
  TEvent* event() const { return btKind == OS_EVENTOBJECT ? static_cast<TEvent*>(Obj) : nullptr; }
  TMapLink* link() const { return btKind == OS_GATEOBJECT ? static_cast<TMapLink*>(Obj) : nullptr; }
  TMapDoor* door() const { return btKind == OS_DOOR ? static_cast<TMapDoor*>(Obj) : nullptr; }
};

// A cell's objects in the order they were added (first-found and last-found queries rely on it).
// The first two lie inside the list, which fills one cache line: most cells hold one actor or
// one item, and a view refresh reads them without going to the heap. Only a fuller cell keeps
// its objects on the heap. The list stays where its grid put it (no copies).
class TCellObjectList {
public:
  using value_type = TCellObject;
  using iterator = TCellObject*;
  using const_iterator = const TCellObject*;
  static constexpr uint32_t kInline = 2;

  TCellObjectList() = default;
  ~TCellObjectList() { delete[] heap_; }
  TCellObjectList(const TCellObjectList&) = delete;
  TCellObjectList& operator=(const TCellObjectList&) = delete;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  size_t capacity() const { return capacity_; }
  TCellObject* data() { return heap_ ? heap_ : inline_; }
  const TCellObject* data() const { return heap_ ? heap_ : inline_; }
  iterator begin() { return data(); }
  iterator end() { return data() + size_; }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + size_; }
  TCellObject& operator[](size_t i) { return data()[i]; }
  const TCellObject& operator[](size_t i) const { return data()[i]; }
  TCellObject& front() { return data()[0]; }
  TCellObject& back() { return data()[size_ - 1]; }

  void push_back(const TCellObject& o);
  // Puts the object before the position; the position of the object.
  iterator insert(const_iterator at, const TCellObject& o);
  // Removes the entry (or the entries of [first, last)), keeping the order of the rest; the
  // position after it.
  iterator erase(const_iterator at) { return erase(at, at + 1); }
  iterator erase(const_iterator first, const_iterator last);
  // Empties the list and gives back its heap part.
  void clear();
  // Heap bytes beyond the list itself.
  size_t heap_bytes() const { return heap_ ? capacity_ * sizeof(TCellObject) : 0; }

private:
  TCellObject inline_[kInline];
  TCellObject* heap_ = nullptr;
  uint32_t size_ = 0;
  uint32_t capacity_ = kInline;
};
