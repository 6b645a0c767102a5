#pragma once
// The list types of the server. TList and TStringList are the plain containers that plug-ins can
// reach through the exported list functions; the G-, S- and Quick- lists add a lock of their own.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lock.h"

// A list of untyped pointers. It never owns what they point to.
class TList {
public:
  TList() = default;
  virtual ~TList() = default;
  TList(const TList&) = default;
  TList& operator=(const TList&) = default;

  int Count() const { return static_cast<int>(items_.size()); }
  void* Items(int i) const { return items_[static_cast<size_t>(i)]; }
  void* operator[](int i) const { return items_[static_cast<size_t>(i)]; }
  void SetItem(int i, void* p) { items_[static_cast<size_t>(i)] = p; }
  int Add(void* p) {
    items_.push_back(p);
    return Count() - 1;
  }
  void Insert(int i, void* p) { items_.insert(items_.begin() + i, p); }
  void Delete(int i) { items_.erase(items_.begin() + i); }
  // Removes the first occurrence; its former index or -1.
  int Remove(void* p);
  int IndexOf(const void* p) const;
  void Exchange(int a, int b) { std::swap(items_[static_cast<size_t>(a)], items_[static_cast<size_t>(b)]); }
  void Move(int from, int to);
  void Clear() { items_.clear(); }
  void* First() const { return items_.front(); }
  void* Last() const { return items_.back(); }
  bool Empty() const { return items_.empty(); }
  // Stable sort by a comparison that returns <0, 0, >0.
  void Sort(const std::function<int(void*, void*)>& compare);

  std::vector<void*>& data() { return items_; }
  const std::vector<void*>& data() const { return items_; }

private:
  std::vector<void*> items_;
};

// Typed view of a TList for C++ callers; the storage stays a pointer list.
template <typename T>
class TListOf : public TList {
public:
  T* Items(int i) const { return static_cast<T*>(TList::Items(i)); }
  T* operator[](int i) const { return Items(i); }
  int Add(T* p) { return TList::Add(p); }
  void Insert(int i, T* p) { TList::Insert(i, p); }
};

// Texts, each with an attached object (or integer). It does not free attached objects.
class TStringList {
public:
  struct Item {
    std::string text;
    void* object = nullptr;
  };

  TStringList() = default;
  virtual ~TStringList() = default;
  TStringList(const TStringList&) = default;
  TStringList& operator=(const TStringList&) = default;

  int Count() const { return static_cast<int>(items_.size()); }
  const std::string& operator[](int i) const { return items_[static_cast<size_t>(i)].text; }
  const std::string& Strings(int i) const { return items_[static_cast<size_t>(i)].text; }
  void SetString(int i, std::string s) { items_[static_cast<size_t>(i)].text = std::move(s); }
  void* Objects(int i) const { return items_[static_cast<size_t>(i)].object; }
  void SetObject(int i, void* o) { items_[static_cast<size_t>(i)].object = o; }
  intptr_t ObjectInt(int i) const { return reinterpret_cast<intptr_t>(Objects(i)); }
  void SetObjectInt(int i, intptr_t v) { SetObject(i, reinterpret_cast<void*>(v)); }

  // With Sorted set, Add and AddObject insert at the text's place (duplicates allowed).
  int Add(std::string s) { return AddObject(std::move(s), nullptr); }
  int AddObject(std::string s, void* object);
  int AddObjectInt(std::string s, intptr_t v) { return AddObject(std::move(s), reinterpret_cast<void*>(v)); }
  void Insert(int i, std::string s) { InsertObject(i, std::move(s), nullptr); }
  void InsertObject(int i, std::string s, void* object);
  void Delete(int i) { items_.erase(items_.begin() + i); }
  void Exchange(int a, int b) { std::swap(items_[static_cast<size_t>(a)], items_[static_cast<size_t>(b)]); }
  void Clear() { items_.clear(); }
  bool Empty() const { return items_.empty(); }

  // Position of an equal text (case-insensitive unless CaseSensitive), or -1.
  int IndexOf(std::string_view s) const;
  int IndexOfObject(const void* object) const;
  // The value of the first "name=value" line whose name matches, or empty.
  std::string Values(std::string_view name) const;
  // Sorts by text (case-insensitive unless CaseSensitive), stable.
  void Sort();

  // Lines joined with CR LF; SetText splits at CR LF or LF.
  std::string Text() const;
  void SetText(std::string_view text);
  bool LoadFromFile(const std::string& path);
  // Written atomically, CR LF after each line.
  bool SaveToFile(const std::string& path) const;

  bool Sorted = false;
  bool CaseSensitive = false;

  std::vector<Item>& items() { return items_; }
  const std::vector<Item>& items() const { return items_; }

protected:
  int compare(std::string_view a, std::string_view b) const;

private:
  std::vector<Item> items_;
};

// A pointer list with its own lock. The lock is not taken by the list operations themselves;
// callers take it around each use that must not interleave.
class TGList : public TList {
public:
  void Lock() { lock_.lock(); }
  void UnLock() { lock_.unlock(); }
  TCriticalSection& lock() { return lock_; }

private:
  TCriticalSection lock_;
};

template <typename T>
class TGListOf : public TGList {
public:
  T* Items(int i) const { return static_cast<T*>(TList::Items(i)); }
  T* operator[](int i) const { return Items(i); }
  int Add(T* p) { return TList::Add(p); }
};

class TGStringList : public TStringList {
public:
  void Lock() { lock_.lock(); }
  void UnLock() { lock_.unlock(); }
  TCriticalSection& lock() { return lock_; }

private:
  TCriticalSection lock_;
};

// Ranking lists: each text is the decimal value that ranks its entry.
class TSStringList : public TGStringList {
public:
  // Sorts as decimal numbers, ascending or descending. Takes no lock.
  void SortNumeric(bool ascending);
};

// A string list kept in order by its own insert and searched by halving.
class TQuickList : public TStringList {
public:
  void Lock() { lock_.lock(); }
  void UnLock() { lock_.unlock(); }
  TCriticalSection& lock() { return lock_; }

  int FindIndex(std::string_view s) const;
  bool InsertSorted(std::string s, void* object);
  bool InsertSortedInt(std::string s, intptr_t v) { return InsertSorted(std::move(s), reinterpret_cast<void*>(v)); }

private:
  // Byte-wise when Sorted is set, case-insensitive otherwise.
  int quick_compare(std::string_view a, std::string_view b) const;
  void halve(std::string_view s, int& lo, int& hi, int& found) const;
  TCriticalSection lock_;
};
